/*
 * Checks the window manager hints and the frame arithmetic by value alone, so no display is opened
 * and no window is made. The first test runs a table of style mixes through hintsFor for the
 * window type; the second sets up a few sources by hand for decorations and states; the last takes
 * a rectangle out to its frame and back.
 */
#include "host/window/x11/x11Hints.h"

#include <gtest/gtest.h>

using namespace host;
using namespace host::x11;

namespace {

TEST(x11HintsTest, TheWindowTypeAndOverrideRedirectFollowTheKind) {
    struct sCase {
        const char* what;
        sHintSource source;
        WindowType type;
        bool overrideRedirect;
    };
    // The rows also hold the order of the choices: the tool window is owned and captioned like the
    // dialog, yet comes out as Utility because that is tested first.
    const sCase cases[] = {
        {"frame", {WS_OVERLAPPEDWINDOW, 0}, WindowType::Normal, false},
        {"owned with caption", {WS_POPUP | WS_CAPTION, 0, true}, WindowType::Dialog, false},
        {"owned without caption", {WS_POPUP, 0, true}, WindowType::Normal, false},
        {"tool window", {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, true}, WindowType::Utility, false},
        {"tooltip", {WS_POPUP, WS_EX_TOPMOST, true, true}, WindowType::Tooltip, true},
        {"popup menu", {WS_POPUP, 0, true, false, true}, WindowType::PopupMenu, true},
        {"popup that does not activate", {WS_POPUP, WS_EX_NOACTIVATE, true}, WindowType::DropdownMenu, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const auto hints = hintsFor(row.source);
        EXPECT_EQ(hints.type, row.type);
        EXPECT_EQ(hints.overrideRedirect, row.overrideRedirect);
        EXPECT_EQ(hints.takesFocus, !row.overrideRedirect);
    }
}

TEST(x11HintsTest, DecorationsStatesAndSizeFollowTheStyles) {
    const auto plain = hintsFor({WS_POPUP, 0});
    EXPECT_EQ(plain.motif.decorations, 0u);
    EXPECT_FALSE(plain.resizable);
    EXPECT_EQ(plain.motif.functions, 1u | 2u) << "everything but resizing";

    const auto fixedDialog = hintsFor({WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, true});
    EXPECT_EQ(fixedDialog.motif.decorations, 1u | 4u) << "everything but the resize handles";
    EXPECT_FALSE(fixedDialog.resizable);

    // WS_OVERLAPPEDWINDOW brings both a caption and a sizing border, so the "all" bit stands alone
    // in both masks; a further bit beside it would take something away.
    const auto frame = hintsFor({WS_OVERLAPPEDWINDOW, WS_EX_TOPMOST});
    EXPECT_EQ(frame.motif.decorations, 1u);
    EXPECT_EQ(frame.motif.functions, 1u);
    EXPECT_TRUE(frame.resizable);
    EXPECT_TRUE(frame.above);
    EXPECT_FALSE(frame.fullscreen);

    const auto tool = hintsFor({WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, true});
    EXPECT_TRUE(tool.skipTaskbar);
    EXPECT_TRUE(tool.skipPager);

    sHintSource modal{WS_POPUP | WS_CAPTION, 0, true};
    modal.ownerDisabled = true;
    EXPECT_TRUE(hintsFor(modal).modal);
    modal.owned = false;
    EXPECT_FALSE(hintsFor(modal).modal) << "an unowned window is modal to nobody";

    // WS_POPUP has no caption, so covering the monitor is enough for fullscreen here; adding
    // WS_CAPTION to the same source takes it back.
    sHintSource covering{WS_POPUP, 0};
    covering.coversMonitor = true;
    EXPECT_TRUE(hintsFor(covering).fullscreen);
    covering.style |= WS_CAPTION;
    EXPECT_FALSE(hintsFor(covering).fullscreen) << "a captioned window covering its monitor is only large";

    sHintSource dark{WS_OVERLAPPEDWINDOW, 0};
    EXPECT_FALSE(hintsFor(dark).darkFrame);
    dark.dark = true;
    EXPECT_TRUE(hintsFor(dark).darkFrame) << "the dark title bar asked of the window manager";
}

TEST(x11HintsTest, TheWindowRectangleIsTheXWindowGrownByTheFrame) {
    const RECT extents{4, 30, 4, 4};
    // Left and top go down, right and bottom go up: 100 - 4 = 96, 130 - 30 = 100, 500 + 4 = 504,
    // 430 + 4 = 434.
    const RECT xWindow{100, 130, 500, 430};
    const RECT window = windowRectOf(xWindow, extents);
    EXPECT_EQ(window, (RECT{96, 100, 504, 434}));
    EXPECT_EQ(xWindowRectOf(window, extents), xWindow);
    EXPECT_EQ(windowRectOf(xWindow, RECT{}), xWindow) << "no window manager, no frame";
}

}  // namespace
