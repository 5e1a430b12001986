/*
 * Supplies key events and a fixture for testing a text field inside a real controller. The two
 * event builders give typed characters and pressed keys their different forms, and the fixture
 * sends its typing straight to the field's handler, so no focus is needed for it. Setup and
 * teardown run in opposite order around a theme that is shared through a global setting.
 */
#pragma once

#include "ui/overlay/text/cOverlayControlTextField.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/input/tests/InputTestSupport.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayController.h"

#include <memory>

namespace zemUITest {

// A typed character as the native peer reports it: its code and the key
// type of that code (Control+Z arrives as 26, key type 67).
inline zemUI::cKeyEvent typedKey(char16_t character, zemUI::ModifierFlags modifiers = 0) {
    return zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, character, zemUI::keyTypeFromCode(character), modifiers, false,
                            nullptr);
}

// A pressed key carries the character 0 and is told apart by its key type alone, unlike a typed
// one, which carries both.
inline zemUI::cKeyEvent pressedKey(zemUI::KeyType key, zemUI::ModifierFlags modifiers = 0) {
    return zemUI::cKeyEvent(zemUI::KeyEventKind::Pressed, 0, key, modifiers, false, nullptr);
}

inline constexpr zemUI::KeyType kTextDelete = 18;
inline constexpr zemUI::KeyType kTextEnd = 22;
inline constexpr zemUI::KeyType kTextHome = 32;
inline constexpr zemUI::KeyType kTextLeft = 38;
inline constexpr zemUI::KeyType kTextPageDown = 47;
inline constexpr zemUI::KeyType kTextPageUp = 48;
inline constexpr zemUI::KeyType kTextRight = 57;

// A field at (10, 20, 200, 24) in a 300 x 300 layer of a controller, on
// the manual message clock, with a theme whose metrics are all 0.
class cOverlayTextFieldTest : public cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        zemUI::setCurrentTheme(&theme);
        controller = std::make_unique<zemUI::cOverlayController>();
        controller->setFadeLayers(false);
        controller->getRoot()->setBounds({0, 0, 300, 300});
        layer = std::make_shared<zemUI::cOverlayControlContainer>(zemMath::Rectangle<int>(0, 0, 300, 300));
        field = std::make_shared<zemUI::cOverlayControlTextField>(false);
        field->setBounds({10, 20, 200, 24});
        layer->insertControl(field, zemUI::cOverlayControlContainer::kAppend);
        controller->addControl(layer, zemUI::cOverlayControlContainer::kAppend);
    }
    void TearDown() override {
        field.reset();
        layer.reset();
        controller.reset();
        // The current theme points at a member of this fixture, so the setting must be cleared
        // before the fixture is destroyed. The controls are released first, while the theme is
        // still in place.
        zemUI::setCurrentTheme(nullptr);
        cInputClockTest::TearDown();
    }

    // Sends one event for each UTF-16 unit up to the terminating zero, so a surrogate pair arrives
    // as two events and an empty string sends none.
    void type(const char16_t* text) {
        for (; *text != 0; ++text) field->handleKeyEvent(typedKey(*text));
    }

    zemUI::cOverlayControlTheme theme;
    std::unique_ptr<zemUI::cOverlayController> controller;
    std::shared_ptr<zemUI::cOverlayControlContainer> layer;
    std::shared_ptr<zemUI::cOverlayControlTextField> field;
};

}  // namespace zemUITest
