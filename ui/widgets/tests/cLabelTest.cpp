/*
 * Checks the simple widgets: which label setters announce a change, how a background panel derives
 * its fill, which peer each widget requests, and what the standard buttons look like. Peer tests
 * open a recording scope first and compare its log, which holds entries in the order they
 * happened. The other tests need no peer and read the widget's state or the events collected by
 * listeners.
 */
#include "ui/widgets/cBackgroundPanel.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cGroupPanel.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cSeparator.h"
#include "ui/widgets/makeStandardButton.h"

#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemGraphics::Alignment;
using zemUITest::cRecordingPeerScope;
using zemUITest::cTestContainer;
using zemUITest::tPeerLog;

// Switching transparency on sets background mode 3, and switching it off leaves that mode in
// place.
TEST(cLabelTest, TransparencyTurnsTheBackgroundModeTransparentOnce) {
    cRecordingPeerScope scope;
    auto parent = std::make_shared<cTestContainer>("parent");
    auto label = std::make_shared<cLabel>(u"Name");
    parent->insertComponent(label, 0);
    std::vector<bool> events;
    label->transparentChanged.addListener(1, [&](bool t) { events.push_back(t); });
    // Drops the entries made while the peers were created, so that the log below holds only what
    // setTransparent causes.
    scope.log().clear();

    label->setTransparent(true);
    // The repeated value must add neither an event nor a second repaint.
    label->setTransparent(true);
    EXPECT_EQ(label->getBackgroundMode(), 3);
    EXPECT_EQ(scope.log(), tPeerLog{"label repaint"});

    label->setTransparent(false);
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_EQ(label->getBackgroundMode(), 3);
}

// Every setter is called with the value a new label already holds and then with another one, so
// ten calls leave five events.
TEST(cLabelTest, SettersFireOnRealChangesOnly) {
    auto label = std::make_shared<cLabel>();
    EXPECT_EQ(label->getAlignment(), Alignment::Left | Alignment::Bottom);
    EXPECT_EQ(label->getLineBreakMode(), LineBreakMode::Clip);
    std::vector<std::string> events;
    label->textChanged.addListener(1, [&](const cString& t) { events.push_back("text " + t.toStdString()); });
    label->textColorChanged.addListener(1, [&](const Color4<float>&) { events.push_back("colour"); });
    label->alignmentChanged.addListener(1, [&](Alignment a) { events.push_back("align " + std::to_string(a)); });
    label->lineBreakModeChanged.addListener(1, [&](LineBreakMode) { events.push_back("break"); });
    label->wordWrapChanged.addListener(1, [&](bool) { events.push_back("wrap"); });

    label->setText(u"");
    label->setText(u"a");
    label->setTextColor(Color4<float>(0, 0, 0, 0));
    label->setTextColor(Color4<float>(0, 0, 0, 1));
    // 33 is the default Left | Bottom checked above, so it stays silent; HCenter, with the value
    // 2, gives the only "align" entry.
    label->setAlignment(static_cast<Alignment>(33));
    label->setAlignment(Alignment::HCenter);
    label->setLineBreakMode(LineBreakMode::Clip);
    label->setLineBreakMode(LineBreakMode::TruncateTail);
    label->setWordWrap(false);
    label->setWordWrap(true);
    EXPECT_EQ(events, (std::vector<std::string>{"text a", "colour", "align 2", "break", "wrap"}));
}

// A null font is passed on as it is, so the label reports none. The transparent maker must end in
// the same state as setTransparent(true), background mode 3 included.
TEST(cLabelTest, MakersSetAlignmentFontAndTransparency) {
    auto plain = makeLabel(u"a", Alignment::Right, nullptr);
    EXPECT_EQ(plain->getAlignment(), Alignment::Right);
    EXPECT_FALSE(plain->isTransparent());
    EXPECT_EQ(plain->getFont(), nullptr);
    auto clear = makeTransparentLabel(u"b", Alignment::HCenter, nullptr);
    EXPECT_TRUE(clear->isTransparent());
    EXPECT_EQ(clear->getBackgroundMode(), 3);
}

