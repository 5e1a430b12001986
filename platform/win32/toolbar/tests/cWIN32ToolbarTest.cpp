/*
 * Tests the native Win32 toolbar through the public toolbar model, with real peers running on a
 * headless display. The fixture installs the peers, builds a frame with one content container and
 * an unshown toolbar, and leaves each test to add items and call show(), which gives the frame its
 * toolbar and drains the display's queue. The tests then reach through each item to its native
 * counterpart and compare model, controls, window positions and painted pixels. Two base classes
 * split the setup, because the peers must exist before the frame is made and must outlive it.
 */
#include "platform/win32/installNativePeers.h"
#include "platform/win32/cWIN32Component.h"
#include "platform/win32/toolbar/cNativeToolbarButton.h"
#include "platform/win32/toolbar/cWIN32Toolbar.h"
#include "platform/win32/toolbar/cWIN32ToolbarFactory.h"
#include "platform/win32/toolbar/cWIN32ToolbarItem.h"
#include "platform/win32/toolbar/cWIN32ToolbarSegmentedButton.h"

#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/toolbar/cNativeToolbar.h"
#include "ui/toolbar/cToolbar.h"
#include "ui/toolbar/cToolbarButton.h"
#include "ui/toolbar/cToolbarSegmentedButton.h"
#include "ui/toolbar/cToolbarSpacer.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"

#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "platform/win32/tests/SnapshotFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cTestContainer;

// Rectangles are compared as strings so that a failed check prints the numbers: {100, 80, 400,
// 200} becomes "(100 80 400 200)".
std::string text(const Rectangle<int>& r) {
    return "(" + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height) + ")";
}

// A size that is not set shows up as "-1x-1", which the spacer test compares literally.
std::string text(const Dimension2<int>& d) {
    return std::to_string(d.width) + "x" + std::to_string(d.height);
}

// A square of one opaque colour (blue, green, red), with a darker border so
// that neighbouring squares stay apart in a snapshot.
std::shared_ptr<zemImaging::cImage> square(unsigned side, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    auto image = std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                      zemMath::Dimension2<unsigned>{side, side},
                                                      zemImaging::PixelFormat::BGRA, 0);
    // The last row and column are found with x + 1 == side rather than side - 1, which would wrap
    // for an unsigned side of 0. The edge halves each colour byte, so 200 becomes 100, while alpha
    // stays 255.
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x) {
            const bool edge = x == 0 || y == 0 || x + 1 == side || y + 1 == side;
            const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(edge ? b / 2 : b),
                                           static_cast<std::uint8_t>(edge ? g / 2 : g),
                                           static_cast<std::uint8_t>(edge ? r / 2 : r), 255};
            image->setPixel(x, y, pixel);
        }
    return image;
}

// Normal (0), pressed (1) and disabled (2) pictures of one colour.
std::shared_ptr<cImageButtonImageSet> buttonPictures(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    auto set = std::make_shared<cImageButtonImageSet>();
    // The three ids get separate images of the same colours, so the state of a button cannot be
    // told from these pictures.
    for (int id = 0; id < 3; ++id) set->addImage(id, square(16, b, g, r));
    return set;
}

// Selected (0) and not selected (1) pictures.
std::shared_ptr<cImageToggleButtonImageSet> segmentPictures(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    auto set = std::make_shared<cImageToggleButtonImageSet>();
    set->addImage(0, square(16, b, g, r));
    // Dividing by 3 and adding 120 gives a paler tone that still fits a byte: 0 gives 120 and 255
    // gives 205, so the cast never cuts anything off.
    set->addImage(1, square(16, static_cast<std::uint8_t>(b / 3 + 120), static_cast<std::uint8_t>(g / 3 + 120),
                            static_cast<std::uint8_t>(r / 3 + 120)));
    return set;
}

// The window system's peers on a headless display of their own, installed
// before the fixture makes its components.
class cNativePeersOnDisplay {
protected:
    // The display member is constructed before this body runs, so the peers and the monitor list
    // are set up with a display already there.
    cNativePeersOnDisplay() {
        installNativePeers();
        cMonitorDescriptor::refreshMonitors();
    }
    // Queued work is drained first, while the factories are still installed. Both factories are
    // then reset, which also removes a factory that a test put in, and the monitors are read again
    // without the native peers. The display itself goes last, after this body.
    ~cNativePeersOnDisplay() {
        display.runUntilIdle();
        installNativeToolbarFactory(nullptr);
        installNativePeerFactory(nullptr);
        cMonitorDescriptor::refreshMonitors();
    }

    // Being a member of the first base class, the display outlives the frame, content and toolbar
    // of the derived fixture, which are destroyed before this class's destructor starts.
    host::cHeadlessDisplay display;
};

// A frame (whose content is one container filling its content area) with a
// toolbar at 96 DPI.
class cWIN32ToolbarTest : public cNativePeersOnDisplay, public testing::Test {
protected:
    // The frame is sized but not shown, so a test can choose whether the toolbar arrives before or
    // after the window. Tests that compute expected rectangles depend on the 400 by 200 size.
    cWIN32ToolbarTest() {
        frame->setBounds({100, 80, 400, 200});
        frame->insertComponent(content, 0);
    }
    // Hiding the frame here, before any member is destroyed, takes its windows down while the
    // peers and the display still exist.
    ~cWIN32ToolbarTest() override { frame->setDisplayable(false); }

