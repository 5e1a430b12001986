/*
 * Drives edits, buttons, trackbars, progress bars and tooltips through a headless display and
 * checks what they tell their parent, what state they report and which pixels they leave. A shared
 * fixture supplies the parent window, whose procedure turns notifications into a log and answers
 * requests to draw. A typical test creates a control, feeds it input or direct messages, lets the
 * display run until idle, and then compares the log, the control's answers or a snapshot. The idle
 * step matters: input takes effect while the display runs, so results read before it would be
 * stale.
 */
#include "host/gdi/controls/standardControls.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include "host/gdi/tests/GdiTestSupport.h"
#include "host/gdi/uxtheme.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

using namespace host;

namespace {

// Tests tell owner drawing from background by this value, so it must differ from the system
// colours and from rgb(1, 2, 3), the fill of the test surface.
constexpr COLORREF drawnColour = rgb(200, 30, 90);

// A 64 × 64 top-level window at the screen's corner (client = screen
// coordinates) whose procedure logs what its controls tell it and fills
// owner-drawn items with one colour.
class cControlsTest : public testing::Test {
protected:
    // The two words of wParam swap roles between messages: WM_COMMAND has its code in the high
    // word, the scroll messages in the low one. The parent's procedure sorts them into these
    // fields, so a test can compare a whole note with ==.
    struct sNote {
        UINT message;
        std::uint16_t code;
        std::uint16_t value;  // the child id of WM_COMMAND, the position of WM_HSCROLL
        HWND control;
        friend bool operator==(const sNote&, const sNote&) = default;
    };

    void SetUp() override {
        ASSERT_TRUE(registerStandardControls());
        // The window procedure below captures this, so a class can't be shared between fixtures.
        // The counter gives each one its own class name, cControlsTest1, cControlsTest2 and so on,
        // within the process.
        static std::atomic<int> classCount{0};
        const std::string name = "cControlsTest" + std::to_string(++classCount);
        const std::u16string className(name.begin(), name.end());
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = className;
        // A class background may be a system colour index plus one instead of a brush handle; the
        // offset keeps index 0 apart from "no brush".
        windowClass.hbrBackground = COLOR_WINDOW + 1;
        windowClass.lpfnWndProc = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            switch (message) {
            case WM_COMMAND:
                mNotes.push_back({message, hiWord(wParam), loWord(wParam), reinterpret_cast<HWND>(lParam)});
                return 0;
            case WM_HSCROLL:
            case WM_VSCROLL:
                mNotes.push_back({message, loWord(wParam), hiWord(wParam), reinterpret_cast<HWND>(lParam)});
                return 0;
            case WM_DRAWITEM: {
                const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                // Stored as a copy, because the structure behind lParam belongs to the sender and
                // need not outlive the message. The hDC in it is later compared but not drawn
                // with.
                mDrawn.push_back(item);
                const HBRUSH brush = createSolidBrush(drawnColour);
                fillRect(item.hDC, item.rcItem, brush);
                // A brush is made for each draw request, so it has to go here or repaints would
                // pile up handles.
                deleteObject(brush);
                return 1;
            }
            case WM_CTLCOLORSTATIC:
                // Answers 0 until a test sets the brush, so a test that needs it must do so before
                // the control paints.
                return reinterpret_cast<LRESULT>(mStaticBrush);
            default:
                return defWindowProc(hwnd, message, wParam, lParam);
            }
        };
        ASSERT_NE(registerClassEx(windowClass), 0);
        mParent = createWindowEx(0, className, u"", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr, 0, nullptr);
        ASSERT_NE(mParent, nullptr);
        // Lets the parent's own showing and painting finish before a test adds controls.
        mDisplay.runUntilIdle();
    }

    void TearDown() override {
        if (mStaticBrush != nullptr)
            deleteObject(mStaticBrush);
        // The parent must go while the fixture is alive, since its procedure writes to mNotes and
        // mDrawn through this. Destroying it takes the child controls along.
        destroyWindow(mParent);
        mDisplay.runUntilIdle();
    }

