/*
 * Builds the two kinds of table row, one for a prosection series and one for a single prosection,
 * each a picture with a title and a subtitle beside it. A row's user data is its model:
 * userDataChanged takes the picture from it, layout places the controls and draw fills in the
 * texts. All rows of one class share the same two text regions, so a row must write its texts
 * immediately before it draws. createContents has to run before the user data arrives, or the
 * picture is not set; makeItem takes care of that for the rows it makes. When a row's keyboard
 * focus is cleared, it calls its action handler.
 */
#include "app/views/cProsectionTableItem.h"

#include "app/views/cProsectionsTableListDataSource.h"

#include "scenes/prosections/cProsection.h"
#include "scenes/prosections/cProsectionSeries.h"

#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTextRegion.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "core/math/Color4.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <any>
#include <utility>

namespace Lumivor {

namespace {

using zemGraphics::Alignment;
using zemGraphics::TextTrimming;

constexpr int kRowTitleFontSize = 16;
constexpr int kRowImageX = 8;
constexpr int kRowTextGap = 16;
constexpr int kRowTextRightRoom = 32;
// Without a picture the texts keep the place of a 160 x 90 thumbnail.
constexpr int kRowNoImageWidth = 160;
constexpr int kRowNoImageHeight = 90;
constexpr float kRowLineHeight = 35.0f;
constexpr int kRowMaximumQuarterLines = 3;
constexpr float kRowPreferredExtra = 24.0f;

// The offsets of the title and the subtitle from the top, and the height the
// subtitle leaves below itself (besides the title line).
struct sRowGeometry {
    int titleTop;
    int subtitleGap;
    int subtitleRoom;
};
// The line height cancels out at the subtitle's lower edge, which is the row height + subtitleGap
// - subtitleRoom. A series subtitle therefore ends 4 above the row's bottom (10 - 14), a
// prosection subtitle 2 above it (6 - 8).
constexpr sRowGeometry kSeriesGeometry{6, 10, 14};
constexpr sRowGeometry kProsectionGeometry{4, 6, 8};

// The text controls of the rows hold these same regions, not copies, so a text set here shows in
// whichever row draws next.
struct sRowLook {
    std::shared_ptr<zemGraphics::cTextRegion> title;
    std::shared_ptr<zemGraphics::cTextRegion> subtitle;
};

sRowLook makeRowLook(Alignment titleAlignment, const zemMath::Color4<float>& textColor) {
    sRowLook look;
    look.title = std::make_shared<zemGraphics::cTextRegion>(titleAlignment);
    look.title->setTrimming(TextTrimming::EllipsisCharacter);
    look.title->font()->setSize(kRowTitleFontSize);
    look.title->font()->setBold(true);
    look.title->setTextColor(textColor);
    look.subtitle = std::make_shared<zemGraphics::cTextRegion>(static_cast<Alignment>(zemGraphics::Left | zemGraphics::Top));
    look.subtitle->setTrimming(TextTrimming::EllipsisWord);
    look.subtitle->setTextColor(textColor);
    look.subtitle->setWordWrap(true);
    return look;
}

// Made by the first row of each class that builds its contents, in that
// row's theme; kept until the process ends.
const sRowLook& seriesRowLook(zemUI::cOverlayControl& firstRow) {
    static const sRowLook look =
        makeRowLook(static_cast<Alignment>(zemGraphics::Left | zemGraphics::VCenter), firstRow.getThemeColor(0));
    return look;
}

const sRowLook& prosectionRowLook(zemUI::cOverlayControl& firstRow) {
    static const sRowLook look =
        makeRowLook(static_cast<Alignment>(zemGraphics::Left | zemGraphics::Top), firstRow.getThemeColor(0));
    return look;
}

const std::shared_ptr<zemImaging::cImage>& defaultThumbnail() {
    // If loading throws, the static stays uninitialised and the next call tries again.
    static const std::shared_ptr<zemImaging::cImage> image =
        zemImaging::loadResourceImage(zemCore::cString(u"defaultBookmarkThumbnail"));
    return image;
}

// A thumbnail that does not load shows as none: the row stays usable.
template <typename T>
std::shared_ptr<zemImaging::cImage> thumbnailOf(T& object) {
    // Only a cExceptionBase counts as a missing picture; other exceptions leave through
    // userDataChanged.
    try {
        return object.getThumbnailImage();
    } catch (const zemCore::cExceptionBase&) {
        return nullptr;
    }
}

// Sets the row's three control pointers and appends the controls in the order picture, title,
// subtitle. A non-null picture pointer is afterwards the sign that the row has its contents.
template <typename Row>
void addRowControls(Row& row, const sRowLook& look, std::shared_ptr<zemUI::cOverlayControlImage>& image,
                    std::shared_ptr<zemUI::cOverlayControlTextRegion>& title,
                    std::shared_ptr<zemUI::cOverlayControlTextRegion>& subtitle) {
    image = std::make_shared<zemUI::cOverlayControlImage>();
    row.insertControl(image, zemUI::cOverlayControlContainer::kAppend);
    title = std::make_shared<zemUI::cOverlayControlTextRegion>(look.title);
    row.insertControl(title, zemUI::cOverlayControlContainer::kAppend);
    subtitle = std::make_shared<zemUI::cOverlayControlTextRegion>(look.subtitle);
    row.insertControl(subtitle, zemUI::cOverlayControlContainer::kAppend);
}

// Measures the title line once per row, then places the three controls.
void layoutRow(zemUI::cOverlayControlRenderer& renderer, const sRowLook& look, const sRowGeometry& geometry,
               const zemMath::Rectangle<int>& bounds, float& lineHeight, zemUI::cOverlayControlImage& image,
               zemUI::cOverlayControlTextRegion& title, zemUI::cOverlayControlTextRegion& subtitle) {
    // Zero means not measured yet. Measuring overwrites the shared title with "W", which does no
    // harm because draw sets the real text before it is shown.
    if (lineHeight == 0.0f) {
        look.title->setText(zemCore::cString(u"W"));
        lineHeight = renderer.measureText(*look.title).height;
    }
    int w = kRowNoImageWidth;
    int h = kRowNoImageHeight;
    if (const auto& shown = image.getImage()) {
        // A picture is shown at a quarter of its pixel size, rounded down: 640 x 360 becomes 160 x
        // 90, the same room as without a picture.
        w = static_cast<int>(shown->dimensions().width / 4.0f);
        h = static_cast<int>(shown->dimensions().height / 4.0f);
    }
    const int width = bounds.width;
    const int height = bounds.height;
    const auto line = static_cast<int>(lineHeight);
    // Centred in the height: a row of 114 with a picture of 90 puts it at 57 - 45 = 12. A picture
    // taller than the row starts above it, at a negative offset.
    image.setBounds({kRowImageX, static_cast<int>(height / 2.0f - h / 2.0f), w, h});
    // The gap counts from the row's left edge, not from the picture's. A picture 160 wide covers 8
    // to 168 and the texts start at 176. In a row 500 wide they get 500 - 160 - 32 = 308 and end
    // at 484, 16 short of the right edge.
    const int textX = kRowTextGap + w;
    const int textWidth = width - w - kRowTextRightRoom;
    title.setBounds({textX, geometry.titleTop, textWidth, line});
    subtitle.setBounds({textX, geometry.subtitleGap + line, textWidth, height - geometry.subtitleRoom - line});
}

}  // namespace

// --- series row ---

cProsectionSeriesTableItem::cProsectionSeriesTableItem(zemMath::Dimension2<int> preferredSize)
    : mPreferredSize(preferredSize) {}

cProsectionSeriesTableItem::~cProsectionSeriesTableItem() = default;

std::shared_ptr<zemVolumeApp::cProsectionSeries> cProsectionSeriesTableItem::getSeries() const {
    const std::any value = getUserData();
    if (!value.has_value()) return nullptr;
    // This form of any_cast throws std::bad_any_cast when the user data holds another type; only
    // empty user data gives null.
    return std::any_cast<cProsectionsTableListDataSource::SeriesRow>(value).first;
}

// Made from the index stored beside the series: index 3 gives "/3/". A row without user data has
// an empty path.
zemIO::cPath cProsectionSeriesTableItem::getPath() const {
    const std::any value = getUserData();
    if (!value.has_value()) return {};
    const int index = std::any_cast<cProsectionsTableListDataSource::SeriesRow>(value).second;
    return zemIO::cPath(zemCore::cString::format("/%d/", index));
}

void cProsectionSeriesTableItem::createContents() {
    // A second call must not append the three controls again.
    if (mImage) return;
    addRowControls(*this, seriesRowLook(*this), mImage, mTitle, mSubtitle);
}

void cProsectionSeriesTableItem::userDataChanged() {
    cOverlayControlTableItem::userDataChanged();
    if (!mImage) return;
    const auto series = getSeries();
    // A null image also clears the picture of the series shown before. Unlike a prosection row,
    // this one has no default picture.
    mImage->setImage(series ? thumbnailOf(*series) : nullptr);
}

void cProsectionSeriesTableItem::draw(zemUI::cOverlayControlRenderer& renderer) {
    if (mImage) {
        if (const auto series = getSeries()) {
            const sRowLook& look = seriesRowLook(*this);
            // Has to happen in draw: set in userDataChanged, the shared regions would show the
            // texts of the last row filled in every series row.
            look.title->setText(series->getName());
            look.subtitle->setText(series->getDescription());
        }
    }
    cOverlayControlTableItem::draw(renderer);
}

void cProsectionSeriesTableItem::layout(zemUI::cOverlayControlRenderer& renderer) {
    if (mImage && getSeries())
        layoutRow(renderer, seriesRowLook(*this), kSeriesGeometry, getBounds(), mTitleLineHeight, *mImage, *mTitle,
                  *mSubtitle);
    cOverlayControlTableItem::layout(renderer);
}

void cProsectionSeriesTableItem::clearKeyboardFocus() {
    cOverlayControlTableItem::clearKeyboardFocus();
    // shared_from_this needs the row to be owned by a shared_ptr, as the rows from makeItem are.
    if (mActionHandler)
        mActionHandler(std::static_pointer_cast<cProsectionSeriesTableItem>(shared_from_this()));
}

// The new row takes over size, handler and theme but not the user data. The theme must be set
// before createContents, since the first row to build its contents gives the text colour for the
// whole class.
std::shared_ptr<zemUI::cOverlayControlTableItem> cProsectionSeriesTableItem::makeItem() {
    auto row = std::make_shared<cProsectionSeriesTableItem>(mPreferredSize);
    row->mActionHandler = mActionHandler;
    row->setCustomTheme(getCustomTheme());
    row->createContents();
    return row;
}

// A preferred height of 360 gives 90 + 24 = 114.
float cProsectionSeriesTableItem::getPreferredHeight() {
    return static_cast<float>(mPreferredSize.height) / 4.0f + kRowPreferredExtra;
}

// --- prosection row ---

cProsectionTableItem::cProsectionTableItem(zemMath::Dimension2<int> preferredSize, int lineCount)
    : mPreferredSize(preferredSize), mLineCount(lineCount) {}

cProsectionTableItem::~cProsectionTableItem() = default;

// The user data is either a prosection alone or a pair of series and prosection. The pointer form
// of any_cast tests for the first without throwing; data of a third type throws in the last line.
std::shared_ptr<zemVolumeApp::cProsection> cProsectionTableItem::getProsection() const {
    const std::any value = getUserData();
    if (!value.has_value()) return nullptr;
    if (const auto* alone = std::any_cast<std::shared_ptr<zemVolumeApp::cProsection>>(&value)) return *alone;
    return std::any_cast<cProsectionsTableListDataSource::ProsectionRow>(value).second;
}

std::shared_ptr<zemVolumeApp::cProsectionSeries> cProsectionTableItem::getSeries() const {
    const std::any value = getUserData();
    // The pointer form gives null for empty user data as well as for a prosection alone, so both
    // return no series.
    if (const auto* row = std::any_cast<cProsectionsTableListDataSource::ProsectionRow>(&value)) return row->first;
    return nullptr;
}

void cProsectionTableItem::createContents() {
    if (mImage) return;
    addRowControls(*this, prosectionRowLook(*this), mImage, mTitle, mSubtitle);
}

void cProsectionTableItem::userDataChanged() {
    cOverlayControlTableItem::userDataChanged();
    if (!mImage) return;
    const auto prosection = getProsection();
    // A row without a prosection shows no picture at all; the default thumbnail is for a
    // prosection whose own is missing or fails to load.
    if (!prosection) {
        mImage->setImage(nullptr);
        return;
    }
    auto thumbnail = thumbnailOf(*prosection);
    mImage->setImage(thumbnail ? std::move(thumbnail) : defaultThumbnail());
}

void cProsectionTableItem::draw(zemUI::cOverlayControlRenderer& renderer) {
    if (mImage) {
        if (const auto prosection = getProsection()) {
            // This class has its own pair of regions, so series rows and prosection rows do not
            // overwrite each other's texts.
            const sRowLook& look = prosectionRowLook(*this);
            look.title->setText(prosection->getName());
            look.subtitle->setText(prosection->getDescription());
        }
    }
    cOverlayControlTableItem::draw(renderer);
}

void cProsectionTableItem::layout(zemUI::cOverlayControlRenderer& renderer) {
    if (mImage && getProsection())
        layoutRow(renderer, prosectionRowLook(*this), kProsectionGeometry, getBounds(), mTitleLineHeight, *mImage,
                  *mTitle, *mSubtitle);
    cOverlayControlTableItem::layout(renderer);
}

void cProsectionTableItem::clearKeyboardFocus() {
    cOverlayControlTableItem::clearKeyboardFocus();
    // The series is null when the row holds a prosection alone, so the handler has to expect that.
    if (mActionHandler) mActionHandler(getSeries(), getProsection());
}

// The line count is passed on too, as getPreferredHeight depends on it. As in the series row, the
// theme comes before the contents.
std::shared_ptr<zemUI::cOverlayControlTableItem> cProsectionTableItem::makeItem() {
    auto row = std::make_shared<cProsectionTableItem>(mPreferredSize, mLineCount);
    row->mActionHandler = mActionHandler;
    row->setCustomTheme(getCustomTheme());
    row->createContents();
    return row;
}

float cProsectionTableItem::getPreferredHeight() {
    // Four lines give 4 * 35 = 140, whatever the preferred size. Up to three lines the height
    // follows the preferred size: 360 gives 114.
    if (mLineCount > kRowMaximumQuarterLines) return static_cast<float>(mLineCount) * kRowLineHeight;
    return static_cast<float>(mPreferredSize.height) / 4.0f + kRowPreferredExtra;
}

// The row comes without contents, theme or handler. Until createContents has run, its own
// userDataChanged, draw and layout steps are skipped and only the base class acts.
std::shared_ptr<cProsectionTableItem> makeProsectionTableItem(zemMath::Dimension2<int> preferredSize, int lineCount) {
    return std::make_shared<cProsectionTableItem>(preferredSize, lineCount);
}

}  // namespace Lumivor
