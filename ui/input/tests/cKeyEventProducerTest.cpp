/*
 * Links key producers into a small chain and checks how far a key climbs in it. A producer calls
 * its own listeners first; if the action still says not consumed, it asks getKeyEventParent for
 * the next producer and passes the key on. The listeners write to one shared log, so the order of
 * lines is the path of the key.
 */
#include "ui/input/cKeyEventProducer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zemUI;

// A node of a component tree: the producer of a component whose parent is
// the next node up.
class cKeyNode : public cKeyEventProducer {
public:
    cKeyNode(std::string name, cKeyNode* parent, std::vector<std::string>* log)
        : mName(std::move(name)), mParent(parent), mLog(log) {}

    // Consumes the keys of this key type with this answer.
    void consume(KeyType key, KeyEventAction answer) {
        // Logs each call but changes the action only for its own key, so a consumer line in the
        // log does not mean that the key was taken. The lambda holds this, so the node must not
        // move.
        keyEvent.addListener(2, [this, key, answer](const cKeyEvent& event, KeyEventAction& action) {
            mLog->push_back(mName + " consumer");
            if (event.keyType() == key) action = answer;
        });
    }
    void watch() {
        // Logs the action as it stands on arrival. The value 1 at each level of the expected logs
        // is the unconsumed state that a key starts with.
        keyEvent.addListener(1, [this](const cKeyEvent&, KeyEventAction& action) {
            mLog->push_back(mName + " sees " + std::to_string(action));
        });
    }

protected:
    // A null parent, as the window has, ends the climb.
    sKeyEventParent getKeyEventParent(const std::shared_ptr<cComponent>&) const override {
        return {nullptr, mParent};
    }

private:
    std::string mName;
    cKeyNode* mParent;
    std::vector<std::string>* mLog;
};

cKeyEvent key(KeyType type) {
    return cKeyEvent(KeyEventKind::Pressed, getKeyType(type).code, type, ControlModifier, false, nullptr);
}

TEST(cKeyEventProducerTest, KeyTravelsUpUntilConsumed) {
    struct sCase {
        const char* name;
        KeyType key;
        std::vector<std::string> log;
        KeyEventAction result;
    };
    // The leaf consumes 'A' (118), the window 'B' (120) with an answer of its
    // own; 'C' (122) reaches everyone and nobody takes it.
    const sCase cases[] = {
        {"leaf", 118, {"leaf sees 1", "leaf consumer"}, KeyConsumed},
        {"window", 120,
         {"leaf sees 1", "leaf consumer", "panel sees 1", "window sees 1", "window consumer"}, 7},
        {"nobody", 122,
         {"leaf sees 1", "leaf consumer", "panel sees 1", "window sees 1", "window consumer"}, KeyNotConsumed},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        // The parents come first because the nodes below keep their addresses. Key 120 passes leaf
        // and panel unconsumed and is answered by window with 7, which leaf returns unchanged; key
        // 118 stops at leaf, so panel logs nothing.
        cKeyNode window("window", nullptr, &log), panel("panel", &window, &log), leaf("leaf", &panel, &log);
        leaf.watch();
        leaf.consume(118, KeyConsumed);
        panel.watch();
        window.watch();
        window.consume(120, 7);
        EXPECT_EQ(leaf.fireKeyEvent(key(c.key), nullptr), c.result);
        EXPECT_EQ(log, c.log);
    }
}

TEST(cKeyEventProducerTest, DisabledProducerAnswersNotConsumedAndPassesNothingOn) {
    std::vector<std::string> log;
    cKeyNode window("window", nullptr, &log), leaf("leaf", &window, &log);
    leaf.watch();
    window.watch();
    // A disabled producer also cuts the way up: window is enabled here and still sees nothing.
    leaf.setKeyEnabled(false);
    EXPECT_EQ(leaf.fireKeyEvent(key(118), nullptr), KeyNotConsumed);
    EXPECT_TRUE(log.empty());
    leaf.setKeyEnabled(true);
    // Now the leaf has already seen the key when the disabled window is reached, so one line is
    // logged.
    window.setKeyEnabled(false);
    EXPECT_EQ(leaf.fireKeyEvent(key(118), nullptr), KeyNotConsumed);
    EXPECT_EQ(log, std::vector<std::string>{"leaf sees 1"});
}

TEST(cKeyEventProducerTest, KeyEventReportsItsModifiers) {
    // Control is left out among the modifiers to show that the flags are read separately.
    const cKeyEvent event(KeyEventKind::Typed, u'a', 119, AltModifier | FourthModifier | ShiftModifier, true, nullptr);
    EXPECT_TRUE(event.isAltDown());
    EXPECT_TRUE(event.isFourthModifierDown());
    EXPECT_FALSE(event.isControlDown());
    EXPECT_TRUE(event.isShiftDown());
    EXPECT_TRUE(event.isFromTextInput());
    EXPECT_EQ(event.rawCode(), 'a');
    EXPECT_EQ(event.keyType(), 119);
}

}  // namespace