    std::shared_ptr<cToolbarButton> addButton(const char* title, int kind) {
        auto button = std::make_shared<cToolbarButton>(cString(title));
        button->setKind(kind);
        button->setImageSet(buttonPictures(200, 120, 40), true);
        // The cast gives the largest index, which stands for "at the end". Items therefore lie in
        // the order of the add calls, and the position checks count on that.
        toolbar->insertItem(button, static_cast<std::size_t>(-1));
        return button;
    }
    std::shared_ptr<cToolbarSpacer> addSpacer(int kind) {
        auto spacer = std::make_shared<cToolbarSpacer>(kind);
        toolbar->insertItem(spacer, static_cast<std::size_t>(-1));
        return spacer;
    }
    // Appends the new segments to the caller's vector in index order, so a test can name a segment
    // by number. The vector is not cleared first.
    std::shared_ptr<cToolbarSegmentedButton> addSegments(std::vector<std::shared_ptr<cToolbarButtonSegment>>& into,
                                                         int count) {
        auto segmented = std::make_shared<cToolbarSegmentedButton>(cString("segments"));
        for (int i = 0; i < count; ++i) {
            // The colours move in steps of 60, so segment 0 gets (0, 160, 220) and segment 2 gets
            // (120, 160, 100) in blue, green, red order. The last value stays in range up to index
            // 3, where it is 40; a fifth segment would wrap.
            into.push_back(std::make_shared<cToolbarButtonSegment>(
                segmentPictures(static_cast<std::uint8_t>(60 * i), 160, static_cast<std::uint8_t>(220 - 60 * i)),
                cString("segment " + std::to_string(i))));
            segmented->insertSegment(into.back(), static_cast<std::size_t>(-1));
        }
        toolbar->insertItem(segmented, static_cast<std::size_t>(-1));
        return segmented;
    }
    // The toolbar is set before the frame is made displayable, so the window comes up with its
    // panel. Draining the queue lets pending layout and paint work finish before a test measures
    // anything. Calling it again after hiding the frame builds a new panel.
    void show() {
        frame->setToolbar(toolbar);
        frame->setDisplayable(true);
        display.runUntilIdle();
    }
    // Gives null both when there is no native toolbar and when the native toolbar has no panel at
    // the moment, so tests can ask before the window is shown.
    std::shared_ptr<cContainer> panel() const {
        const auto native = toolbar->getNativeToolbar();
        return native ? native->getPanel() : nullptr;
    }
    // The cast is to a reference, so an item with another kind of native item throws std::bad_cast
    // and fails the test at once. The item must already have a native item, as it is dereferenced
    // unchecked; the tests call this after show().
    static cNativeToolbarButton& nativeButton(const cToolbarItem& item) {
        return dynamic_cast<cNativeToolbarButton&>(*item.getNativeItem());
    }
    static cWIN32ToolbarSegmentedButton& nativeSegments(const cToolbarItem& item) {
        return dynamic_cast<cWIN32ToolbarSegmentedButton&>(*item.getNativeItem());
    }
    // The frame's window frame alone, in logical units.
    Inset<int> frameEdges() const {
        // Left and top come from the client origin, because the effective insets can also contain
        // the toolbar's strip. The frame needs a peer here, so call this only once the frame has
        // been made displayable.
        const Point2<int> origin = dynamic_cast<cWIN32Component&>(*frame->getPeer()).getClientOrigin();
        const Inset<int>& all = frame->getEffectiveInsets();
        return {origin.x, origin.y, all.right, all.bottom};
    }

    // Members are constructed after the base classes, so the frame is created with the native
    // peers already installed.
    std::shared_ptr<cFrame> frame = cFrame::create(cString("main"));
    std::shared_ptr<cTestContainer> content = std::make_shared<cTestContainer>("content");
    std::shared_ptr<cToolbar> toolbar = std::make_shared<cToolbar>();
};

TEST_F(cWIN32ToolbarTest, ThePanelHoldsOneComponentPerShowingItemAndFindsItsItem) {
    auto button = addButton("Open", cToolbarButton::kindPush);
    auto fixed = addSpacer(cToolbarSpacer::kindFixed);
    std::vector<std::shared_ptr<cToolbarButtonSegment>> segments;
    auto segmented = addSegments(segments, 2);
    auto flexible = addSpacer(cToolbarSpacer::kindFlexible);
    // Kind 7 is neither fixed nor flexible. The item still gets a native item, but one without a
    // component, so the panel ends up with four children for five items.
    auto none = addSpacer(7);
    EXPECT_EQ(panel(), nullptr);  // nothing before the window is shown
    show();

    const auto shown = panel();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(dynamic_cast<cWIN32Toolbar::cToolbarPanel*>(shown.get()), nullptr);
    EXPECT_EQ(shown->getParent(), frame);
    // The panel names the frame as its parent but is missing from the frame's child list, so code
    // that walks the children will not meet it.
    EXPECT_EQ(frame->indexOf(shown), -1);  // no child: the frame's layout leaves it
    EXPECT_EQ(shown->getInsets(), (Inset<int>{0, 3, 0, 3}));
    EXPECT_EQ(dynamic_cast<cBackgroundPanel&>(*shown).getBorderColor(), (Color4<unsigned char>{0x85, 0x85, 0x85, 0xFF}));

    const std::vector<std::shared_ptr<cToolbarItem>> expected = {button, fixed, segmented, flexible};
    const auto& children = shown->getComponents();
    // This has to be an ASSERT, since the loop below indexes children by the expected positions.
    ASSERT_EQ(children.size(), expected.size());  // kind 7 makes no component
    const auto native = toolbar->getNativeToolbar();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(native->findItem(children[i]), expected[i]);
        // For spacers both handles are null and still compare equal; the check after it tells
        // which items are meant to have no window.
        EXPECT_EQ(expected[i]->getNativeHandle(), children[i]->getNativeHandle());
        // A spacer is a plain panel with nothing to paint: no window.
        const bool spacer = expected[i] == fixed || expected[i] == flexible;
        EXPECT_EQ(children[i]->getNativeHandle() == nullptr, spacer);
    }
    // A lookup with null, or with a component that is not in the panel, gives null instead of
    // failing.
    EXPECT_EQ(native->findItem(nullptr), nullptr);
    EXPECT_EQ(native->findItem(content), nullptr);
    EXPECT_EQ(none->getNativeItem()->getComponent(), nullptr);
    EXPECT_EQ(none->getNativeHandle(), nullptr);
}

