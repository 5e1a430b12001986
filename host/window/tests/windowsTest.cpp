/*
 * Drives the window system on a headless display: creation, destruction, activation, focus,
 * geometry, DPI, painting and input. A fixture registers one class for each test, whose procedure
 * logs messages into mLog and answers them from mAnswers or through defWindowProc. A test acts,
 * calls runUntilIdle where messages are queued, then compares take() with the expected list;
 * take() empties the log, so each comparison covers just the steps since the last. Several tests
 * put a procedure of their own in front to see the parameters, which the log leaves out.
 */
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/monitors.h"
#include "host/window/paint.h"
#include "host/window/touch.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "host/window/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <map>
#include <tuple>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace host;

namespace {

// Parameters are left out; the default comparison lets a whole log be compared with an expected
// list.
struct sLogged {
    HWND hwnd;
    UINT message;
    friend bool operator==(const sLogged&, const sLogged&) = default;
};

// GoogleTest finds this function through the type's namespace and uses it when a comparison fails;
// the message comes out in hex.
void PrintTo(const sLogged& logged, std::ostream* out) {
    *out << "{" << logged.hwnd << ", 0x" << std::hex << logged.message << std::dec << "}";
}

// Windows of one recording class: every message they get is logged (the
// noisy ones only when asked) and handed to defWindowProc.
class cWindowsTest : public testing::Test {
protected:
    // The class procedure captures this fixture, and a class keeps the procedure it was registered
    // with, so a name used again would call into a dead object. The counter gives each test a
    // fresh name.
    void SetUp() override {
        static std::atomic<int> classCount{0};
        const std::string name = "cWindowsTest" + std::to_string(++classCount);
        mClassName.assign(name.begin(), name.end());
        WNDCLASSEXW windowClass;
        // Without this style the second press of a double click would arrive as a plain
        // WM_LBUTTONDOWN.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpszClassName = mClassName;
        windowClass.lpfnWndProc = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            // Quiet by default about messages that come with moves, sizes, painting and hit tests;
            // a test that checks those sets mLogAll first.
            if (mLogging && (mLogAll || (message != WM_SETCURSOR && message != WM_NCHITTEST &&
                                         message != WM_GETMINMAXINFO && message != WM_NCCALCSIZE &&
                                         message != WM_WINDOWPOSCHANGING && message != WM_WINDOWPOSCHANGED &&
                                         message != WM_MOVE && message != WM_SIZE && message != WM_SHOWWINDOW &&
                                         message != WM_NCACTIVATE && message != WM_ACTIVATEAPP &&
                                         message != WM_PAINT && message != WM_ERASEBKGND)))
                mLog.push_back({hwnd, message});
            // Logged already when it gets here: a canned answer hides the message from
            // defWindowProc, not from the log.
            if (const auto answer = mAnswers.find(message); answer != mAnswers.end())
                return answer->second;
            return defWindowProc(hwnd, message, wParam, lParam);
        };
        ASSERT_NE(registerClassEx(windowClass), 0);
    }

    void TearDown() override {
        // Logging goes off first, so the clean-up leaves no entries. Destroying a parent or owner
        // takes others of the list with it, so isWindow is asked again before each.
        mLogging = false;
        for (const HWND hwnd : mMade)
            if (isWindow(hwnd))
                destroyWindow(hwnd);
        mDisplay.runUntilIdle();
    }

    // The rectangle gives corners, while createWindowEx wants a width and height: {10, 10, 310,
    // 210} makes a window of 300 by 200. A refused creation returns null, which goes into mMade
    // like the rest.
    HWND make(DWORD style, RECT rect, HWND parent = nullptr, DWORD exStyle = 0) {
        const HWND hwnd = createWindowEx(exStyle, mClassName, u"", style, rect.left, rect.top, rect.right - rect.left,
                                         rect.bottom - rect.top, parent, 0, nullptr);
        mMade.push_back(hwnd);
        return hwnd;
    }

    std::vector<sLogged> take() { return std::exchange(mLog, {}); }

    cHeadlessDisplay mDisplay;
    std::u16string mClassName;
    std::vector<sLogged> mLog;
    std::map<UINT, LRESULT> mAnswers;
    std::vector<HWND> mMade;
    bool mLogging = true;
    bool mLogAll = false;
};

TEST_F(cWindowsTest, CreationSendsItsMessagesInOrderBeforeTheCallerCanSubclass) {
    mLogAll = true;
    const HWND top = make(WS_OVERLAPPEDWINDOW, RECT{10, 10, 310, 210});
    const HWND child = make(WS_CHILD, RECT{0, 0, 50, 20}, top);
    ASSERT_NE(child, nullptr);
    // The framed window is asked for its size limits even before WM_NCCREATE; the child is not
    // asked at all. Both hear of their size before their position.
    const std::vector<sLogged> expected{
        {top, WM_GETMINMAXINFO}, {top, WM_NCCREATE}, {top, WM_NCCALCSIZE}, {top, WM_CREATE}, {top, WM_SIZE},
        {top, WM_MOVE},          {child, WM_NCCREATE}, {child, WM_NCCALCSIZE}, {child, WM_CREATE},
        {child, WM_SIZE},        {child, WM_MOVE}};
    EXPECT_EQ(take(), expected);

    // Refusals: WM_NCCREATE answering 0 or WM_CREATE answering -1 make nothing.
    for (const auto& [message, answer] : {std::pair{WM_NCCREATE, LRESULT{0}}, std::pair{WM_CREATE, LRESULT{-1}}}) {
        // Assigning the whole map drops the last round's answer; otherwise WM_NCCREATE would still
        // be refused and WM_CREATE never reached.
        mAnswers = {{message, answer}};
        EXPECT_EQ(make(WS_CHILD, RECT{0, 0, 5, 5}, top), nullptr);
        const auto log = take();
        ASSERT_FALSE(log.empty());
        // Even a window that never came to be gets WM_NCDESTROY as its last message, and its
        // handle is dead by the time make returns null.
        EXPECT_EQ(log.back().message, WM_NCDESTROY);
        EXPECT_FALSE(isWindow(log.back().hwnd));
    }
}

