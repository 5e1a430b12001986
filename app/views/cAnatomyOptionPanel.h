#pragma once

#include "ui/input/InputEventTypes.h"
#include "ui/widgets/cPanel.h"

#include "core/EventBase.h"

#include <map>
#include <memory>
#include <string>

namespace zemUI {
class cCardLayoutManager;
class cImageButton;
class cImageToggleButton;
class cKeyEvent;
class cSearchField;
}  // namespace zemUI

namespace Lumivor {

class cDatasetManager;
class cHighlightColorPopup;
class cLumivorDataset;

// What the middle of the anatomy option panel shows.
enum class AnatomySearchMode : int {
    DatasetButtons = 0,
    SearchField = 1,
};

// The strip of buttons above the structure list and each structure tree:
// show all, hide all, hide the dataset's pins (while structure pins are
// available), reset moved models and the highlight colour on the left; one
// button per dataset in the middle, or the search field in search mode; the
// search toggle and the collapse button on the right when asked for. The
// parts come with the peer. Held by a std::shared_ptr; main thread only.
class cAnatomyOptionPanel : public zemUI::cPanel {
public:
    zemCore::EventBase<> collapseRequested;

    cAnatomyOptionPanel(bool searchEnabled, bool collapseEnabled);
    // Leaves the property store, the dataset manager, the dataset and its own
    // events.
    ~cAnatomyOptionPanel() override;

    // The base peer, then the parts, once.
    void ensurePeer() override;

    // Empty without search.
    const std::shared_ptr<zemUI::cSearchField>& getSearchField() const { return mSearchField; }
    // The search field (with the focus) or the dataset buttons; both empty
    // the field.
    void setSearchMode(AnatomySearchMode mode);
    AnatomySearchMode getSearchMode() const { return mSearchMode; }
    // The colours button's picture in KVRProperty::HighlightColor's colour.
    void updateColorsButton();

    const std::shared_ptr<zemUI::cImageButton>& getShowAllButton() const { return mShowAllButton; }
    const std::shared_ptr<zemUI::cImageButton>& getHideAllButton() const { return mHideAllButton; }
    const std::shared_ptr<zemUI::cImageButton>& getHidePinsButton() const { return mHidePinsButton; }
    const std::shared_ptr<zemUI::cImageButton>& getResetButton() const { return mResetButton; }
    const std::shared_ptr<zemUI::cImageButton>& getColorsButton() const { return mColorsButton; }
    const std::shared_ptr<zemUI::cImageToggleButton>& getSearchToggle() const { return mSearchToggle; }
    const std::shared_ptr<zemUI::cImageButton>& getCollapseButton() const { return mCollapseButton; }
    const std::shared_ptr<cHighlightColorPopup>& getColorPopup() const { return mColorPopup; }
    const std::map<std::string, std::shared_ptr<zemUI::cImageToggleButton>>& getDatasetButtons() const {
        return mDatasetButtons;
    }

private:
    void build();
    std::shared_ptr<zemUI::cImageButton> makeStripButton(std::int32_t titleId, std::int32_t tipId,
                                                         const char16_t* imageName);
    void addDatasetButton(const std::shared_ptr<cLumivorDataset>& dataset);
    void setAllVisible(bool visible);
    void hidePins();
    void resetModels();
    void showColorPopup();
    void onSearchKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action);
    void onSearchToggled(bool selected);
    void onCardChanged(std::size_t card);
    void onEffectiveVisibleChanged(bool visible);
    void onActiveDatasetChanged(std::shared_ptr<cLumivorDataset> dataset,
                                std::shared_ptr<cLumivorDataset> previous);
    void onModelsMoved(bool moved);

    AnatomySearchMode mSearchMode = AnatomySearchMode::DatasetButtons;
    std::shared_ptr<zemUI::cImageButton> mHideAllButton;
    std::shared_ptr<zemUI::cImageButton> mShowAllButton;
    std::shared_ptr<zemUI::cImageButton> mHidePinsButton;
    std::shared_ptr<zemUI::cImageButton> mResetButton;
    std::shared_ptr<zemUI::cImageButton> mColorsButton;
    std::shared_ptr<cHighlightColorPopup> mColorPopup;
    std::shared_ptr<zemUI::cCardLayoutManager> mCardLayout;
    std::shared_ptr<zemUI::cPanel> mDatasetRow;
    std::map<std::string, std::shared_ptr<zemUI::cImageToggleButton>> mDatasetButtons;
    bool mSearchEnabled;
    std::shared_ptr<zemUI::cSearchField> mSearchField;
    std::shared_ptr<zemUI::cImageToggleButton> mSearchToggle;
    bool mCollapseEnabled;
    std::shared_ptr<zemUI::cImageButton> mCollapseButton;
    bool mSyncingToggle = false;
    bool mBuilt = false;
    // The dataset whose models-moved event the panel follows.
    std::weak_ptr<cLumivorDataset> mFollowedDataset;
    std::weak_ptr<cDatasetManager> mDatasetManager;
};

}  // namespace Lumivor
