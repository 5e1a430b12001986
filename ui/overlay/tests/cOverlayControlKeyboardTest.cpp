/*
 * Tests the on-screen keyboard together with the controller that shows it. When enabled, focusing
 * a text input makes that input the keyboard's target and adds the keyboard as a layer; focusing a
 * plain control takes both away again. Other tests skip the focus and call setTarget directly to
 * check the choice of layout, shift labels, key types and the preview text. A small text input and
 * a small keyboard, both defined here, supply the answers and record key presses.
 */
#include "ui/overlay/cOverlayControlKeyboard.h"

#include "ui/input/VirtualKeyCode.h"
#include "ui/input/cKeyType.h"
#include "ui/input/tests/InputTestSupport.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"
#include "ui/overlay/cOverlayController.h"

#include "canvas/imageset/cImageSet.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemMath::Rectangle;
using zemUI::sKeyboardKey;
using zemUI::sKeyLayout;
using Action = sKeyboardKey::Action;

// A text input that names its layout and asks for a preview or not.
class cHookTarget : public zemUI::cOverlayControl, public zemUI::cOverlayControlKeyboardTarget {
public:
    explicit cHookTarget(const Rectangle<int>& bounds) : cOverlayControl(bounds) {}
    const cString& getText() override { return text; }
    void setText(cString newText) override { text = newText; }
    int getCaretPosition() override { return caret; }
    void setCaretPosition(int position) override { caret = position; }
    cString getKeyLayoutId() override { return layoutId; }
    int getLineMode() override { return lineMode; }
    bool wantsPreview() override { return preview; }

    // Tests set these directly to choose what the input answers. The defaults describe an input
    // with no text, no layout of its own and no wish for a preview.
    cString text;
    int caret = 0;
    cString layoutId;
    int lineMode = 0;
    bool preview = false;
};

// The smallest concrete keyboard: a button per placed key, presses written
// down.
class cHookKeyboard : public zemUI::cOverlayControlKeyboard {
public:
    // Adds a key to the layout and registers a button for it with the keyboard, which is how
    // getKeyButton finds it later. The buttons all share the same bounds, since no test depends on
    // where a key sits.
    std::shared_ptr<sKeyboardKey> place(sKeyLayout& layout, Action action, const char* character, bool allowUpper) {
        auto key = std::make_shared<sKeyboardKey>();
        key->action = action;
        key->character = cString(character);
        key->allowUpper = allowUpper;
        layout.keys.push_back(key);
        auto button = std::make_shared<zemUI::cOverlayControlButton>(Rectangle<int>(0, 0, 20, 20), 0, false);
        button->setTitle(key->character);
        setKeyButton(key, button);
        return key;
    }

    std::vector<std::string> pressed;

protected:
    void performKeyAction(const std::shared_ptr<sKeyboardKey>& key) override {
        // Keys without a character, such as shift, enter and backspace, are recorded as an empty
        // string.
        pressed.push_back(key->character.toStdString());
    }
};