TEST_F(cWindowsTest, DestructionTakesOwnedWindowsFirstAndChildrenParentFirst) {
    const HWND owner = make(WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300});
    const HWND child = make(WS_CHILD, RECT{0, 0, 100, 100}, owner);
    const HWND grandchild = make(WS_CHILD, RECT{0, 0, 10, 10}, child);
    // A popup cannot be owned by a child: the owner becomes the child's top-level window, which is
    // why destroying owner takes owned along.
    const HWND owned = make(WS_POPUP, RECT{50, 50, 150, 150}, child);
    EXPECT_EQ(getWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(getParent(owned), owner);
    take();
    ASSERT_TRUE(destroyWindow(owner));
    // WM_DESTROY runs down the tree, parent before child, and WM_NCDESTROY comes back up, so a
    // child is still there when its parent hears WM_DESTROY and gone when the parent hears
    // WM_NCDESTROY. The owned window is finished completely before the owner hears anything.
    const std::vector<sLogged> expected{{owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {owner, WM_DESTROY},
                                        {child, WM_DESTROY},      {grandchild, WM_DESTROY},   {grandchild, WM_NCDESTROY},
                                        {child, WM_NCDESTROY},    {owner, WM_NCDESTROY}};
    EXPECT_EQ(take(), expected);
    for (const HWND hwnd : {owner, child, grandchild, owned})
        EXPECT_FALSE(isWindow(hwnd));
    // A slot used again has a new generation: the old handle stays dead.
    const HWND again = make(WS_POPUP, RECT{0, 0, 10, 10});
    EXPECT_TRUE(isWindow(again));
    for (const HWND hwnd : {owner, child, grandchild, owned}) {
        EXPECT_NE(again, hwnd);
        EXPECT_FALSE(isWindow(hwnd));
    }
}

TEST_F(cWindowsTest, CloseDestroysAndSubclassingHandsOnToTheOldProcedure) {
    const HWND top = make(WS_POPUP, RECT{0, 0, 10, 10});
    std::vector<UINT> seen;
    WNDPROC previous;
    // previous is captured by reference since it gets its value only when setWindowProc returns;
    // the procedure must not be called before that.
    previous = setWindowProc(top, [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        seen.push_back(message);
        return callWindowProc(previous, hwnd, message, wParam, lParam);
    });
    ASSERT_TRUE(previous);
    take();
    // defWindowProc turns WM_CLOSE into a destruction, so both the new procedure and the class's
    // see the same three messages.
    sendMessage(top, WM_CLOSE, 0, 0);
    EXPECT_FALSE(isWindow(top));
    EXPECT_EQ(seen, (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(take(), (std::vector<sLogged>{{top, WM_CLOSE}, {top, WM_DESTROY}, {top, WM_NCDESTROY}}));
}

TEST_F(cWindowsTest, ActivationAndFocusMoveInWindowsOrder) {
    const HWND first = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200});
    const HWND edit = make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 30}, first);
    const HWND second = make(WS_OVERLAPPEDWINDOW, RECT{400, 0, 700, 200});
    EXPECT_EQ(getActiveWindow(), first);
    EXPECT_EQ(getFocus(), first);
    EXPECT_EQ(setFocus(edit), first);
    take();

    showWindow(second, SW_SHOW);
    // The old side finishes before the new one starts: the active window is told, the focus leaves
    // the child edit, then second is activated and given the focus. WM_NCACTIVATE and
    // WM_ACTIVATEAPP are filtered out of the log.
    const std::vector<sLogged> expected{{first, WM_ACTIVATE}, {edit, WM_KILLFOCUS}, {second, WM_ACTIVATE},
                                        {second, WM_SETFOCUS}};
    EXPECT_EQ(take(), expected);
    EXPECT_EQ(getActiveWindow(), second);
    EXPECT_EQ(getWindow(second, GW_HWNDFIRST), second);

    // Focusing a window of the inactive top-level window activates it first.
    setFocus(edit);
    // first holds the focus for a moment: its activation gives it the focus, and the requested
    // setFocus then moves it on to edit.
    const std::vector<sLogged> back{{second, WM_ACTIVATE}, {second, WM_KILLFOCUS}, {first, WM_ACTIVATE},
                                    {first, WM_SETFOCUS},  {first, WM_KILLFOCUS},  {edit, WM_SETFOCUS}};
    EXPECT_EQ(take(), back);

    // Disabling the focus takes it away; a disabled window takes none.
    enableWindow(first, false);
    // Disabling first clears the focus although edit, which holds it, is not itself disabled; edit
    // is refused afterwards for the same reason, its disabled parent. WM_KILLFOCUS comes before
    // WM_ENABLE.
    EXPECT_EQ(getFocus(), nullptr);
    EXPECT_EQ(setFocus(edit), nullptr);
    EXPECT_EQ(take(), (std::vector<sLogged>{{edit, WM_KILLFOCUS}, {first, WM_ENABLE}}));
}

