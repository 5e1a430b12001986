/*
 * Runs chains of subclass procedures on a single headless window and reads how a WM_USER send
 * travels through them. Two traces tell the path: the shared string heard, where each procedure
 * that runs adds one character, and the returned number, which grows on the way back. The fixture
 * gives each test a fresh window and an empty string.
 */
#include "host/window/subclass.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <string>

using namespace host;

namespace {

// Global, since the procedures are plain functions that can capture nothing; SetUp and the tests
// clear it before a send.
std::string heard;

// Each procedure notes its reference data and hands the message on.
LRESULT noteAndPass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData) {
    if (message == WM_USER) heard += static_cast<char>(refData);
    // The window's procedure answers 10 and each pass adds 1, so the result counts the passes: two
    // installed give 12, one gives 11.
    return defSubclassProc(hwnd, message, wParam, lParam) + (message == WM_USER ? 1 : 0);
}

LRESULT answerAlone(HWND, UINT message, WPARAM, LPARAM, UINT_PTR, DWORD_PTR) {
    if (message == WM_USER) heard += '!';
    return 100;
}

class subclassTest : public testing::Test {
protected:
    void SetUp() override {
        // Static, so the class is registered once for the process and later tests reuse it.
        static const bool registered = [] {
            WNDCLASSEXW windowClass;
            windowClass.lpszClassName = u"subclassTest";
            windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                if (message == WM_USER) {
                    heard += 'w';
                    return 10;
                }
                return defWindowProc(hwnd, message, wParam, lParam);
            };
            return registerClassEx(windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        window = createWindowEx(0, u"subclassTest", u"", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
        ASSERT_NE(window, nullptr);
        heard.clear();
    }
    void TearDown() override { destroyWindow(window); }

    cHeadlessDisplay display;
    HWND window = nullptr;
};

// The last installed hears first; each pair once, its data replaced when
// installed again; a removed one is skipped, and the window's own
// procedure answers last.
TEST_F(subclassTest, ProceduresRunLastInstalledFirst) {
    ASSERT_TRUE(setWindowSubclass(window, &noteAndPass, 1, 'a'));
    ASSERT_TRUE(setWindowSubclass(window, &noteAndPass, 2, 'b'));
    // Same procedure and id as the first call, so 'a' becomes 'c' in place and does not move to
    // the front: the send hears b, then c, then w.
    ASSERT_TRUE(setWindowSubclass(window, &noteAndPass, 1, 'c'));
    EXPECT_EQ(sendMessage(window, WM_USER, 0, 0), 12);
    EXPECT_EQ(heard, "bcw");

    DWORD_PTR data = 0;
    EXPECT_TRUE(getWindowSubclass(window, &noteAndPass, 1, &data));
    EXPECT_EQ(data, DWORD_PTR{'c'});
    EXPECT_FALSE(getWindowSubclass(window, &noteAndPass, 3, &data));
    EXPECT_FALSE(getWindowSubclass(window, &answerAlone, 1, &data));

    EXPECT_TRUE(removeWindowSubclass(window, &noteAndPass, 2));
    EXPECT_FALSE(removeWindowSubclass(window, &noteAndPass, 2));
    heard.clear();
    EXPECT_EQ(sendMessage(window, WM_USER, 0, 0), 11);
    EXPECT_EQ(heard, "cw");

    // Newest, and it never calls defSubclassProc, so neither noteAndPass nor the window's own
    // procedure is reached.
    ASSERT_TRUE(setWindowSubclass(window, &answerAlone, 1, 0));
    heard.clear();
    EXPECT_EQ(sendMessage(window, WM_USER, 0, 0), 100);
    EXPECT_EQ(heard, "!");

    removeWindowSubclass(window, &answerAlone, 1);
    removeWindowSubclass(window, &noteAndPass, 1);
    heard.clear();
    EXPECT_EQ(sendMessage(window, WM_USER, 0, 0), 10);
    EXPECT_EQ(heard, "w");
}

TEST_F(subclassTest, TheChainGoesWithTheWindow) {
    EXPECT_FALSE(setWindowSubclass(window, nullptr, 1, 0));
    ASSERT_TRUE(setWindowSubclass(window, &noteAndPass, 1, 'a'));
    destroyWindow(window);
    EXPECT_FALSE(getWindowSubclass(window, &noteAndPass, 1, nullptr));
    EXPECT_FALSE(setWindowSubclass(window, &noteAndPass, 1, 'a'));
}

}  // namespace
