/*
 * Fills a given menu with radio items for a list of colours and keeps one entry current. A click
 * and a call from code both end in setColor, the one place that moves mCurrent and fires
 * colorChosen. Entries and items are two lists that run apart wherever a separator stands, so
 * setColor walks them together.
 */
#include "app/commands/cColorMenu.h"

#include "canvas/imageset/cImageSet.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/menus/cMenuItemGroup.h"
#include "ui/menus/createMenuImageSet.h"

namespace Lumivor {

namespace {

using zemCore::cString;
using ColorMenuColour = zemMath::Color3<float>;

const cString colorMenuSeparatorName(u"<Separator>");
const cString colorMenuDefaultPrefix(u"<Default>");
// The swatches' frame keeps its grey, so that a swatch in the menu's own
// colour still shows.
constexpr unsigned char colorMenuFrameGrey = 128;

bool isSeparatorEntry(const cString& name) { return name == colorMenuSeparatorName; }

// What an 8-bit display can show of the colour: each channel times 255,
// truncated, kept to its low 8 bits.
float toEightBits(float channel) {
    // For example 0.5 gives 127.5, cut to 127, and comes back as about 0.498. Only the swatch uses
    // this value; colours are compared and fired as the entries hold them.
    return static_cast<float>(static_cast<int>(channel * 255.0f) & 0xFF) / 255.0f;
}

std::shared_ptr<zemUI::cMenuImageSet> makeSwatch(const cString& pictureName, const ColorMenuColour& colour) {
    const ColorMenuColour tint(toEightBits(colour.red), toEightBits(colour.green), toEightBits(colour.blue));
    return zemUI::createMenuImageSet(
        pictureName, tint, nullptr,
        std::make_shared<zemMath::Color3<unsigned char>>(colorMenuFrameGrey, colorMenuFrameGrey, colorMenuFrameGrey));
}

}  // namespace

template <typename T>
cColorMenu<T>::cColorMenu(std::shared_ptr<zemUI::cMenu> menu, std::vector<Entry> entries)
    : mEntries(std::move(entries)), mMenu(std::move(menu)) {
    buildMenu();
}

template <typename T>
cColorMenu<T>::~cColorMenu() {
    for (const auto& item : mItems) item->checkedChanged.removeListener(listenerOwner());
}

template <typename T>
void cColorMenu<T>::buildMenu() {
    const auto group = std::make_shared<zemUI::cMenuItemGroup>();
    // Leading separators are passed over. A list without any colour leaves mCurrent at
    // mEntries.size(), which the range checks here and in setColor read as no current entry.
    mCurrent = 0;
    while (mCurrent < mEntries.size() && isSeparatorEntry(mEntries[mCurrent].second)) ++mCurrent;
    for (const auto& entry : mEntries) {
        const T& colour = entry.first;
        const cString& name = entry.second;
        if (isSeparatorEntry(name)) {
            mMenu->addSeparator();
            continue;
        }
        const bool isDefault = name.startsWith(colorMenuDefaultPrefix);
        // "<Default>Black" becomes "Black"; the prefix picks the swatch picture and has no say in
        // which entry starts as current.
        const cString label = isDefault ? name.substring(colorMenuDefaultPrefix.length()) : name;
        auto item = std::make_shared<zemUI::cMenuItem>(label, zemUI::MenuItemKind::Radio);
        item->setGroup(group);
        item->setImageSet(makeSwatch(cString(isDefault ? u"ColorSquareDefaultMenu" : u"ColorSquareMenu"), colour));
        // Marked before the listener is added, so that building the menu fires no colorChosen.
        if (mCurrent < mEntries.size() && colour == mEntries[mCurrent].first) item->setChecked(true);
        item->checkedChanged.addListener(listenerOwner(), [this, colour](bool checked) {
            if (checked && !mUpdating) setColor(colour);
        });
        mItems.push_back(item);
        mMenu->insertMenuComponent(item, zemUI::cMenuContainer::kAppend);
    }
}

template <typename T>
void cColorMenu<T>::setColor(const T& colour) {
    if (mCurrent < mEntries.size() && colour == mEntries[mCurrent].first) return;
    std::size_t itemIndex = 0;
    for (std::size_t entry = 0; entry < mEntries.size(); ++entry) {
        // Separators have no item, so itemIndex stays behind: with a colour, a separator and a
        // second colour, the second colour is entry 2 but item 1.
        if (isSeparatorEntry(mEntries[entry].second)) continue;
        if (mEntries[entry].first == colour) {
            // Set before the event fires, so that a listener which hands the same colour back is
            // stopped by the check at the top.
            mCurrent = entry;
            mUpdating = true;
            mItems[itemIndex]->setChecked(true);
            mUpdating = false;
            colorChosen.fire(mEntries[mCurrent].first);
            return;
        }
        ++itemIndex;
    }
}

// The member definitions are visible only here, so a menu of another colour type needs its own
// instantiation beside this one.
template class cColorMenu<zemMath::Color3<float>>;

}  // namespace Lumivor