// The window being activated may go while the active one is told it loses
// the activation (a popup that closes when its field loses the focus):
// nothing is left active, and no stale handle stays in the z-order.
TEST_F(cWindowsTest, AWindowDestroyedWhileItIsActivatedEndsInactive) {
    const HWND first = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200});
    const HWND popup = make(WS_POPUP, RECT{10, 210, 110, 260}, first);
    const HWND third = make(WS_OVERLAPPEDWINDOW, RECT{400, 0, 700, 200});
    // Shown without activation, so first stays active and has the activation to lose below.
    showWindow(popup, SW_SHOWNOACTIVATE);
    ASSERT_EQ(getActiveWindow(), first);
    setWindowProc(first, [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The low word tells activation from deactivation. isWindow keeps a later deactivation
        // from destroying the popup twice.
        if (message == WM_ACTIVATE && loWord(wParam) == WA_INACTIVE && isWindow(popup)) destroyWindow(popup);
        return defWindowProc(hwnd, message, wParam, lParam);
    });
    setActiveWindow(popup);
    EXPECT_FALSE(isWindow(popup));
    EXPECT_EQ(getActiveWindow(), nullptr);
    showWindow(third, SW_SHOW);
    EXPECT_EQ(getActiveWindow(), third);
    EXPECT_EQ(getWindow(third, GW_HWNDFIRST), third);
}

TEST_F(cWindowsTest, NonClientFrameScalesWithTheMonitorsDpi) {
    struct sCase {
        DWORD style, exStyle;
        UINT dpi;
        RECT insets;  // left, top, right, bottom
    };
    // The top inset is frame plus caption, each scaled and rounded by itself: 8 + 23 = 31 at 96
    // DPI, 12 + 35 = 47 at 144.
    const sCase cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, 96, RECT{8, 31, 8, 8}},
        {WS_OVERLAPPEDWINDOW, 0, 144, RECT{12, 47, 12, 12}},  // 8 and 23 at 1.5: 12 and 34.5 rounded up
        {WS_POPUP | WS_BORDER, 0, 96, RECT{1, 1, 1, 1}},
        {WS_POPUP | WS_BORDER, 0, 192, RECT{2, 2, 2, 2}},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 96, RECT{3, 20, 3, 3}},
        {WS_POPUP, WS_EX_CLIENTEDGE, 120, RECT{3, 3, 3, 3}},  // 2.5 rounded away from zero
        {WS_POPUP, 0, 144, RECT{0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.exStyle << std::dec << " at " << c.dpi);
        ASSERT_TRUE(setMonitors({sMonitorSetup{RECT{0, 0, 1000, 800}, RECT{}, c.dpi}}));
        const HWND hwnd = make(c.style, RECT{100, 100, 400, 300}, nullptr, c.exStyle);
        EXPECT_EQ(getDpiForWindow(hwnd), c.dpi);
        RECT client;
        ASSERT_TRUE(getClientRect(hwnd, client));
        // The outer size is 300 by 200 in every case, and only the frame eats into it: the first
        // case leaves 300 - 8 - 8 = 284 by 200 - 31 - 8 = 161.
        EXPECT_EQ(client, (RECT{0, 0, 300 - c.insets.left - c.insets.right, 200 - c.insets.top - c.insets.bottom}));
        POINT origin{0, 0};
        clientToScreen(hwnd, origin);
        EXPECT_EQ(origin, (POINT{100 + c.insets.left, 100 + c.insets.top}));
        RECT adjusted{0, 0, 10, 10};
        // The other way round, from client area to window: in the first case {0, 0, 10, 10} grows
        // to {-8, -31, 18, 18}. The false says there is no menu.
        adjustWindowRectExForDpi(adjusted, c.style, false, c.exStyle, c.dpi);
        EXPECT_EQ(adjusted, (RECT{-c.insets.left, -c.insets.top, 10 + c.insets.right, 10 + c.insets.bottom}));
        destroyWindow(hwnd);
    }
}

