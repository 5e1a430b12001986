#pragma once

#include "ui/overlay/cOverlayControlDockControl.h"
#include "ui/overlay/cOverlayControlTableItem.h"

#include "core/math/Dimension2.h"
#include "io/cPath.h"

#include <functional>
#include <memory>

namespace zemGraphics {
class cTextRegion;
}
namespace zemUI {
class cOverlayControlImage;
class cOverlayControlTextRegion;
}  // namespace zemUI
namespace zemVolumeApp {
class cProsection;
class cProsectionSeries;
}  // namespace zemVolumeApp

namespace Lumivor {

// The two rows of the prosections browser, alike: a thumbnail at the left, a
// bold title and a wrapped description to its right. Their user values are
// the rows of cProsectionsTableListDataSource; a prosection row also stands
// alone as the header of the prosection card, its value the prosection
// alone. Each class's title and subtitle regions are shared by all its rows
// (made by the first row that builds its contents, in that row's theme text
// colour) and every row writes its texts into them just before it draws, so
// rows of one class draw one after the other, on the main thread.
//
// The list never makes rows: it clones a prototype (makeItem), which copies
// the size, the line count, the handler and the custom theme, but no user
// value. Owned by shared pointers; main thread only.
class cProsectionSeriesTableItem : public zemUI::cOverlayControlTableItem, public zemUI::cOverlayControlDockControl {
public:
    using ActionHandler = std::function<void(std::shared_ptr<cProsectionSeriesTableItem>)>;

    explicit cProsectionSeriesTableItem(zemMath::Dimension2<int> preferredSize);
    ~cProsectionSeriesTableItem() override;

    void setActionHandler(ActionHandler handler) { mActionHandler = std::move(handler); }
    // Empty without a user value; std::bad_any_cast for a value that is no
    // series row.
    std::shared_ptr<zemVolumeApp::cProsectionSeries> getSeries() const;
    // "/" + the series index + "/"; empty without a user value.
    zemIO::cPath getPath() const;
    // 0 until the row's first layout with a series.
    float getTitleLineHeight() const { return mTitleLineHeight; }
    const std::shared_ptr<zemUI::cOverlayControlImage>& getImageControl() const { return mImage; }
    const std::shared_ptr<zemUI::cOverlayControlTextRegion>& getTitleControl() const { return mTitle; }
    const std::shared_ptr<zemUI::cOverlayControlTextRegion>& getSubtitleControl() const { return mSubtitle; }

    void layout(zemUI::cOverlayControlRenderer& renderer) override;
    void draw(zemUI::cOverlayControlRenderer& renderer) override;
    void createContents() override;
    // A tap on the row: the handler with the row.
    void clearKeyboardFocus() override;
    std::shared_ptr<zemUI::cOverlayControlTableItem> makeItem() override;
    // A quarter of the preferred height + 24.
    float getPreferredHeight() override;
    void userDataChanged() override;

private:
    zemMath::Dimension2<int> mPreferredSize;
    std::shared_ptr<zemUI::cOverlayControlImage> mImage;
    std::shared_ptr<zemUI::cOverlayControlTextRegion> mTitle;
    std::shared_ptr<zemUI::cOverlayControlTextRegion> mSubtitle;
    float mTitleLineHeight = 0.0f;
    ActionHandler mActionHandler;
};

class cProsectionTableItem : public zemUI::cOverlayControlTableItem, public zemUI::cOverlayControlDockControl {
public:
    using ActionHandler = std::function<void(std::shared_ptr<zemVolumeApp::cProsectionSeries>,
                                             std::shared_ptr<zemVolumeApp::cProsection>)>;

    cProsectionTableItem(zemMath::Dimension2<int> preferredSize, int lineCount);
    ~cProsectionTableItem() override;

    void setActionHandler(ActionHandler handler) { mActionHandler = std::move(handler); }
    // The prosection of a prosection row or of a prosection alone; empty
    // without a user value; std::bad_any_cast for another value.
    std::shared_ptr<zemVolumeApp::cProsection> getProsection() const;
    // The series of a prosection row; empty for anything else.
    std::shared_ptr<zemVolumeApp::cProsectionSeries> getSeries() const;
    float getTitleLineHeight() const { return mTitleLineHeight; }
    const std::shared_ptr<zemUI::cOverlayControlImage>& getImageControl() const { return mImage; }
    const std::shared_ptr<zemUI::cOverlayControlTextRegion>& getTitleControl() const { return mTitle; }
    const std::shared_ptr<zemUI::cOverlayControlTextRegion>& getSubtitleControl() const { return mSubtitle; }

    void layout(zemUI::cOverlayControlRenderer& renderer) override;
    void draw(zemUI::cOverlayControlRenderer& renderer) override;
    void createContents() override;
    // A tap on the row: the handler with its series and prosection.
    void clearKeyboardFocus() override;
    std::shared_ptr<zemUI::cOverlayControlTableItem> makeItem() override;
    // Line count x 35 above 3 lines, else a quarter of the preferred height
    // + 24.
    float getPreferredHeight() override;
    // The prosection's thumbnail, else "defaultBookmarkThumbnail".
    void userDataChanged() override;

private:
    ActionHandler mActionHandler;
    zemMath::Dimension2<int> mPreferredSize;
    std::shared_ptr<zemUI::cOverlayControlImage> mImage;
    std::shared_ptr<zemUI::cOverlayControlTextRegion> mTitle;
    std::shared_ptr<zemUI::cOverlayControlTextRegion> mSubtitle;
    int mLineCount;
    float mTitleLineHeight = 0.0f;
};

// The browser's prosection row, and the prosection card's header.
std::shared_ptr<cProsectionTableItem> makeProsectionTableItem(zemMath::Dimension2<int> preferredSize, int lineCount);

}  // namespace Lumivor
