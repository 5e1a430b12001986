/*
 * Builds one row of the bookmarks list and runs its editing. makeItem() clones a template, and
 * createContents() then adds the children and the menu. From there mEditState decides what is
 * shown: methods change it and call updateControls(), which derives visibility, editor texts and
 * focus from it. User actions arrive through handlers that hold the row weakly; answers to
 * questions come back through callbacks, which end in a report to the pane's handlers. The text
 * regions are shared between rows, so draw() refills them for each row, while layout() places the
 * children from the thumbnail's size.
 */
#include "app/bookmarks/cBookmarkTableItem.h"

#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/cFavoritesTableListDataSource.h"
#include "app/bookmarks/BookmarksManagers.h"
#include "app/bookmarks/detail/cFilledTextRegion.h"
#include "app/core/KVRProperty.h"
#include "app/core/cLumivor.h"
#include "app/core/cPropertyStore.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlColoredBackgroundContainer.h"
#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/text/cOverlayControlTextBox.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"
#include "core/text/LocalizedString.h"
#include "state/cState.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <utility>

namespace Lumivor {

namespace {

using zemCore::cString;
using zemMath::Rectangle;

// These numbers are keys for getLocalizedString(). The first four label the menu entries; the
// others serve the Replace button, the two questions and the cover of an incompatible row.
constexpr std::int32_t kShareString = 549;
constexpr std::int32_t kEditString = 825;
constexpr std::int32_t kMoveString = 469;
constexpr std::int32_t kDeleteString = 304;
constexpr std::int32_t kReplaceString = 676;
constexpr std::int32_t kDiscardString = 672;
constexpr std::int32_t kReplaceQuestionString = 677;
constexpr std::int32_t kIncompatibleTitleString = 1024;
constexpr std::int32_t kIncompatibleMessageString = 1025;

// OK alone, error icon: a bad name.
constexpr zemUI::QuestionOptionSet kBadNameOptionSet = 4;
constexpr zemUI::QuestionMessageType kBadNameMessageType = 1;
// Yes and No, question icon: discarding and replacing.
constexpr zemUI::QuestionOptionSet kYesNoOptionSet = 2;
constexpr zemUI::QuestionMessageType kQuestionMessageType = 4;
// Cancel and "Delete", warning icon.
constexpr zemUI::QuestionOptionSet kDeleteQuestionOptionSet = 13;
constexpr zemUI::QuestionMessageType kDeleteQuestionMessageType = 3;

// The layout constants are in the units of getBounds(). layout() combines them, so changing one
// can move several children.
constexpr int kMargin = 8;
constexpr int kTextTop = 4;
constexpr int kLineGap = 2;
constexpr int kButtonPadding = 16;
// Subtracted from the text width together with both margins. Since the text starts two margins in
// from the thumbnail's width, the free space left before the buttons is 24 - 8 = 16.
constexpr int kTextRightGap = 24;
// More keeps at least this size when its picture is smaller: a 16 by 16 picture still gives a
// button of 38 by 44.
constexpr int kMoreMinimumWidth = 38;
constexpr int kMoreMinimumHeight = 44;
constexpr int kOverlayGap = 8;
constexpr float kNameFontSize = 16.0f;
constexpr float kReplaceOverlayAlpha = 0.85f;
constexpr float kIncompatibleAlpha = 0.9f;
// Used as it stands when a row has no picture at all, unlike an image's size, which layout()
// divides by four.
const zemMath::Dimension2<int> kNoThumbnailSize{160, 90};

// Combining flags with | gives an int, which has to be cast back to the enum type the regions and
// buttons take.
zemGraphics::Alignment alignment(int bits) { return static_cast<zemGraphics::Alignment>(bits); }

std::shared_ptr<zemGraphics::cTextRegion> makeRegion(zemGraphics::TextTrimming trimming, int alignmentBits,
                                                     bool wordWrap, const zemMath::Color4<float>& color) {
    auto region = std::make_shared<zemGraphics::cTextRegion>(alignment(alignmentBits));
    region->setTrimming(trimming);
    region->setWordWrap(wordWrap);
    region->setTextColor(color);
    return region;
}

// Titles stay on one line: without word wrap, a name that is too long ends in an ellipsis instead
// of running into the description.
std::shared_ptr<zemGraphics::cTextRegion> makeTitleRegion(int alignmentBits, const zemMath::Color4<float>& color) {
    auto region = makeRegion(zemGraphics::TextTrimming::EllipsisCharacter, alignmentBits, false, color);
    region->font()->setSize(kNameFontSize);
    region->font()->setBold(true);
    return region;
}

// The texts and pictures every bookmark row shows; made once, from the
// overlay theme current when the first row builds its contents.
struct sBookmarkRowLook {
    // The look is const, but the regions behind its pointers are not. The name and description
    // regions carry whatever text and colour the last user set, so a row must fill them before it
    // relies on them.
    std::shared_ptr<zemGraphics::cTextRegion> name;
    std::shared_ptr<zemGraphics::cTextRegion> description;
    // Both incompatible texts are the same for every row, so they are set once here and not
    // refilled in draw().
    std::shared_ptr<zemGraphics::cTextRegion> incompatibleTitle;
    std::shared_ptr<zemGraphics::cTextRegion> incompatibleMessage;
    std::shared_ptr<zemUI::cImageSet> moreImages;
    std::shared_ptr<zemUI::cImageSet> acceptImages;
    std::shared_ptr<zemUI::cImageSet> cancelImages;
    std::shared_ptr<zemUI::cImageSet> replaceImages;
};

// The row is only used during the first call, to read the theme colour. Later calls return the
// same look whatever row they pass, and the static keeps no reference to the first row.
const sBookmarkRowLook& bookmarkRowLook(cBookmarkTableItem& firstRow) {
    static const sBookmarkRowLook look = [&firstRow] {
        const zemMath::Color4<float> text = firstRow.getThemeColor(0);
        sBookmarkRowLook made;
        made.name = makeTitleRegion(zemGraphics::Left | zemGraphics::Top, text);
        made.description =
            makeRegion(zemGraphics::TextTrimming::EllipsisWord, zemGraphics::Left | zemGraphics::Top, true, text);
        made.incompatibleTitle = makeTitleRegion(zemGraphics::HCenter | zemGraphics::Bottom, text);
        made.incompatibleTitle->setText(zemCore::getLocalizedString(kIncompatibleTitleString));
        made.incompatibleMessage = makeRegion(zemGraphics::TextTrimming::EllipsisCharacter,
                                              zemGraphics::HCenter | zemGraphics::Top, true, text);
        made.incompatibleMessage->setText(zemCore::getLocalizedString(kIncompatibleMessageString));
        made.moreImages = zemUI::makeTemplateButtonImageSet("MoreIcon");
        made.acceptImages = zemUI::makeTemplateButtonImageSet("EditAcceptIconTemplate");
        made.cancelImages = zemUI::makeTemplateButtonImageSet("EditCancelIconTemplate");
        made.replaceImages = zemUI::makeTemplateButtonImageSet("ReplaceFavoriteIconTemplate");
        return made;
    }();
    return look;
}

// Loaded when the first bookmark without a thumbnail is shown; a program
// built without the picture shows the frame alone.
const std::shared_ptr<zemImaging::cImage>& defaultThumbnail() {
    // The lookup runs once and its result is kept, including a null one. Callers must therefore
    // expect null, which layout() handles with kNoThumbnailSize.
    static const std::shared_ptr<zemImaging::cImage> image =
        zemImaging::resourceImageExists("defaultBookmarkThumbnail")
            ? std::shared_ptr<zemImaging::cImage>(zemImaging::loadResourceImage("defaultBookmarkThumbnail"))
            : nullptr;
    return image;
}

// Falls back to the given size both when the set is null and when it has no image at index 0, so
// layout() has usable numbers either way.
zemMath::Dimension2<int> imageSize(const std::shared_ptr<zemUI::cImageSet>& set, zemMath::Dimension2<int> absent) {
    const auto image = set ? set->image(0) : nullptr;
    return image ? image->dimensions() : absent;
}

// Automatic sizing is off so that the bounds given in layout() decide the button's size, not its
// picture.
std::shared_ptr<zemUI::cOverlayControlButton> makeRowButton(std::shared_ptr<zemUI::cImageSet> images) {
    auto button = zemUI::makeOverlayButton(0);
    button->setAutoSize(false);
    button->setImageSet(std::move(images));
    return button;
}

// Overlays start hidden; updateControls() shows them when the edit state calls for it.
std::shared_ptr<zemUI::cOverlayControlColoredBackgroundContainer> makeOverlay() {
    auto overlay = std::make_shared<zemUI::cOverlayControlColoredBackgroundContainer>();
    overlay->setVisible(false);
    return overlay;
}

// The bookmark of a row's user value; none for another value.
std::shared_ptr<cState> bookmarkOf(const std::any& value) {
    // The pointer form of any_cast gives null for an empty or foreign value instead of throwing.
    // Code that may run before a row has its bookmark uses this, not getBookmark().
    const auto* row = std::any_cast<cFavoritesTableListDataSource::BookmarkRow>(&value);
    return row ? row->first : nullptr;
}

// An action on the row while it lives; the controls' and menu items' events
// may outlive it.
std::function<void()> whileRowLives(const std::weak_ptr<cBookmarkTableItem>& weak,
                                    std::function<void(cBookmarkTableItem&)> action) {
    // The row owns the controls and the menu, and these own the handlers, so a strong pointer here
    // would form a cycle and the row would never be freed. The locked pointer also keeps the row
    // alive until the action returns.
    return [weak, action = std::move(action)] {
        if (const auto row = weak.lock()) action(*row);
    };
}

}  // namespace

// A row made this way is a template: it has no children until createContents() runs, and the
// methods that touch mControls from outside check for that.
cBookmarkTableItem::cBookmarkTableItem(zemMath::Dimension2<int> nominalThumbnailSize)
    : mNominalThumbnailSize(nominalThumbnailSize) {}

// The bases are default-constructed, so the user value and children of the source are not taken
// over. The edit state, the new flag and the line height start from their member initialisers: a
// clone is idle even if its source was editing.
cBookmarkTableItem::cBookmarkTableItem(const cBookmarkTableItem& other)
    : cOverlayControlTableItem(),
      cOverlayControlDockControl(),
      mNominalThumbnailSize(other.mNominalThumbnailSize),
      mEditReasonHandler(other.mEditReasonHandler),
      mEditActionHandler(other.mEditActionHandler),
      mActionHandler(other.mActionHandler),
      mShareHandler(other.mShareHandler) {
    setCustomTheme(other.getCustomTheme());
}

cBookmarkTableItem::~cBookmarkTableItem() = default;

std::shared_ptr<zemUI::cOverlayControlTableItem> cBookmarkTableItem::makeItem() {
    // The contents cannot be built in the constructor: addControls() and makeMenu() call
    // weakSelf(), and shared_from_this() throws until a shared_ptr owns the row.
    auto row = std::make_shared<cBookmarkTableItem>(*this);
    row->createContents();
    return row;
}

float cBookmarkTableItem::getPreferredHeight() {
    // A nominal height of 360 gives 360 / 4 + 24 = 114. The thumbnail, 90 high and centred, then
    // has 12 above and 12 below it.
    return static_cast<float>(mNominalThumbnailSize.height) / 4.0f + 24.0f;
}

std::shared_ptr<cState> cBookmarkTableItem::getBookmark(const zemUI::cOverlayControlTableItem& item) {
    // The value form of any_cast copies the pair and throws when the type differs, so callers need
    // a row that already has its bookmark.
    return std::any_cast<cFavoritesTableListDataSource::BookmarkRow>(item.getUserData()).first;
}

zemIO::cPath cBookmarkTableItem::getBookmarkFolder(const zemUI::cOverlayControlTableItem& item) {
    return std::any_cast<cFavoritesTableListDataSource::BookmarkRow>(item.getUserData()).second;
}

void cBookmarkTableItem::createContents() {
    // Rows have no parent, so the pane's clones build themselves; a row that
    // later gets a parent must not build twice.
    if (mControls) return;
    // addControls() comes first because it fills mControls: that makes the guard above hold from
    // now on and lets updateControls() do its work.
    addControls();
    makeMenu();
    updateControls();
}

void cBookmarkTableItem::addControls() {
    const sBookmarkRowLook& look = bookmarkRowLook(*this);
    const std::weak_ptr<cBookmarkTableItem> weak = weakSelf();
    const auto accept = whileRowLives(weak, [](cBookmarkTableItem& row) { row.acceptEditing(); });
    const auto cancel = whileRowLives(weak, [](cBookmarkTableItem& row) { row.cancelEditing(); });
    // The handler's bool is dropped: with two editors there is only one place for the focus to go.
    const auto switchFocus = [perform = whileRowLives(weak, [](cBookmarkTableItem& row) {
                                  row.switchEditorFocus();
                              })](bool) { perform(); };
    // Capturing this is enough here, as the lambda is used only within addControls() and is not
    // stored.
    const auto add = [this](const std::shared_ptr<zemUI::cOverlayControl>& control) {
        insertControl(control, kAppend);
    };

    mControls.thumbnailFrame = std::make_shared<zemUI::cOverlayControlColoredBackgroundContainer>();
    mControls.thumbnail = std::make_shared<zemUI::cOverlayControlImage>();
    mControls.thumbnailFrame->insertControl(mControls.thumbnail, kAppend);
    add(mControls.thumbnailFrame);

    mControls.name = std::make_shared<detail::cFilledTextRegion>(look.name);
    add(mControls.name);
    mControls.nameEditor = std::make_shared<zemUI::cOverlayControlTextField>(false);
    mControls.nameEditor->setReturnHandler(accept);
    mControls.nameEditor->setEscapeHandler(cancel);
    mControls.nameEditor->setTabHandler(switchFocus);
    mControls.nameEditor->setVisible(false);
    add(mControls.nameEditor);

    mControls.description = std::make_shared<detail::cFilledTextRegion>(look.description);
    add(mControls.description);
    // Return breaks the line there.
    mControls.descriptionEditor = std::make_shared<zemUI::cOverlayControlTextBox>();
    mControls.descriptionEditor->setEscapeHandler(cancel);
    mControls.descriptionEditor->setTabHandler(switchFocus);
    mControls.descriptionEditor->setVisible(false);
    add(mControls.descriptionEditor);

    mControls.more = makeRowButton(look.moreImages);
    mControls.more->setImageAlignment(alignment(zemGraphics::HCenter | zemGraphics::VCenter));
    // The handler is stored in the button's own event, so a strong pointer to the button would
    // keep it alive forever.
    const std::weak_ptr<zemUI::cOverlayControlButton> more = mControls.more;
    mControls.more->actionPerformed.addHandler(whileRowLives(weak, [more](cBookmarkTableItem& row) {
        // The menu opens at the middle of More. For bounds of x 562, y 8, width 38 and height 44
        // that is 562 + 19 = 581 and 8 + 22 = 30.
        const Rectangle<int> box = more.lock()->getBounds();
        row.contextMenuRequestedEvent.fire(row.getMenu(), {box.x + box.width / 2, box.y + box.height / 2});
    }));
    add(mControls.more);
    mControls.accept = makeRowButton(look.acceptImages);
    mControls.accept->actionPerformed.addHandler(accept);
    mControls.accept->setVisible(false);
    add(mControls.accept);
    mControls.cancel = makeRowButton(look.cancelImages);
    mControls.cancel->actionPerformed.addHandler(cancel);
    mControls.cancel->setVisible(false);
    add(mControls.cancel);

    mControls.replaceOverlay = makeOverlay();
    mControls.replaceOverlay->setBackgroundColor({0.0f, 0.0f, 0.0f, kReplaceOverlayAlpha});
    // Made without makeRowButton(), so its sizing stays as makeOverlayButton() sets it: layout()
    // asks this button for its size instead of giving it one.
    mControls.replace = zemUI::makeOverlayButton(0);
    mControls.replace->setTitle(zemCore::getLocalizedString(kReplaceString));
    mControls.replace->setImageSet(look.replaceImages);
    mControls.replace->actionPerformed.addHandler(
        whileRowLives(weak, [](cBookmarkTableItem& row) { row.askReplace(); }));
    // Replace is a child of the overlay, not of the row, so its position counts from the
    // thumbnail's corner and it disappears with the overlay.
    mControls.replaceOverlay->insertControl(mControls.replace, kAppend);
    add(mControls.replaceOverlay);

    mControls.incompatibleOverlay = makeOverlay();
    zemMath::Color4<float> cover = getThemeColor(5);
    cover.alpha = kIncompatibleAlpha;
    mControls.incompatibleOverlay->setBackgroundColor(cover);
    add(mControls.incompatibleOverlay);
    mControls.incompatibleTitle = std::make_shared<zemUI::cOverlayControlTextRegion>(look.incompatibleTitle);
    mControls.incompatibleMessage = std::make_shared<zemUI::cOverlayControlTextRegion>(look.incompatibleMessage);
    mControls.incompatibleOverlay->insertControl(mControls.incompatibleTitle, kAppend);
    mControls.incompatibleOverlay->insertControl(mControls.incompatibleMessage, kAppend);
}

void cBookmarkTableItem::makeMenu() {
    const std::weak_ptr<cBookmarkTableItem> weak = weakSelf();
    mMenu = std::make_shared<zemUI::cMenu>();
    // The order here is the order in the menu. The actions take the row as an argument and capture
    // nothing, so they add no reference to it.
    const std::pair<std::int32_t, std::function<void(cBookmarkTableItem&)>> items[] = {
        // The pane always gives the row a share handler.
        {kShareString, [](cBookmarkTableItem& row) { row.mShareHandler(getBookmark(row)); }},
        {kEditString, [](cBookmarkTableItem& row) { row.beginEditing(false); }},
        {kMoveString,
         [](cBookmarkTableItem& row) {
             // The row does not move anything itself; it only passes the request on, and without a
             // handler the entry has no effect.
             if (row.mEditReasonHandler) row.mEditReasonHandler(row.self(), BookmarkEditReason::Move);
         }},
        {kDeleteString, [](cBookmarkTableItem& row) { row.askDelete(); }},
    };
    for (const auto& [text, action] : items) {
        auto item = std::make_shared<zemUI::cMenuItem>(zemCore::getLocalizedString(text), zemUI::MenuItemKind::Plain);
        // whileRowLives() receives a copy of the action, so the handler remains valid after the
        // local array is gone.
        item->triggered.addHandler([perform = whileRowLives(weak, action)](const zemUI::cMenuItem&) { perform(); });
        mMenu->insertMenuComponent(item, zemUI::cMenuContainer::kAppend);
    }
}

void cBookmarkTableItem::layout(zemUI::cOverlayControlRenderer& renderer) {
    // Without controls or a bookmark there is nothing to place, and only the base layout runs.
    if (mControls && bookmarkOf(getUserData())) {
        const sBookmarkRowLook& look = bookmarkRowLook(*this);
        // Measured once per row, since it needs a renderer. This overwrites the shared name region
        // with "W", which does no harm because draw() sets the name again before drawing.
        if (mNameLineHeight == 0.0f) {
            look.name->setText("W");
            mNameLineHeight = renderer.measureText(*look.name).height;
        }
        const int width = getBounds().width;
        const int height = getBounds().height;
        // The fraction is cut off: a measured height of 21.8 gives lines of 21.
        const auto line = static_cast<int>(mNameLineHeight);
        const auto& image = mControls.thumbnail->getImage();
        // Follows the actual image, not the nominal size: 640 by 360 becomes 160 by 90. Integer
        // division drops the remainder, so a width of 639 gives 159.
        const zemMath::Dimension2<int> thumbnail =
            image ? zemMath::Dimension2<int>(image->dimensions().width / 4, image->dimensions().height / 4)
                  : kNoThumbnailSize;
        // Centred vertically: in a row 114 high, a thumbnail of 90 starts at 57 - 45 = 12.
        const Rectangle<int> frame(kMargin, height / 2 - thumbnail.height / 2, thumbnail.width, thumbnail.height);
        mControls.thumbnailFrame->setBounds(frame);
        mControls.thumbnail->setBounds({0, 0, thumbnail.width, thumbnail.height});

        // The width comes from the accept picture and is used for the whole button column. Without
        // a picture it is 22 + 16 = 38.
        const int buttonWidth = imageSize(look.acceptImages, {22, 22}).width + kButtonPadding;
        const int textX = kMargin + thumbnail.width + kMargin;
        // For a row 600 wide, a thumbnail of 160 and buttons of 38, this is 592 - 160 - 38 - 24 =
        // 370. The text starts at 176 and ends at 546, and the buttons start at 562.
        const int textWidth = (width - kMargin) - thumbnail.width - buttonWidth - kTextRightGap;
        mControls.name->setBounds({textX, kTextTop, textWidth, line});
        // Each editor gets the bounds of the text it stands in for, so nothing shifts when editing
        // starts.
        mControls.nameEditor->setBounds({textX, kTextTop, textWidth, line});
        // With a height of 114 and a line of 20, the description starts at 26 and is 86 high, so
        // it ends at 112, two short of the row's edge.
        const Rectangle<int> description(textX, kTextTop + line + kLineGap, textWidth, height - kTextTop - line - 4);
        mControls.description->setBounds(description);
        mControls.descriptionEditor->setBounds(description);

        const zemMath::Dimension2<int> more = imageSize(look.moreImages, {16, 16});
        mControls.more->setBounds({width - buttonWidth, kMargin, std::max(more.width, kMoreMinimumWidth),
                                   std::max(more.height, kMoreMinimumHeight)});
        // Accept and cancel split the height between the margins. For 114 each gets (114 - 16) / 2
        // = 49: accept runs from 8 to 57, cancel from 57 to 106.
        const int half = (height - 2 * kMargin) / 2;
        mControls.accept->setBounds({width - buttonWidth, kMargin, buttonWidth, half});
        mControls.cancel->setBounds({width - buttonWidth, half + kMargin, buttonWidth, half});

        mControls.replaceOverlay->setBounds(frame);
        // Replace has to be laid out before its bounds are read, since the centring below uses its
        // size.
        mControls.replace->layout(renderer);
        const Rectangle<int> replace = mControls.replace->getBounds();
        mControls.replace->setPosition(
            {thumbnail.width / 2 - replace.width / 2, thumbnail.height / 2 - replace.height / 2});

        mControls.incompatibleOverlay->setBounds({0, 0, width, height});
        // The title fills the upper part and is aligned to its bottom, the message the lower part
        // and is aligned to its top, so they meet around a gap of 8 in the middle. For a height of
        // 114 they cover 0 to 49 and 57 to 106.
        const int overlayLine = height / 2 - kOverlayGap;
        mControls.incompatibleTitle->setBounds({0, 0, width, overlayLine});
        mControls.incompatibleMessage->setBounds({0, overlayLine + kOverlayGap, width, overlayLine});
    }
    cOverlayControlTableItem::layout(renderer);
}

void cBookmarkTableItem::draw(zemUI::cOverlayControlRenderer& renderer) {
    if (mControls) {
        // Read on each draw, so a changed background colour shows at the next repaint. The cast
        // throws unless the property holds a Color3 of float.
        const auto background =
            std::any_cast<zemMath::Color3<float>>(cPropertyStore::instance().valueSlot(KVRProperty::BackgroundColor));
        const zemMath::Color4<float> frame(background.red, background.green, background.blue, 1.0f);
        // Only a change: the repaint it asks for would come back here.
        if (mControls.thumbnailFrame->getThemeColor(5) != frame) mControls.thumbnailFrame->setBackgroundColor(frame);
        if (const auto state = bookmarkOf(getUserData())) {
            const sBookmarkRowLook& look = bookmarkRowLook(*this);
            // The regions are shared: each row gives them its texts and its
            // enabled colour just before it draws.
            const zemMath::Color4<float> text = getThemeColor(isEnabled() ? 0 : 2);
            // This has to happen before the base class draws the children below; otherwise the row
            // would show the texts of whichever row drew last.
            look.name->setText(state->getName());
            look.name->setTextColor(text);
            look.description->setText(state->getDescription());
            look.description->setTextColor(text);
        }
    }
    cOverlayControlTableItem::draw(renderer);
}

void cBookmarkTableItem::userDataChanged() {
    if (!mControls) return;
    const std::shared_ptr<cState> state = bookmarkOf(getUserData());
    if (!state) {
        // A row without a bookmark drops its picture, so it does not go on holding the previous
        // bookmark's thumbnail.
        mControls.thumbnail->setImage(nullptr);
        return;
    }
    const auto manager = favoritesManager();
    // Null both without a manager and when the bookmark has no thumbnail; the default picture then
    // takes its place.
    std::shared_ptr<zemImaging::cImage> image = manager ? manager->getThumbnail(state) : nullptr;
    mControls.thumbnail->setImage(image ? std::move(image) : defaultThumbnail());
    // Set before updateControls(), which shows the cover and hides More according to this state.
    if (state->getStateType() != 0) mEditState = RowEditState::Incompatible;
    // More follows the folder of the new value.
    updateControls();
}

void cBookmarkTableItem::enabledChanged() {
    // The text colours are chosen in draw(), so a change needs a repaint as well as the new flags
    // for the children.
    invalidate();
    updateControls();
}

void cBookmarkTableItem::clearKeyboardFocus() {
    cOverlayControlTableItem::clearKeyboardFocus();
    // Checked after the base class has dropped the focus, so that part happens in every state,
    // while only an idle row goes on to apply its bookmark.
    if (mEditState != RowEditState::Idle) return;
    if (mActionHandler) mActionHandler(self());
    // The manager and the bookmark are looked up after the handler has returned, so this uses the
    // row's value as the handler left it.
    if (const auto manager = favoritesManager()) manager->applyFavorite(getBookmark(*this));
}

void cBookmarkTableItem::setSelectable(bool selectable) {
    // The base class must store the flag first, because updateMoreButton() reads it back through
    // isSelectable().
    cOverlayControlTableItem::setSelectable(selectable);
    updateMoreButton();
}

void cBookmarkTableItem::updateMoreButton() {
    // The same condition as in updateControls(); the two must stay alike, or More would change
    // depending on which of them ran last.
    if (mControls) mControls.more->setVisible(isSelectable() && mEditState == RowEditState::Idle && isEditable());
}

bool cBookmarkTableItem::acceptsDockedControl(const std::shared_ptr<zemUI::cOverlayControl>&) {
    return mEditState == RowEditState::Idle;
}

bool cBookmarkTableItem::isEditable() const {
    const std::any value = getUserData();
    const auto* row = std::any_cast<cFavoritesTableListDataSource::BookmarkRow>(&value);
    const auto manager = favoritesManager();
    // False as well for a row that has no bookmark yet, so More stays hidden until a value
    // arrives.
    return row && manager && manager->isDirectoryEditable(row->second);
}

bool cBookmarkTableItem::hasChanges() const {
    // Needs the controls and a bookmark in the user value. The comparison is with the current
    // texts, so typing a letter and removing it again counts as no change.
    const std::shared_ptr<cState> state = getBookmark(*this);
    return mControls.nameEditor->getText() != state->getName() ||
           mControls.descriptionEditor->getText() != state->getDescription();
}

void cBookmarkTableItem::updateControls() {
    // Setters and notifications may reach a row, or the template, before its contents exist.
    if (!mControls) return;
    const bool idle = mEditState == RowEditState::Idle;
    const bool editing = mEditState == RowEditState::Editing;
    const bool incompatible = mEditState == RowEditState::Incompatible;
    mControls.thumbnailFrame->setVisible(true);
    mControls.name->setVisible(!editing);
    mControls.description->setVisible(!editing);
    mControls.more->setVisible(idle && isSelectable() && isEditable());
    mControls.accept->setVisible(editing);
    mControls.cancel->setVisible(editing);
    // A bookmark just made cannot be replaced, so mIsNew must be set before this runs.
    mControls.replaceOverlay->setVisible(editing && !mIsNew);
    mControls.replace->setVisible(!incompatible);
    mControls.incompatibleOverlay->setVisible(incompatible);
    mControls.incompatibleOverlay->setEnabled(!idle);
    // The name editor's visibility records whether editing has already been entered, which is why
    // the editors are not switched with the other controls above.
    if (editing && !mControls.nameEditor->isVisible()) {
        // Only on entering: a later refresh keeps what is being typed.
        const std::shared_ptr<cState> state = getBookmark(*this);
        mControls.nameEditor->setVisible(true);
        mControls.nameEditor->setText(state->getName());
        mControls.descriptionEditor->setVisible(true);
        mControls.descriptionEditor->setText(state->getDescription());
        // Focus cannot leave the row while it edits.
        setExclusiveFocusScope();
        mControls.nameEditor->setFocused(true);
        mControls.nameEditor->selectAll();
    } else if (!editing) {
        // Also runs for an incompatible row, which therefore cannot keep its editors open.
        mControls.nameEditor->setVisible(false);
        mControls.descriptionEditor->setVisible(false);
        // Only the row's own hold: another row may be editing.
        if (idle && getExclusiveFocusScope().get() == this) clearExclusiveFocusScope();
    }
    const bool enabled = isEnabled();
    const sBookmarkRowLook& look = bookmarkRowLook(*this);
    const zemMath::Color4<float> text = getThemeColor(enabled ? 0 : 2);
    mControls.thumbnail->setEnabled(enabled);
    mControls.name->setEnabled(enabled);
    look.name->setTextColor(text);
    mControls.nameEditor->setEnabled(enabled);
    mControls.description->setEnabled(enabled);
    look.description->setTextColor(text);
    // The controls have different types, while a braced list in a range-for needs a single one,
    // hence the casts to the common base.
    for (const std::shared_ptr<zemUI::cOverlayControl>& control :
         {std::static_pointer_cast<zemUI::cOverlayControl>(mControls.descriptionEditor),
          std::static_pointer_cast<zemUI::cOverlayControl>(mControls.more),
          std::static_pointer_cast<zemUI::cOverlayControl>(mControls.accept),
          std::static_pointer_cast<zemUI::cOverlayControl>(mControls.cancel),
          std::static_pointer_cast<zemUI::cOverlayControl>(mControls.replaceOverlay),
          std::static_pointer_cast<zemUI::cOverlayControl>(mControls.replace)})
        control->setEnabled(enabled);
}

void cBookmarkTableItem::beginEditing(bool isNew) {
    // Nothing leads out of the incompatible state.
    if (mEditState == RowEditState::Incompatible) return;
    // Set before updateControls(), which uses it to decide whether Replace is offered.
    mIsNew = isNew;
    if (mEditState == RowEditState::Editing) return;
    mEditState = RowEditState::Editing;
    updateControls();
    // Reported last, so the handler finds the row already in the editing state with its editors
    // filled.
    if (mEditReasonHandler) mEditReasonHandler(self(), BookmarkEditReason::NameEditing);
}

void cBookmarkTableItem::switchEditorFocus() {
    if (mEditState != RowEditState::Editing) return;
    // When neither editor has the focus, nothing changes.
    if (mControls.nameEditor->hasKeyboardFocus())
        mControls.descriptionEditor->setFocused(true);
    else if (mControls.descriptionEditor->hasKeyboardFocus())
        mControls.nameEditor->setFocused(true);
}

void cBookmarkTableItem::acceptEditing() {
    if (mEditState != RowEditState::Editing) return;
    const auto manager = favoritesManager();
    if (!manager) {
        // Without a manager the name cannot be validated, so accepting takes the cancel path,
        // including its question when something was typed.
        cancelEditing();
        return;
    }
    // Kept before the texts are written: afterwards editors and bookmark agree, and hasChanges()
    // would be false.
    const bool changed = hasChanges();
    // An existing bookmark left untouched skips validation. A new one is validated even with its
    // suggested name, and then still reports Unchanged.
    if (changed || mIsNew) {
        const std::shared_ptr<cState> state = getBookmark(*this);
        const cString name = mControls.nameEditor->getText();
        const cFavoritesManager::NameCheck check = manager->validateBookmarkName(state, getBookmarkFolder(*this), name);
        if (!check.ok) {
            showQuestion({}, check.message, kBadNameOptionSet, kBadNameMessageType, {});
            // The state is still Editing and the editors keep their texts, so the user can correct
            // the name.
            return;
        }
        state->setName(name);
        state->setDescription(mControls.descriptionEditor->getText());
    }
    finishEditing(changed ? BookmarkEditAction::Accepted : BookmarkEditAction::Unchanged);
}

void cBookmarkTableItem::cancelEditing() {
    if (mEditState != RowEditState::Editing) return;
    if (!hasChanges()) {
        finishEditing(BookmarkEditAction::Unchanged);
        return;
    }
    const std::weak_ptr<cBookmarkTableItem> weak = weakSelf();
    showQuestion({}, zemCore::getLocalizedString(kDiscardString), kYesNoOptionSet, kQuestionMessageType,
                 [weak](zemUI::UserOption answer) {
                     const auto row = weak.lock();
                     // The state is checked again because the answer may come after editing has
                     // ended by another way; finishing twice would report twice.
                     if (row && zemUI::isAffirmativeUserOption(answer) && row->mEditState == RowEditState::Editing)
                         row->finishEditing(BookmarkEditAction::Unchanged);
                 });
}

void cBookmarkTableItem::askReplace() {
    const std::weak_ptr<cBookmarkTableItem> weak = weakSelf();
    showQuestion({}, zemCore::getLocalizedString(kReplaceQuestionString), kYesNoOptionSet, kQuestionMessageType,
                 [weak](zemUI::UserOption answer) {
                     const auto row = weak.lock();
                     // Any other answer leaves the row editing with its typed texts intact.
                     if (!row || !zemUI::isAffirmativeUserOption(answer)) return;
                     if (const auto manager = favoritesManager())
                         manager->recaptureFavorite(getBookmark(*row));
                     // The user value is the same, but calling this fetches the thumbnail again,
                     // so the new picture appears.
                     row->userDataChanged();
                     // The new picture may differ in size, and the frame, texts and overlay are
                     // all placed from it.
                     row->setNeedsLayout();
                     row->finishEditing(BookmarkEditAction::Replaced);
                 });
}

void cBookmarkTableItem::askDelete() {
    const auto manager = favoritesManager();
    if (!manager) return;
    // Bookmark and folder are copied now, so the answer deletes what was asked about even if the
    // row has since been given another value or is gone.
    const std::shared_ptr<cState> state = getBookmark(*this);
    const zemIO::cPath folder = getBookmarkFolder(*this);
    const cFavoritesManager::DeleteConfirmation confirmation = manager->getDeleteConfirmation({std::any(state)});
    const std::weak_ptr<cBookmarkTableItem> weak = weakSelf();
    showQuestion(confirmation.explanation, confirmation.question, kDeleteQuestionOptionSet, kDeleteQuestionMessageType,
                 [weak, state, folder](zemUI::UserOption answer) {
                     if (!zemUI::isAffirmativeUserOption(answer)) return;
                     // Looked up again when the answer arrives rather than captured, as the
                     // manager may no longer be there.
                     if (const auto current = favoritesManager())
                         current->removeFavorite(state, folder);
                     // Removing does not depend on the row; only the report does, because it hands
                     // the row to the handler.
                     if (const auto row = weak.lock()) row->reportAction(BookmarkEditAction::Deleted);
                 });
}

void cBookmarkTableItem::showQuestion(const cString& message, const cString& title,
                                      zemUI::QuestionOptionSet optionSet, zemUI::QuestionMessageType messageType,
                                      QuestionCompletion completion) {
    // With an empty message the title moves into the message's place and the title is left empty.
    // The discard question, for example, arrives as title only and is shown as the text.
    const bool titleOnly = message.isEmpty();
    auto options = std::make_shared<zemUI::cOptionPaneOptions>(getHostComponent(), titleOnly ? title : message,
                                                                titleOnly ? cString() : title, optionSet, messageType,
                                                                std::move(completion));
    // The application titles the question with the product's name; without
    // one (the rows' tests) the option pane shows it as it stands.
    if (cLumivor* application = cLumivor::getInstance())
        application->showQuestion(std::move(options));
    else
        zemUI::showOptionPane(std::move(options));
}

void cBookmarkTableItem::finishEditing(BookmarkEditAction action) {
    // State and controls are settled before the report, so the handler meets an idle row that has
    // released its focus hold. The editors' texts are not saved here: a caller that wants them
    // kept writes them to the bookmark first, as the next editing refills the editors from it.
    mEditState = RowEditState::Idle;
    updateControls();
    reportAction(action);
}

void cBookmarkTableItem::reportAction(BookmarkEditAction action) {
    // The handler is optional, and the bool it returns is ignored.
    if (mEditActionHandler) mEditActionHandler(self(), action);
}

}  // namespace Lumivor