    // Takes edges, not a size: RECT{10, 20, 40, 36} gives a 30 × 16 control at (10, 20). The log
    // is emptied once the display has settled, so a test starts without notes from creation.
    // mDrawn is kept, and the owner-draw test reads the control's first painting from it.
    HWND makeControl(std::u16string_view className, DWORD style, RECT rect, LONG_PTR id = 7,
                     std::u16string_view text = u"") {
        const HWND control = createWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                            rect.right - rect.left, rect.bottom - rect.top, mParent, id, nullptr);
        EXPECT_NE(control, nullptr);
        mDisplay.runUntilIdle();
        mNotes.clear();
        return control;
    }

    // Returns copies in the order of arrival; notes of other messages are skipped, so a test can
    // count one kind.
    std::vector<sNote> notesOf(UINT message) const {
        std::vector<sNote> found;
        for (const sNote& note : mNotes)
            if (note.message == message)
                found.push_back(note);
        return found;
    }

    // Reads four bytes a pixel, in the order blue, green, red, with no padding between rows. For
    // (30, 30) in a snapshot 64 wide the offset is (30 * 64 + 30) * 4 = 7800. The coordinates must
    // lie inside the snapshot.
    static COLORREF at(const sSnapshot& snapshot, int x, int y) {
        const std::uint8_t* pixel = &snapshot.pixels[static_cast<std::size_t>(y * snapshot.width + x) * 4];
        return rgb(pixel[2], pixel[1], pixel[0]);
    }

    cHeadlessDisplay mDisplay;
    HWND mParent = nullptr;
    std::vector<sNote> mNotes;
    std::vector<DRAWITEMSTRUCT> mDrawn;
    HBRUSH mStaticBrush = nullptr;  // the parent's answer to WM_CTLCOLORSTATIC
};

TEST_F(cControlsTest, TypingIntoAnEditChangesItsTextAndSendsEnChange) {
    const HWND edit = makeControl(WC_EDIT, WS_BORDER, RECT{2, 2, 62, 20});
    // Characters go to the window with the focus, so the click has to come before the typing.
    mDisplay.click(VK_LBUTTON, POINT{10, 10});
    mDisplay.runUntilIdle();
    EXPECT_EQ(getFocus(), edit);
    for (const char16_t unit : std::u16string(u"abc\bd"))
        mDisplay.character(unit);
    mDisplay.runUntilIdle();
    EXPECT_EQ(getWindowText(edit), u"abd");
    // Five characters give five notes: the text runs through a, ab, abc, ab, abd, and the
    // backspace counts as a change like the others.
    EXPECT_EQ(notesOf(WM_COMMAND), std::vector<sNote>(5, sNote{WM_COMMAND, EN_CHANGE, 7, edit}));

    // Typing replaces the selection; control characters other than backspace are not text.
    sendMessage(edit, EM_SETSEL, 1, 2);
    mDisplay.character(u'X');
    mDisplay.character(u'\r');
    mDisplay.character(u'\t');
    mDisplay.runUntilIdle();
    EXPECT_EQ(getWindowText(edit), u"aXd");
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    sendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // X took the place of b at index 1, so the caret stands at 2, and equal ends mean an empty
    // selection. Had the return or the tab been inserted, the caret would be further on.
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    // Undo takes back the replacement as one step: X goes and the b it overwrote returns.
    EXPECT_EQ(sendMessage(edit, EM_CANUNDO, 0, 0), 1);
    sendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(getWindowText(edit), u"abd");
}

