/*
 * Drives a view's context menu through real native peers on a headless display. The fixture builds
 * the window, the view and the menu, and listeners write both the menu's showing and closing and
 * the triggered items into one log, so a test checks their order as well as their presence. A test
 * scripts the answer or the keys first, then opens the popup, because the script has to be waiting
 * when the menu shows.
 */
#include "platform/win32/installNativePeers.h"
#include "platform/win32/menus/cNativeMenuItem.h"
#include "platform/win32/cWIN32Component.h"

#include "ui/cFocusOwnerHolder.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/testing/RecordingPeers.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/window/windows.h"
#include "platform/win32/tests/HostWindowFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cTestComponent;
using zemUITest::cTestContainer;

// A root container that also holds the focus owner, so the view can be made the focus owner
// without a real top-level window of the toolkit.
class cFocusRoot : public cTestContainer, public cFocusOwnerHolder {
public:
    cFocusRoot() : cTestContainer("root", true) {}
    void setFocusOwner(std::shared_ptr<cComponent> component) override { focusOwner = component; }
    std::shared_ptr<cComponent> getFocusOwner() const override { return focusOwner; }
    std::shared_ptr<cComponent> focusOwner;
};

// A view under a plain host top-level on the headless display, with a
// context menu of Hide, a disabled Isolate and a Colour submenu with Red.
class ContextMenuTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        top = zemUITest::makeHostTopLevel(u"ContextMenuTestHost", 0, 0, 64, 64);
        zemUITest::hostRoot(*root, top);
        root->setBounds({0, 0, 40, 40});
        root->insertComponent(view, 0);
        root->setDisplayable(true);
        // Lets the messages from making the windows run out, so that they cannot mix with a test's
        // own input.
        display.runUntilIdle();

        isolate->setEnabled(false);
        colour->insertMenuComponent(red, cMenuContainer::kAppend);
        for (const auto& node : std::vector<std::shared_ptr<cMenuComponent>>{hide, isolate, colour})
            menu->insertMenuComponent(node, cMenuContainer::kAppend);
        // Colour is left out: it is a submenu and has no triggered signal here. Red is listened to
        // directly, though it sits one level deeper.
        for (const auto& each : {hide, isolate, red})
            each->triggered.addListener(1, [this](const cMenuItem& chosen) {
                log.push_back("triggered " + chosen.getText().toStdString());
            });
        view->contextMenuShowingChanged.addListener(1, [this](bool showing) {
            log.push_back(showing ? "showing" : "closed");
        });
        view->setContextMenu(menu);
        root->setFocusOwner(view);
    }

    // The tree is closed while the menu peer factory is still set; clearing the factory afterwards
    // keeps it from reaching the next test.
    void TearDown() override {
        zemUITest::closeHostRoot(*root, top, display);
        setMenuPeerFactory(nullptr);
    }

    // Ids come from a table that lives as long as the process, so their values depend on what ran
    // before and must be read from the peer. The reference cast throws if the peer is of another
    // type.
    static std::uint16_t idOf(const cMenuItem& item) {
        return dynamic_cast<cNativeMenuItem&>(*item.getPeer()).getFirstCommandId();
    }

    // Declared first, so it is made before the components and destroyed after them.
    host::cHeadlessDisplay display;
    host::HWND top = nullptr;
    std::shared_ptr<cFocusRoot> root = std::make_shared<cFocusRoot>();
    std::shared_ptr<cTestComponent> view = std::make_shared<cTestComponent>("view");
    std::shared_ptr<cMenu> menu = std::make_shared<cMenu>(cString("View"));
    std::shared_ptr<cMenuItem> hide = std::make_shared<cMenuItem>(cString("Hide"), MenuItemKind::Plain);
    std::shared_ptr<cMenuItem> isolate = std::make_shared<cMenuItem>(cString("Isolate"), MenuItemKind::Plain);
    std::shared_ptr<cMenu> colour = std::make_shared<cMenu>(cString("Colour"));
    std::shared_ptr<cMenuItem> red = std::make_shared<cMenuItem>(cString("Red"), MenuItemKind::Check);
    std::vector<std::string> log;
};

