#pragma once

#include "core/cProgress.h"
#include "core/text/cString.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

// A progress that follows a main-thread source and adds to its text a
// second line: the amount done, the total, the transfer rate and the time
// left ("Estimating..." until the first sample, "Finished" at the end).
// Rate samples are taken at least a second apart on the message clock; the
// optional "progressEstimationTimer" samples every two seconds while the
// source is silent. Main thread only: put a threaded progress in front of a
// worker's progress.
class cProgressTimeEstimation : public zemCore::cProgress {
public:
    // total is the number of bytes that a value of 1 stands for.
    cProgressTimeEstimation(std::shared_ptr<zemCore::cProgress> source, std::int64_t total, bool withTimer);
    cProgressTimeEstimation(const cProgressTimeEstimation&) = delete;
    cProgressTimeEstimation& operator=(const cProgressTimeEstimation&) = delete;
    ~cProgressTimeEstimation() override;

    const std::shared_ptr<zemCore::cProgress>& source() const { return mSource; }
    // Leaves the old source and copies the new one; none resets this
    // progress and stops the timer.
    void setSource(std::shared_ptr<zemCore::cProgress> source);
    const zemCore::cString& suffix() const { return mSuffix; }
    void setSuffix(const zemCore::cString& suffix);
    // The source's text followed by the suffix.
    void composeText();
    // Takes a sample when it is due and rewrites the suffix.
    void update();
    // Bytes per millisecond, smoothed.
    float rate() const { return mRate; }
    const std::shared_ptr<zemUtilities::cTimer>& timer() const { return mTimer; }

    // Passed to the source; nothing without one.
    void cancel() override;
    // The source's weight, 0 without one.
    std::int32_t weight() const override;

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    void onSourceProgress(float value);
    void onSourceRunning(bool running);
    void stopTimer();
    std::uint64_t listenerId() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<zemCore::cProgress> mSource;
    std::int64_t mTotal;
    // Unset while not estimating.
    std::optional<TimePoint> mStartTime;
    TimePoint mLastSampleTime{};
    float mLastSampledValue = 0.0f;
    float mRate = 0.0f;
    int mStalledSamples = 0;
    zemCore::cString mSuffix;
    std::shared_ptr<zemUtilities::cTimer> mTimer;
};

// A byte count in bytes, KB, MB, GB or TB (1024 each; 1024 itself still in
// the smaller unit, and past TB it stays in TB) with the given decimals,
// plus 0, 0, 1, 2 or 3 more for the unit when useUnitDecimals is set.
zemCore::cString formatDataSize(double value, int decimals, bool useUnitDecimals);

}  // namespace zemUI