// A 1000 x 600 root with a text input, a plain control and a keyboard of
// two 244 x 90 layouts, "alpha" (a, comma, shift, enter, backspace) and
// "symbol" (one key).
class cOverlayControlKeyboardTest : public zemUITest::cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        controller = std::make_unique<zemUI::cOverlayController>();
        controller->setFadeLayers(false);
        controller->getRoot()->setBounds({0, 0, 1000, 600});
        layer = std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(0, 0, 1000, 600));
        controller->addControl(layer, zemUI::cOverlayControlContainer::kAppend);
        target = std::make_shared<cHookTarget>(Rectangle<int>(10, 10, 100, 20));
        plain = std::make_shared<zemUI::cOverlayControl>(Rectangle<int>(10, 40, 100, 20));
        layer->insertControl(target, zemUI::cOverlayControlContainer::kAppend);
        layer->insertControl(plain, zemUI::cOverlayControlContainer::kAppend);

        keyboard = std::make_shared<cHookKeyboard>();
        alpha = std::make_shared<sKeyLayout>(sKeyLayout{cString("alpha"), 244, 90, {}, {}});
        letter = keyboard->place(*alpha, Action::Character, "a", true);
        comma = keyboard->place(*alpha, Action::Character, ",", false);
        shift = keyboard->place(*alpha, Action::Shift, "", false);
        enter = keyboard->place(*alpha, Action::Enter, "", false);
        backspace = keyboard->place(*alpha, Action::Backspace, "", false);
        symbol = std::make_shared<sKeyLayout>(sKeyLayout{cString("symbol"), 244, 90, {}, {}});
        at = keyboard->place(*symbol, Action::Character, "@", false);
        // The order matters: an input with an empty layout id gets the layout added first, which
        // is alpha.
        keyboard->addLayout(alpha);
        keyboard->addLayout(symbol);
        controller->setKeyboardControl(keyboard);
    }
    void TearDown() override {
        controller.reset();
        cInputClockTest::TearDown();
    }

    // Being shown means being one of the controller's layers, so this searches the layer list and
    // does not ask the keyboard about its visibility.
    bool keyboardShown() const {
        const auto& layers = controller->getLayers();
        return std::find(layers.begin(), layers.end(), keyboard) != layers.end();
    }

    std::unique_ptr<zemUI::cOverlayController> controller;
    std::shared_ptr<zemUI::cOverlayControlContainer> layer;
    std::shared_ptr<cHookTarget> target;
    std::shared_ptr<zemUI::cOverlayControl> plain;
    std::shared_ptr<cHookKeyboard> keyboard;
    std::shared_ptr<sKeyLayout> alpha, symbol;
    std::shared_ptr<sKeyboardKey> letter, comma, shift, enter, backspace, at;
};

// The on-screen keyboard starts switched off. Focusing a text input then does not even give the
// keyboard a target.
TEST_F(cOverlayControlKeyboardTest, SwitchedOffFocusNeitherShowsNorHidesTheKeyboard) {
    EXPECT_FALSE(controller->isOnScreenKeyboardEnabled());
    target->setFocused(true);
    EXPECT_FALSE(keyboardShown());
    EXPECT_FALSE(keyboard->getTarget());
}

TEST_F(cOverlayControlKeyboardTest, ShowsAcrossTheBottomOfTheDockForATextInput) {
    struct sPlacementCase {
        int previewMode;
        bool inDock;
        Rectangle<int> bounds;
    };
    // The height follows from the full width, before the 16 is taken off: 1000 / 2.711 is 368.9,
    // cut to 368, and the top is 600 - 368 - 8 = 224. With the preview, 1000 x 128 / 244 gives 524
    // and a top of 68. In the dock, 400 / 2.711 gives 147, x is 100 + 8 and the top is 50 + 300 -
    // 147 - 8 = 195.
    const sPlacementCase cases[] = {
        // 244 / 90 = 2.711: 1000 wide, 368 high, less 16 in width, 8 above the bottom.
        {0, false, {8, 224, 984, 368}},
        // With the preview, 244 / (90 + 38).
        {1, false, {8, 68, 984, 524}},
        // The dock at (100, 50, 400, 300).
        {0, true, {108, 195, 384, 147}},
    };
    controller->setOnScreenKeyboardEnabled(true);
    for (const sPlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previewMode << c.inDock);
        // Set while the keyboard is hidden, because the expected bounds are those it takes when it
        // is next shown.
        keyboard->setPreviewMode(c.previewMode);
        std::shared_ptr<zemUI::cOverlayControlDock> dock;
        auto input = std::make_shared<cHookTarget>(Rectangle<int>(10, 10, 100, 20));
        if (c.inDock) {
            // The input goes inside the dock, and the keyboard must then fit the dock and not the
            // whole root.
            dock = std::make_shared<zemUI::cOverlayControlDock>(Rectangle<int>(100, 50, 400, 300));
            layer->insertControl(dock, zemUI::cOverlayControlContainer::kAppend);
            dock->insertControl(input, zemUI::cOverlayControlContainer::kAppend);
        } else {
            layer->insertControl(input, zemUI::cOverlayControlContainer::kAppend);
        }
        input->setFocused(true);
        ASSERT_TRUE(keyboardShown());
        // The keyboard comes last in the layer list, after the layer that holds the input.
        EXPECT_EQ(controller->getLayers().back(), keyboard);
        // The input has two base classes, so its address as a keyboard target differs from its
        // address as a control. The cast picks the right one for the comparison.
        EXPECT_EQ(keyboard->getTarget().get(), static_cast<zemUI::cOverlayControlKeyboardTarget*>(input.get()));
        EXPECT_EQ(keyboard->getBounds(), c.bounds);

        // Focusing a control that takes no text hides the keyboard and drops its target, which
        // also gives the next case a clean start.
        plain->setFocused(true);
        EXPECT_FALSE(keyboardShown());
        EXPECT_FALSE(keyboard->getTarget());
    }
}