TEST_F(cWindowsTest, MovingToAMonitorOfAnotherDpiSendsTheChange) {
    setMonitors({sMonitorSetup{RECT{0, 0, 1000, 800}, RECT{}, 96}, sMonitorSetup{RECT{1000, 0, 2000, 800}, RECT{}, 192}});
    const HWND top = make(WS_POPUP, RECT{100, 100, 300, 200});
    const HWND child = make(WS_CHILD, RECT{0, 0, 10, 10}, top);
    take();
    RECT suggested{};
    // Answered here, so defWindowProc does not get the message and the suggestion is only
    // recorded.
    mAnswers[WM_DPICHANGED] = 0;
    const auto proc = getWindowProc(top);
    setWindowProc(top, [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DPICHANGED)
            suggested = *reinterpret_cast<const RECT*>(lParam);
        return proc(hwnd, message, wParam, lParam);
    });
    setWindowPos(top, nullptr, 1200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(getDpiForWindow(top), 192u);
    EXPECT_EQ(getDpiForWindow(child), 192u);
    // Twice the DPI asks for twice the size at the new corner: 200 by 100 becomes 400 by 200, so
    // right is 1200 + 400 and bottom 100 + 200.
    EXPECT_EQ(suggested, (RECT{1200, 100, 1600, 300}));
    // The child takes the new DPI without a WM_DPICHANGED of its own.
    EXPECT_EQ(take(), (std::vector<sLogged>{{top, WM_DPICHANGED}}));
    MONITORINFO info;
    ASSERT_TRUE(getMonitorInfo(monitorFromWindow(top, MONITOR_DEFAULTTONULL), info));
    EXPECT_EQ(info.rcMonitor, (RECT{1000, 0, 2000, 800}));
    EXPECT_EQ(info.dwFlags, 0u);
    MONITORINFOEXW named;
    ASSERT_TRUE(getMonitorInfo(monitorFromWindow(top, MONITOR_DEFAULTTONULL), named));
    EXPECT_EQ(std::u16string(named.szDevice), u"\\\\.\\DISPLAY2");  // counted from 1 in the order set
    EXPECT_EQ(named.rcMonitor, info.rcMonitor);
    EXPECT_EQ(monitorFromPoint(POINT{5000, 10}, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(monitorFromPoint(POINT{5000, 10}, MONITOR_DEFAULTTONEAREST), monitorFromWindow(top, 0));
    destroyWindow(top);  // before the locals its procedure uses
}

// WM_DISPLAYCHANGE carries the primary monitor's new size, width low.
TEST_F(cWindowsTest, DisplayChangeCarriesThePrimaryScreensSize) {
    const HWND top = make(WS_POPUP, RECT{100, 100, 300, 200});
    LPARAM size = 0;
    const auto proc = getWindowProc(top);
    setWindowProc(top, [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DISPLAYCHANGE) size = lParam;
        return proc(hwnd, message, wParam, lParam);
    });
    ASSERT_TRUE(setMonitors({sMonitorSetup{RECT{0, 0, 1440, 810}, RECT{}, 96},
                             sMonitorSetup{RECT{1440, 0, 3360, 1080}, RECT{}, 96}}));
    EXPECT_EQ(size, LPARAM{(810 << 16) | 1440});
    destroyWindow(top);  // before the locals its procedure uses
}

// Placing, maximising and scaling agree on a rectangle's monitor: off every
// monitor, the nearest one, however far out its coordinates lie.
TEST_F(cWindowsTest, OneRuleNamesTheMonitorOfARectangle) {
    setMonitors({sMonitorSetup{RECT{0, 0, 1000, 800}, RECT{0, 0, 1000, 760}, 96},
                 sMonitorSetup{RECT{1000, 0, 2000, 800}, RECT{1000, 0, 2000, 770}, 192}});
    MONITORINFO secondary;
    const HWND reference = make(WS_POPUP, RECT{1200, 100, 1300, 200});
    ASSERT_TRUE(getMonitorInfo(monitorFromWindow(reference, MONITOR_DEFAULTTONULL), secondary));
    const HMONITOR secondaryHandle = monitorFromWindow(reference, MONITOR_DEFAULTTONULL);
    const struct {
        const char* name;
        RECT rect;
    } cases[] = {
        {"right of the second monitor", RECT{3000, 100, 3400, 300}},
        {"below the second monitor", RECT{1500, 900, 1700, 1000}},
        {"far out, where the centre's sum leaves 32 bits", RECT{2000000000, 100, 2100000000, 300}},
    };
    // In the last case left plus right is 4,100,000,000, beyond the 2,147,483,647 that a signed
    // 32-bit number holds; a sum that wrapped round could pick the first monitor.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(monitorFromRect(c.rect, MONITOR_DEFAULTTONEAREST), secondaryHandle);
        EXPECT_EQ(monitorFromRect(c.rect, MONITOR_DEFAULTTONULL), nullptr);
        // Same corner as the case's rectangle but 200 by 100, so the window too starts off both
        // monitors.
        const HWND top = make(WS_OVERLAPPEDWINDOW, RECT{c.rect.left, c.rect.top, c.rect.left + 200, c.rect.top + 100});
        EXPECT_EQ(getDpiForWindow(top), 192u);
        showWindow(top, SW_MAXIMIZE);
        RECT maximized{};
        ASSERT_TRUE(getWindowRect(top, maximized));
        // The work area with the frame outside it.
        EXPECT_LE(maximized.left, secondary.rcWork.left);
        EXPECT_GE(maximized.right, secondary.rcWork.right);
        EXPECT_LT(maximized.left, secondary.rcWork.left + 50);
        EXPECT_EQ(monitorFromWindow(top, MONITOR_DEFAULTTONULL), secondaryHandle);
        destroyWindow(top);
    }
}

TEST(cMulDivTest, RoundsHalfAwayFromZeroAndFailsAsWindowsDoes) {
    struct sCase {
        std::int32_t a, b, c, expected;
    };
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // -1 stands for failure: a divisor of 0, or a result too large for 32 bits, as with kMax * 2 /
    // 1. The product alone may leave 32 bits, and kMax * kMax / kMax still gives kMax. The sign
    // does not change the rounding: 5 / 2 gives 3 and -5 / 2 gives -3.
    const sCase cases[] = {
        {10, 3, 2, 15},   {5, 1, 2, 3},   {-5, 1, 2, -3},  {5, -1, 2, -3}, {-5, -1, -2, -3}, {7, 1, 3, 2},
        {8, 1, 3, 3},     {-8, 1, 3, -3}, {1, 1, 0, -1},   {0, 5, 0, -1},  {kMax, 2, 2, kMax}, {kMax, 2, 1, -1},
        {kMax, kMax, kMax, kMax}, {96, 144, 96, 144}, {23, 144, 96, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.expected);
    }
}

