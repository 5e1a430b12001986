/*
 * Turns the callbacks of a manipulation processor into a log that a test can compare once the
 * input has been played. The text entries keep the order across callback kinds, while the deltas
 * list holds one value for each "delta" entry, in the same order.
 */
#pragma once

#include "host/window/cManipulationProcessor.h"

#include <cmath>
#include <string>
#include <vector>

namespace manipulationTest {

// Keeps every callback in order.
class cRecordingManipulationSink final : public host::cManipulationEvents {
public:
    void manipulationStarted(float x, float y) override { events.push_back("started " + point(x, y)); }
    void manipulationDelta(const host::sManipulationDelta& delta) override {
        events.push_back("delta");
        deltas.push_back(delta);
    }
    void manipulationCompleted(const host::sManipulationDelta& total) override {
        events.push_back("completed " + point(total.x, total.y));
        completed = total;
    }

    std::vector<std::string> events;
    std::vector<host::sManipulationDelta> deltas;
    host::sManipulationDelta completed;

private:
    // Rounds to whole units, halves away from zero, so 9.6 and -2.5 read as "10,-3" and small
    // float errors do not break a comparison.
    static std::string point(float x, float y) {
        return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
    }
};

}  // namespace manipulationTest
