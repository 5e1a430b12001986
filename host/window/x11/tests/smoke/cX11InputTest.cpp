#include "host/window/x11/tests/smoke/X11TestSupport.h"

#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using namespace host;
using host::x11test::cX11Test;

namespace {

// The pointer and the keyboard driven through XTest, as a user would.
class cX11InputTest : public cX11Test {
protected:
    void SetUp() override {
        cX11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mTop = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 250});
        idle();
        setActiveWindow(mTop);
        idle();
        ASSERT_EQ(getFocus(), mTop);
        log.clear();
    }
    void move(int x, int y) {
        XTestFakeMotionEvent(other, DefaultScreen(other), x, y, CurrentTime);
    }
    void button(unsigned number, bool down) {
        XTestFakeButtonEvent(other, number, down ? True : False, CurrentTime);
    }
    void key(KeySym keysym, bool down) {
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, keysym), down ? True : False, CurrentTime);
    }
    void type(std::initializer_list<KeySym> held, KeySym keysym) {
        for (const KeySym modifier : held)
            key(modifier, true);
        key(keysym, true);
        key(keysym, false);
        for (const KeySym modifier : held)
            key(modifier, false);
        idle();
    }

    HWND mTop = nullptr;
};

TEST_F(cX11InputTest, ClicksDoubleClicksAndWheelNotches) {
    move(150, 120);
    button(1, true);
    button(1, false);
    idle();
    auto downs = take(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lParam, makeLParam(50, 20)) << "client coordinates";
    button(1, true);
    button(1, false);
    idle();
    EXPECT_EQ(take(WM_LBUTTONDBLCLK).size(), 1u);

    button(4, true);
    button(4, false);
    button(5, true);
    button(5, false);
    button(7, true);
    button(7, false);
    idle();
    std::vector<std::int16_t> vertical;
    std::vector<std::int16_t> horizontal;
    for (const auto& msg : log) {
        if (msg.message == WM_MOUSEWHEEL)
            vertical.push_back(static_cast<std::int16_t>(msg.wParam >> 16));
        if (msg.message == WM_MOUSEHWHEEL)
            horizontal.push_back(static_cast<std::int16_t>(msg.wParam >> 16));
    }
    EXPECT_EQ(vertical, (std::vector<std::int16_t>{120, -120}));
    EXPECT_EQ(horizontal, (std::vector<std::int16_t>{120}));
}

// A window that a click asks for says so when it maps, however late: a
// window manager that prevents focus stealing gives it the focus and puts it
// on top only by the time of the user's action that asked for it.
TEST_F(cX11InputTest, AWindowShownAfterAClickCarriesTheClicksTime) {
    move(150, 120);
    button(1, true);
    button(1, false);
    idle();
    ASSERT_EQ(take(WM_LBUTTONDOWN).size(), 1u);
    const HWND popup = make(WS_EX_TOOLWINDOW, WS_POPUP | WS_VISIBLE, RECT{320, 100, 420, 200});
    idle();
    const std::vector<long> first = cardinals(xWindow(popup), "_NET_WM_USER_TIME", XA_CARDINAL);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0], 0);

    // A later click, and a window shown after it, carry a time no earlier.
    move(160, 130);
    button(1, true);
    button(1, false);
    idle();
    const HWND later = make(WS_EX_TOOLWINDOW, WS_POPUP | WS_VISIBLE, RECT{320, 220, 420, 320});
    idle();
    const std::vector<long> second = cardinals(xWindow(later), "_NET_WM_USER_TIME", XA_CARDINAL);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_GE(second[0], first[0]);
}

// Putting a picture waits for the server (a shared one is synchronised),
// and Xlib reads what came meanwhile into its own queue, where poll cannot
// see it: a click that comes then is taken by the same wait, not only once
// the user's next input wakes the loop.
TEST_F(cX11InputTest, AClickThatComesWhileAPictureIsPutIsTakenAtOnce) {
    bool clicked = false;
    whilePutting = [&] {
        if (std::exchange(clicked, true))
            return;
        move(150, 120);
        button(1, true);
        button(1, false);
        XSync(other, False);
    };
    invalidateRect(mTop, nullptr, true);
    MSG msg;
    while (peekMessage(msg, PM_REMOVE))
        dispatchMessage(msg);
    EXPECT_TRUE(waitMessage(std::chrono::seconds(10))) << "the wait slept over the click";
    whilePutting = nullptr;
    ASSERT_TRUE(clicked) << "no picture was put";
    while (peekMessage(msg, PM_REMOVE))
        dispatchMessage(msg);
    EXPECT_EQ(take(WM_LBUTTONDOWN).size(), 1u);
}