TEST_F(cWindowsTest, InputReachesTheChildUnderThePointUnlessDisabled) {
    // inner covers the screen from {210, 110} to {250, 150}: the corner of top, plus that of
    // right, plus its own. The point {215, 115} used below is therefore {5, 5} in inner.
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300});
    const HWND left = make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 200}, top);
    const HWND right = make(WS_CHILD | WS_VISIBLE, RECT{100, 0, 200, 200}, top);
    const HWND inner = make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, right);
    std::vector<MSG> mouse;
    for (const HWND hwnd : {top, left, right, inner}) {
        // Copied into the lambda by value, as each window's own procedure must live on after this
        // turn of the loop.
        const auto proc = getWindowProc(hwnd);
        setWindowProc(hwnd, [&mouse, proc](HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL)
                mouse.push_back(MSG{target, message, wParam, lParam});
            return proc(target, message, wParam, lParam);
        });
    }
    EXPECT_EQ(windowFromPoint(POINT{215, 115}), inner);
    // The point is in top's client coordinates, and only direct children are considered: right is
    // named, not inner within it.
    EXPECT_EQ(childWindowFromPoint(top, POINT{115, 15}), right);
    EXPECT_EQ(childWindowFromPoint(top, POINT{250, 15}), nullptr);
    // A window answering HTTRANSPARENT passes the point to what lies beneath.
    const HWND glass = make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 200}, top);
    // A new child goes below its siblings, so glass must be raised before it covers them.
    setWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const auto glassProc = getWindowProc(glass);
    setWindowProc(glass, [glassProc](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return message == WM_NCHITTEST ? HTTRANSPARENT : glassProc(hwnd, message, wParam, lParam);
    });
    // glass is named here although it answers HTTRANSPARENT; the clicks that follow do pass
    // through it to inner.
    EXPECT_EQ(windowFromPoint(POINT{215, 115}), glass);

    // click moves the pointer, presses and releases, hence three messages. The second press lands
    // within reach of the first and becomes WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN.
    mDisplay.click(VK_LBUTTON, POINT{215, 115});
    mDisplay.mouseDown(VK_LBUTTON, POINT{216, 116});  // a double click: 2 pixels and no time away
    mDisplay.mouseUp(VK_LBUTTON, POINT{216, 116});
    mDisplay.runUntilIdle();
    const LPARAM at5 = 5 | (5 << 16);
    const LPARAM at6 = 6 | (6 << 16);
    std::vector<std::tuple<HWND, UINT, LPARAM>> seen;
    for (const auto& msg : mouse)
        seen.emplace_back(msg.hwnd, msg.message, msg.lParam);
    EXPECT_EQ(seen, (std::vector<std::tuple<HWND, UINT, LPARAM>>{{inner, WM_MOUSEMOVE, at5},
                                                                  {inner, WM_LBUTTONDOWN, at5},
                                                                  {inner, WM_LBUTTONUP, at5},
                                                                  {inner, WM_LBUTTONDBLCLK, at6},
                                                                  {inner, WM_LBUTTONUP, at6}}));
    EXPECT_EQ(getActiveWindow(), top);
    mouse.clear();

    // The wheel goes to the window under the point and on to its parents.
    mDisplay.wheel(POINT{215, 115}, 120);
    mDisplay.runUntilIdle();
    // inner, right and top each hear it, since defWindowProc hands an unhandled wheel to the
    // parent.
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[2].hwnd, top);
    EXPECT_EQ(mouse[2].wParam >> 16, 120u);
    mouse.clear();

    // A disabled window and its children get nothing: what falls on them
    // goes to the parent. A disabled top-level window gets nothing at all.
    enableWindow(right, false);
    mDisplay.click(VK_LBUTTON, POINT{215, 115});
    mDisplay.click(VK_LBUTTON, POINT{110, 110});
    mDisplay.runUntilIdle();
    std::vector<HWND> targets;
    for (const auto& msg : mouse)
        targets.push_back(msg.hwnd);
    // The first click goes to top, as right is disabled and shuts off inner too; the second is
    // outside right and reaches left as usual.
    EXPECT_EQ(targets, (std::vector<HWND>{top, top, top, left, left, left}));
    mouse.clear();
    enableWindow(top, false);
    mDisplay.click(VK_LBUTTON, POINT{110, 110});
    mDisplay.runUntilIdle();
    EXPECT_TRUE(mouse.empty());
    destroyWindow(top);  // before the locals its procedures use
}

TEST_F(cWindowsTest, CaptureTakesAllMouseInputAndLeaveIsPostedOnce) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    const HWND a = make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, top);
    const HWND b = make(WS_CHILD | WS_VISIBLE, RECT{100, 0, 200, 100}, top);
    mDisplay.runUntilIdle();
    take();
    mDisplay.mouseMove(POINT{10, 10});
    mDisplay.runUntilIdle();
    // Tracking is per window: asking for b below does not cancel what was asked for a, whose leave
    // comes further down.
    ASSERT_TRUE(trackMouseEvent(TRACKMOUSEEVENT{TME_LEAVE, a}));
    // Not over b: its leave comes at once.
    ASSERT_TRUE(trackMouseEvent(TRACKMOUSEEVENT{TME_LEAVE, b}));
    mDisplay.runUntilIdle();
    EXPECT_EQ(take(), (std::vector<sLogged>{{a, WM_MOUSEMOVE}, {b, WM_MOUSELEAVE}}));

    setCapture(b);
    mDisplay.mouseMove(POINT{20, 20});
    mDisplay.mouseMove(POINT{150, 20});
    mDisplay.runUntilIdle();
    // At {20, 20} the pointer is still over a, but b has the capture, so a is told the pointer
    // left and b gets the move. The tracking of a ends with that one message; the later move sends
    // no second leave.
    EXPECT_EQ(take(), (std::vector<sLogged>{{a, WM_MOUSELEAVE}, {b, WM_MOUSEMOVE}, {b, WM_MOUSEMOVE}}));
    setCapture(a);
    releaseCapture();
    // No loop is run here, so these messages are sent, not posted: each window hears of its loss
    // as soon as the capture goes.
    EXPECT_EQ(take(), (std::vector<sLogged>{{b, WM_CAPTURECHANGED}, {a, WM_CAPTURECHANGED}}));
    EXPECT_EQ(getCapture(), nullptr);
}