TEST_F(cWIN32ToolbarTest, SpacersTakeTheirSizesAndOnlyTheFlexibleOneGrows) {
    auto left = addButton("Left", cToolbarButton::kindPush);
    auto fixed = addSpacer(cToolbarSpacer::kindFixed);
    auto middle = addButton("Middle", cToolbarButton::kindPush);
    auto flexible = addSpacer(cToolbarSpacer::kindFlexible);
    auto right = addButton("Right", cToolbarButton::kindPush);
    auto none = addSpacer(2);
    // Mode 3 shows pictures without titles, so the button widths do not depend on measured text
    // and the three buttons come out equally wide.
    toolbar->setDisplayMode(3);
    show();

    struct sCase {
        std::shared_ptr<cToolbarSpacer> spacer;
        const char* size;
        const char* fixedSize;
    };
    // The flexible spacer asks for 30x0 like the fixed one but reports no fixed size, which is
    // what lets it grow. Kind 2 is unknown and reports neither.
    for (const sCase& c : {sCase{fixed, "30x0", "30x0"}, sCase{flexible, "30x0", "-1x-1"},
                           sCase{none, "-1x-1", "-1x-1"}}) {
        SCOPED_TRACE(c.spacer->getKind());
        EXPECT_EQ(text(c.spacer->getSize()), c.size);
        EXPECT_EQ(text(c.spacer->getFixedSize()), c.fixedSize);
    }
    // The fixed space keeps the buttons 12 + 30 + 12 apart; the flexible one
    // pushes the last button to 12 before the panel's right edge.
    const int width = left->getSize().width;
    ASSERT_GE(width, 20);
    const auto& leftBounds = left->getNativeItem()->getComponent()->getBounds();
    const auto& middleBounds = middle->getNativeItem()->getComponent()->getBounds();
    const auto& rightBounds = right->getNativeItem()->getComponent()->getBounds();
    EXPECT_EQ(leftBounds.x, 12);
    // With a button width of 20, the fixed spacer starts at 12 + 20 + 12 = 44 and the middle
    // button at 44 + 30 + 12 = 86.
    EXPECT_EQ(fixed->getNativeItem()->getComponent()->getBounds().x, 12 + width + 12);
    EXPECT_EQ(fixed->getNativeItem()->getComponent()->getBounds().width, 30);
    EXPECT_EQ(middleBounds.x, 12 + width + 12 + 30 + 12);
    EXPECT_EQ(rightBounds.x + rightBounds.width, panel()->getBounds().width - 12);

    // A wider window widens only the flexible space.
    frame->setBounds({100, 80, 500, 200});
    EXPECT_EQ(middle->getNativeItem()->getComponent()->getBounds().x, middleBounds.x);
    // The frame grew by 100 units, yet the last button still ends 12 before the panel's edge, so
    // the flexible spacer took up the difference.
    EXPECT_EQ(right->getNativeItem()->getComponent()->getBounds().x + width, panel()->getBounds().width - 12);
}