TEST_F(cControlsTest, EditKeysMoveTheCaretAndDeleteTheSelection) {
    const HWND edit = makeControl(WC_EDIT, 0, RECT{2, 2, 62, 20}, 7, u"hello");
    setFocus(edit);
    const auto press = [this](int key) {
        mDisplay.keyDown(key);
        mDisplay.keyUp(key);
        mDisplay.runUntilIdle();
    };
    // The caret goes to 5 with End and to 4 with Left. Home with Shift held then selects from 4
    // back to 0, so Delete removes "hell" and leaves "o".
    press(VK_END);
    press(VK_LEFT);
    mDisplay.keyDown(VK_SHIFT);
    press(VK_HOME);
    mDisplay.keyUp(VK_SHIFT);
    // Starts at 9, beyond the five characters of the text, so an EM_GETSEL that wrote nothing
    // would fail the checks.
    std::uint32_t start = 9;
    std::uint32_t end = 9;
    // The selection was made from right to left, yet the smaller index is reported as its start.
    sendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    press(VK_DELETE);
    EXPECT_EQ(getWindowText(edit), u"o");
    press(VK_DELETE);  // the caret at the start deletes the next character
    EXPECT_EQ(getWindowText(edit), u"");
    press(VK_DELETE);  // nothing left: no change, no notification
    // Two of the three deletions changed the text. The count covers WM_COMMAND with whatever code,
    // so a notification about focus would fail it too.
    EXPECT_EQ(notesOf(WM_COMMAND).size(), 2u);
}

// One row of the table below: how the edit is set up, the text left after typing xyz behind "ab",
// and how many WM_COMMAND notes that typing may cause.
struct sRefusedCase {
    const char* name;
    DWORD style;
    WPARAM limit;  // 0: the default
    std::u16string expected;
    std::size_t changes;
};

// Deriving from the fixture gives the rows the same parent window, log and helpers as the plain
// tests.
class cEditRefusesTest : public cControlsTest, public testing::WithParamInterface<sRefusedCase> {};

TEST_P(cEditRefusesTest, KeepsWhatItMayNotTake) {
    const auto& row = GetParam();
    const HWND edit = makeControl(WC_EDIT, row.style, RECT{2, 2, 62, 20}, 7, u"ab");
    if (row.limit != 0)
        sendMessage(edit, EM_LIMITTEXT, row.limit, 0);
    setFocus(edit);
    // An empty selection at 2 puts the caret behind "ab", so accepted characters are appended.
    sendMessage(edit, EM_SETSEL, 2, 2);
    for (const char16_t unit : std::u16string(u"xyz"))
        mDisplay.character(unit);
    mDisplay.runUntilIdle();
    EXPECT_EQ(getWindowText(edit), row.expected);
    EXPECT_EQ(notesOf(WM_COMMAND).size(), row.changes);
}

