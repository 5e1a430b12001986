/*
 * Places background panels in a real widget window and reads pixels back to check what the native
 * peer paints. The first test runs a table of modes and colours, each row with its own window and
 * panel, and compares the fill, the four edges and the number of GDI+ holders. That count is
 * shared by the whole process, so a row must release its panel before the next begins. The second
 * test changes the border of a panel already on screen.
 */
#include "platform/win32/widgets/cNativeBackgroundPanel.h"

#include "platform/win32/widgets/tests/WidgetWindow.h"

#include "ui/widgets/cBackgroundPanel.h"

#include "canvas/image/cWIN32Gdiplus.h"

#include "host/gdi/gdi.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace {

using namespace zemUI;
using zemUITest::colourRef;
using zemUITest::cWidgetWindow;

using Colour = Color4<unsigned char>;

// Whether two colours differ by at most `tolerance` in every channel.
bool near(host::COLORREF actual, host::COLORREF expected, int tolerance) {
    return std::abs(host::getRValue(actual) - host::getRValue(expected)) <= tolerance &&
           std::abs(host::getGValue(actual) - host::getGValue(expected)) <= tolerance &&
           std::abs(host::getBValue(actual) - host::getBValue(expected)) <= tolerance;
}

TEST(cNativeBackgroundPanelTest, PaintsGradientSolidOrNothingThenTheOutline) {
    const host::COLORREF parent = colourRef(cWidgetWindow::rootColour());
    struct sCase {
        const char* name;
        int mode;
        // Alpha does not blend here: a background of alpha 128 is still expected at its full
        // colour.
        Colour background;
        Colour end;
        Colour border;
        host::COLORREF left, right;  // one pixel in from either edge
        // Empty where the border's alpha is 0. Other alphas draw the outline at full strength:
        // {255, 0, 0, 10} is expected as pure red.
        std::optional<host::COLORREF> edge;  // the outline, where drawn
        bool startsGdiplus;
    };
    // The panel is 50 wide at (4, 4): a 200-step gradient changes by 4 a
    // pixel, so the pixels one in from the edges lie 6 steps inside.
    const sCase cases[] = {
        {"gradient of opaque ends", 2, {10, 20, 30, 128}, {210, 220, 230, 5}, {0, 0, 0, 0},
         host::rgb(16, 26, 36), host::rgb(204, 214, 224), std::nullopt, true},
        {"end of alpha 0: solid", 2, {10, 20, 30, 255}, {210, 220, 230, 0}, {0, 0, 0, 0},
         host::rgb(10, 20, 30), host::rgb(10, 20, 30), std::nullopt, false},
        {"end equal to the start: solid", 2, {10, 20, 30, 255}, {10, 20, 30, 255}, {133, 133, 133, 255},
         host::rgb(10, 20, 30), host::rgb(10, 20, 30), host::rgb(133, 133, 133), false},
        {"solid of the parent's colour in mode 0", 0, {10, 20, 30, 255}, {0, 0, 0, 0}, {0, 0, 0, 0},
         parent, parent, std::nullopt, false},
        {"transparent: nothing but the outline", 3, {10, 20, 30, 255}, {210, 220, 230, 255}, {1, 2, 3, 255},
         parent, parent, host::rgb(1, 2, 3), false},
        {"outline of a gradient", 2, {0, 0, 0, 255}, {200, 200, 200, 255}, {255, 0, 0, 10},
         host::rgb(6, 6, 6), host::rgb(194, 194, 194), host::rgb(255, 0, 0), true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cWidgetWindow window;
        auto panel = std::make_shared<cBackgroundPanel>();
        panel->setBackgroundMode(c.mode);
        panel->setBackgroundColor(c.background);
        panel->setGradientEndColor(c.end);
        panel->setBorderColor(c.border);
        // The colours are set before placing, so this test covers the first painting and not later
        // changes.
        window.place(panel, {4, 4, 50, 30});
        EXPECT_EQ(host::getClassName(panel->getNativeHandle()), u"ZEM_cBackgroundPanel");

        // The panel covers x 4 to 53 and y 4 to 33, so x 5 and 52 miss the outline columns, and y
        // 20 is clear of the top and bottom edges.
        const host::COLORREF left = window.colourAt(5, 20);
        const host::COLORREF right = window.colourAt(52, 20);
        EXPECT_TRUE(near(left, c.left, 2)) << std::hex << left;
        EXPECT_TRUE(near(right, c.right, 2)) << std::hex << right;
        // The four edges: the outline, or the fill that lies next to them.
        const std::pair<host::POINT, host::POINT> edges[] = {
            {{4, 20}, {5, 20}}, {{53, 20}, {52, 20}}, {{30, 4}, {30, 5}}, {{30, 33}, {30, 32}}};
        for (const auto& [edge, inside] : edges) {
            const host::COLORREF at = window.colourAt(edge.x, edge.y);
            // An outline must match exactly. Without one, the edge may differ from its neighbour
            // by a gradient step of 4, about 12 against 16 at the left, hence the tolerance of 5.
            if (c.edge)
                EXPECT_EQ(at, *c.edge) << edge.x << "," << edge.y;
            else
                EXPECT_TRUE(near(at, window.colourAt(inside.x, inside.y), 5)) << edge.x << "," << edge.y;
        }
        // Only a gradient keeps GDI+ started, and only while its peer lives.
        EXPECT_EQ(zemImaging::cWIN32Gdiplus::holderCount(), c.startsGdiplus ? 1 : 0);
        // Both the window's hold on the panel and the test's own reference go before the count is
        // read, as either could keep the peer alive.
        window.root->removeAllComponents();
        panel.reset();
        EXPECT_EQ(zemImaging::cWIN32Gdiplus::holderCount(), 0);
    }
}

TEST(cNativeBackgroundPanelTest, RepaintsWhenTheBorderColourChanges) {
    cWidgetWindow window;
    auto panel = std::make_shared<cBackgroundPanel>();
    panel->setBackgroundMode(2);
    panel->setBackgroundColor(Colour(10, 20, 30, 255));
    window.place(panel, {4, 4, 50, 30});
    EXPECT_EQ(window.colourAt(4, 20), host::rgb(10, 20, 30));
    // The test asks for no repaint itself: the setter alone must bring the new outline to the
    // screen.
    panel->setBorderColor({0, 200, 0, 255});
    EXPECT_EQ(window.colourAt(4, 20), host::rgb(0, 200, 0));
    // The outline is one pixel wide, so the fill beside it stays as it was.
    EXPECT_EQ(window.colourAt(5, 20), host::rgb(10, 20, 30));
    // Only the alpha changes, which must give the edge back to the fill.
    panel->setBorderColor({0, 200, 0, 0});
    EXPECT_EQ(window.colourAt(4, 20), host::rgb(10, 20, 30));
}

}  // namespace
