#include "platform/win32/installNativePeers.h"
#include "platform/win32/menus/cNativeMenuItem.h"
#include "platform/win32/menus/cWIN32AcceleratorTable.h"

#include "ui/windows/cFrame.h"
#include "ui/menus/cKeyAccelerator.h"
#include "ui/menus/cClipboardMenuController.h"
#include "ui/menus/cEditMenu.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuItem.h"
#include "ui/testing/ClipboardTestSupport.h"
#include "ui/testing/RecordingPeers.h"

#include "core/WindowsVersion.h"

#include "host/window/accelerators.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/window/menus.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemCore::cString;

// An editable component, as a text field is, whose clipboard is itself.
class cEditable : public zemUITest::cTestComponent, public zemUITest::cTestClipboard {
public:
    using cTestComponent::cTestComponent;
};

std::uint16_t firstIdOf(const cMenuItem& item) {
    return dynamic_cast<cNativeMenuItem&>(*item.getPeer()).getFirstCommandId();
}

// A shown frame on the headless display with the menu bar File (Close,
// Ctrl+W) and the standard Edit menu following the frame's focus, over an
// editable component that has the focus.
class WindowMenuBarTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        frame = cFrame::create(cString("main"));
        file->insertMenuComponent(close, cMenuContainer::kAppend);
        bar->insertMenuComponent(file, cMenuContainer::kAppend);
        bar->insertMenuComponent(edit, cMenuContainer::kAppend);
        edit->getClipboardController()->setWindow(frame);
        close->triggered.addListener(1, [this](const cMenuItem&) { log.push_back("close"); });
        frame->insertComponent(field, 0);
        frame->setMenuBar(bar);
        frame->setDisplayable(true);
        frame->setFocusOwner(field);
        field->setAll(true);
        display.runUntilIdle();
    }

    void TearDown() override {
        frame->setDisplayable(false);
        display.runUntilIdle();
        installNativePeerFactory(nullptr);
        setMenuPeerFactory(nullptr);
    }

    host::HMENU nativeOf(const cMenuComponent& node) const {
        return dynamic_cast<cNativeMenuComponent&>(*node.getPeer()).getNativeMenu();
    }
    host::HWND window() const { return frame->getNativeHandle(); }

    host::cHeadlessDisplay display;
    std::shared_ptr<cFrame> frame;
    std::shared_ptr<cEditable> field = std::make_shared<cEditable>("field");
    std::shared_ptr<cMenuBar> bar = std::make_shared<cMenuBar>();
    std::shared_ptr<cMenu> file = std::make_shared<cMenu>(cString("&File"));
    std::shared_ptr<cMenuItem> close = std::make_shared<cMenuItem>(cString("&Close"), 162, MenuItemKind::Plain);  // W
    std::shared_ptr<cEditMenu> edit = cEditMenu::createEditMenu(true);
    std::vector<std::string> log;
};

TEST_F(WindowMenuBarTest, TheShownFrameCarriesTheBarAndItsAcceleratorTable) {
    const host::HMENU native = nativeOf(*bar);
    ASSERT_TRUE(host::isMenu(native));
    EXPECT_EQ(host::getMenu(window()), native);
    EXPECT_EQ(host::getMenuItemCount(native), 2);
    host::MENUINFO data;
    data.fMask = host::MIM_MENUDATA;
    ASSERT_TRUE(host::getMenuInfo(native, data));
    EXPECT_EQ(data.dwMenuData, reinterpret_cast<std::uintptr_t>(cWIN32AcceleratorTable::instance().getHandle()));

    // Another bar replaces it on the window; none leaves the window bare.
    auto other = std::make_shared<cMenuBar>();
    frame->setMenuBar(other);
    EXPECT_EQ(host::getMenu(window()), nativeOf(*other));
    EXPECT_FALSE(host::isMenu(native));
    frame->setMenuBar(nullptr);
    EXPECT_EQ(host::getMenu(window()), nullptr);
}

TEST_F(WindowMenuBarTest, CommandsReachTheirItemsWithTheFocusOwner) {
    const auto send = [this](host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
        host::sendMessage(window(), message, wParam, lParam);
        display.runUntilIdle();
    };
    // A chosen entry (by position in the File menu), then an accelerator's
    // command.
    send(host::WM_MENUCOMMAND, 0, reinterpret_cast<host::LPARAM>(nativeOf(*file)));
    send(host::WM_COMMAND, (host::WPARAM{1} << 16) | firstIdOf(*close), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"close", "close"}));
    // A child control's notification whose id happens to be the item's is
    // no command.
    send(host::WM_COMMAND, firstIdOf(*close), reinterpret_cast<host::LPARAM>(window()));
    EXPECT_EQ(log, (std::vector<std::string>{"close", "close"}));

    // Ctrl+C translated with the table in the bar's menu data reaches Copy
    // under its second id, and Copy the focused component.
    host::MENUINFO data;
    data.fMask = host::MIM_MENUDATA;
    ASSERT_TRUE(host::getMenuInfo(host::getMenu(window()), data));
    display.keyDown(host::VK_CONTROL);
    display.runUntilIdle();
    EXPECT_TRUE(host::translateAccelerator(window(), reinterpret_cast<host::HACCEL>(data.dwMenuData),
                                           host::MSG{window(), host::WM_KEYDOWN, 'C', 0}));
    display.keyUp(host::VK_CONTROL);
    display.runUntilIdle();
    EXPECT_EQ(field->operations, (std::vector<std::string>{"copy"}));

    // Without a clipboard at the focus Copy is disabled and does nothing.
    frame->setFocusOwner(nullptr);
    send(host::WM_COMMAND, firstIdOf(*edit->getCopyItem()), 0);
    EXPECT_EQ(field->operations, (std::vector<std::string>{"copy"}));
}

