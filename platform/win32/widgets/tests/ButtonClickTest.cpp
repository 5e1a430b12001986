#include "ButtonTestSupport.h"

#include "platform/win32/widgets/cNativeCheckBox.h"
#include "platform/win32/widgets/cNativeCircularColorButton.h"
#include "platform/win32/widgets/cNativeImageButton.h"
#include "platform/win32/widgets/cNativeImageToggleButton.h"
#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"
#include "platform/win32/widgets/cNativeRadioButton.h"

#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cRadioButton.h"
#include "ui/widgets/cToggleButton.h"
#include "ui/widgets/cToggleButtonGroup.h"

#include "host/window/focus.h"
#include "host/gdi/controls/standardControls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zemUI;

struct sClickCase {
    const char* kind;
    std::function<std::shared_ptr<cButton>()> make;
    // The peer class the factory must make for the kind.
    std::function<bool(const cNativeComponent*)> isItsPeer;
    // After one click, then after a second; empty for push buttons.
    std::optional<bool> selectedAfterOne;
    std::optional<bool> selectedAfterTwo;
};

template <typename Peer>
bool isPeer(const cNativeComponent* peer) {
    return dynamic_cast<const Peer*>(peer) != nullptr;
}

std::vector<sClickCase> clickCases() {
    return {
        {"button", [] { return std::make_shared<cButton>(u"Go"); }, isPeer<cNativeOwnerDrawnButton>, {}, {}},
        {"image button", [] { return std::make_shared<cImageButton>(u"Go"); }, isPeer<cNativeImageButton>, {}, {}},
        {"check box", [] { return std::make_shared<cCheckBox>(u"Box", false); }, isPeer<cNativeCheckBox>, true, false},
        {"radio button", [] { return std::make_shared<cRadioButton>(u"One", false); }, isPeer<cNativeRadioButton>, true,
         false},
        {"image toggle", [] { return std::make_shared<cImageToggleButton>(u"On", false); },
         isPeer<cNativeImageToggleButton>, true, false},
        {"colour swatch", [] { return std::make_shared<cCircularColorButton>(Color3<float>(1, 0, 0)); },
         isPeer<cNativeCircularColorButton>, true, false},
        // Toggle mode 1 (a click only selects): the peer leaves the choice to
        // performClick and never sets the selection itself.
        {"check box, click selects only",
         [] {
             auto box = std::make_shared<cCheckBox>(u"Box", true);
             box->setToggleMode(cToggleButton::kClickSelects);
             return box;
         },
         isPeer<cNativeCheckBox>, true, true},
    };
}

// Every click reports one action; a toggle button's selection moves only as
// performClick decides, and its peer follows without setting it.
TEST(ButtonClickTest, EachKindAnswersAClickWithItsActionAndItsToggle) {
    for (const sClickCase& row : clickCases()) {
        SCOPED_TRACE(row.kind);
        buttonTesting::cButtonPeerFixture fixture;
        auto button = row.make();
        int actions = 0;
        button->actionPerformed.addHandler([&actions] { ++actions; });
        const host::HWND window = fixture.add(button, {4, 4, 40, 24});
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(row.isItsPeer(button->getPeer().get()));
        auto toggle = std::dynamic_pointer_cast<cToggleButton>(button);
        ASSERT_EQ(static_cast<bool>(toggle), row.selectedAfterOne.has_value());
        const bool initial = toggle && toggle->isSelected();
        int selectionEvents = 0;
        if (toggle) toggle->selectedChanged.addHandler([&selectionEvents](bool) { ++selectionEvents; });

        fixture.click(window);
        fixture.runNextTurn();
        EXPECT_EQ(actions, 1);
        if (toggle) {
            EXPECT_EQ(toggle->isSelected(), *row.selectedAfterOne);
        }
        fixture.click(window);
        fixture.runNextTurn();
        EXPECT_EQ(actions, 2);
        if (!toggle) continue;
        EXPECT_EQ(toggle->isSelected(), *row.selectedAfterTwo);
        EXPECT_EQ(selectionEvents,
                  (initial != *row.selectedAfterOne) + (*row.selectedAfterOne != *row.selectedAfterTwo));
    }
}

// The keyboard's click (Space on the focused button) is a click too.
TEST(ButtonClickTest, SpaceOnTheFocusedButtonClicksIt) {
    buttonTesting::cButtonPeerFixture fixture;
    auto button = std::make_shared<cButton>(u"Go");
    int actions = 0;
    button->actionPerformed.addHandler([&actions] { ++actions; });
    const host::HWND window = fixture.add(button, {4, 4, 40, 24});
    button->requestFocus();
    fixture.display.keyDown(host::VK_SPACE);
    fixture.display.keyUp(host::VK_SPACE);
    fixture.display.runUntilIdle();
    EXPECT_EQ(host::getFocus(), window);
    EXPECT_EQ(actions, 1);
}