// Each chord is read in one go, as xdotool's come: its key's press still
// finds the modifier held that was released before the loop took the press.
TEST_F(cX11InputTest, KeysCarryTheirCharacters) {
    struct sTyped {
        const char* what;
        std::initializer_list<KeySym> held;
        KeySym keysym;
        UINT keyMessage;
        WPARAM virtualKey;
        UINT charMessage;
        WPARAM unit;
        int modifier;  // the virtual key of what is held, 0 for none
    };
    const sTyped cases[] = {
        {"a", {}, XK_a, WM_KEYDOWN, 'A', WM_CHAR, u'a', 0},
        {"Shift+1", {XK_Shift_L}, XK_1, WM_KEYDOWN, '1', WM_CHAR, u'!', VK_SHIFT},
        {"Ctrl+P", {XK_Control_L}, XK_p, WM_KEYDOWN, 'P', WM_CHAR, 16, VK_CONTROL},
        {"Alt+F", {XK_Alt_L}, XK_f, WM_SYSKEYDOWN, 'F', WM_SYSCHAR, u'f', VK_MENU},
    };
    // Shared with the hook, which the fixture keeps past an early return.
    const auto heldAtPress = std::make_shared<std::vector<int>>();
    hooks[mTop] = [heldAtPress](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && wParam != VK_SHIFT && wParam != VK_CONTROL &&
            wParam != VK_MENU)
            for (const int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU})
                if (getKeyState(modifier) < 0)
                    heldAtPress->push_back(modifier);
        return std::nullopt;
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        log.clear();
        heldAtPress->clear();
        type(row.held, row.keysym);
        EXPECT_EQ(*heldAtPress, row.modifier != 0 ? std::vector<int>{row.modifier} : std::vector<int>{});
        std::vector<MSG> keys;
        std::vector<MSG> characters;
        for (const auto& msg : log) {
            if (msg.message == row.keyMessage && msg.wParam == row.virtualKey)
                keys.push_back(msg);
            if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
                characters.push_back(msg);
        }
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ((keys[0].lParam >> 16) & 0xFF, XKeysymToKeycode(other, row.keysym) - 8) << "the scan code";
        ASSERT_EQ(characters.size(), 1u);
        EXPECT_EQ(characters[0].message, row.charMessage);
        EXPECT_EQ(characters[0].wParam, row.unit);
    }
    EXPECT_GE(getKeyState(VK_CONTROL), 0) << "nothing stays held";

    // A held key repeats as presses alone (detectable auto-repeat), with
    // the previous-state bit. XTest presses a key that is down only once, so
    // the server's repeat is sent as the event it would be.
    log.clear();
    key(XK_b, true);
    XEvent repeat{};
    repeat.xkey.type = KeyPress;
    repeat.xkey.display = other;
    repeat.xkey.window = xWindow(mTop);
    repeat.xkey.root = DefaultRootWindow(other);
    repeat.xkey.keycode = XKeysymToKeycode(other, XK_b);
    repeat.xkey.same_screen = True;
    XSendEvent(other, xWindow(mTop), False, KeyPressMask, &repeat);
    key(XK_b, false);
    idle();
    const auto presses = take(WM_KEYDOWN);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ((presses[0].lParam >> 30) & 1, 0);
    EXPECT_EQ((presses[1].lParam >> 30) & 1, 1);
}

TEST_F(cX11InputTest, ADragWithCaptureKeepsItsMovesOutsideTheWindow) {
    hooks[mTop] = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_LBUTTONDOWN)
            setCapture(hwnd);
        if (message == WM_LBUTTONUP)
            releaseCapture();
        return std::nullopt;
    };
    move(150, 120);
    button(1, true);
    idle();
    move(700, 600);
    idle();
    const auto moves = take(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().hwnd, mTop);
    EXPECT_EQ(moves.back().lParam, makeLParam(600, 500)) << "client coordinates outside the window";
    button(1, false);
    idle();
    EXPECT_EQ(take(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(getCapture(), nullptr);
}

// Characters beyond Latin-1 come through the input method as UTF-16: a key
// given the euro sign, and one given a symbol outside the basic plane (a
// Unicode keysym is 0x01000000 plus the code point).
TEST_F(cX11InputTest, CharactersBeyondLatin1ComeWhole) {
    int lowest = 0;
    int highest = 0;
    XDisplayKeycodes(other, &lowest, &highest);
    const KeyCode code = static_cast<KeyCode>(highest - 1);  // unused in Xvfb's layout
    const auto typeSymbol = [&](KeySym symbol) {
        KeySym symbols[] = {symbol, symbol};
        XChangeKeyboardMapping(other, code, 2, symbols, 1);
        XSync(other, False);
        idle();  // the mapping change reaches our connection first
        log.clear();
        XTestFakeKeyEvent(other, code, True, CurrentTime);
        XTestFakeKeyEvent(other, code, False, CurrentTime);
        idle();
        std::u16string typed;
        for (const auto& msg : log)
            if (msg.message == WM_CHAR)
                typed.push_back(static_cast<char16_t>(msg.wParam));
        return typed;
    };
    EXPECT_EQ(typeSymbol(XK_EuroSign), u"\u20AC");
    EXPECT_EQ(typeSymbol(0x01000000 + 0x1D11E), u"\U0001D11E") << "a pair of surrogates";
}

}  // namespace