// The focus is announced before the keyboard follows it: a listener sees the
// keyboard as it was, without a target before it shows and with the old one
// before it hides.
TEST_F(cOverlayControlKeyboardTest, TheFocusIsAnnouncedBeforeTheKeyboardFollows) {
    controller->setOnScreenKeyboardEnabled(true);
    std::vector<std::string> announced;
    controller->keyboardFocusChangedEvent.addHandler([&](std::shared_ptr<zemUI::cOverlayControl> control) {
        const char* name = control == target ? "target" : control == plain ? "plain" : "other";
        // The target is read inside the handler, at the moment of the announcement; read after the
        // focus change, it would only show the final state.
        announced.push_back(std::string(name) + (keyboard->getTarget() ? " with a target" : " without"));
    });
    target->setFocused(true);
    plain->setFocused(true);
    EXPECT_EQ(announced, (std::vector<std::string>{"target without", "plain with a target"}));
    EXPECT_FALSE(keyboardShown());
}

TEST_F(cOverlayControlKeyboardTest, AKeyOfTheKeyboardKeepsItShownForItsTarget) {
    controller->setOnScreenKeyboardEnabled(true);
    target->setFocused(true);
    // The focus leaves the text input here, but for a button of the keyboard itself. Treated like
    // any other control, as plain is above, it would hide the keyboard as soon as one of its keys
    // took the focus.
    keyboard->getKeyButton(letter)->setFocused(true);
    EXPECT_TRUE(keyboardShown());
    EXPECT_EQ(keyboard->getTarget().get(), static_cast<zemUI::cOverlayControlKeyboardTarget*>(target.get()));
}

TEST_F(cOverlayControlKeyboardTest, TheTargetsLayoutIsSelectedAndAnUnknownIdThrows) {
    // Keys in this list are pressed once when the layout is selected, and the list is emptied by
    // that, so selecting the layout again would not press them a second time.
    alpha->pressedOnSelection.push_back(shift);
    keyboard->setTarget(target);
    EXPECT_EQ(keyboard->getCurrentLayout(), alpha) << "an empty id takes the first layout";
    // Only the buttons of the current layout are visible; switching to symbol below swaps the two.
    EXPECT_TRUE(keyboard->getKeyButton(letter)->isVisible());
    EXPECT_FALSE(keyboard->getKeyButton(at)->isVisible());
    EXPECT_EQ(keyboard->pressed, std::vector<std::string>{""}) << "the shift key, pressed once";
    EXPECT_TRUE(alpha->pressedOnSelection.empty());

    auto symbolic = std::make_shared<cHookTarget>(Rectangle<int>(0, 0, 10, 10));
    symbolic->layoutId = cString("symbol");
    keyboard->setTarget(symbolic);
    EXPECT_EQ(keyboard->getCurrentLayout(), symbol);
    EXPECT_FALSE(keyboard->getKeyButton(letter)->isVisible());
    EXPECT_TRUE(keyboard->getKeyButton(at)->isVisible());

    auto unknown = std::make_shared<cHookTarget>(Rectangle<int>(0, 0, 10, 10));
    unknown->layoutId = cString("numeric");
    // Caught by hand because the message, which carries the unknown id, is checked as well as the
    // throw.
    try {
        keyboard->setTarget(unknown);
        ADD_FAILURE() << "no layout is called numeric";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, cString("Invalid KeyLayout id: numeric"));
    }
    // The new target is stored before the layout lookup fails, so after the exception the keyboard
    // has the new target but still the old layout.
    EXPECT_EQ(keyboard->getCurrentLayout(), symbol);
    EXPECT_EQ(keyboard->getTarget(), unknown);
    // The lookup itself does not treat an empty id as the first layout; that choice is made when a
    // target is set.
    EXPECT_EQ(keyboard->findLayout(cString("")), nullptr);
}