// A push button whose events are off (its container switched them off)
// reports no click; switched on again, it does.
TEST(ButtonClickTest, APushButtonReportsNoClickWhileItsEventsAreOff) {
    buttonTesting::cButtonPeerFixture fixture;
    auto button = std::make_shared<cButton>(u"Go");
    int actions = 0;
    button->actionPerformed.addHandler([&actions] { ++actions; });
    const host::HWND window = fixture.add(button, {4, 4, 40, 24});
    fixture.root->disableEvents();
    fixture.click(window);
    EXPECT_EQ(actions, 0);
    fixture.root->enableEvents();
    fixture.click(window);
    EXPECT_EQ(actions, 1);
}

// A disabled button's window takes no input at all.
TEST(ButtonClickTest, ADisabledButtonTakesNoClick) {
    for (bool toggleKind : {false, true}) {
        SCOPED_TRACE(toggleKind ? "check box" : "button");
        buttonTesting::cButtonPeerFixture fixture;
        std::shared_ptr<cButton> button = toggleKind
                                              ? std::shared_ptr<cButton>(std::make_shared<cCheckBox>(u"B", false))
                                              : std::make_shared<cButton>(u"Go");
        int actions = 0;
        button->actionPerformed.addHandler([&actions] { ++actions; });
        const host::HWND window = fixture.add(button, {4, 4, 40, 24});
        button->setEnabled(false);
        fixture.click(window);
        EXPECT_EQ(actions, 0);
        if (auto box = std::dynamic_pointer_cast<cCheckBox>(button)) {
            EXPECT_FALSE(box->isSelected());
        }
    }
}

// Radio buttons in a group, clicked as a user would: the newly selected one
// deselects the previous one (once), leaves the third alone, and a click on
// the selected one keeps it selected and still reports an action.
TEST(ButtonClickTest, ClicksInAGroupSelectOneMemberAtATime) {
    buttonTesting::cButtonPeerFixture fixture;
    auto group = std::make_shared<cToggleButtonGroup>();
    std::vector<std::shared_ptr<cRadioButton>> radios;
    std::vector<host::HWND> windows;
    std::vector<std::vector<bool>> changes(3);
    int actions = 0;
    for (int i = 0; i < 3; ++i) {
        auto radio = std::make_shared<cRadioButton>(u"R", false);
        radio->setGroup(group);
        radio->selectedChanged.addHandler([&changes, i](bool value) { changes[i].push_back(value); });
        radio->actionPerformed.addHandler([&actions] { ++actions; });
        // A label raises the item to its height + 10: two to a row.
        windows.push_back(fixture.add(radio, {2 + 31 * (i % 2), 2 + 31 * (i / 2), 30, 18}));
        radios.push_back(radio);
    }
    fixture.click(windows[1]);
    fixture.click(windows[2]);
    fixture.click(windows[2]);
    EXPECT_EQ(actions, 3);
    EXPECT_FALSE(radios[0]->isSelected());
    EXPECT_FALSE(radios[1]->isSelected());
    EXPECT_TRUE(radios[2]->isSelected());
    EXPECT_EQ(changes[0], std::vector<bool>{});
    EXPECT_EQ(changes[1], (std::vector<bool>{true, false}));
    EXPECT_EQ(changes[2], std::vector<bool>{true});
}

// A toggle whose events are off takes no click; a colour swatch toggles
// only once the click's message is done, on the main thread's next turn.
TEST(ButtonClickTest, TogglesWhileEventsAreOnAndASwatchAfterTheClick) {
    buttonTesting::cButtonPeerFixture fixture;
    auto box = std::make_shared<cCheckBox>(u"B", false);
    auto swatch = std::make_shared<cCircularColorButton>(Color3<float>(1, 0, 0));
    int actions = 0;
    for (const std::shared_ptr<cToggleButton>& toggle : {std::shared_ptr<cToggleButton>(box),
                                                          std::shared_ptr<cToggleButton>(swatch)})
        toggle->actionPerformed.addHandler([&actions] { ++actions; });
    const host::HWND boxWindow = fixture.add(box, {2, 2, 40, 25});
    const host::HWND swatchWindow = fixture.add(swatch, {2, 32, 24, 24});
    ASSERT_TRUE(boxWindow && swatchWindow);

    fixture.root->disableEvents();
    fixture.click(boxWindow);
    fixture.click(swatchWindow);
    fixture.runNextTurn();
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(swatch->isSelected());
    EXPECT_EQ(actions, 0);

    fixture.root->enableEvents();
    fixture.click(swatchWindow);
    EXPECT_FALSE(swatch->isSelected()) << "not during the click's message";
    fixture.runNextTurn();
    EXPECT_TRUE(swatch->isSelected());
    EXPECT_EQ(actions, 1);
}