// Expects "closed" before "triggered" in the log: a listener that reacts to the choice must find
// the popup already gone.
TEST_F(ContextMenuTest, TheChosenItemIsPerformedAfterTheMenuCloses) {
    struct sCase {
        const char* what;
        std::function<std::optional<host::UINT>()> answer;
        std::vector<std::string> log;
    };
    // The answers are functions so that each id is read when its case runs. A dismissed menu and a
    // disabled item leave the same log, as neither may trigger anything.
    const std::vector<sCase> cases = {
        {"an item", [&] { return idOf(*hide); }, {"showing", "closed", "triggered Hide"}},
        {"in the submenu", [&] { return idOf(*red); }, {"showing", "closed", "triggered Red"}},
        {"dismissed", [] { return std::nullopt; }, {"showing", "closed"}},
        {"a disabled item", [&] { return idOf(*isolate); }, {"showing", "closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        display.answerPopupMenu(c.answer());
        view->showPopupMenu(menu, {5, 5});
        display.runUntilIdle();
        EXPECT_EQ(log, c.log);
        // Closing the popup must not take the menu's peers down, since the next case shows the
        // same menu again.
        EXPECT_TRUE(menu->isDisplayable());
        EXPECT_FALSE(view->isContextMenuShowing());
    }
    // Red is chosen in just one of the four cases, so its check goes from off to on once and the
    // later cases leave it.
    EXPECT_TRUE(red->isChecked());
}

// Without a scripted answer the menu shows and the user chooses: by its
// letter in the submenu here, while the disabled Isolate refuses its own.
TEST_F(ContextMenuTest, TheUserChoosesInTheShownMenu) {
    colour->setText(cString("&Colour"));
    red->setText(cString("&Red"));
    isolate->setText(cString("&Isolate"));
    // The three scripts run in the order given. The "i" must leave the menu open, or the "c" that
    // opens Colour and the "r" that picks Red would find nothing to act on.
    display.whileMenuShows([&] {
        // "#32768" is the class name Windows gives its popup menu windows.
        EXPECT_NE(host::findWindow(nullptr, u"#32768", std::nullopt), nullptr);
        display.character(u'i');
    });
    display.whileMenuShows([&] { display.character(u'c'); });
    display.whileMenuShows([&] { display.character(u'r'); });
    view->showPopupMenu(menu, {5, 5});
    display.runUntilIdle();
    // The ampersand shows that the item keeps its raw text; it marks the access letter only when
    // drawn.
    EXPECT_EQ(log, (std::vector<std::string>{"showing", "closed", "triggered &Red"}));
    EXPECT_EQ(host::findWindow(nullptr, u"#32768", std::nullopt), nullptr);
}

TEST_F(ContextMenuTest, ChangesAfterTheMenuWasMadeReachTheNextPopup) {
    // The menu tracked is the one the tree built: a later change shows at
    // the next popup.
    hide->setText(cString("Hide Structure"));
    isolate->setEnabled(true);
    display.answerPopupMenu(idOf(*isolate));
    view->showPopupMenu(menu, {5, 5});
    // Checked without running the message loop again, so the choice has to be performed before
    // showPopupMenu returns.
    EXPECT_EQ(log, (std::vector<std::string>{"showing", "closed", "triggered Isolate"}));
}

TEST_F(ContextMenuTest, ARightClickShowsTheContextMenuButADragOrARefusalDoesNot) {
    const host::HWND window = view->getNativeHandle();
    const host::POINT at = zemUITest::screenPoint(window, 5, 5);
    struct sCase {
        const char* what;
        bool drag;
        bool refuse;
        std::vector<std::string> log;
    };
    // The drag and the refusal both expect an empty log: not even "showing" may appear.
    for (const sCase& c : {sCase{"a click", false, false, {"showing", "closed", "triggered Hide"}},
                           sCase{"a drag", true, false, {}}, sCase{"a refused flag", false, true, {}}}) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Unanswered, a menu shown by mistake would still log its showing.
        if (!c.drag && !c.refuse) display.answerPopupMenu(idOf(*hide));
        // Runs before the menu shows and can turn the flag back to false, which calls the popup
        // off.
        view->contextMenuShowingWillChange.addListener(2, [&](bool& showing) {
            if (c.refuse) showing = false;
        });
        display.mouseDown(host::VK_RBUTTON, at);
        // Moves 20 pixels right and down with the button held; the release follows at the same
        // moved point, so the drag does not end where it began.
        if (c.drag) display.mouseMove({at.x + 20, at.y + 20});
        display.mouseUp(host::VK_RBUTTON, c.drag ? host::POINT{at.x + 20, at.y + 20} : at);
        display.runUntilIdle();
        // The listener refers to this pass's case, so it must go before the next pass adds its own
        // under the same key.
        view->contextMenuShowingWillChange.removeListener(2);
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(view->isContextMenuShowing());
    }
}

}  // namespace