TEST_F(cOverlayControlKeyboardTest, LabelsAndKeyTypesFollowTheShiftState) {
    auto single = std::make_shared<zemUI::cImageSet>();
    auto multi = std::make_shared<zemUI::cImageSet>();
    // The image sets are given before the target, whose line mode of 1 then picks the second one
    // for the enter key.
    keyboard->setEnterImageSets(single, multi);
    target->lineMode = 1;
    keyboard->setTarget(target);
    EXPECT_EQ(keyboard->getKeyButton(letter)->getTitle(), cString("a"));
    EXPECT_FALSE(keyboard->getKeyButton(shift)->isChecked());
    EXPECT_EQ(keyboard->getKeyButton(enter)->getImageSet(), multi);

    // Shift changes the label of keys with allowUpper alone: the letter becomes "A", while the
    // comma stays as it is. The shift button shows the state by being checked.
    keyboard->setShift(true);
    EXPECT_EQ(keyboard->getKeyButton(letter)->getTitle(), cString("A"));
    EXPECT_EQ(keyboard->getKeyButton(comma)->getTitle(), cString(","));
    EXPECT_TRUE(keyboard->getKeyButton(shift)->isChecked());

    struct sKeyTypeCase {
        std::shared_ptr<sKeyboardKey> key;
        zemUI::KeyType type;
    };
    // Shift is still on, so the letter gives the type of 'A' and not of 'a'. The comma takes the
    // other conversion, virtualKeyToKeyType. Enter and shift have no key type of their own and
    // give 0.
    const sKeyTypeCase cases[] = {
        {letter, zemUI::keyTypeFromCode(u'A')},
        {comma, zemUI::virtualKeyToKeyType(u',')},
        {backspace, 8},
        {enter, 0},
        {shift, 0},
    };
    for (const sKeyTypeCase& c : cases) EXPECT_EQ(keyboard->keyTypeOfKey(*c.key), c.type);
}

TEST_F(cOverlayControlKeyboardTest, APreviewIsWrittenBackUnlessTheTargetEditsLive) {
    auto preview = std::make_shared<cHookTarget>(Rectangle<int>(0, 0, 100, 20));
    keyboard->setPreviewControl(preview);
    keyboard->setPreviewMode(1);
    target->text = cString("lung");
    target->caret = 2;
    // Setting the target copies its text and caret into the preview, so the preview control and
    // the mode have to be set before this.
    keyboard->setTarget(target);
    EXPECT_EQ(preview->text, cString("lung"));
    EXPECT_EQ(preview->caret, 2);
    EXPECT_TRUE(preview->isVisible());
    // The edit is made in the preview. Releasing the target on the next line writes the text back
    // to it and empties the preview, so the next target does not start with old text.
    preview->text = cString("lungs");
    keyboard->setTarget(nullptr);
    EXPECT_EQ(target->text, cString("lungs"));
    EXPECT_TRUE(preview->text.isEmpty());
}

}  // namespace