// Mode 2 gives a gradient only if the end colour has some alpha and differs from the background;
// otherwise the fill is solid. Mode 3 gives no fill at all. The outline depends on the border's
// alpha alone, so the transparent panel still has one with alpha 9.
TEST(cBackgroundPanelTest, FillFollowsTheColoursAndTheMode) {
    using Kind = sBackgroundFill::Kind;
    using C = Color4<unsigned char>;
    struct sCase {
        const char* name;
        int mode;
        C end;
        C border;
        Kind kind;
        bool outline;
    };
    // The alpha of 128 shows that fills are made opaque: start is expected with 255, and the
    // gradient's end goes from 77 to 255. The outline colour keeps its own alpha.
    const C background(10, 20, 30, 128);
    const sCase cases[] = {
        {"end alpha 0", 2, C(200, 0, 0, 0), C(0, 0, 0, 0), Kind::Solid, false},
        {"end equals background", 2, background, C(1, 2, 3, 255), Kind::Solid, true},
        {"gradient", 2, C(200, 0, 0, 77), C(1, 2, 3, 0), Kind::Gradient, false},
        {"transparent", 3, C(200, 0, 0, 255), C(1, 2, 3, 9), Kind::None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = std::make_shared<cBackgroundPanel>();
        panel->setBackgroundColor(background);
        panel->setBackgroundMode(c.mode);
        panel->setGradientEndColor(c.end);
        panel->setBorderColor(c.border);
        const auto fill = panel->getFill();
        EXPECT_EQ(fill.kind, c.kind);
        EXPECT_EQ(fill.outline, c.outline);
        // The colours are compared only where the kind uses them; for Kind::None the start and end
        // are left unchecked.
        if (c.kind != Kind::None) {  // opaque
            EXPECT_EQ(fill.start, C(10, 20, 30, 255));
        }
        if (c.kind == Kind::Gradient) {
            EXPECT_EQ(fill.end, C(200, 0, 0, 255));
        }
        if (c.outline) {
            EXPECT_EQ(fill.outlineColor, c.border);
        }
    }
}

// The group joins the parent before it gets its own children, so each child finds a displayable
// container and its peer is logged at the moment of insertion.
TEST(cWidgetPeersTest, EachWidgetMakesThePeerOfItsClass) {
    cRecordingPeerScope scope;
    auto parent = std::make_shared<cTestContainer>("parent");
    auto group = std::make_shared<cGroupPanel>(u"Group");
    parent->insertComponent(std::make_shared<cPanel>(), 0);
    parent->insertComponent(group, 1);
    group->insertComponent(std::make_shared<cSeparator>(1, 0), 0);
    group->insertComponent(std::make_shared<cBackgroundPanel>(), 1);
    group->insertComponent(std::make_shared<cImageButton>(u""), 2);
    EXPECT_EQ(scope.log(), (tPeerLog{"parent peer", "panel peer", "groupPanel peer", "separator peer",
                                     "backgroundPanel peer", "imageButton peer"}));

    // A label on the stack has no shared owner, so asking for its peer must throw.
    cLabel unowned(u"x");
    EXPECT_THROW(unowned.createPeer(), std::bad_weak_ptr);
}

TEST(cWidgetPeersTest, StandardButtonsHaveTheirTextAndAFixedSize) {
    const std::pair<StandardButton, const char16_t*> kinds[] = {{StandardButton::OK, u"OK"},
                                                                {StandardButton::Cancel, u"Cancel"},
                                                                {StandardButton::Browse, u"Browse"},
                                                                {StandardButton::Apply, u"Apply"}};
    for (const auto& [kind, text] : kinds) {
        auto button = makeStandardButton(kind);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getText(), text);
        EXPECT_EQ(button->getExplicitMinimumSize(), Dimension2<int>(75, 23));
        EXPECT_EQ(button->getExplicitMaximumSize(), Dimension2<int>(75, 23));
    }
    // 5 is the first number past Apply. It has a caption, "Stop Light", but must not give a
    // button.
    EXPECT_EQ(makeStandardButton(static_cast<StandardButton>(5)), nullptr);
}

// 0 and 7 lie just outside the captioned range 1 to 6 and must come back empty.
TEST(cWidgetPeersTest, StandardButtonCaptionsByKind) {
    const std::pair<int, const char16_t*> kinds[] = {{1, u"OK"},         {2, u"Cancel"},     {3, u"Browse"},
                                                     {4, u"Apply"},      {5, u"Stop Light"}, {6, u"Stop Dark"},
                                                     {0, u""},           {7, u""}};
    for (const auto& [kind, caption] : kinds) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(standardButtonCaption(kind), cString(caption));
    }
}

}  // namespace
