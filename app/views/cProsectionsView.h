#pragma once

#include "ui/input/InputEventTypes.h"
#include "ui/widgets/cPanel.h"

#include "core/text/cString.h"
#include "core/threads/cThreadBoundary.h"
#include "io/cPath.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zemCore {
class cProgress;
}
namespace zemUI {
class cButton;
class cCardLayoutManager;
class cImageButton;
class cImageToggleButton;
class cKeyEvent;
class cLabel;
class cOverlayControlTableListPane;
class cProgressPanel;
class cSearchField;
}  // namespace zemUI
namespace zemVolumeApp {
class cProsection;
class cProsectionInterface;
class cProsectionPinsTableListDataSource;
class cProsectionSeries;
class cProsectionSeriesInterface;
enum class PinStateCommand : std::int32_t;
}  // namespace zemVolumeApp

namespace Lumivor {

class cDatasetManager;
class cDirectoryTableItem;
class cProsectionSeriesTableItem;
class cProsectionTableItem;
class cProsectionsTableListDataSource;

enum class ProsectionsViewMode : int { Browse = 0, Search = 1, Prosection = 2, Loading = 3 };

// The prosections tab of the anatomy view. Browsing (card 0): the series, then
// the directories and prosections of one series, with a back button, a title
// and a search toggle that swaps the title for a search field. A tapped
// prosection is handed to the dataset manager (KVRProperty::DatasetManager),
// and the tab follows the manager: the prosection card (card 1) shows the
// prosection in its header, its loading progress and then its pins with a
// toolbar (hide and show pins and labels, each one undo step, and the
// prosection's bookmark), and the Close Prosection and Reset Prosection View
// buttons. Closing, or a prosection that failed, returns to the browsing or
// search mode that was left.
//
// The parts come with the peer, once. Everything runs on the main thread but
// the prosection's progress event, which its loading thread raises: the
// progress panel gets it through a thread boundary, the raising thread
// waiting until it has. Held by a std::shared_ptr.
class cProsectionsView : public zemUI::cPanel {
public:
    cProsectionsView();
    // Leaves the property store, the dataset manager and the current
    // prosection.
    ~cProsectionsView() override;

    void setProsectionSeries(const std::vector<std::shared_ptr<zemVolumeApp::cProsectionSeries>>& series);
    // The base peer, then the parts, once.
    void ensurePeer() override;
    // Modes 0 and 1 left are remembered, to return to.
    void setMode(ProsectionsViewMode mode);
    ProsectionsViewMode getMode() const { return mMode; }
    ProsectionsViewMode getRememberedBrowseMode() const { return mRememberedMode; }

    // Asks the dataset manager to show the prosection (its shared state
    // first when that is a share link).
    void activateProsection(const std::shared_ptr<zemVolumeApp::cProsectionSeries>& series,
                            const std::shared_ptr<zemVolumeApp::cProsection>& prosection);
    void closeProsection();
    void resetProsectionView();
    // Each is one undo step on the prosection's pins; nothing while the
    // current prosection has no pin set.
    void hideProsectionPins();
    void showProsectionPins();
    void hideProsectionPinLabels();
    void showProsectionPinLabels();
    // Opens the prosection's own shared state, every part of it.
    void applyProsectionBookmark();
    // "name (series)" in search mode; empty otherwise, so that the row shows
    // its own name.
    zemCore::cString getDirectoryRowText(const std::shared_ptr<cDirectoryTableItem>& row) const;

