/*
 * Keeps the popup's buttons in step with the highlight colour in the property store. ensurePeer
 * builds the widgets once, and build ends by connecting to the store, whose changes set the
 * palette list, the current palette and the selected button. A click goes the other way, through a
 * selection handler to setHighlightColor and the store. Both directions meet in the same toggle
 * buttons, so mRefreshing marks selections made by the code itself, which the handlers then
 * ignore. A change of palette also rebuilds the menu and fits the window to its content again.
 */
#include "app/views/cHighlightColorPopup.h"

#include "app/core/CoreManagers.h"
#include "app/views/cColorSelectionPanel.h"

#include "app/core/KVRProperty.h"
#include "volume/cLumivorDataset.h"
#include "app/core/cPropertyStore.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/menus/cMenuItemGroup.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cColorPalette.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cToggleButtonGroup.h"

#include "termdb/cColorTable.h"

#include "canvas/image/cImage.h"

#include "core/text/LocalizedString.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <utility>

namespace Lumivor {

namespace {

constexpr int kHighlightPopupInset = 6;
constexpr int kHighlightContentGap = 18;
constexpr int kHighlightSwatchSize = 45;
constexpr int kHighlightPaletteColumns = 4;
constexpr int kHighlightSwatchSpacing = 6;
constexpr int kHighlightSideGap = 7;
// These two are the numbers under which getLocalizedString finds the tool tips.
constexpr std::int32_t kHighlightDefaultColorTip = 854;
constexpr std::int32_t kHighlightResetColorsTip = 855;

// The property must already hold a colour of exactly this type: an empty slot or another type
// makes any_cast throw std::bad_any_cast.
zemMath::Color4<unsigned char> highlightColor() {
    return std::any_cast<zemMath::Color4<unsigned char>>(
        cPropertyStore::instance().valueSlot(KVRProperty::HighlightColor));
}

}  // namespace

std::shared_ptr<cHighlightColorPopup> cHighlightColorPopup::create() {
    auto popup = std::make_shared<cHighlightColorPopup>();
    popup->ensurePeer();
    return popup;
}

cHighlightColorPopup::cHighlightColorPopup() : cPopupWindow(nullptr, true, false, true) {
    visibleChanged.connect(this, &cHighlightColorPopup::onVisibleChanged);
}

cHighlightColorPopup::~cHighlightColorPopup() {
    // Bound to the popup, so that a popup that goes before the store is
    // never called.
    cPropertyStore::instance().removeListeners(this);
    // The panel and the default button exist only after build, so a popup destroyed before its
    // peer was made has just the first connection to undo.
    visibleChanged.disconnect(this, &cHighlightColorPopup::onVisibleChanged);
    if (mColorPanel) mColorPanel->colorSelected.disconnect(this, &cHighlightColorPopup::onColorSelected);
    if (mDefaultButton) mDefaultButton->selectedChanged.disconnect(this, &cHighlightColorPopup::onDefaultSelected);
}

void cHighlightColorPopup::ensurePeer() {
    cPopupWindow::ensurePeer();
    if (mBuilt) return;
    // Set before build runs, so an ensurePeer called from within it returns here instead of
    // building a second set of widgets.
    mBuilt = true;
    build();
}

void cHighlightColorPopup::build() {
    auto layout = std::make_shared<zemUI::cCustomLayoutManager>();
    setLayoutManager(layout);
    auto content = std::make_shared<zemUI::cPanel>();
    mContent = content;
    content->setInsets({kHighlightPopupInset, kHighlightPopupInset, kHighlightPopupInset, kHighlightPopupInset});
    auto border = std::make_shared<zemUI::cBorderLayoutManager>(kHighlightContentGap);
    border->setStretchToFill(false);
    // The more button is hidden with one palette and then takes no room.
    border->setIncludeInvisible(false);
    content->setLayoutManager(border);
    // The content fills the popup, whose limits are then the content's and
    // follow the palette's rows; a placed content would keep the popup to
    // the limits of the placement's last size update, taken while a palette
    // was being rebuilt.
    layout->addComponent(content, {0, 0, 0, 0}, kAppend);

    // The colour panel has to come before the default button, which joins the panel's toggle group
    // below.
    mColorPanel = std::make_shared<cColorSelectionPanel>(kHighlightSwatchSize);
    mColorPanel->setColumnCount(kHighlightPaletteColumns);
    mColorPanel->setSpacing(kHighlightSwatchSpacing);
    mColorPanel->colorSelected.connect(this, &cHighlightColorPopup::onColorSelected);
    border->addComponent(mColorPanel, zemUI::cBorderLayoutManager::kCentre, kAppend);

    auto side = std::make_shared<zemUI::cPanel>();
    auto column = std::make_shared<zemUI::cColumnLayoutManager>(kHighlightSideGap);
    side->setLayoutManager(column);
    mDefaultButton = std::make_shared<zemUI::cCircularColorButton>(zemMath::Color3<float>(1.0f, 1.0f, 1.0f));
    mDefaultButton->setIconName(zemCore::cString(u"HighlightColorPanelDefaultIcon"));
    mDefaultButton->setToolTipText(zemCore::getLocalizedString(kHighlightDefaultColorTip));
    mDefaultButton->setMinimumSize({kHighlightSwatchSize, kHighlightSwatchSize});
    mDefaultButton->setMaximumSize({kHighlightSwatchSize, kHighlightSwatchSize});
    // Sharing the swatches' group makes the default colour one more choice among them, so the
    // clearSelection in refreshFromProperty covers this button too.
    mDefaultButton->setGroup(mColorPanel->getToggleGroup());
    mDefaultButton->setToggleMode(zemUI::cToggleButton::kClickSelects);
    mDefaultButton->selectedChanged.connect(this, &cHighlightColorPopup::onDefaultSelected);
    // Closing hangs on the action, not on selectedChanged: refreshFromProperty can select this
    // button as the popup opens, and that must not close it.
    mDefaultButton->actionPerformed.addListener(reinterpret_cast<std::uint64_t>(this), [this] { setVisible(false); });
    column->addComponent(mDefaultButton, 0.0f, kAppend);

    mResetButton = std::make_shared<zemUI::cImageButton>(zemCore::cString());
    mResetButton->setImageSet(zemUI::makeTemplateButtonImageSet(zemCore::cString(u"ResetHighlightColorsIcon")));
    mResetButton->setBordered(false);
    mResetButton->setToolTipText(zemCore::getLocalizedString(kHighlightResetColorsTip));
    mResetButton->setMinimumSize({kHighlightSwatchSize, kHighlightSwatchSize});
    mResetButton->setMaximumSize({kHighlightSwatchSize, kHighlightSwatchSize});
    mResetButton->actionPerformed.addListener(reinterpret_cast<std::uint64_t>(this), [this] { resetCustomColors(); });
    column->addComponent(mResetButton, 0.0f, kAppend);

    // The more button goes under the colours: in the side column its own
    // width would narrow the column's to its picture's.
    mMoreButton = std::make_shared<zemUI::cImageButton>(zemCore::cString());
    mMoreButton->setImageSet(zemUI::makeTemplateButtonImageSet(zemCore::cString(u"MoreTemplate")));
    mMoreButton->setBordered(false);
    // Fixes the button to its picture's size. Without an image set or a first image it keeps the
    // limits it had.
    if (const auto set = mMoreButton->getImageSet())
        if (const auto image = set->image(0)) {
            const zemMath::Dimension2<int> size(static_cast<int>(image->width()), static_cast<int>(image->height()));
            mMoreButton->setMinimumSize(size);
            mMoreButton->setMaximumSize(size);
        }
    // The menu's position is half the button's width and height: a button of 24 by 10 gives {12,
    // 5}. The bounds are read at the click, after any layout has changed them.
    mMoreButton->actionPerformed.addListener(reinterpret_cast<std::uint64_t>(this), [this] {
        const zemMath::Rectangle<int>& bounds = mMoreButton->getBounds();
        mMoreButton->showPopupMenu(mPaletteMenu, {bounds.width / 2, bounds.height / 2});
    });
    border->addComponent(side, zemUI::cBorderLayoutManager::kRight, kAppend);
    border->addComponent(mMoreButton, zemUI::cBorderLayoutManager::kBottom, kAppend);

    mPaletteMenu = std::make_shared<zemUI::cMenu>();

    // Connected last, because the handlers reach the colour panel, both side buttons' group and
    // the palette menu, which all have to exist by the first call.
    cPropertyStore::instance().connectMany(
        {KVRProperty::ColorPalettes, KVRProperty::ColorPalette, KVRProperty::HighlightColor}, this,
        [this](KVRProperty property, const std::any& value) {
            switch (property) {
                case KVRProperty::ColorPalettes: {
                    mPalettes = std::any_cast<std::vector<std::shared_ptr<zemUI::cColorPalette>>>(value);
                    // A new list drops the earlier choice, even if that palette is listed again:
                    // the first entry becomes current, or none when the list is empty.
                    selectPalette(mPalettes.empty() ? nullptr : mPalettes.front());
                    runWithPeer([this] { rebuildPalettes(); }, nullptr);
                    break;
                }
                case KVRProperty::ColorPalette:
                    selectPalette(std::any_cast<std::shared_ptr<zemUI::cColorPalette>>(value));
                    break;
                case KVRProperty::HighlightColor: refreshFromProperty(); break;
                default: break;
            }
        });
}

// The search compares pointers, so a palette with the same colours in another object counts as
// unlisted and leaves no current palette. The selected button is worked out again because a colour
// missing from the old palette may be in the new one.
void cHighlightColorPopup::selectPalette(const std::shared_ptr<zemUI::cColorPalette>& palette) {
    const bool listed = std::find(mPalettes.begin(), mPalettes.end(), palette) != mPalettes.end();
    mCurrentPalette = listed ? palette : nullptr;
    runWithPeer([this] { rebuildPalettes(); }, nullptr);
    refreshFromProperty();
}

void cHighlightColorPopup::rebuildPalettes() {
    if (!mColorPanel) return;
    mColorPanel->setPalette(mCurrentPalette);
    mPaletteMenu->removeAllMenuComponents();
    // With one palette or none there is nothing to choose, so the menu stays empty. The size is
    // still fitted here, since both the swatches and the hidden button change what the content
    // asks for.
    if (mPalettes.size() < 2) {
        mMoreButton->setVisible(false);
        fitToContent();
        return;
    }
    mMoreButton->setVisible(true);
    auto group = std::make_shared<zemUI::cMenuItemGroup>();
    for (const auto& palette : mPalettes) {
        auto item = std::make_shared<zemUI::cMenuItem>(palette->getName(), zemUI::MenuItemKind::Radio);
        item->setGroup(group);
        // Checked before the listener is added, so marking the current palette does not call
        // selectPalette and start another rebuild from inside this loop.
        item->setChecked(palette == mCurrentPalette);
        // The palette is captured by copy: the loop variable refers into mPalettes, which a new
        // list replaces while the item may still exist.
        item->checkedChanged.addListener(reinterpret_cast<std::uint64_t>(this), [this, palette](bool checked) {
            if (checked) selectPalette(palette);
        });
        mPaletteMenu->insertMenuComponent(item, zemUI::cMenuContainer::kAppend);
    }
    mPaletteMenu->ensurePeer();
    fitToContent();
}

void cHighlightColorPopup::fitToContent() {
    // The popup is as large as its content asks: the palette decides how
    // many rows of swatches there are.
    // A column prefers no width of its own, so its minimum counts too.
    const zemMath::Dimension2<int> preferred = mContent->getPreferredSize();
    const zemMath::Dimension2<int> minimum = mContent->getMinimumSize();
    // Each side takes the larger value on its own: a preferred size of 180 by 210 with a minimum
    // of 200 by 190 gives 200 by 210.
    const zemMath::Dimension2<int> wanted(std::max(preferred.width, minimum.width),
                                          std::max(preferred.height, minimum.height));
    // An empty size would collapse the window, so the bounds stay as they are until the content
    // asks for some room.
    if (wanted.width <= 0 || wanted.height <= 0) return;
    const zemMath::Rectangle<int>& bounds = getBounds();
    // Only the size changes, the corner stays where it is, and an equal size causes no setBounds
    // call.
    if (wanted.width != bounds.width || wanted.height != bounds.height)
        setBounds({bounds.x, bounds.y, wanted.width, wanted.height});
}

void cHighlightColorPopup::refreshFromProperty() {
    if (!mColorPanel) return;
    // The panel reports the colour it selects; a colour chosen elsewhere
    // must not run the handler that closes the popup as it opens.
    const bool wasRefreshing = std::exchange(mRefreshing, true);
    const zemMath::Color4<unsigned char> colour = highlightColor();
    // The palette is asked first, then the default. A colour that is neither, such as one chosen
    // from another palette, clears the group so that no button claims it.
    if (mCurrentPalette && mCurrentPalette->containsColor(colour))
        mColorPanel->setSelectedColor({colour.red, colour.green, colour.blue});
    else if (colour == zemMorphidex::cColorTable::noColor)
        mDefaultButton->setSelected(true);
    else
        mColorPanel->getToggleGroup()->clearSelection();
    // Puts back the earlier value rather than false, so a refresh nested in another does not lift
    // the outer one's guard.
    mRefreshing = wasRefreshing;
}

// Needs the built popup, since it uses the colour panel directly. Choosing the colour already in
// the store writes nothing, so the store's listeners are not called for it.
void cHighlightColorPopup::setHighlightColor(const zemMath::Color4<unsigned char>& color) {
    if (highlightColor() != color) cPropertyStore::instance().setValue(KVRProperty::HighlightColor, color);
    mColorPanel->setSelectedColor({color.red, color.green, color.blue});
}

void cHighlightColorPopup::onVisibleChanged(bool visible) {
    if (visible) refreshFromProperty();
}

void cHighlightColorPopup::onColorSelected(const zemMath::Color3<unsigned char>& color) {
    if (mRefreshing) return;
    // The panel reports three channels while the property holds four, so the colour is stored with
    // full alpha.
    setHighlightColor({color.red, color.green, color.blue, 255});
    setVisible(false);
}

void cHighlightColorPopup::onDefaultSelected(bool selected) {
    // The signal also comes when the button loses its selection. Acting on that would replace a
    // swatch's colour with noColor just after it was picked.
    if (selected && !mRefreshing) setHighlightColor(zemMorphidex::cColorTable::noColor);
}

void cHighlightColorPopup::resetCustomColors() {
    // Without a dataset or a colour table there is nothing to clear and the popup just closes. The
    // highlight colour in the store is not touched.
    if (const auto dataset = activeDataset())
        if (const auto colours = dataset->getColorTable()) colours->clearCustomColors();
    setVisible(false);
}

}  // namespace Lumivor
