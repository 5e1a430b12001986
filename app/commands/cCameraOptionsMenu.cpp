/*
 * Builds the camera popup once and turns its clicks into cameraOptionChosen, with a flag that
 * tells the 3D view from the prosection view. The constructor makes both menus before it listens
 * to the property store, because a prosection event edits menus that must already exist. From then
 * on the dataset manager's prosectionChanged decides whether the submenu hangs in the main menu,
 * at the position kept in mInsertionIndex.
 */
#include "app/commands/cCameraOptionsMenu.h"

#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "volume/cDatasetManager.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/menus/cMenuItemGroup.h"
#include "core/text/LocalizedString.h"

#include <array>
#include <utility>

namespace Lumivor {

namespace {

constexpr std::int32_t kCameraMenuProsectionsString = 945;
constexpr std::int32_t kCameraMenuRotateString = 468;

// The labels of options 0 to 5, then of 7 to 9; the half turn has its own.
constexpr std::array<std::int32_t, 6> kCameraMenuViewStrings{653, 654, 739, 740, 649, 650};
constexpr std::array<std::int32_t, 3> kCameraMenuModeStrings{867, 868, 869};

// Takes options 0 to 6. The half turn is handled first because the table has only six entries, so
// option 6 would index past its end.
zemCore::cString cameraMenuViewLabel(std::int32_t option) {
    if (option == static_cast<std::int32_t>(CameraOption::Rotate180))
        return zemCore::getLocalizedString(kCameraMenuRotateString) + zemCore::cString(u" 180\u00B0");
    return zemCore::getLocalizedString(kCameraMenuViewStrings[static_cast<std::size_t>(option)]);
}

}  // namespace

cCameraOptionsMenu::cCameraOptionsMenu() {
    buildMenus();
    cPropertyStore::instance().connect(KVRProperty::DatasetManager, this,
                                       [this](KVRProperty, const std::any&) { followDatasetManager(); });
}

cCameraOptionsMenu::~cCameraOptionsMenu() {
    cPropertyStore::instance().removeListeners(this);
    // The manager is held weakly; one that has already gone has no listener left to remove.
    if (const auto datasets = mDatasetManager.lock()) datasets->prosectionChanged.removeListener(owner());
}

void cCameraOptionsMenu::buildMenus() {
    mMainMenu = std::make_shared<zemUI::cMenu>();
    addViewItems(*mMainMenu, false);
    // Counted before the separator below is added: with seven view items the index is 7, which
    // puts the submenu between the half turn and the rotation modes.
    mInsertionIndex = mMainMenu->getMenuComponents().size();
    mProsectionMenu = std::make_shared<zemUI::cMenu>(zemCore::getLocalizedString(kCameraMenuProsectionsString));
    addViewItems(*mProsectionMenu, true);
    mMainMenu->addSeparator();

    const auto group = std::make_shared<zemUI::cMenuItemGroup>();
    for (std::size_t i = 0; i < kCameraMenuModeStrings.size(); ++i) {
        const auto option = static_cast<CameraOption>(static_cast<std::int32_t>(CameraOption::FreeRotation) +
                                                      static_cast<std::int32_t>(i));
        auto item = std::make_shared<zemUI::cMenuItem>(zemCore::getLocalizedString(kCameraMenuModeStrings[i]),
                                                       zemUI::MenuItemKind::Radio);
        item->setGroup(group);
        // Marked before anyone listens, so that building fires nothing.
        if (option == CameraOption::FreeRotation) item->setChecked(true);
        // A mark that is taken away also reports here, with false, and is dropped. Choosing the
        // horizontal rotation thus fires (8, false) and then (8, true), one call for each view.
        item->checkedChanged.addListener(owner(), [this, option](bool checked) {
            if (!checked) return;
            cameraOptionChosen.fire(option, false);
            cameraOptionChosen.fire(option, true);
        });
        mMainMenu->insertMenuComponent(item, zemUI::cMenuContainer::kAppend);
    }
}

void cCameraOptionsMenu::addViewItems(zemUI::cMenu& menu, bool prosection) {
    for (std::int32_t option = 0; option <= static_cast<std::int32_t>(CameraOption::Rotate180); ++option) {
        auto item = std::make_shared<zemUI::cMenuItem>(cameraMenuViewLabel(option), zemUI::MenuItemKind::Plain);
        item->triggered.addListener(owner(), [this, option, prosection](const zemUI::cMenuItem&) {
            cameraOptionChosen.fire(static_cast<CameraOption>(option), prosection);
        });
        menu.insertMenuComponent(item, zemUI::cMenuContainer::kAppend);
    }
}

// Leaves the former manager before joining the present one, so that a repeated notice with the
// same manager doesn't leave two listeners on it.
void cCameraOptionsMenu::followDatasetManager() {
    if (const auto previous = mDatasetManager.lock()) previous->prosectionChanged.removeListener(owner());
    const auto datasets = datasetManager();
    mDatasetManager = datasets;
    if (!datasets) return;
    datasets->prosectionChanged.addListener(owner(), [this](const cDatasetManager::Prosection& prosection) {
        setProsectionMenuShown(prosection != nullptr);
    });
}

void cCameraOptionsMenu::setProsectionMenuShown(bool shown) {
    // A second insertion would add another pair, and a second removal would take out the separator
    // of the rotation modes, which sits at index 7 while the submenu is hidden.
    if (shown == mProsectionMenuShown) return;
    mProsectionMenuShown = shown;
    if (shown) {
        mMainMenu->insertMenuComponent(std::make_shared<zemUI::cMenuItem>(zemUI::MenuItemKind::Plain), mInsertionIndex);
        mMainMenu->insertMenuComponent(mProsectionMenu, mInsertionIndex + 1);
    } else {
        // The submenu goes by pointer, its separator by position since no pointer to it is kept.
        // This relies on nothing else being inserted at or before mInsertionIndex.
        mMainMenu->removeMenuComponent(mProsectionMenu);
        mMainMenu->removeMenuComponentAt(mInsertionIndex);
    }
}

}  // namespace Lumivor