TEST_F(cWindowsTest, UpdateRegionsMakePaintAfterInputAndBeforeTimers) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    const HWND child = make(WS_CHILD | WS_VISIBLE, RECT{50, 50, 150, 150}, top);
    const HWND hidden = make(WS_CHILD, RECT{0, 0, 10, 10}, top);
    mDisplay.runUntilIdle();
    RECT update;
    EXPECT_FALSE(getUpdateRect(top, &update, false));

    const RECT part{40, 40, 60, 60};
    invalidateRect(top, &part, true);
    EXPECT_TRUE(getUpdateRect(top, &update, false));
    EXPECT_EQ(update, part);
    EXPECT_TRUE(getUpdateRect(child, &update, false));
    // The child begins at {50, 50}, so of {40, 40, 60, 60} it gets the last 10 by 10 pixels, at
    // its own origin.
    EXPECT_EQ(update, (RECT{0, 0, 10, 10}));
    EXPECT_FALSE(getUpdateRect(hidden, &update, false));

    setTimer(top, 1, 10, nullptr);
    // The timer is due from here on, and the move is made before the post, yet the order below is
    // posted message, input, paint, timer: the kind of a message decides, not its age.
    mDisplay.clock().advance(10ms);
    mDisplay.mouseMove(POINT{5, 5});
    postMessage(top, WM_USER, 0, 0);
    take();
    mLogAll = true;
    EXPECT_TRUE(mDisplay.runUntilIdle());
    killTimer(top, 1);
    const std::vector<sLogged> expected{
        {top, WM_USER}, {top, WM_MOUSEMOVE}, {top, WM_PAINT}, {child, WM_PAINT}, {top, WM_TIMER}};
    EXPECT_EQ(take(), expected);
    EXPECT_FALSE(getUpdateRect(top, nullptr, false));

    // Redraw off collects nothing; WS_CLIPCHILDREN keeps children out;
    // updateWindow paints at once and takePaintArea validates.
    sendMessage(top, WM_SETREDRAW, 0, 0);
    invalidateRect(top, nullptr, true);
    EXPECT_FALSE(getUpdateRect(top, nullptr, false));
    sendMessage(top, WM_SETREDRAW, 1, 0);
    setWindowLongPtr(top, GWL_STYLE, getWindowLongPtr(top, GWL_STYLE) | WS_CLIPCHILDREN);
    take();
    invalidateRect(top, nullptr, true);
    EXPECT_FALSE(getUpdateRect(child, nullptr, false));
    // A WM_PAINT answered here never reaches defWindowProc, which would validate the window; the
    // update region stays for takePaintArea below.
    mAnswers[WM_PAINT] = 0;
    updateWindow(top);
    EXPECT_EQ(take(), (std::vector<sLogged>{{top, WM_PAINT}}));
    const auto area = takePaintArea(top);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->update, (RECT{0, 0, 200, 200}));
    EXPECT_TRUE(area->erase);
    EXPECT_FALSE(getUpdateRect(top, nullptr, false));
    // Works without an update region as well: the child had none, yet its place in top and its
    // visible part come back.
    const auto childArea = takePaintArea(child);
    ASSERT_TRUE(childArea);
    EXPECT_EQ(childArea->topLevel, top);
    EXPECT_EQ(childArea->clientOrigin, (POINT{50, 50}));
    EXPECT_EQ(childArea->visible, (RECT{0, 0, 100, 100}));
}

TEST_F(cWindowsTest, TouchFramesGoToTheWindowWhereEachContactBegan) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    const HWND pad = make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, top);
    ASSERT_TRUE(registerTouchWindow(pad, 0));
    std::vector<std::vector<TOUCHINPUT>> frames;
    const auto proc = getWindowProc(pad);
    setWindowProc(pad, [&frames, proc](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_TOUCH) {
            // The low word is the number of contacts. The frame is read before the message goes
            // on, since defWindowProc gives the handle back and it cannot be read after that.
            std::vector<TOUCHINPUT> frame(wParam & 0xFFFF);
            EXPECT_TRUE(getTouchInputInfo(reinterpret_cast<HTOUCHINPUT>(lParam), static_cast<UINT>(frame.size()),
                                          frame.data()));
            frames.push_back(frame);
        }
        return proc(hwnd, message, wParam, lParam);
    });
    using Phase = cHeadlessDisplay::TouchPhase;
    mDisplay.touchFrame({{1, POINT{10, 20}, Phase::Down}});
    mDisplay.touchFrame({{1, POINT{150, 20}, Phase::Move}});  // off the pad: still the pad's
    mDisplay.touchFrame({{1, POINT{150, 20}, Phase::Up}});
    mDisplay.touchFrame({{2, POINT{150, 20}, Phase::Down}});  // begins on the unregistered parent
    mDisplay.runUntilIdle();
    ASSERT_EQ(frames.size(), 3u);
    // Touch positions are in hundredths of a pixel, so 10 reads 1000 and 150 reads 15000.
    EXPECT_EQ(frames[0][0].x, 1000);
    EXPECT_EQ(frames[0][0].y, 2000);
    EXPECT_EQ(frames[0][0].dwFlags, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY);
    EXPECT_EQ(frames[1][0].x, 15000);
    EXPECT_EQ(frames[2][0].dwFlags, TOUCHEVENTF_UP | TOUCHEVENTF_PRIMARY);
    // defWindowProc gave each frame back.
    TOUCHINPUT any;
    EXPECT_FALSE(getTouchInputInfo(reinterpret_cast<HTOUCHINPUT>(std::uintptr_t{1}), 1, &any));
    destroyWindow(top);  // before the locals its procedures use
}