    const std::shared_ptr<zemVolumeApp::cProsection>& getCurrentProsection() const { return mProsection; }
    const std::shared_ptr<cProsectionsTableListDataSource>& getDataSource() const { return mDataSource; }
    const std::shared_ptr<zemVolumeApp::cProsectionPinsTableListDataSource>& getPinsDataSource() const {
        return mPinsDataSource;
    }
    const std::shared_ptr<zemUI::cCardLayoutManager>& getViewCards() const { return mViewCards; }
    const std::shared_ptr<zemUI::cCardLayoutManager>& getHeaderCards() const { return mHeaderCards; }
    const std::shared_ptr<zemUI::cCardLayoutManager>& getContentCards() const { return mContentCards; }
    const std::shared_ptr<zemUI::cImageButton>& getBackButton() const { return mBackButton; }
    const std::shared_ptr<zemUI::cLabel>& getTitleLabel() const { return mTitleLabel; }
    const std::shared_ptr<zemUI::cSearchField>& getSearchField() const { return mSearchField; }
    const std::shared_ptr<zemUI::cImageToggleButton>& getSearchToggle() const { return mSearchToggle; }
    const std::shared_ptr<zemUI::cOverlayControlTableListPane>& getProsectionsList() const { return mList; }
    const std::shared_ptr<cProsectionTableItem>& getHeaderRow() const { return mHeaderRow; }
    const std::shared_ptr<zemUI::cImageButton>& getBookmarkButton() const { return mBookmarkButton; }
    const std::shared_ptr<zemUI::cOverlayControlTableListPane>& getPinsList() const { return mPinsList; }
    const std::shared_ptr<zemUI::cProgressPanel>& getProgressPanel() const { return mProgressPanel; }
    const std::shared_ptr<zemUI::cButton>& getCloseButton() const { return mCloseButton; }
    const std::shared_ptr<zemUI::cButton>& getResetButton() const { return mResetButton; }

private:
    void build();
    std::shared_ptr<zemUI::cPanel> buildBrowseCard();
    std::shared_ptr<zemUI::cPanel> buildProsectionCard();
    std::shared_ptr<zemUI::cPanel> buildPinsPanel();
    void makePrototypes();
    void directoryChanged(const zemIO::cPath& path);
    void followDatasetManager(const std::shared_ptr<cDatasetManager>& manager);
    void activeProsectionChanged(std::shared_ptr<zemVolumeApp::cProsectionInterface> prosection,
                                 std::shared_ptr<zemVolumeApp::cProsectionInterface> old);
    void prosectionLoaded(std::shared_ptr<zemVolumeApp::cProsectionInterface> prosection);
    void progressStarted(std::shared_ptr<zemCore::cProgress> progress);
    void applyPinCommands(std::int32_t undoLabel, std::int32_t redoLabel,
                          std::initializer_list<zemVolumeApp::PinStateCommand> commands);
    void onSearchKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action);
    void onSearchToggled(bool selected);
    void onHeaderCardChanged(std::size_t card);
    void onSearchText(const zemCore::cString& text);

    std::shared_ptr<zemVolumeApp::cProsection> mProsection;
    ProsectionsViewMode mMode = ProsectionsViewMode::Browse;
    ProsectionsViewMode mRememberedMode = ProsectionsViewMode::Browse;
    std::shared_ptr<zemVolumeApp::cProsectionPinsTableListDataSource> mPinsDataSource;
    std::shared_ptr<zemUI::cCardLayoutManager> mViewCards;
    std::shared_ptr<zemUI::cPanel> mBrowseCard;
    std::shared_ptr<zemUI::cImageButton> mBackButton;
    std::shared_ptr<zemUI::cCardLayoutManager> mHeaderCards;
    std::shared_ptr<zemUI::cLabel> mTitleLabel;
    std::shared_ptr<zemUI::cSearchField> mSearchField;
    std::shared_ptr<zemUI::cImageToggleButton> mSearchToggle;
    std::shared_ptr<zemUI::cOverlayControlTableListPane> mList;
    std::shared_ptr<cProsectionsTableListDataSource> mDataSource;
    std::shared_ptr<cProsectionTableItem> mProsectionPrototype;
    std::shared_ptr<cProsectionSeriesTableItem> mSeriesPrototype;
    std::shared_ptr<cDirectoryTableItem> mDirectoryPrototype;
    std::shared_ptr<zemUI::cPanel> mProsectionCard;
    std::shared_ptr<zemUI::cCardLayoutManager> mContentCards;
    std::shared_ptr<cProsectionTableItem> mHeaderRow;
    std::shared_ptr<zemUI::cImageButton> mShowPinsButton;
    std::shared_ptr<zemUI::cImageButton> mHidePinsButton;
    std::shared_ptr<zemUI::cImageButton> mShowLabelsButton;
    std::shared_ptr<zemUI::cImageButton> mHideLabelsButton;
    std::shared_ptr<zemUI::cImageButton> mBookmarkButton;
    std::shared_ptr<zemUI::cOverlayControlTableListPane> mPinsList;
    std::shared_ptr<zemUI::cButton> mCloseButton;
    std::shared_ptr<zemUI::cButton> mResetButton;
    std::shared_ptr<zemUI::cProgressPanel> mProgressPanel;
    bool mTogglingSearch = false;
    bool mBuilt = false;
    std::weak_ptr<cDatasetManager> mDatasetManager;
    // Last: destroyed first, dropping progress not yet handed over.
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace Lumivor
