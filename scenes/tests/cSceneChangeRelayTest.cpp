/*
 * Checks that a change announced on the main thread fires the event inside notify(), while changes
 * from workers wait for the message loop and collapse into one firing there. The fixture's handler
 * checks thread and value at every firing, so the tests themselves only count.
 */
#include "scenes/cSceneChangeRelay.h"

#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using zemVolumeApp::cSceneChangeRelay;

struct sRelayFixture {
    sRelayFixture() {
        changed.addHandler([this](bool value) {
            EXPECT_FALSE(value);
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++fired;
        });
    }
    zemCore::EventBase<bool> changed;
    std::thread::id mainThread = std::this_thread::get_id();
    int fired = 0;
    // Built from the event above, so it must stay declared after it: members are initialised in
    // declaration order.
    cSceneChangeRelay relay{changed};
};

TEST(cSceneChangeRelayTest, MainThreadFiresAtOnce) {
    sRelayFixture f;
    f.relay.notify();
    f.relay.notify();
    EXPECT_EQ(f.fired, 2);
}

// Many workers announce changes before the main thread runs its messages:
// one hand-over covers them all, and a later change gets a new one.
TEST(cSceneChangeRelayTest, WorkersShareOneWaitingHandOver) {
    sRelayFixture f;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&f] {
            for (int k = 0; k < 50; ++k) f.relay.notify();
        });
    for (std::thread& worker : workers) worker.join();
    // Joining alone delivers nothing: the 200 calls stay one pending hand-over until the messages
    // are handled.
    EXPECT_EQ(f.fired, 0);
    lumivorTesting::handlePendingMessages();
    EXPECT_EQ(f.fired, 1);

    std::thread([&f] { f.relay.notify(); }).join();
    lumivorTesting::handlePendingMessages();
    EXPECT_EQ(f.fired, 2);
}

}  // namespace