TEST_F(cWIN32ToolbarTest, ThePanelTakesTheTopOrBottomOfTheClientAreaAndTheContentTheRest) {
    addButton("Open", cToolbarButton::kindPush);
    // The frame is first shown without a toolbar to measure the plain client area. The expected
    // rectangles of both positions, and the final check, are derived from that measurement.
    frame->setDisplayable(true);
    display.runUntilIdle();
    const Inset<int> edges = frameEdges();
    const Rectangle<int> plain = content->getBounds();
    EXPECT_EQ(text(plain), text(Rectangle<int>{edges.left, edges.top, 400 - edges.left - edges.right,
                                               200 - edges.top - edges.bottom}));
    const int clientWidth = plain.width;
    const int clientHeight = plain.height;

    struct sCase {
        int position;
        Rectangle<int> panel;    // in the frame's coordinates
        Rectangle<int> content;  // likewise
        int panelWindowY;        // in the client area, pixels
    };
    // The strip is 46 units: a 40 unit row plus the panel's top and bottom insets of 3. The
    // toolbars below hold just a fixed spacer of no height, so the 40 does not come from the
    // items.
    const int strip = 40 + 3 + 3;
    // Position 0 puts the panel at the top and moves the content down by the strip. Position 1
    // puts it at the bottom, where the content keeps its top and loses only height.
    const sCase cases[] = {
        {0, {edges.left, edges.top, clientWidth, strip},
         {edges.left, edges.top + strip, clientWidth, clientHeight - strip}, 0},
        {1, {edges.left, edges.top + clientHeight - strip, clientWidth, strip},
         {edges.left, edges.top, clientWidth, clientHeight - strip}, clientHeight - strip},
    };
    std::shared_ptr<cToolbar> last;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.position);
        // Each row gives the frame a new toolbar while the window is showing, so the second row
        // also covers replacing one toolbar by another.
        auto shown = std::make_shared<cToolbar>();
        shown->setPosition(c.position);
        shown->insertItem(std::make_shared<cToolbarSpacer>(cToolbarSpacer::kindFixed), 0);
        frame->setToolbar(shown);
        display.runUntilIdle();
        const auto shownPanel = shown->getNativeToolbar()->getPanel();
        ASSERT_NE(shownPanel, nullptr);
        EXPECT_EQ(text(shownPanel->getBounds()), text(c.panel));
        EXPECT_EQ(text(content->getBounds()), text(c.content));
        // The component's bounds are in the frame's coordinates, window frame included, while the
        // window is placed in the client area. Converting the screen corner to client coordinates
        // checks the second independently: x is 0 there, not edges.left.
        host::RECT rect;
        ASSERT_TRUE(host::getWindowRect(shownPanel->getNativeHandle(), rect));
        host::POINT corner{rect.left, rect.top};
        ASSERT_TRUE(host::screenToClient(frame->getNativeHandle(), corner));
        EXPECT_EQ(corner.x, 0);
        EXPECT_EQ(corner.y, c.panelWindowY);
        EXPECT_TRUE(host::isWindowVisible(shownPanel->getNativeHandle()));

        // The panel follows the window's width.
        frame->setBounds({100, 80, 440, 200});
        EXPECT_EQ(shownPanel->getBounds().width, clientWidth + 40);
        // The width is put back because the next row's rectangles were computed for a 400 unit
        // frame.
        frame->setBounds({100, 80, 400, 200});
        last = shown;
    }

    // Without a toolbar the content has the whole client area again, and
    // the last panel has left the window.
    const auto lastPanel = last->getNativeToolbar()->getPanel();
    frame->setToolbar(nullptr);
    EXPECT_EQ(text(content->getBounds()), text(plain));
    // The panel was fetched before the toolbar was removed, since the native toolbar gives null
    // from then on. The shared pointer keeps the old panel alive so that its missing parent can be
    // checked.
    EXPECT_EQ(last->getNativeToolbar()->getPanel(), nullptr);
    EXPECT_EQ(lastPanel->getParent(), nullptr);
}

// Before its first panel a toolbar across the top keeps 29 units clear;
// from then on the panel's height, announced at each of its bounds changes.
TEST_F(cWIN32ToolbarTest, TheContentLiesBelowTheToolbarsOffset) {
    addButton("Open", cToolbarButton::kindPush);
    frame->setToolbar(toolbar);
    auto& native = dynamic_cast<cWIN32Toolbar&>(*toolbar->getNativeToolbar());
    EXPECT_EQ(native.getContentOffset(), (Point2<int>{0, 29}));
    // With no window frame to add, the content's top equals the toolbar's offset exactly; after
    // show() the frame's top edge is added to it.
    EXPECT_EQ(content->getBounds().y, 29);  // no frame yet: the window is not made
    std::vector<int> announced;
    native.contentOffsetChanged.addListener(1, [&](const Point2<int>& offset) { announced.push_back(offset.y); });
    show();
    const int strip = 40 + 3 + 3;
    EXPECT_EQ(native.getContentOffset(), (Point2<int>{0, strip}));
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // announced. Only the last value is compared, as showing the window may place the panel more
    // than once.
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), strip);
    EXPECT_EQ(panel()->getBounds().y, frameEdges().top);
    EXPECT_EQ(content->getBounds().y, frameEdges().top + strip);
    // A wider window places the panel again: announced again, height kept.
    announced.clear();
    frame->setBounds({100, 80, 440, 200});
    // Comparing the whole vector also checks the count: one change of the frame's bounds gives
    // exactly one announcement.
    EXPECT_EQ(announced, std::vector<int>{strip});
}

TEST_F(cWIN32ToolbarTest, AToolbarGivenToAShownWindowOrShownAgainGetsANewPanel) {
    addButton("Open", cToolbarButton::kindPush);
    frame->setDisplayable(true);
    display.runUntilIdle();
    // The window is already up, so the panel must be there as soon as the toolbar is set, without
    // draining the queue.
    frame->setToolbar(toolbar);
    const auto first = panel();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getNativeHandle(), nullptr);
    EXPECT_NE(static_cast<std::uint64_t>(host::getWindowLongPtr(first->getNativeHandle(), host::GWL_EXSTYLE)) &
                  host::WS_EX_COMPOSITED,
              0u)
        << "the panel's window composites its children";

    // Hiding the frame drops the panel and gives its strip back to the content. The local pointer
    // keeps the old panel alive.
    frame->setDisplayable(false);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(content->getBounds().y, frame->getEffectiveInsets().top);

    frame->setDisplayable(true);
    display.runUntilIdle();
    ASSERT_NE(panel(), nullptr);
    // The old panel is still held by this test, so the new one cannot have been allocated at the
    // same address and unequal pointers do mean two panels.
    EXPECT_NE(panel(), first);
    EXPECT_EQ(content->getBounds().y, frameEdges().top + 46);
}