// A press that drags inside a check box before its release still clicks
// it: the drag leaves the mouse to the control, which holds it from the
// press to the click.
TEST(ButtonClickTest, APressDraggedInsideACheckBoxStillClicksIt) {
    buttonTesting::cButtonPeerFixture fixture;
    auto box = std::make_shared<cCheckBox>(u"Drag me", false);
    const host::HWND window = fixture.add(box, {2, 2, 60, 25});
    ASSERT_TRUE(window);
    host::RECT client;
    ASSERT_TRUE(host::getClientRect(window, client));
    const int middle = client.bottom / 2;
    fixture.display.mouseMove(zemUITest::screenPoint(window, 4, middle));
    fixture.display.mouseDown(host::VK_LBUTTON, zemUITest::screenPoint(window, 4, middle));
    fixture.display.runUntilIdle();
    fixture.display.mouseMove(zemUITest::screenPoint(window, client.right - 4, middle));
    fixture.display.runUntilIdle();
    fixture.display.mouseUp(host::VK_LBUTTON, zemUITest::screenPoint(window, client.right - 4, middle));
    fixture.display.runUntilIdle();
    EXPECT_TRUE(box->isSelected());
}

}  // namespace

namespace {

// Sizes from the label at the window's scale: an empty label keeps the
// standard button's height with a 75-wide minimum that raises the wish.
TEST(ButtonSizeTest, AnEmptyLabelAsksForTheStandardButton) {
    buttonTesting::cButtonPeerFixture fixture(144);
    auto empty = std::make_shared<zemUI::cButton>(u"");
    ASSERT_TRUE(fixture.add(empty, {1, 1, 30, 20}));
    const auto& peer = *empty->getPeer();
    EXPECT_EQ(peer.getNativeMinimumSize(), zemMath::Dimension2<int>(75, 21));
    EXPECT_EQ(peer.getNativeMaximumSize().height, 21);
    EXPECT_EQ(empty->getPreferredSize().width, 75) << "60 raised to the minimum";

    // A label: its extent and (30, 10), scaled and truncated, as minimum and
    // wish; "A&B" is measured as the control shows it, "A&&B".
    auto labelled = std::make_shared<zemUI::cButton>(u"A&B");
    ASSERT_TRUE(fixture.add(labelled, {1, 30, 60, 30}));
    auto& labelPeer = dynamic_cast<zemUI::cWIN32Component&>(*labelled->getPeer());
    const zemMath::Dimension2<int> extent = labelPeer.measureText(u"A&&B");
    ASSERT_GT(extent.width, 0);
    const zemMath::Dimension2<int> expected{static_cast<int>((extent.width + 30) * 1.5f),
                                            static_cast<int>((extent.height + 10) * 1.5f)};
    EXPECT_EQ(labelPeer.getNativeMinimumSize(), expected);
    EXPECT_EQ(labelled->getPreferredSize(), expected);
}

// Hot on the first move over a button that accepts events, cold on leaving
// and when an ancestor hides it; never hot nor clicked with events off.
TEST(ButtonHotTest, FollowsTheMouseOnlyWhileEventsAreOn) {
    buttonTesting::cButtonPeerFixture fixture;
    auto button = std::make_shared<zemUI::cButton>(u"OK");
    int actions = 0;
    button->actionPerformed.addHandler([&] { ++actions; });
    const host::HWND window = fixture.add(button, {1, 1, 40, 20});
    ASSERT_TRUE(window);
    auto& peer = dynamic_cast<zemUI::cNativeOwnerDrawnButton&>(*button->getPeer());
    fixture.display.mouseMove(zemUITest::screenPoint(window, 10, 10));
    fixture.display.runUntilIdle();
    EXPECT_TRUE(peer.isHot());
    fixture.display.mouseMove(zemUITest::screenPoint(window, 50, 40));
    fixture.display.runUntilIdle();
    EXPECT_FALSE(peer.isHot());

    fixture.display.mouseMove(zemUITest::screenPoint(window, 10, 10));
    fixture.display.runUntilIdle();
    ASSERT_TRUE(peer.isHot());
    fixture.root->setVisible(false);
    fixture.display.runUntilIdle();
    EXPECT_FALSE(peer.isHot()) << "hidden through an ancestor";
    fixture.root->setVisible(true);
    fixture.display.runUntilIdle();

    button->disableEvents();
    fixture.display.mouseMove(zemUITest::screenPoint(window, 12, 10));
    fixture.click(window);
    EXPECT_FALSE(peer.isHot());
    EXPECT_EQ(actions, 0);
    button->enableEvents();
    fixture.click(window);
    EXPECT_EQ(actions, 1);
}

}  // namespace
