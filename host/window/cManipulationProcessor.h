#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace host {

// One step of a manipulation as its processors report it: the centroid of the
// contacts (client pixels), the change since the previous step and the sums
// since the start. Scale is a factor (1 unchanged), expansion the change of
// the mean distance in pixels, rotation radians (positive turns from +x
// towards +y).
struct sManipulationDelta {
    float x = 0;
    float y = 0;
    float translationDeltaX = 0;
    float translationDeltaY = 0;
    float scaleDelta = 1;
    float expansionDelta = 0;
    float rotationDelta = 0;
    float cumulativeTranslationX = 0;
    float cumulativeTranslationY = 0;
    float cumulativeScale = 1;
    float cumulativeExpansion = 0;
    float cumulativeRotation = 0;
};

// What a manipulation or inertia processor calls back, synchronously inside
// the call that fed it (a process call or an inertia step). Completion carries
// the centroid and the cumulative values of the last step.
class cManipulationEvents {
public:
    virtual ~cManipulationEvents() = default;
    virtual void manipulationStarted(float x, float y) = 0;
    virtual void manipulationDelta(const sManipulationDelta& delta) = 0;
    virtual void manipulationCompleted(const sManipulationDelta& total) = 0;
};

// Combines the contacts of one gesture into a manipulation: started by the
// first down, moved by the centroid, scaled and expanded by the mean distance
// to the centroid, turned by the mean angle about it, completed at the last
// up. A change of the contact set (a down or an up while others stay) moves
// nothing: the next move measures from the new set. One contact never turns:
// only the pivot-free mode (pivot radius −1) is kept. Owned by its user, which
// is also the events' sink and outlives nothing it hands over; one thread.
class cManipulationProcessor {
public:
    explicit cManipulationProcessor(cManipulationEvents& sink);
    virtual ~cManipulationProcessor() = default;

    // Client pixels; `timeMs` is the input's time stamp on the message clock
    // (it may wrap). A down of a known id or a move or up of an unknown one
    // is ignored.
    virtual void processDownWithTime(std::uint32_t id, float x, float y, std::uint32_t timeMs);
    virtual void processMoveWithTime(std::uint32_t id, float x, float y, std::uint32_t timeMs);
    virtual void processUpWithTime(std::uint32_t id, float x, float y, std::uint32_t timeMs);

    virtual void setPivotRadius(float radius);
    [[nodiscard]] float pivotRadius() const { return mPivotRadius; }

    // The centroid's speed over the last 100 ms of samples, pixels per
    // millisecond; 0 with fewer than two samples in that span.
    [[nodiscard]] virtual float getVelocityX() const;
    [[nodiscard]] virtual float getVelocityY() const;

private:
    struct sPoint {
        float x;
        float y;
    };
    struct sSample {
        std::uint32_t timeMs;
        float translationX;
        float translationY;
    };
    struct sShape {
        sPoint centroid{0, 0};
        float meanDistance = 0;
    };

    [[nodiscard]] sShape shape() const;
    void addSample(std::uint32_t timeMs);
    [[nodiscard]] sPoint velocity() const;

    cManipulationEvents& mSink;
    float mPivotRadius = -1;
    std::map<std::uint32_t, sPoint> mContacts;  // by id, their latest positions
    sManipulationDelta mTotal;
    std::vector<sSample> mSamples;  // the cumulative translation by time, last 100 ms
};

// Makes the manipulation processor of a touch sink; null when none can be
// made (a test's factory answering null). Main thread.
[[nodiscard]] std::unique_ptr<cManipulationProcessor> createManipulationProcessor(cManipulationEvents& sink);

// Replaces how createManipulationProcessor makes them (empty: our own again),
// for tests that script the processor or make creation fail.
using ManipulationProcessorFactory =
    std::function<std::unique_ptr<cManipulationProcessor>(cManipulationEvents& sink)>;
void setManipulationProcessorFactory(ManipulationProcessorFactory factory);

}  // namespace host