TEST_F(cWIN32ToolbarTest, DisplayModesChooseTitlesAndSmallPictures) {
    auto button = addButton("Open", cToolbarButton::kindPush);
    toolbar->setDisplayMode(3);
    show();
    struct sCase {
        unsigned mode;
        bool title;
        bool small;
    };
    // The toolbar was shown in mode 3, so the first row is already a change of mode. Mode 0 must
    // look like mode 2: a title and full size pictures.
    for (const sCase& c : {sCase{1, true, true}, sCase{2, true, false}, sCase{3, false, false}, sCase{0, true, false}}) {
        SCOPED_TRACE(c.mode);
        toolbar->setDisplayMode(c.mode);
        // The native button is asked for its label and image again after each change of mode,
        // because a mode may bring other controls.
        auto& native = nativeButton(*button);
        const auto label = native.getTitleLabel();
        const auto image = native.getImageButton();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(label != nullptr, c.title);
        if (label) {
            EXPECT_EQ(label->getText(), cString("Open"));
            EXPECT_TRUE(label->isTransparent());
            EXPECT_EQ(label->getParent(), native.getComponent());
        }
        EXPECT_EQ(image->getTextLocation(), TextLocation::ImageOnly);
        EXPECT_TRUE(image->isSizeToImage());
        EXPECT_EQ(image->getBackgroundMode(), 3);
        EXPECT_EQ(text(image->getEffectiveMinimumSize()), "20x20");
        const auto set = image->getImageSet();
        ASSERT_NE(set, nullptr);
        // The "Small" copy derives names only: the unnamed pictures here
        // leave it empty.
        EXPECT_EQ(set == button->getImageSet(), !c.small);
        EXPECT_EQ(set->find(0) == nullptr, c.small);
        // The panel shows the component of this mode.
        EXPECT_EQ(panel()->getComponents().front(), native.getComponent());
    }

    // Title and pictures follow the button.
    toolbar->setDisplayMode(2);
    // Mode 2 is set before this because the label must exist: mode 3 has none and the call below
    // would dereference null.
    button->setTitle(cString("Save"));
    EXPECT_EQ(nativeButton(*button).getTitleLabel()->getText(), cString("Save"));
    auto pictures = buttonPictures(10, 20, 30);
    button->setImageSet(pictures, false);
    EXPECT_EQ(nativeButton(*button).getImageButton()->getImageSet(), pictures);
    EXPECT_FALSE(nativeButton(*button).getImageButton()->showsFocusRect());
}

TEST_F(cWIN32ToolbarTest, TheButtonsActionReachesTheItemAndFlipsAnEnabledToggle) {
    auto push = addButton("Push", cToolbarButton::kindPush);
    auto toggle = addButton("Toggle", cToolbarButton::kindToggle);
    show();
    std::vector<std::string> log;
    push->actionPerformed.addListener(1, [&log] { log.push_back("push"); });
    // The listener records the selection as it stands when the action arrives, which shows whether
    // the action comes before or after the flip.
    toggle->actionPerformed.addListener(1, [&log, &toggle] {
        log.push_back(std::string("toggle ") + (toggle->isSelected() ? "on" : "off"));
    });

    // Firing the image button's action directly tests the link from control to item without any
    // click handling.
    nativeButton(*push).getImageButton()->actionPerformed.fire();
    EXPECT_EQ(log, std::vector<std::string>{"push"});
    EXPECT_FALSE(push->isSelected());

    // A click toggles the image toggle button, whose action reaches the
    // item first; the item's selection flips after.
    auto inner = std::dynamic_pointer_cast<cImageToggleButton>(nativeButton(*toggle).getImageButton());
    ASSERT_NE(inner, nullptr);
    struct sStep {
        bool enabled;
        bool veto;
        bool selectedAfter;
    };
    // Starting unselected, the first click selects and the second deselects. The third finds the
    // item disabled, so the action is still logged but nothing flips. In the fourth the item
    // proposes true and the listener turns it back to false.
    const sStep steps[] = {{true, false, true}, {true, false, false}, {false, false, false}, {true, true, false}};
    bool veto = false;
    // The proposed value is passed by reference, so a listener refuses a change by writing the
    // current selection back into it.
    toggle->selectedWillChange.addListener(1, [&veto, &toggle](bool& proposed) {
        if (veto) proposed = toggle->isSelected();
    });
    for (const sStep& step : steps) {
        SCOPED_TRACE(std::to_string(step.enabled) + " " + std::to_string(step.veto));
        log.clear();
        toggle->setEnabled(step.enabled);
        EXPECT_EQ(inner->isEnabled(), step.enabled);
        veto = step.veto;
        const bool before = toggle->isSelected();
        inner->performClick();
        EXPECT_EQ(log, std::vector<std::string>{std::string("toggle ") + (before ? "on" : "off")});
        EXPECT_EQ(toggle->isSelected(), step.selectedAfter);
        // The control flips itself on a click, so when the item keeps its old state the control
        // has to be set back to match.
        EXPECT_EQ(inner->isSelected(), toggle->isSelected());  // the control shows what the item kept
    }

    // A selection set on the item shows on the control.
    toggle->setEnabled(true);
    veto = false;
    toggle->setSelected(true);
    EXPECT_TRUE(inner->isSelected());
}

