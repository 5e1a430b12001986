#include "platform/win32/input/cNativeKeyEventProducer.h"

#include "ui/input/VirtualKeyCode.h"
#include "ui/input/cKeyType.h"
#include "ui/testing/RecordingPeers.h"

#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;

// The key state comes from the headless display's keyboard; what reaches
// the component is written as "kind code type modifiers".
class cNativeKeyEventProducerTest : public testing::Test {
protected:
    void SetUp() override {
        component->keyEvent.addListener(1, [this](const cKeyEvent& event, KeyEventAction&) {
            seen.push_back(std::to_string(static_cast<int>(event.action())) + " " + std::to_string(event.rawCode()) +
                           " t" + std::to_string(event.keyType()) + " m" + std::to_string(event.modifiers()));
        });
    }
    void hold(int virtualKey, bool down) {
        down ? display.keyDown(virtualKey) : display.keyUp(virtualKey);
        display.runUntilIdle();
    }
    bool send(host::UINT message, host::WPARAM wParam, host::LPARAM lParam = 1) {
        return producer.handleMessage(component, message, wParam, lParam);
    }

    host::cHeadlessDisplay display;
    std::shared_ptr<zemUITest::cTestComponent> component = std::make_shared<zemUITest::cTestComponent>();
    cNativeKeyEventProducer producer{false};
    std::vector<std::string> seen;
};

// A held Shift repeats its key-down; one press and one release are reported,
// each with Shift's flag only, and nothing between.
TEST_F(cNativeKeyEventProducerTest, AHeldModifierIsReportedOncePerPress) {
    hold(host::VK_SHIFT, true);
    send(host::WM_KEYDOWN, host::VK_SHIFT);
    send(host::WM_KEYDOWN, host::VK_SHIFT);
    // Another window's producer sees the same press.
    cNativeKeyEventProducer other{false};
    EXPECT_FALSE(other.keyPressed(component, host::VK_SHIFT));
    send(host::WM_KEYDOWN, host::VK_SHIFT);
    hold(host::VK_SHIFT, false);
    send(host::WM_KEYUP, host::VK_SHIFT);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 16 t0 m8", "1 16 t0 m8"}));
}

// Presses carry what the keyboard holds; a release of an ordinary key none.
TEST_F(cNativeKeyEventProducerTest, ReleasesCarryOnlyTheirOwnModifier) {
    const std::string q = std::to_string(virtualKeyToKeyType('Q'));
    hold(host::VK_CONTROL, true);
    send(host::WM_KEYDOWN, host::VK_CONTROL);
    send(host::WM_KEYDOWN, 'Q');
    send(host::WM_KEYUP, 'Q');
    hold(host::VK_CONTROL, false);
    send(host::WM_KEYUP, host::VK_CONTROL);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 17 t0 m4", "0 81 t" + q + " m4", "1 81 t" + q + " m0",
                                              "1 17 t0 m4"}));
}

TEST_F(cNativeKeyEventProducerTest, KeysWithoutKeyTypeAreLeftToTheWindow) {
    constexpr int kPause = 19;
    EXPECT_FALSE(send(host::WM_KEYDOWN, kPause));
    EXPECT_FALSE(send(host::WM_KEYUP, kPause));
    EXPECT_TRUE(seen.empty());
}

// Typed characters get the key type of their own code: "." its own (50),
// not Delete's (18), whose virtual-key code it shares. Ctrl+P types 16, the
// code of Shift's key type: a repeated one is dropped.
TEST_F(cNativeKeyEventProducerTest, TypedCharactersGetTheirOwnKeyType) {
    const struct {
        char16_t character;
        KeyType key;
    } rows[] = {{u'.', 50}, {u',', 14}, {u'/', 64}, {u'?', 54}, {u'<', 42}, {u'>', 31}, {u'\x7f', 18}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.character));
        seen.clear();
        send(host::WM_CHAR, row.character);
        EXPECT_EQ(seen, std::vector<std::string>{"2 " + std::to_string(row.character) + " t" +
                                                 std::to_string(row.key) + " m0"});
    }
    seen.clear();
    EXPECT_FALSE(send(host::WM_CHAR, 16, 1));
    EXPECT_TRUE(seen.empty());
    send(host::WM_CHAR, 16, 0);
    EXPECT_EQ(seen, std::vector<std::string>{"2 16 t63 m0"});
}

// A Delete release nobody consumed types a Delete, with Delete's key type.
TEST_F(cNativeKeyEventProducerTest, AnUnconsumedDeleteReleaseTypesDelete) {
    constexpr int kDelete = 0x2E;
    send(host::WM_KEYUP, kDelete);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 46 t18 m0", "2 46 t18 m0"}));

    producer.setKeyHook([](const cKeyEvent& event) {
        return event.action() == KeyEventKind::Released ? KeyConsumed : KeyNotConsumed;
    });
    seen.clear();
    EXPECT_TRUE(send(host::WM_KEYUP, kDelete));
    EXPECT_TRUE(seen.empty());
}

}  // namespace