TEST_F(cWindowsTest, ZOrderShowStatesAndPlacement) {
    const HWND a = make(WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200});
    const HWND b = make(WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200});
    const HWND topmost = make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, WS_EX_TOPMOST);
    const HWND ownedByA = make(WS_POPUP, RECT{0, 0, 10, 10}, a);
    const HWND messageOnly = createWindowEx(0, mClassName, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, nullptr);
    mMade.push_back(messageOnly);
    auto topLevels = [] {
        std::vector<HWND> order;
        enumWindows([&](HWND hwnd) {
            order.push_back(hwnd);
            return true;
        });
        return order;
    };
    // Topmost windows first; owned windows above their owners; never message-only windows.
    EXPECT_EQ(topLevels(), (std::vector<HWND>{topmost, ownedByA, b, a}));
    take();
    setWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(topLevels(), (std::vector<HWND>{topmost, ownedByA, a, b}));
    setWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    setWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Each change of band puts the window at the head of the new one: topmost becomes the first
    // plain window, b the only topmost one.
    EXPECT_EQ(topLevels(), (std::vector<HWND>{b, topmost, ownedByA, a}));

    // One move and size: changing, then changed with WM_SIZE and WM_MOVE.
    mLogAll = true;
    take();
    setWindowPos(a, nullptr, 10, 20, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(take(), (std::vector<sLogged>{{a, WM_WINDOWPOSCHANGING},
                                            {a, WM_GETMINMAXINFO},
                                            {a, WM_NCCALCSIZE},
                                            {a, WM_WINDOWPOSCHANGED},
                                            {a, WM_SIZE},
                                            {a, WM_MOVE}}));
    mLogAll = false;
    // The smallest tracking size holds for framed windows.
    setWindowPos(a, nullptr, 0, 0, 5, 5, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    RECT rect;
    ASSERT_TRUE(getWindowRect(a, rect));
    // The 5 by 5 asked for becomes 136 by 39. The height is the frame alone, 31 above and 8 below
    // the client area.
    EXPECT_EQ(rect, (RECT{10, 20, 146, 59}));
    setWindowPos(a, nullptr, 10, 20, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);

    showWindow(a, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(isZoomed(a));
    ASSERT_TRUE(getWindowRect(a, rect));
    EXPECT_EQ(rect, (RECT{-8, -8, 1928, 1088}));  // the work area with the frame outside it
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(getWindowPlacement(a, placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(placement.rcNormalPosition, (RECT{10, 20, 410, 320}));
    showWindow(a, SW_MINIMIZE);
    EXPECT_TRUE(isIconic(a));
    RECT client;
    ASSERT_TRUE(getClientRect(a, client));
    EXPECT_EQ(client, RECT{});
    showWindow(a, SW_RESTORE);
    ASSERT_TRUE(getWindowRect(a, rect));
    EXPECT_EQ(rect, (RECT{10, 20, 410, 320}));
    // placement still says SW_SHOWMAXIMIZED from the query above; left so, it would ask for a
    // maximised window.
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = RECT{50, 60, 250, 160};
    ASSERT_TRUE(setWindowPlacement(a, placement));
    ASSERT_TRUE(getWindowRect(a, rect));
    EXPECT_EQ(rect, placement.rcNormalPosition);
    EXPECT_TRUE(isWindowVisible(a));
}

TEST_F(cWindowsTest, KeysAndCharactersGoToTheFocusWhileItIsEnabled) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    const HWND field = make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 20}, top);
    setFocus(field);
    std::vector<MSG> keys;
    const auto proc = getWindowProc(field);
    setWindowProc(field, [&keys, proc](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message >= WM_KEYDOWN && message <= WM_SYSCHAR)
            keys.push_back(MSG{hwnd, message, wParam, lParam});
        return proc(hwnd, message, wParam, lParam);
    });
    mDisplay.keyDown(VK_SHIFT);
    mDisplay.keyDown(VK_SHIFT);  // held: a repeat
    // Read before the loop runs: the asynchronous state follows the key itself, not the message.
    // Negative means the high bit is set, the key is down.
    EXPECT_LT(getAsyncKeyState(VK_SHIFT), 0);
    mDisplay.character(u'A');
    mDisplay.keyUp(VK_SHIFT);
    mDisplay.keyDown(VK_MENU);
    mDisplay.keyUp(VK_MENU);
    constexpr int kF10 = 0x79;  // a system key without Alt
    mDisplay.keyDown(kF10);
    mDisplay.keyUp(kF10);
    EXPECT_GE(getAsyncKeyState(VK_SHIFT), 0);
    mDisplay.runUntilIdle();
    struct sKey {
        UINT message;
        WPARAM key;
        bool repeat;
    };
    // repeat is bit 30 of lParam, whether the key was down before the message, so a release has it
    // set too. Alt and F10 come as system keys.
    const sKey expected[] = {{WM_KEYDOWN, VK_SHIFT, false}, {WM_KEYDOWN, VK_SHIFT, true}, {WM_CHAR, u'A', false},
                             {WM_KEYUP, VK_SHIFT, true},    {WM_SYSKEYDOWN, VK_MENU, false},
                             {WM_SYSKEYUP, VK_MENU, true},  {WM_SYSKEYDOWN, kF10, false},
                             {WM_SYSKEYUP, kF10, true}};
    ASSERT_EQ(keys.size(), std::size(expected));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].message, expected[i].message);
        EXPECT_EQ(keys[i].wParam, expected[i].key);
        if (keys[i].message != WM_CHAR) {
            EXPECT_EQ((keys[i].lParam >> 30) & 1, expected[i].repeat ? 1 : 0);
        }
    }
    keys.clear();
    enableWindow(top, false);
    mDisplay.character(u'B');
    mDisplay.runUntilIdle();
    EXPECT_TRUE(keys.empty());
    destroyWindow(top);  // before the locals its procedures use
}