// A command the bar does not know but the table keeps an accelerator for
// fires that accelerator; the table's menu-item ids fire nothing.
TEST_F(WindowMenuBarTest, AnAcceleratorOfTheTableFiresItsTriggeredEvent) {
    auto& table = cWIN32AcceleratorTable::instance();
    const std::uint16_t id = table.nextCommandId();
    const auto accelerator = std::make_shared<cKeyAccelerator>(137);
    std::vector<std::shared_ptr<cKeyAccelerator>> fired;
    accelerator->triggered.addHandler([&](std::shared_ptr<cKeyAccelerator> which) { fired.push_back(which); });
    table.addAccelerator(accelerator, id, 137, false);
    host::sendMessage(window(), host::WM_COMMAND, id, 0);
    EXPECT_TRUE(fired.empty());
    host::sendMessage(window(), host::WM_COMMAND, (host::WPARAM{1} << 16) | id, 0);
    EXPECT_EQ(fired, (std::vector<std::shared_ptr<cKeyAccelerator>>{accelerator}));
    table.removeAccelerator(id);
    host::sendMessage(window(), host::WM_COMMAND, (host::WPARAM{1} << 16) | id, 0);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(WindowMenuBarTest, OpeningAMenuAsksItsItemsForTheirState) {
    close->updateRequested.addListener(1, [](bool& enabled, cString& text) {
        enabled = false;
        text = cString("&Close Dataset");
    });
    host::sendMessage(window(), host::WM_INITMENUPOPUP, reinterpret_cast<host::WPARAM>(nativeOf(*file)), 0);
    host::MENUITEMINFOW entry;
    entry.fMask = host::MIIM_STRING | host::MIIM_STATE;
    ASSERT_TRUE(host::getMenuItemInfo(nativeOf(*file), 0, true, entry));
    EXPECT_EQ(cString(entry.dwTypeData.c_str()).toStdString(), "&Close Dataset\tCtrl+W");
    EXPECT_NE(entry.fState & host::MFS_GRAYED, 0u);
    EXPECT_TRUE(close->isEnabled());  // shown, not stored
}

// A menu that is not the bar's (a context menu) opening over the window:
// its items ask for their state with the window's focus owner, and a choice
// by position reaches the item, also as systems before XP report it (the
// position in the high word, the menu from WM_MENUSELECT).
TEST_F(WindowMenuBarTest, AnyMenuOpeningOrChosenOverTheWindowReachesItsItems) {
    auto context = std::make_shared<cMenu>(cString("Context"));
    auto hide = std::make_shared<cMenuItem>(cString("&Hide"), MenuItemKind::Plain);
    context->addSeparator();
    context->insertMenuComponent(hide, cMenuContainer::kAppend);
    context->ensurePeer();
    context->setDisplayable(true);
    std::shared_ptr<cComponent> askedWith;
    hide->updateRequested.addListener(1, [&](bool&, cString& text) {
        askedWith = frame->getFocusOwner();
        text = cString("&Hide All");
    });
    hide->triggered.addListener(1, [this](const cMenuItem&) { log.push_back("hide"); });
    const host::HMENU native = nativeOf(*context);

    host::sendMessage(window(), host::WM_INITMENUPOPUP, reinterpret_cast<host::WPARAM>(native), 0);
    EXPECT_EQ(askedWith, field);
    host::MENUITEMINFOW entry;
    entry.fMask = host::MIIM_STRING;
    ASSERT_TRUE(host::getMenuItemInfo(native, 1, true, entry));
    EXPECT_EQ(cString(entry.dwTypeData.c_str()).toStdString(), "&Hide All");
    // The window menu's opening is left alone.
    askedWith.reset();
    host::sendMessage(window(), host::WM_INITMENUPOPUP, reinterpret_cast<host::WPARAM>(native), host::makeLParam(0, 1));
    EXPECT_EQ(askedWith, nullptr);

    host::sendMessage(window(), host::WM_MENUCOMMAND, 1, reinterpret_cast<host::LPARAM>(native));
    host::sendMessage(window(), host::WM_MENUCOMMAND, 0, reinterpret_cast<host::LPARAM>(native));  // the separator
    EXPECT_EQ(log, (std::vector<std::string>{"hide"}));
    zemCore::setWindowsVersion(4);
    host::sendMessage(window(), host::WM_MENUSELECT, host::makeWParam(1, 0), reinterpret_cast<host::LPARAM>(native));
    host::sendMessage(window(), host::WM_MENUSELECT, host::makeWParam(0, 0xFFFF), 0);
    host::sendMessage(window(), host::WM_MENUCOMMAND, host::makeWParam(0, 1), 0);
    zemCore::setWindowsVersion(0);
    EXPECT_EQ(log, (std::vector<std::string>{"hide", "hide"}));

    // Item data that names no live peer is left alone.
    host::MENUITEMINFOW stale;
    stale.fMask = host::MIIM_DATA;
    stale.dwItemData = 0x1234;
    ASSERT_TRUE(host::setMenuItemInfo(native, 1, true, stale));
    host::sendMessage(window(), host::WM_INITMENUPOPUP, reinterpret_cast<host::WPARAM>(native), 0);
    host::sendMessage(window(), host::WM_MENUCOMMAND, 1, reinterpret_cast<host::LPARAM>(native));
    EXPECT_EQ(log, (std::vector<std::string>{"hide", "hide"}));
    context->setDisplayable(false);
}

}  // namespace
