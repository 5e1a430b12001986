#pragma once

// The text and search field peers' tests: a field under a root container
// on a plain host top-level of the headless display.

#include "platform/win32/installNativePeers.h"
#include "platform/win32/widgets/cNativeTextField.h"
#include "platform/win32/cWIN32Component.h"

#include "ui/cFocusOwnerHolder.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/widgets/cTextField.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "platform/win32/tests/HostWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace zemUITest {

using namespace zemUI;

class cFocusKeepingRoot : public cTestContainer, public cFocusOwnerHolder {
public:
    cFocusKeepingRoot() : cTestContainer("root", true) {}
    void setFocusOwner(std::shared_ptr<cComponent> component) override { focusOwner = component; }
    std::shared_ptr<cComponent> getFocusOwner() const override { return focusOwner; }
    std::shared_ptr<cComponent> focusOwner;
};

// A text field in a root container under a plain host top-level of 64 × 64
// pixels (at 96 DPI unless given): the root's insets put the field at
// (2, 20), 60 logical units wide and, as its peer fixes it, 21 high.
// The top-level lies away from the monitor's edges, where popups are moved.
class cTextFieldPeerTest : public testing::Test {
protected:
    explicit cTextFieldPeerTest(unsigned dpi = 96)
        : display({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, dpi}}) {}

    static constexpr int kLeft = 100;
    static constexpr int kTop = 100;

    void SetUp() override {
        installNativePeers();
        top = makeHostTopLevel(u"cTextFieldPeerTestHost", kLeft, kTop, 64, 64);
        ASSERT_NE(top, nullptr);
        host::setActiveWindow(top);
        hostRoot(*root, top);
        root->setBounds({0, 0, 64, 64});
        root->setInsets({2, 20, 2, 22});
        root->setDisplayable(true);
        display.runUntilIdle();
    }

    void TearDown() override { closeHostRoot(*root, top, display); }

    void add(const std::shared_ptr<cTextField>& field) {
        root->insertComponent(field, 0);
        display.runUntilIdle();
    }

    // x in the control's client area, which ends where the clear icon's room
    // begins (27 pixels across at 96 DPI).
    void clickInto(const cTextField& field, int x = 10) {
        display.click(host::VK_LBUTTON, screenPoint(field.getNativeHandle(), x, 8));
        display.runUntilIdle();
    }

    void type(std::u16string_view text) {
        for (const char16_t unit : text) display.character(unit);
        display.runUntilIdle();
    }

    // The key state is read when the message is handled: Shift stays down
    // until the key's messages are.
    void key(int virtualKey, bool shift = false) {
        if (shift) display.keyDown(host::VK_SHIFT);
        display.keyDown(virtualKey);
        display.runUntilIdle();
        display.keyUp(virtualKey);
        if (shift) display.keyUp(host::VK_SHIFT);
        display.runUntilIdle();
    }

    static cNativeTextField& peerOf(const cTextField& field) {
        return dynamic_cast<cNativeTextField&>(*field.getPeer());
    }

    static std::string controlText(const cTextField& field) {
        return cString(host::getWindowText(field.getNativeHandle()).c_str()).toStdString();
    }

    host::cHeadlessDisplay display;
    host::HWND top = nullptr;
    std::shared_ptr<cFocusKeepingRoot> root = std::make_shared<cFocusKeepingRoot>();
};

}  // namespace zemUITest
