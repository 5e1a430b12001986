/*
 * Tests the camera options menu: its items, the prosection submenu that comes and goes, and the
 * choices it announces. The fixture's application publishes a dataset manager in the store, and
 * the tests fire that manager's prosectionChanged directly to drive the menu. A listener keeps
 * each choice as a pair of option number and prosection flag, while describe() turns the whole
 * menu into one line of text for comparison.
 */
#include "app/commands/cCameraOptionsMenu.h"
#include "app/core/KVRProperty.h"
#include "app/core/tests/UIManagerTestSupport.h"
#include "app/core/testing/cViewsTestDataset.h"

#include "volume/cDatasetManager.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lumivor::CameraOption;

// The menu over the dataset manager of KVRProperty::DatasetManager, in English;
// every choice it announces is kept.
class cCameraOptionsMenuTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        // The language is fixed before the menu is built, because the tests compare the English
        // labels.
        setCurrentCode(u"en");
        menu = std::make_unique<Lumivor::cCameraOptionsMenu>();
        menu->cameraOptionChosen.addListener(1, [this](CameraOption option, bool prosection) {
            chosen.emplace_back(static_cast<int>(option), prosection);
        });
    }
    void TearDown() override {
        // The listener writes to chosen, which is declared after the menu and so destroyed before
        // it. Ending the menu here means no event can reach a vector that is gone.
        menu.reset();
        cLocaleFixture::TearDown();
    }

    // "Label" per item, "-" per separator and "[Title: ...]" for a submenu,
    // "*" after a marked item.
    static std::string describe(const zemUI::cMenuContainer& container) {
        // Submenus are described by recursion. An item "A", a separator and a submenu "S" with a
        // marked "B" give "A, -, [S: B*]".
        std::string text;
        for (const auto& child : container.getMenuComponents()) {
            if (!text.empty()) text += ", ";
            if (const auto item = std::dynamic_pointer_cast<zemUI::cMenuItem>(child)) {
                text += item->isSeparator() ? std::string("-") : std::string(item->getText().utf8());
                if (item->isChecked()) text += "*";
            } else if (const auto submenu = std::dynamic_pointer_cast<zemUI::cMenuContainer>(child)) {
                text += "[" + std::string(submenu->getText().utf8()) + ": " + describe(*submenu) + "]";
            }
        }
        return text;
    }

    std::shared_ptr<zemUI::cMenuItem> item(const zemUI::cMenuContainer& container, std::size_t index) const {
        // The index counts separators and submenus too. One past the end throws, and a submenu's
        // place gives null, so callers must name the place of a real item.
        return std::dynamic_pointer_cast<zemUI::cMenuItem>(container.getMenuComponents().at(index));
    }

    // Publishes its dataset manager as KVRProperty::DatasetManager.
    LumivorTest::cViewsTestApplication application;
    // Reads the application declared just above; members are initialized in order of declaration,
    // so the two must not change places.
    std::shared_ptr<Lumivor::cDatasetManager> datasets = application.datasetManager;
    std::unique_ptr<Lumivor::cCameraOptionsMenu> menu;
    std::vector<std::pair<int, bool>> chosen;
};

// These seven views stand at 0 to 6, the same numbers as their options. With the separator at 7,
// Vertical Rotation stands at 10 in the plain menu although its option is 9.
const std::string kCameraMenuViewItems =
    "Anterior, Posterior, Left Lateral, Right Lateral, Superior, Inferior, Rotate 180\u00B0";
const std::string kCameraMenuModeItems = "Free Rotation*, Horizontal Rotation, Vertical Rotation";

TEST_F(cCameraOptionsMenuTest, TheViewItemsASeparatorAndTheRotationModesWithoutAnnouncingAnything) {
    EXPECT_EQ(describe(*menu->getMenu()), kCameraMenuViewItems + ", -, " + kCameraMenuModeItems);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(cCameraOptionsMenuTest, AnActiveProsectionAddsItsSubmenuAfterTheHalfTurnUntilItEnds) {
    // Kept to show at the end that the submenu and its extra separator both go again.
    const std::string plain = describe(*menu->getMenu());
    const auto prosection = std::make_shared<LumivorTest::cReadyProsection>();
    datasets->prosectionChanged.fire(prosection);
    const std::string shown = kCameraMenuViewItems + ", -, [Prosections: " + kCameraMenuViewItems + "], -, " +
                              kCameraMenuModeItems;
    EXPECT_EQ(describe(*menu->getMenu()), shown);
    datasets->prosectionChanged.fire(prosection);
    EXPECT_EQ(describe(*menu->getMenu()), shown) << "a second notification changes nothing";
    datasets->prosectionChanged.fire(nullptr);
    EXPECT_EQ(describe(*menu->getMenu()), plain);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(cCameraOptionsMenuTest, AViewItemNamesItsViewAndARotationModeIsSentForBothViewsOnce) {
    datasets->prosectionChanged.fire(std::make_shared<LumivorTest::cReadyProsection>());
    const auto& main = *menu->getMenu();
    EXPECT_TRUE(item(main, 4)->perform());
    EXPECT_TRUE(item(*menu->getProsectionMenu(), 4)->perform());
    EXPECT_TRUE(item(*menu->getProsectionMenu(), 6)->perform());
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{4, false}, {4, true}, {6, true}}));

    chosen.clear();
    // The modes come last, so the last place holds Vertical Rotation whether or not the submenu is
    // there. Here it is 12: seven views, a separator, the submenu, a separator and three modes.
    const std::size_t vertical = main.getMenuComponents().size() - 1;
    EXPECT_TRUE(item(main, vertical)->perform());
    // One choice of a mode is announced twice, first for the main view and then for the
    // prosection, whereas a view item speaks only for its own menu.
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{9, false}, {9, true}}));
    // Cuts the text after the last separator, 3 being the length of "-, ", so only the modes are
    // compared: the mark has moved from Free Rotation.
    EXPECT_EQ(describe(main).substr(describe(main).rfind("-, ") + 3),
              "Free Rotation, Horizontal Rotation, Vertical Rotation*");
    chosen.clear();
    EXPECT_TRUE(item(main, vertical)->perform());
    EXPECT_TRUE(chosen.empty()) << "a marked mode chosen again";
}

TEST_F(cCameraOptionsMenuTest, ADatasetManagerPublishedLaterIsFollowedAndTheFormerLeft) {
    const auto later = std::make_shared<Lumivor::cDatasetManager>();
    application.store().setValue(Lumivor::KVRProperty::DatasetManager, later);
    // The fixture still holds the former manager, so its event can still be fired. A menu that
    // kept listening to it would wrongly show the submenu.
    datasets->prosectionChanged.fire(std::make_shared<LumivorTest::cReadyProsection>());
    EXPECT_FALSE(menu->isProsectionMenuShown()) << "the former manager";
    later->prosectionChanged.fire(std::make_shared<LumivorTest::cReadyProsection>());
    EXPECT_TRUE(menu->isProsectionMenuShown());
}

}  // namespace