// The characters of a key press reach the window only through
// translateMessage, as the loop's WM_CHAR or WM_SYSCHAR, once; a press the
// loop keeps from translation (as an accelerator) types nothing later.
TEST_F(cWindowsTest, TranslationPostsTheCharactersOfAKeyPress) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    setFocus(top);
    std::vector<MSG> typed;
    const auto proc = getWindowProc(top);
    setWindowProc(top, [&typed, proc](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CHAR || message == WM_SYSCHAR)
            typed.push_back(MSG{hwnd, message, wParam, lParam});
        return proc(hwnd, message, wParam, lParam);
    });
    // translateMessage posts the character to the queue, so this same loop takes it out on a later
    // turn. Messages whose wParam equals untranslatedKey are dispatched without translation.
    const auto loop = [&](WPARAM untranslatedKey) {
        MSG msg;
        while (peekMessage(msg, PM_REMOVE)) {
            if (msg.wParam != untranslatedKey) {
                translateMessage(msg);
                EXPECT_FALSE(translateMessage(msg)) << "a key press types once";
            }
            dispatchMessage(msg);
        }
    };
    struct sTyped {
        UINT message;
        WPARAM unit;
    };
    mDisplay.keyDown('A', u"a");
    mDisplay.keyDown(VK_CONTROL);
    mDisplay.keyDown('P', u"\x10");
    mDisplay.keyUp('P');
    mDisplay.keyUp(VK_CONTROL);
    mDisplay.keyDown(VK_MENU);
    mDisplay.keyDown('F', u"f");
    mDisplay.keyUp('F');
    mDisplay.keyUp(VK_MENU);
    mDisplay.keyDown('G', u"\U0001D11E");  // a pair of surrogates, in order
    mDisplay.keyDown('X', u"x");
    loop('X');
    // U+1D11E splits into 0xD834 and 0xDD1E; Ctrl with P gives 16. The 'x' is missing, as its key
    // was not translated.
    const sTyped expected[] = {{WM_CHAR, u'a'},       {WM_CHAR, 16},        {WM_SYSCHAR, u'f'},
                               {WM_CHAR, 0xD834},     {WM_CHAR, 0xDD1E}};
    ASSERT_EQ(typed.size(), std::size(expected));
    for (std::size_t i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(typed[i].message, expected[i].message);
        EXPECT_EQ(typed[i].wParam, expected[i].unit);
        EXPECT_EQ(typed[i].lParam & 0xFFFF, 1);  // the key's repeat count
    }
    typed.clear();
    // The untranslated 'X' is gone: the next press types only its own.
    mDisplay.keyDown('B', u"b");
    // No key here has the code 0, so this time each press is translated.
    loop(0);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].wParam, u'b');
    destroyWindow(top);  // before the locals its procedures use
}

TEST_F(cWindowsTest, TreeDataAndStyles) {
    const HWND top = make(WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200});
    const HWND first = make(WS_CHILD, RECT{0, 0, 10, 10}, top);
    const HWND second = make(WS_CHILD, RECT{0, 0, 10, 10}, top);
    const HWND inner = make(WS_CHILD, RECT{0, 0, 5, 5}, first);
    EXPECT_EQ(getParent(inner), first);
    EXPECT_EQ(getParent(top), nullptr);
    EXPECT_EQ(getAncestor(inner, GA_ROOT), top);
    EXPECT_EQ(getWindow(top, GW_CHILD), first);  // the first made stays on top
    EXPECT_EQ(getWindow(first, GW_HWNDNEXT), second);
    EXPECT_TRUE(isChild(top, inner));
    EXPECT_FALSE(isChild(first, second));
    std::vector<HWND> descendants;
    enumChildWindows(top, [&](HWND hwnd) {
        descendants.push_back(hwnd);
        return true;
    });
    // Depth first: a child's own children come before its next sibling.
    EXPECT_EQ(descendants, (std::vector<HWND>{first, inner, second}));

    ASSERT_TRUE(setWindowText(second, u"Second"));
    EXPECT_EQ(getWindowText(second), u"Second");
    // Titles match without regard to case; in the next call, leaving the title out matches any.
    EXPECT_EQ(findWindow(top, mClassName, u"SECOND"), second);
    EXPECT_EQ(findWindow(nullptr, mClassName, std::nullopt), top);
    // The old parent is returned, and second arrives above inner, the child already there.
    EXPECT_EQ(setParent(second, first), top);
    EXPECT_EQ(getWindow(first, GW_CHILD), second);
    EXPECT_EQ(setParent(first, inner), nullptr);  // not under its own descendant

    EXPECT_EQ(setWindowLongPtr(top, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(getWindowLongPtr(top, GWLP_USERDATA), 1234);
    EXPECT_EQ(getWindowLongPtr(top, 0), 0);  // the class has no extra bytes
    take();
    const auto style = getWindowLongPtr(top, GWL_STYLE);
    // Returns the old value, and the mask leaves the other style bits alone. Both messages go out
    // during the call.
    EXPECT_EQ(setWindowLongPtr(top, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_THICKFRAME)), style);
    EXPECT_EQ(take(), (std::vector<sLogged>{{top, WM_STYLECHANGING}, {top, WM_STYLECHANGED}}));
    // The frame follows the style at SWP_FRAMECHANGED.
    setWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT client;
    ASSERT_TRUE(getClientRect(top, client));
    // Without WS_THICKFRAME the frame is 3 wide: 300 - 3 - 3 = 294, and 200 - (3 + 23) - 3 = 171,
    // where 23 is the caption.
    EXPECT_EQ(client, (RECT{0, 0, 294, 171}));
}

}  // namespace
