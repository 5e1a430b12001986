#include "host/gdi/windowDC.h"

#include "PaintTestSupport.h"
#include "host/gdi/tests/GdiTestSupport.h"

#include "host/window/paint.h"
#include "host/window/windowPos.h"

#include <algorithm>

using namespace host;

namespace {

struct sEraseCase {
    const char* name;
    bool erase;                         // invalidated with erase
    std::optional<LRESULT> eraseAnswer;  // the procedure's own answer; none: defWindowProc's
    bool expectErase;                   // WM_ERASEBKGND comes
    bool expectFErase;
    COLORREF expectedColour;            // where the paint left nothing of its own
};

class cEraseTest : public cPaintTest, public testing::WithParamInterface<sEraseCase> {};

// The window paints nothing of its own, so what its pixels hold is what the
// erase did: the class brush through defWindowProc, nothing when the
// procedure claims the erase without filling.
TEST_P(cEraseTest, ErasesWithTheClassBrushInsideBeginPaint) {
    const auto& row = GetParam();
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 32, 32});
    mDisplay.runUntilIdle();
    // A known colour under everything first.
    const HDC dc = getDC(top);
    ASSERT_NE(dc, nullptr);
    const HBRUSH brush = createSolidBrush(red);
    fillRect(dc, RECT{0, 0, 32, 32}, brush);
    deleteObject(brush);
    EXPECT_EQ(releaseDC(top, dc), 1);

    if (row.eraseAnswer)
        mEraseAnswers[top] = *row.eraseAnswer;
    mLog.clear();
    const RECT part{4, 4, 12, 12};
    invalidateRect(top, &part, row.erase);
    ASSERT_TRUE(mDisplay.runUntilIdle());

    std::vector<sLogged> expected{{top, WM_PAINT, false}};
    if (row.expectErase)
        expected.push_back({top, WM_ERASEBKGND, true});
    EXPECT_EQ(mLog, expected);
    EXPECT_EQ(mPaints[top].fErase, row.expectFErase);
    EXPECT_EQ(mPaints[top].rcPaint, part);
    const auto snapshot = takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 4, 4), row.expectedColour);
    EXPECT_EQ(at(*snapshot, 11, 11), row.expectedColour);
    // Outside the update rectangle the erase does not reach.
    EXPECT_EQ(at(*snapshot, 12, 12), red);
    EXPECT_EQ(at(*snapshot, 3, 3), red);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, cEraseTest,
    testing::Values(sEraseCase{"DefaultFills", true, std::nullopt, true, false, cPaintTest::background},
                    sEraseCase{"NoEraseAsked", false, std::nullopt, false, false, red},
                    sEraseCase{"ClaimedWithoutFill", true, LRESULT{1}, true, false, red},
                    sEraseCase{"Refused", true, LRESULT{0}, true, true, red}),
    [](const auto& info) { return std::string(info.param.name); });

// An eraser that fills only what is to be painted asks for the update
// rectangle while beginPaint has taken it already.
TEST(beginPaintEraseTest, TheEraseStillSeesTheUpdateRectangle) {
    cHeadlessDisplay display;
    std::optional<RECT> erased;
    WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"beginPaintEraseTest";
    windowClass.lpfnWndProc = [&erased](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_ERASEBKGND) return defWindowProc(hwnd, message, wParam, lParam);
        RECT rect;
        erased = getUpdateRect(hwnd, &rect, false) ? std::optional<RECT>(rect) : std::nullopt;
        return 1;
    };
    ASSERT_NE(registerClassEx(windowClass), 0);
    const HWND top = createWindowEx(0, u"beginPaintEraseTest", u"", WS_POPUP | WS_VISIBLE, 0, 0, 32, 32, nullptr, 0,
                                    nullptr);
    ASSERT_NE(top, nullptr);
    display.runUntilIdle();
    const RECT part{2, 3, 10, 12};
    invalidateRect(top, &part, true);
    PAINTSTRUCT paint;
    ASSERT_NE(beginPaint(top, paint), nullptr);
    EXPECT_EQ(erased, std::optional<RECT>(part));
    endPaint(top, paint);
    RECT after;
    EXPECT_FALSE(getUpdateRect(top, &after, false)) << "validated once the erase is over";
    destroyWindow(top);
}