TEST_F(cWIN32ToolbarTest, ClicksOnTheToolbarReachTheItems) {
    auto push = addButton("Push", cToolbarButton::kindPush);
    auto toggle = addButton("Toggle", cToolbarButton::kindToggle);
    std::vector<std::shared_ptr<cToolbarButtonSegment>> segments;
    auto segmented = addSegments(segments, 2);
    toolbar->setDisplayMode(3);
    show();
    int pushes = 0;
    push->actionPerformed.addListener(1, [&pushes] { ++pushes; });
    // The lambda must return void for the ASSERT macros to compile. A failed assertion leaves only
    // the lambda, and the test body goes on to its own checks.
    const auto click = [this](const std::shared_ptr<cComponent>& component) {
        const host::HWND window = component->getNativeHandle();
        ASSERT_NE(window, nullptr);
        host::RECT client;
        ASSERT_TRUE(host::getClientRect(window, client));
        // A client rectangle starts at 0, 0, so half of right and bottom is its centre: (10, 10)
        // for a 20 by 20 button. The display takes screen coordinates, hence the conversion after
        // it.
        host::POINT point{client.right / 2, client.bottom / 2};
        ASSERT_TRUE(host::clientToScreen(window, point));
        display.click(host::VK_LBUTTON, point);
        // The click is only handled once the queue has been worked through, so the results may be
        // read after this call.
        display.runUntilIdle();
    };

    click(nativeButton(*push).getImageButton());
    EXPECT_EQ(pushes, 1);
    click(nativeButton(*toggle).getImageButton());
    EXPECT_TRUE(toggle->isSelected());
    click(nativeButton(*toggle).getImageButton());
    EXPECT_FALSE(toggle->isSelected());
    click(nativeSegments(*segmented).getSegmentButton(segments[1]));
    EXPECT_TRUE(segmented->isSegmentSelected(segments[1]));
    // No selection mode was set, and clicking segment 0 replaces segment 1, so single selection is
    // the default.
    click(nativeSegments(*segmented).getSegmentButton(segments[0]));
    EXPECT_EQ(segmented->getSelectedSegments(), std::vector<std::shared_ptr<cToolbarButtonSegment>>{segments[0]});
    EXPECT_FALSE(nativeSegments(*segmented).getSegmentButton(segments[1])->isSelected());
}

TEST_F(cWIN32ToolbarTest, SegmentClicksAskThenSelectAndModelSelectionsShow) {
    std::vector<std::shared_ptr<cToolbarButtonSegment>> segments;
    auto segmented = addSegments(segments, 3);
    // Selected before any native control exists, so the controls must pick up the model's state
    // when they are made.
    segmented->selectSegment(segments[0], true);
    show();
    auto& native = nativeSegments(*segmented);
    std::vector<std::shared_ptr<cImageToggleButton>> toggles;
    for (const auto& segment : segments) toggles.push_back(native.getSegmentButton(segment));
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(toggles[i], nullptr);
        EXPECT_EQ(toggles[i]->getParent(), native.getComponent());
        EXPECT_EQ(toggles[i]->getToolTipText(), cString("segment " + std::to_string(i)));
        EXPECT_EQ(toggles[i]->getImageSet(), segments[i]->getImageSet());
        EXPECT_FALSE(toggles[i]->showsFocusRect());
        EXPECT_EQ(toggles[i]->getTextLocation(), TextLocation::ImageOnly);
        EXPECT_EQ(toggles[i]->isSelected(), i == 0);
    }

    std::vector<std::string> log;
    bool veto = false;
    // The last parameter is an output: setting it to true refuses the change. The listener writes
    // it on each call, so one flag switches between refusing and allowing.
    segmented->segmentSelectionWillChange.addListener(
        1, [&](std::shared_ptr<cToolbarButtonSegment> segment, bool selected, bool& refuse) {
            log.push_back("ask " + std::to_string(segmented->indexOfSegment(segment)) + (selected ? " on" : " off"));
            refuse = veto;
        });
    segmented->segmentSelectionChanged.addListener(1, [&](std::shared_ptr<cToolbarButtonSegment> segment, bool selected) {
        log.push_back(std::to_string(segmented->indexOfSegment(segment)) + (selected ? " on" : " off"));
    });

    // Single selection: clicking segment 2 asks once, then segment 0 goes.
    toggles[2]->performClick();
    // The old segment's "off" comes before the new one's "on", and the old segment is not asked
    // about. Listeners therefore see a moment with nothing selected.
    EXPECT_EQ(log, (std::vector<std::string>{"ask 2 on", "0 off", "2 on"}));
    EXPECT_EQ(segmented->getSelectedSegments(), std::vector<std::shared_ptr<cToolbarButtonSegment>>{segments[2]});
    EXPECT_FALSE(toggles[0]->isSelected());
    EXPECT_TRUE(toggles[2]->isSelected());

    // A refused click leaves control and model as they were.
    log.clear();
    veto = true;
    toggles[1]->performClick();
    EXPECT_EQ(log, std::vector<std::string>{"ask 1 on"});
    EXPECT_FALSE(toggles[1]->isSelected());
    EXPECT_EQ(segmented->selectedSegmentCount(), 1u);

    // Multiple selection keeps segment 2 while 1 joins; a selection made on
    // the model shows on the control without being asked.
    log.clear();
    veto = false;
    segmented->setSelectionMode(1);
    toggles[1]->performClick();
    EXPECT_EQ(log, (std::vector<std::string>{"ask 1 on", "1 on"}));
    EXPECT_EQ(segmented->selectedSegmentCount(), 2u);
    log.clear();
    // A null segment stands for every segment, so both selected ones are cleared in one call, 2
    // before 1. Changes made on the model skip the question, so no "ask" is logged.
    segmented->setSegmentSelected(nullptr, false, false);
    EXPECT_EQ(log, (std::vector<std::string>{"2 off", "1 off"}));
    for (const auto& toggle : toggles) EXPECT_FALSE(toggle->isSelected());
}