// With a limit of 3, x fits and y and z are dropped without a note, hence "abx" and one change.
// The password style takes all three and getWindowText still returns the real characters, because
// masking concerns the drawing alone.
INSTANTIATE_TEST_SUITE_P(Cases, cEditRefusesTest,
                         testing::Values(sRefusedCase{"ReadOnly", ES_READONLY, 0, u"ab", 0},
                                         sRefusedCase{"Limited", 0, 3, u"abx", 1},
                                         sRefusedCase{"Password", ES_PASSWORD, 0, u"abxyz", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rightmost column of an edit's client area that is not its background.
static int rightmostInk(const sSnapshot& snapshot, const RECT& area) {
    // Columns are searched from the right, so the first pixel that differs ends the search. The
    // right and bottom edges are exclusive, and an area with nothing but background gives -1.
    for (int x = area.right - 1; x >= area.left; --x)
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint8_t* pixel = &snapshot.pixels[static_cast<std::size_t>(y * snapshot.width + x) * 4];
            if (rgb(pixel[2], pixel[1], pixel[0]) != getSysColor(COLOR_WINDOW))
                return x;
        }
    return -1;
}

TEST_F(cControlsTest, AnEditMeasuresDrawsAndPlacesItsCaretWithItsFont) {
    const HWND edit = makeControl(WC_EDIT, 0, RECT{0, 0, 64, 40}, 7, u"mmmm");
    EXPECT_EQ(sendMessage(edit, WM_GETFONT, 0, 0), 0);
    const auto makeFont = [](std::int32_t height) {
        LOGFONTW logFont{};
        logFont.lfHeight = height;
        return createFontIndirect(logFont);
    };
    // A negative lfHeight asks for a character height, not a cell height, so these are 8 and 20
    // units tall.
    const HFONT small = makeFont(-8);
    const HFONT large = makeFont(-20);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);

    struct sSeen {
        int inkRight;
        std::uint32_t caretAtClick;
    };
    // Sets the font, measures how far the text reaches, then clicks at a fixed point and reads the
    // caret from EM_GETSEL. Both fonts go through the same steps, so a difference in the results
    // comes from the font.
    const auto look = [&](HFONT font) {
        sendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
        EXPECT_EQ(sendMessage(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
        // Moves the focus off the edit, so a caret can't be taken for ink. The second call needs
        // this because the click in the first one focused the edit.
        setFocus(mParent);
        mDisplay.runUntilIdle();
        const auto snapshot = takeSnapshot(mParent);
        EXPECT_TRUE(snapshot);
        const int ink = snapshot ? rightmostInk(*snapshot, RECT{0, 0, 64, 40}) : -1;
        // A press some way in lands after fewer characters the wider they are.
        mDisplay.click(VK_LBUTTON, POINT{24, 20});
        mDisplay.runUntilIdle();
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        sendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return sSeen{ink, end};
    };
    const sSeen withSmall = look(small);
    const sSeen withLarge = look(large);
    EXPECT_GT(withSmall.inkRight, 0);
    // The margin of 8 pixels asks for a clear growth in width, not just a rounding difference
    // between two fonts.
    EXPECT_GT(withLarge.inkRight, withSmall.inkRight + 8);
    EXPECT_LT(withLarge.caretAtClick, withSmall.caretAtClick);

    // No font again: the DC's default, as before any was set.
    sendMessage(edit, WM_SETFONT, 0, 1);
    EXPECT_EQ(sendMessage(edit, WM_GETFONT, 0, 0), 0);
    destroyWindow(edit);
    // WM_SETFONT doesn't hand the font over, so the test deletes both, and does so after the edit
    // that used them is gone.
    deleteObject(small);
    deleteObject(large);
}

TEST_F(cControlsTest, ClickingAButtonSendsBnClickedUnlessDisabled) {
    const HWND button = makeControl(WC_BUTTON, BS_PUSHBUTTON, RECT{4, 4, 40, 24}, 12, u"OK");
    mDisplay.click(VK_LBUTTON, POINT{10, 10});
    mDisplay.runUntilIdle();
    // The whole log is compared, so one click may cause exactly this note and nothing beside it.
    EXPECT_EQ(mNotes, (std::vector<sNote>{sNote{WM_COMMAND, BN_CLICKED, 12, button}}));

    // Let go outside: no click.
    mNotes.clear();
    mDisplay.mouseDown(VK_LBUTTON, POINT{10, 10});
    mDisplay.runUntilIdle();
    // The button ends at (40, 24), so (50, 50) lies outside it but still inside the parent. Press,
    // move and release are run one by one so that the button handles the move before the release.
    mDisplay.mouseMove(POINT{50, 50});
    mDisplay.runUntilIdle();
    mDisplay.mouseUp(VK_LBUTTON, POINT{50, 50});
    mDisplay.runUntilIdle();
    EXPECT_TRUE(mNotes.empty());

    enableWindow(button, false);
    mDisplay.click(VK_LBUTTON, POINT{10, 10});
    mDisplay.runUntilIdle();
    // BM_CLICK doesn't come by way of the mouse, so a disabled button has to refuse it separately
    // from real clicks.
    sendMessage(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(mNotes.empty());
}

TEST_F(cControlsTest, AnAutoCheckBoxTogglesBeforeItNotifies) {
    const HWND box = makeControl(WC_BUTTON, BS_AUTOCHECKBOX, RECT{4, 4, 60, 20}, 3, u"On");
    mDisplay.click(VK_LBUTTON, POINT{8, 10});
    mDisplay.runUntilIdle();
    EXPECT_EQ(sendMessage(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(notesOf(WM_COMMAND).size(), 1u);
    // The second click proves that the box has two states and returns to unchecked without a
    // message from the parent.
    mDisplay.click(VK_LBUTTON, POINT{8, 10});
    mDisplay.runUntilIdle();
    EXPECT_EQ(sendMessage(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
}

TEST_F(cControlsTest, AGroupBoxTakesItsBackgroundFromTheParent) {
    // Set before the box is created, so even its first painting gets this brush from
    // WM_CTLCOLORSTATIC.
    mStaticBrush = createSolidBrush(drawnColour);
    makeControl(WC_BUTTON, BS_GROUPBOX, RECT{4, 4, 60, 60}, 9, u"G");
    const auto snapshot = takeSnapshot(mParent);
    ASSERT_TRUE(snapshot);
    // (30, 30) is inside the frame and away from the caption. (62, 62) is past the box's edge at
    // 60 and must keep the parent's own background.
    EXPECT_EQ(at(*snapshot, 30, 30), drawnColour);
    EXPECT_NE(at(*snapshot, 62, 62), drawnColour);
}

// Under the dark theme a push button has a dark face and light text; back
// to the default theme it has the system's face again.
TEST_F(cControlsTest, APushButtonFollowsTheThemeItWasGiven) {
    const HWND button = makeControl(WC_BUTTON, BS_PUSHBUTTON, RECT{4, 4, 60, 40}, 9, u"WWW");
    ASSERT_EQ(setWindowTheme(button, u"DarkMode_Explorer", nullptr), 0);
    auto snapshot = takeSnapshot(mParent);
    ASSERT_TRUE(snapshot);
    // Two pixels in from the corner is past the edge line and clear of the centred text, so this
    // samples the plain face.
    EXPECT_EQ(at(*snapshot, 6, 6), rgb(0x33, 0x33, 0x33));
    int light = 0;
    // Row 22 is half way between 4 and 40 and crosses the caption. The dark face has a green value
    // of 0x33, so columns above 0xC0 belong to the text.
    for (int x = 4; x < 60; ++x)
        light += getGValue(at(*snapshot, x, 22)) > 0xC0;
    EXPECT_GT(light, 3) << "light text";

    ASSERT_EQ(setWindowTheme(button, nullptr, nullptr), 0);
    snapshot = takeSnapshot(mParent);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 6, 6), getSysColor(COLOR_BTNFACE));
}

TEST_F(cControlsTest, AnOwnerDrawnButtonGetsWmDrawItemWithItsRectangle) {
    const HWND button = makeControl(WC_BUTTON, BS_OWNERDRAW, RECT{10, 20, 40, 36}, 5);
    // Creation alone must have caused a draw request, since makeControl has already run the
    // display until idle.
    ASSERT_FALSE(mDrawn.empty());
    // Copied, not referenced: later repaints append to mDrawn and may move its elements.
    const DRAWITEMSTRUCT first = mDrawn.back();
    EXPECT_EQ(first.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.CtlID, 5u);
    EXPECT_EQ(first.hwndItem, button);
    // The rectangle is in the button's own coordinates, so it starts at 0, 0 and has the size 40 -
    // 10 by 36 - 20.
    EXPECT_EQ(first.rcItem, (RECT{0, 0, 30, 16}));
    EXPECT_EQ(first.itemState & ODS_SELECTED, 0u);

    // Pressed, it is drawn selected; what the parent draws lands in the button.
    mDisplay.mouseDown(VK_LBUTTON, POINT{20, 25});
    mDisplay.runUntilIdle();
    const auto snapshot = takeSnapshot(mParent);
    ASSERT_TRUE(snapshot);
    EXPECT_NE(mDrawn.back().itemState & ODS_SELECTED, 0u);
    // The press selects the button and also gives it the focus, so both bits are expected in the
    // same request.
    EXPECT_NE(mDrawn.back().itemState & ODS_FOCUS, 0u);
    // (10, 20) and (39, 35) are the first and last pixels of the button. (40, 36) is one past both
    // exclusive edges and must stay untouched.
    EXPECT_EQ(at(*snapshot, 10, 20), drawnColour);
    EXPECT_EQ(at(*snapshot, 39, 35), drawnColour);
    EXPECT_NE(at(*snapshot, 40, 36), drawnColour);
    mDisplay.mouseUp(VK_LBUTTON, POINT{20, 25});
    mDisplay.runUntilIdle();
    EXPECT_EQ(notesOf(WM_COMMAND).size(), 1u);
}

// WM_PAINT with a DC in wParam paints into that DC (the owner's memory
// buffer) with no paint cycle of its own; WM_UPDATEUISTATE's hidden focus
// cue reaches the drawing as ODS_NOFOCUSRECT, and clearing it takes it back.
TEST_F(cControlsTest, AnOwnerDrawnButtonPaintsIntoTheGivenDCAndFollowsTheFocusCue) {
    const HWND button = makeControl(WC_BUTTON, BS_OWNERDRAW, RECT{10, 20, 40, 36}, 5);
    sTestSurface surface(rgb(1, 2, 3));
    // The DC covers the whole test surface with its origin at 0, 0, so the button's corner lands
    // at surface pixel (0, 0) instead of at its place in the parent.
    const HDC dc = createSurfaceDC(surface.surface(), POINT{}, RECT{0, 0, 64, 64});
    ASSERT_NE(dc, nullptr);
    // Drops the requests from creation, so the size check below counts what this one WM_PAINT
    // causes.
    mDrawn.clear();
    EXPECT_EQ(sendMessage(button, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0), 0);
    ASSERT_EQ(mDrawn.size(), 1u);
    EXPECT_EQ(mDrawn.back().hDC, dc);
    EXPECT_EQ(surface.at(29, 15), drawnColour);
    EXPECT_EQ(surface.at(30, 16), rgb(1, 2, 3)) << "the button's own rectangle only";
    EXPECT_EQ(mDrawn.back().itemState & ODS_NOFOCUSRECT, 0u);

    // The low word says whether to set or clear, the high word which cue. The button has to
    // remember it, because the state is looked at in a later painting.
    sendMessage(button, WM_UPDATEUISTATE, makeWParam(UIS_SET, UISF_HIDEFOCUS), 0);
    sendMessage(button, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_NE(mDrawn.back().itemState & ODS_NOFOCUSRECT, 0u);
    sendMessage(button, WM_UPDATEUISTATE, makeWParam(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    sendMessage(button, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(mDrawn.back().itemState & ODS_NOFOCUSRECT, 0u);
    deleteDC(dc);
}

TEST_F(cControlsTest, DraggingTheTrackbarThumbMovesThePositionAndNotifies) {
    const HWND trackbar = makeControl(TRACKBAR_CLASS, TBS_NOTICKS, RECT{0, 10, 64, 30});
    // The range travels in lParam as minimum in the low word and maximum in the high word, here 0
    // to 100.
    sendMessage(trackbar, TBM_SETRANGE, 1, static_cast<LPARAM>(makeWParam(0, 100)));
    sendMessage(trackbar, TBM_SETPOS, 1, 20);
    RECT thumb;
    sendMessage(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // Aims at the middle of the thumb, as a press beside it would not start a drag. The rectangle
    // is relative to the trackbar, whose top is at 10 in the parent, so y needs that offset and x
    // does not.
    const int grabX = (thumb.left + thumb.right) / 2;
    const int grabY = 10 + (thumb.top + thumb.bottom) / 2;
    mNotes.clear();

    mDisplay.mouseDown(VK_LBUTTON, POINT{grabX, grabY});

    mDisplay.runUntilIdle();
    mDisplay.mouseMove(POINT{grabX + 20, grabY});
    mDisplay.runUntilIdle();
    const auto position = static_cast<int>(sendMessage(trackbar, TBM_GETPOS, 0, 0));
    EXPECT_GT(position, 20);
    ASSERT_FALSE(mNotes.empty());
    // The exact position depends on the thumb's size, so the test checks that it grew and that the
    // note carries the same value TBM_GETPOS reports.
    EXPECT_EQ(mNotes.back(), (sNote{WM_HSCROLL, TB_THUMBTRACK, static_cast<std::uint16_t>(position), trackbar}));

    // Far past the end the position stops at the maximum.
    mDisplay.mouseMove(POINT{200, grabY});
    mDisplay.runUntilIdle();
    mDisplay.mouseUp(VK_LBUTTON, POINT{200, grabY});
    mDisplay.runUntilIdle();
    EXPECT_EQ(sendMessage(trackbar, TBM_GETPOS, 0, 0), 100);
    ASSERT_GE(mNotes.size(), 2u);
    // The order on release is part of the contract: first the final position, then the end of
    // tracking, which carries 0.
    EXPECT_EQ(mNotes[mNotes.size() - 2], (sNote{WM_HSCROLL, TB_THUMBPOSITION, 100, trackbar}));
    EXPECT_EQ(mNotes.back(), (sNote{WM_HSCROLL, TB_ENDTRACK, 0, trackbar}));

    // A vertical one tells WM_VSCROLL.
    const HWND vertical = makeControl(TRACKBAR_CLASS, TBS_VERT, RECT{40, 0, 60, 64}, 8);
    setFocus(vertical);
    // No keyUp is sent before the checks, so the last note comes from the press itself. The
    // position goes from 0 to 1, and a line step carries 0 instead of the position.
    mDisplay.keyDown(VK_DOWN);
    mDisplay.runUntilIdle();
    EXPECT_EQ(sendMessage(vertical, TBM_GETPOS, 0, 0), 1);
    EXPECT_EQ(mNotes.back(), (sNote{WM_VSCROLL, TB_LINEDOWN, 0, vertical}));
}

TEST_F(cControlsTest, AProgressBarDrawsItsFraction) {
    const HWND bar = makeControl(PROGRESS_CLASS, 0, RECT{0, 20, 64, 36});
    sendMessage(bar, PBM_SETRANGE32, 0, 1000);
    sendMessage(bar, PBM_SETPOS, 250, 0);
    EXPECT_EQ(sendMessage(bar, PBM_GETPOS, 0, 0), 250);
    const auto snapshot = takeSnapshot(mParent);
    ASSERT_TRUE(snapshot);
    // A quarter of 64 pixels: 16 filled, then the face.
    EXPECT_EQ(at(*snapshot, 8, 28), getSysColor(COLOR_HIGHLIGHT));
    // 250 / 1000 * 64 = 16, so x = 15 is the last filled column and x = 16 the first bare one.
    // Checking both sides catches an error of a single pixel.
    EXPECT_EQ(at(*snapshot, 15, 28), getSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(at(*snapshot, 16, 28), getSysColor(COLOR_BTNFACE));
    EXPECT_EQ(at(*snapshot, 40, 28), getSysColor(COLOR_BTNFACE));

    // Past the range it is full.
    sendMessage(bar, PBM_SETPOS, 5000, 0);
    // The control stores the clamped value, not 5000, so a later change of the range would start
    // from 1000.
    EXPECT_EQ(sendMessage(bar, PBM_GETPOS, 0, 0), 1000);
    const auto full = takeSnapshot(mParent);
    ASSERT_TRUE(full);
    EXPECT_EQ(at(*full, 60, 28), getSysColor(COLOR_HIGHLIGHT));

    // Every kind side by side, for a person to look at.
    makeControl(WC_BUTTON, BS_PUSHBUTTON, RECT{2, 2, 40, 18}, 1, u"OK");
    makeControl(WC_EDIT, WS_BORDER, RECT{2, 40, 62, 58}, 2, u"text");
    makeControl(TRACKBAR_CLASS, TBS_AUTOTICKS, RECT{42, 0, 64, 18}, 3);
    // The check covers just the writing of the picture into the test's temporary directory; how
    // the controls look is not asserted.
    EXPECT_TRUE(writeSnapshotPng(mParent, std::filesystem::path(testing::TempDir()) / "controls.png"));
}

TEST_F(cControlsTest, AVerticalProgressBarFillsFromTheBottomAndAMarqueeMoves) {
    const HWND bar = makeControl(PROGRESS_CLASS, PBS_VERTICAL, RECT{0, 0, 10, 64});
    // At 500 of 1000 half of the 64 rows are filled, from y = 32 down, so row 40 is coloured and
    // row 20 is not.
    sendMessage(bar, PBM_SETRANGE32, 0, 1000);
    sendMessage(bar, PBM_SETPOS, 500, 0);
    auto snapshot = takeSnapshot(mParent);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 5, 40), getSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(at(*snapshot, 5, 20), getSysColor(COLOR_BTNFACE));

    // A marquee shows a block moving along the bar, whatever the position.
    const HWND marquee = makeControl(PROGRESS_CLASS, PBS_MARQUEE, RECT{20, 0, 60, 10});
    // No range was set, and 100 is the top of the default one. An ordinary bar would be full here,
    // so the bare pixel at x = 40 shows that the position is ignored.
    sendMessage(marquee, PBM_SETPOS, 100, 0);
    sendMessage(marquee, PBM_SETMARQUEE, 1, 25);
    snapshot = takeSnapshot(mParent);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 22, 5), getSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(at(*snapshot, 40, 5), getSysColor(COLOR_BTNFACE));
    // The clock is advanced one 25 ms interval at a time, five in all, so the block moves step by
    // step from the left end past x = 40.
    for (int step = 0; step < 5; ++step)
        mDisplay.advance(std::chrono::milliseconds(25));
    snapshot = takeSnapshot(mParent);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 22, 5), getSysColor(COLOR_BTNFACE));
    EXPECT_EQ(at(*snapshot, 40, 5), getSysColor(COLOR_HIGHLIGHT));

    // Stopped, it shows the position again.
    sendMessage(marquee, PBM_SETMARQUEE, 0, 0);
    snapshot = takeSnapshot(mParent);
    ASSERT_TRUE(snapshot);
    // x = 58 is near the right end at 60, so it is filled only if the stored position of 100
    // counts again.
    EXPECT_EQ(at(*snapshot, 58, 5), getSysColor(COLOR_HIGHLIGHT));
}

TEST_F(cControlsTest, ATooltipShowsItsToolsTextAfterTheMouseRestsThere) {
    const HWND tool = makeControl(WC_BUTTON, BS_PUSHBUTTON, RECT{0, 0, 30, 30}, 4, u"B");
    const HWND tooltip = createWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, u"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, tool, 0, nullptr);
    ASSERT_NE(tooltip, nullptr);
    TOOLINFOW info;
    // With TTF_IDISHWND the id is the button's handle and its whole area is the tool. TTF_SUBCLASS
    // lets the tooltip watch the mouse itself, so the test relays no messages.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = u"Tip";
    EXPECT_EQ(sendMessage(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)), 1);

    mDisplay.mouseMove(POINT{10, 10});
    mDisplay.runUntilIdle();
    // The move has been handled but no time has passed, so the tip is still waiting for its delay.
    EXPECT_FALSE(isWindowVisible(tooltip));
    // 600 ms is longer than the tooltip's delay of 500 ms.
    mDisplay.advance(std::chrono::milliseconds(600));
    EXPECT_TRUE(isWindowVisible(tooltip));
    EXPECT_EQ(getWindowText(tooltip), u"Tip");
    // The tip does not take the mouse: the tool keeps its clicks.
    mDisplay.click(VK_LBUTTON, POINT{10, 10});
    mDisplay.runUntilIdle();
    EXPECT_FALSE(isWindowVisible(tooltip));
    // The press hides the tip and must still reach the button's own procedure, otherwise no
    // BN_CLICKED would arrive.
    EXPECT_EQ(notesOf(WM_COMMAND).size(), 1u);

    info.lpszText = u"New";
    // The tip is hidden at this point, so the new text is merely stored and appears the next time
    // it is shown.
    sendMessage(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    mDisplay.mouseMove(POINT{12, 12});
    mDisplay.runUntilIdle();
    mDisplay.advance(std::chrono::milliseconds(600));
    EXPECT_EQ(getWindowText(tooltip), u"New");
    // Leaving the tool hides it.
    mDisplay.mouseMove(POINT{50, 50});
    mDisplay.runUntilIdle();
    EXPECT_FALSE(isWindowVisible(tooltip));

    // A deleted tool shows nothing more, and its window is its own again.
    sendMessage(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    // Waits the full delay over the former tool, since a tip that wrongly remained would not show
    // before then.
    mDisplay.mouseMove(POINT{10, 10});
    mDisplay.runUntilIdle();
    mDisplay.advance(std::chrono::milliseconds(600));
    EXPECT_FALSE(isWindowVisible(tooltip));
    destroyWindow(tooltip);
}

}  // namespace