TEST_F(cPaintTest, AChildPaintsOnlyInsideItselfAndItsParent) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 64, 64});
    // Reaches past the parent's right and bottom edges.
    const HWND child = make(WS_CHILD | WS_VISIBLE, RECT{40, 40, 80, 80}, top);
    mColours = {{top, blue}, {child, green}};
    ASSERT_TRUE(mDisplay.runUntilIdle());
    EXPECT_EQ(mLog, (std::vector<sLogged>{{top, WM_PAINT, false},
                                          {top, WM_ERASEBKGND, true},
                                          {child, WM_PAINT, false},
                                          {child, WM_ERASEBKGND, true}}));
    const auto snapshot = takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    ASSERT_EQ(snapshot->width, 64);
    EXPECT_EQ(at(*snapshot, 39, 39), blue);
    EXPECT_EQ(at(*snapshot, 40, 40), green);
    EXPECT_EQ(at(*snapshot, 63, 63), green);
    EXPECT_EQ(at(*snapshot, 63, 39), blue);
    EXPECT_EQ(at(*snapshot, 39, 63), blue);

    // A later paint of the child alone touches its update rectangle only.
    mColours[child] = red;
    const RECT part{0, 0, 4, 4};
    invalidateRect(child, &part, false);
    ASSERT_TRUE(mDisplay.runUntilIdle());
    const auto again = takeSnapshot(top);
    ASSERT_TRUE(again);
    EXPECT_EQ(at(*again, 40, 40), red);
    EXPECT_EQ(at(*again, 43, 43), red);
    EXPECT_EQ(at(*again, 44, 44), green);
    EXPECT_EQ(at(*again, 39, 39), blue);
}

TEST_F(cPaintTest, AParentThatClipsItsChildrenPaintsAroundTheShownOnes) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 64, 64});
    const HWND clipping = make(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 32, 64}, top);
    const HWND plain = make(WS_CHILD | WS_VISIBLE, RECT{32, 0, 64, 64}, top);
    const HWND shown = make(WS_CHILD | WS_VISIBLE, RECT{4, 4, 12, 12}, clipping);
    const HWND hidden = make(WS_CHILD, RECT{4, 20, 12, 28}, clipping);
    const HWND covered = make(WS_CHILD | WS_VISIBLE, RECT{4, 4, 12, 12}, plain);
    const HWND transparent = make(WS_CHILD | WS_VISIBLE, RECT{4, 40, 12, 48}, clipping, WS_EX_TRANSPARENT);
    mColours = {{top, blue},     {clipping, blue}, {plain, blue},      {shown, green},
                {hidden, green}, {covered, green}, {transparent, green}};
    ASSERT_TRUE(mDisplay.runUntilIdle());

    // A clipping parent paints again alone (its invalidation does not reach
    // its children) and leaves its shown child be; a plain parent's
    // invalidation has its child painted again after it.
    mColours[clipping] = red;
    mColours[plain] = red;
    mColours.erase(transparent);
    mEraseAnswers[transparent] = 1;
    mLog.clear();
    invalidateRect(clipping, nullptr, true);
    invalidateRect(plain, nullptr, false);
    ASSERT_TRUE(mDisplay.runUntilIdle());
    auto snapshot = takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 5, 5), green);
    EXPECT_EQ(at(*snapshot, 3, 5), red);
    EXPECT_EQ(at(*snapshot, 5, 21), red);  // a hidden child keeps no place
    EXPECT_EQ(at(*snapshot, 37, 5), green);
    EXPECT_EQ(at(*snapshot, 33, 5), red);
    // The parent paints beneath its transparent child (which now paints
    // nothing of its own), and the child is asked to paint again after it.
    EXPECT_EQ(at(*snapshot, 5, 41), red);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), sLogged{transparent, WM_PAINT, false}), 1);

    // A DC of the window's own clips the same way.
    const HDC dc = getDC(clipping);
    ASSERT_NE(dc, nullptr);
    const HBRUSH brush = createSolidBrush(blue);
    fillRect(dc, RECT{0, 0, 32, 64}, brush);
    deleteObject(brush);
    EXPECT_EQ(releaseDC(clipping, dc), 1);
    snapshot = takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 5, 5), green);
    EXPECT_EQ(at(*snapshot, 3, 5), blue);
}

// A parent that clips its children (WS_CLIPCHILDREN) is repainted alone,
// as on Windows: its erase and paint leave the pixels of its shown
// children, which do not paint again, and cover where a hidden one was.
TEST_F(cPaintTest, AParentThatClipsItsChildrenPaintsAroundThem) {
    const HWND top = make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 64, 64});
    const HWND child = make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 30, 30}, top);
    const HWND hidden = make(WS_CHILD | WS_VISIBLE, RECT{40, 10, 60, 30}, top);
    mColours = {{top, blue}, {child, green}, {hidden, green}};
    ASSERT_TRUE(mDisplay.runUntilIdle());
    showWindow(hidden, SW_HIDE);
    mColours[top] = red;
    mLog.clear();
    invalidateRect(top, nullptr, true);
    ASSERT_TRUE(mDisplay.runUntilIdle());
    EXPECT_EQ(mLog, (std::vector<sLogged>{{top, WM_PAINT, false}, {top, WM_ERASEBKGND, true}}));
    const auto snapshot = takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 5, 5), red);
    EXPECT_EQ(at(*snapshot, 10, 10), green);
    EXPECT_EQ(at(*snapshot, 29, 29), green);
    EXPECT_EQ(at(*snapshot, 30, 30), red);
    EXPECT_EQ(at(*snapshot, 50, 20), red);
}