// The panel's colours: the grey without custom colours, a left-to-right
// gradient between opaque ends with them, a solid fill when both are equal.
// Each row builds the panel afresh (the window shown once more).
TEST_F(cWIN32ToolbarTest, CustomColoursPaintAGradientBetweenOpaqueEnds) {
    struct sCase {
        bool custom;
        Color3<unsigned char> start, end;
        Color3<unsigned char> left, middle, right;  // expected inside either end and halfway
    };
    // The middle colour is the mean of both ends, for example (10 + 200) / 2 = 105 for red. No
    // items are added to the toolbar in this test, so nothing covers the background where it is
    // sampled.
    const sCase cases[] = {
        {false, {}, {}, {202, 202, 202}, {202, 202, 202}, {202, 202, 202}},
        {true, {10, 20, 30}, {200, 210, 220}, {10, 20, 30}, {105, 115, 125}, {200, 210, 220}},
        {true, {40, 90, 160}, {40, 90, 160}, {40, 90, 160}, {40, 90, 160}, {40, 90, 160}},
    };
    for (const sCase& row : cases) {
        SCOPED_TRACE(row.left.red);
        if (row.custom)
            toolbar->setCustomColors(row.start, row.end);
        else
            toolbar->clearCustomColors();
        // The frame has to be hidden before show(), otherwise the panel of the previous row would
        // stay. In the first row the frame is not showing yet.
        frame->setDisplayable(false);
        show();
        auto& shown = dynamic_cast<cBackgroundPanel&>(*panel());
        // An end colour with alpha 0 is how the panel is left when no custom colours are set; with
        // custom colours the end is opaque even if both colours are equal.
        EXPECT_EQ(shown.getGradientEndColor().alpha, row.custom ? 255 : 0);
        const host::HWND window = shown.getNativeHandle();
        ASSERT_NE(window, nullptr);
        const auto snapshot = host::takeSnapshot(frame->getNativeHandle());
        ASSERT_TRUE(snapshot);
        host::POINT origin{0, 0};
        ASSERT_TRUE(host::clientToScreen(window, origin));
        // The snapshot covers the frame's whole window, its frame included.
        host::RECT top;
        ASSERT_TRUE(host::getWindowRect(frame->getNativeHandle(), top));
        host::RECT client;
        ASSERT_TRUE(host::getClientRect(window, client));
        // Turns a point in the panel's client area into one in the snapshot by going through
        // screen coordinates. Pixels are four bytes each, in rows of the snapshot's width, stored
        // blue, green, red.
        const auto pixel = [&](int x, int y) {
            const int px = origin.x - top.left + x;
            const int py = origin.y - top.top + y;
            return &snapshot->pixels[static_cast<std::size_t>(py * snapshot->width + px) * 4];
        };
        // Within a step of the gradient (about 1 per pixel here) of the end
        // colour, inside the one-pixel outline.
        const auto near = [](const std::uint8_t* at, const Color3<unsigned char>& colour) {
            // Each channel may differ by up to 3, so 105 accepts 102 to 108.
            const auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
            return close(at[2], colour.red) && close(at[1], colour.green) && close(at[0], colour.blue);
        };
        EXPECT_TRUE(near(pixel(1, client.bottom / 2), row.left));
        // The last column is right - 1 and belongs to the outline, so right - 2 is the first
        // column inside it.
        EXPECT_TRUE(near(pixel(client.right - 2, client.bottom / 2), row.right));
        EXPECT_TRUE(near(pixel(client.right / 2, client.bottom / 2), row.middle));
    }
}

// A window that its ancestors' painting must leave alone, which writes down
// the clip of each paint that asks it (before and after it took itself out).
class cClipRecordingPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    bool excludesFromParentPaint() const override { return true; }
    void excludeFromClip(host::HDC dc, const cWIN32Component& painter) override {
        host::RECT box{};
        // The clip box is read before the base class removes this window from the clip and again
        // after it. What matters is the returned kind of region; the box itself is not used.
        const int before = host::getClipBox(dc, box);
        cWIN32Component::excludeFromClip(dc, painter);
        clips.push_back({&painter, before, host::getClipBox(dc, box)});
    }
    struct sClip {
        // Used only to compare identities; it does not keep the painter alive.
        const cWIN32Component* painter;
        int before;
        int after;
    };
    // Grows with each paint that asks, including those of the first show, so a test clears it
    // before the paint it wants to examine.
    std::vector<sClip> clips;
};

class cClipRecordingPane : public zemUITest::cTestComponent {
public:
    cClipRecordingPane() : cTestComponent("pane") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        // shared_from_this() needs the pane to be owned by a shared pointer already, which is why
        // the item creates it with make_shared.
        return std::make_shared<cClipRecordingPeer>(shared_from_this());
    }
};