// A child with WS_CLIPSIBLINGS paints around the shown siblings above it
// (made before it: new children go to the bottom), so that painting it
// again does not cover a control lying on it; one without paints over.
TEST_F(cPaintTest, AChildThatClipsItsSiblingsPaintsAroundTheOnesAboveIt) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 64, 64});
    const HWND above = make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 20, 20}, top);
    const HWND hiddenAbove = make(WS_CHILD, RECT{40, 10, 50, 20}, top);
    const HWND clipping = make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{0, 0, 64, 32}, top);
    const HWND plain = make(WS_CHILD | WS_VISIBLE, RECT{0, 32, 64, 64}, top);
    const HWND aboveOfPlain = make(WS_CHILD | WS_VISIBLE, RECT{10, 40, 20, 50}, top);
    setWindowPos(aboveOfPlain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    mColours = {{top, blue}, {above, green}, {hiddenAbove, green}, {clipping, blue}, {plain, blue},
                {aboveOfPlain, green}};
    ASSERT_TRUE(mDisplay.runUntilIdle());

    mColours[clipping] = red;
    mColours[plain] = red;
    invalidateRect(clipping, nullptr, true);
    invalidateRect(plain, nullptr, true);
    ASSERT_TRUE(mDisplay.runUntilIdle());
    const auto snapshot = takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 15, 15), green);
    EXPECT_EQ(at(*snapshot, 5, 5), red);
    EXPECT_EQ(at(*snapshot, 45, 15), red);  // a hidden sibling keeps no place
    EXPECT_EQ(at(*snapshot, 15, 45), red);
}

TEST_F(cPaintTest, WindowAndClientDCsStartAtTheirCorners) {
    const HWND top = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 164, 164});
    mDisplay.runUntilIdle();
    POINT client{};
    ASSERT_TRUE(clientToScreen(top, client));
    const POINT inset{client.x - 100, client.y - 100};
    ASSERT_GT(inset.x, 0);
    ASSERT_GT(inset.y, 0);

    const HDC windowDC = getWindowDC(top);
    const HDC clientDC = getDC(top);
    ASSERT_NE(windowDC, nullptr);
    ASSERT_NE(clientDC, nullptr);
    const HBRUSH redBrush = createSolidBrush(red);
    const HBRUSH greenBrush = createSolidBrush(green);
    fillRect(windowDC, RECT{0, 0, 64, 64}, redBrush);
    fillRect(clientDC, RECT{0, 0, 1, 1}, greenBrush);
    deleteObject(redBrush);
    deleteObject(greenBrush);
    // A DC goes back once, and only to its own window.
    EXPECT_EQ(releaseDC(nullptr, windowDC), 0);
    EXPECT_EQ(releaseDC(top, windowDC), 1);
    EXPECT_EQ(releaseDC(top, windowDC), 0);
    EXPECT_EQ(releaseDC(top, clientDC), 1);

    mColours[top] = red;  // a paint must not hide what the DCs drew
    const auto snapshot = takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(at(*snapshot, 0, 0), red);
    EXPECT_EQ(at(*snapshot, inset.x, inset.y), green);
    EXPECT_EQ(at(*snapshot, inset.x + 1, inset.y), red);

    EXPECT_EQ(getDC(nullptr), nullptr);
    PAINTSTRUCT paint;
    EXPECT_EQ(beginPaint(nullptr, paint), nullptr);
}

TEST_F(cPaintTest, TheBackBufferFollowsTheWindowsSizeAndKeepsItsPixels) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 16, 16});
    mColours[top] = blue;
    ASSERT_TRUE(mDisplay.runUntilIdle());
    // The window now neither paints nor erases, so its old pixels show what
    // the buffer kept and the new ones are clear.
    mColours.erase(top);
    mEraseAnswers[top] = 1;
    const HDC kept = getDC(top);
    ASSERT_NE(kept, nullptr);
    setWindowPos(top, HWND_TOP, 0, 0, 32, 24, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const auto snapshot = takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->width, 32);
    EXPECT_EQ(snapshot->height, 24);
    EXPECT_EQ(snapshot->pixels.size(), 32u * 24u * 4u);
    EXPECT_EQ(at(*snapshot, 0, 0), blue);
    EXPECT_EQ(at(*snapshot, 15, 15), blue);

    // A DC kept over the resize draws on the old pixels, which no longer show.
    const HBRUSH brush = createSolidBrush(red);
    EXPECT_TRUE(fillRect(kept, RECT{0, 0, 16, 16}, brush));
    deleteObject(brush);
    EXPECT_EQ(releaseDC(top, kept), 1);
    const auto after = takeSnapshot(top);
    ASSERT_TRUE(after);
    EXPECT_EQ(at(*after, 0, 0), blue);
    EXPECT_EQ(at(*snapshot, 31, 23), rgb(0, 0, 0));
    EXPECT_EQ(snapshot->pixels[(23 * 32 + 31) * 4 + 3], 0);
}

}  // namespace