// The native item of a spacer shown as such a pane, 20 units square.
class cPaneItem : public cWIN32ToolbarItem {
public:
    explicit cPaneItem(std::shared_ptr<cToolbarItem> item) : cWIN32ToolbarItem(item) {}

protected:
    std::shared_ptr<cComponent> createComponent() override {
        auto pane = std::make_shared<cClipRecordingPane>();
        // The size must not be zero: the test invalidates exactly the pane's rectangle, and an
        // empty one would cause no paint.
        pane->setPreferredSize({20, 20});
        return pane;
    }
};

class cPaneItemFactory : public cWIN32ToolbarFactory {
public:
    // Only spacers are replaced; the other kinds of item still come from the base factory.
    std::shared_ptr<cNativeToolbarItem> createSpacerItem(std::shared_ptr<cToolbarSpacer> spacer) override {
        return std::make_shared<cPaneItem>(spacer);
    }
};

// The window's background fill goes around a toolbar item whose window
// paints on its own: painted just where the item lies, nothing is left.
TEST_F(cWIN32ToolbarTest, TheBackgroundFillLeavesOutAnItemThatPaintsOnItsOwn) {
    // Installed before the spacer is added and shown, so its native item comes from this factory.
    // The fixture's destructor uninstalls it, so later tests are not affected.
    installNativeToolbarFactory(std::make_shared<cPaneItemFactory>());
    auto item = addSpacer(cToolbarSpacer::kindFixed);
    show();
    const auto pane = item->getNativeItem()->getComponent();
    ASSERT_NE(pane, nullptr);
    auto& peer = dynamic_cast<cClipRecordingPeer&>(*pane->getPeer());
    const host::HWND window = frame->getNativeHandle();
    host::RECT rect;
    ASSERT_TRUE(host::getWindowRect(pane->getNativeHandle(), rect));
    host::POINT corner{rect.left, rect.top};
    ASSERT_TRUE(host::screenToClient(window, corner));
    const host::RECT inFrame{corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
    peer.clips.clear();
    // Only the frame's own window is invalidated, with its background to be erased, and only where
    // the pane lies. The update region therefore starts as one rectangle, and taking out the pane
    // must leave it empty.
    host::invalidateRect(window, &inFrame, true);
    display.runUntilIdle();
    // Also guards the indexing below; exactly one painter asked, and it has to be the frame.
    ASSERT_EQ(peer.clips.size(), 1u);
    EXPECT_EQ(peer.clips[0].painter, frame->getPeer().get());
    EXPECT_EQ(peer.clips[0].before, host::SIMPLEREGION);
    EXPECT_EQ(peer.clips[0].after, host::NULLREGION);
}

// The image button shows the item's tool tip.
TEST_F(cWIN32ToolbarTest, AButtonsToolTipFollowsItsItem) {
    auto button = addButton("Open", cToolbarButton::kindPush);
    button->setToolTipText(cString("Open a dataset"));
    show();
    const auto& component = *nativeButton(*button).getComponent();
    const auto& children = dynamic_cast<const cContainer&>(component).getComponents();
    ASSERT_FALSE(children.empty());
    // The image button is the last child whether or not a title label comes before it.
    EXPECT_EQ(children.back()->getToolTipText(), cString("Open a dataset"));
    button->setToolTipText(cString("Open another dataset"));
    EXPECT_EQ(children.back()->getToolTipText(), cString("Open another dataset")) << "a change after it shows";
}

TEST_F(cWIN32ToolbarTest, SnapshotOfAWindowWithAToolbar) {
    frame->setBounds({100, 80, 184, 110});
    addButton("Open", cToolbarButton::kindPush);
    addSpacer(cToolbarSpacer::kindFixed);
    std::vector<std::shared_ptr<cToolbarButtonSegment>> segments;
    auto segmented = addSegments(segments, 2);
    // Selecting one of the two segments puts both the selected and the unselected picture into the
    // snapshot.
    segmented->selectSegment(segments[1], true);
    addSpacer(cToolbarSpacer::kindFlexible);
    auto toggle = addButton("Lock", cToolbarButton::kindToggle);
    toggle->setImageSet(buttonPictures(40, 40, 200), true);
    toolbar->setDisplayMode(3);
    content->setBackgroundMode(2);
    content->setBackgroundColor(Color4<unsigned char>(255, 255, 255, 255));
    show();
    const host::HWND window = frame->getNativeHandle();
    ASSERT_NE(window, nullptr);
    zemUITest::saveSnapshot(window, "toolbarWindow");
    const auto snapshot = host::takeSnapshot(window);
    ASSERT_TRUE(snapshot);
    // The toolbar's grey lies just inside the top of the client area, the
    // content's white below it.
    const Inset<int> edges = frameEdges();
    const auto pixel = [&snapshot](int x, int y) {
        const std::uint8_t* at = &snapshot->pixels[static_cast<std::size_t>(y * snapshot->width + x) * 4];
        return std::to_string(at[2]) + "," + std::to_string(at[1]) + "," + std::to_string(at[0]);
    };
    // Row 2 lies below the one-pixel outline and within the panel's 3 unit top inset, and column 4
    // is left of the first item at 12, so no control covers this point.
    EXPECT_EQ(pixel(edges.left + 4, edges.top + 2), "202,202,202");
    // The strip is 46 units high, so 4 more is clearly inside the content.
    EXPECT_EQ(pixel(edges.left + 4, edges.top + 46 + 4), "255,255,255");
}

}  // namespace
