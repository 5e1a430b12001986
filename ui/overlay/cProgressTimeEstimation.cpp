#include "ui/overlay/cProgressTimeEstimation.h"

#include "system/cTimer.h"

#include "core/text/LocalizedString.h"
#include "core/time/cTime.h"

#include "host/window/messages.h"

#include <algorithm>
#include <utility>

namespace zemUI {

using zemCore::cString;
using zemCore::getLocalizedString;

namespace {

constexpr int kEstimatingString = 403;
constexpr int kFinishedString = 404;
constexpr int kRemainingString = 405;
constexpr int kUnderAMinuteString = 406;
constexpr int kOfString = 446;
constexpr int kPerSecondString = 447;
constexpr std::uint64_t kEstimationTimerInterval = 2000;
constexpr std::int64_t kMinimumSampleSpacing = 1000;
// Samples in a row without progress after which the rate is dropped.
constexpr int kStalledSamplesKept = 3;

std::chrono::steady_clock::time_point estimationNow() { return host::messageClock()->now(); }

// " - " and the time left, with string 405 or 406.
cString remainingPart(std::int64_t milliseconds) {
    const std::int64_t hours = milliseconds / 3600000;
    const int minutes = static_cast<int>(milliseconds % 3600000 / 60000);
    const int seconds = static_cast<int>(milliseconds % 60000 / 1000);
    const int rest = static_cast<int>(milliseconds % 1000);
    cString part(" - ");
    if (hours == 0 && minutes == 0) {
        part += getLocalizedString(kUnderAMinuteString);
        return part;
    }
    if (hours == 0) {
        part += zemCore::cTime(0, minutes, seconds, rest).format(cString("mm:ss "), true);
    } else if (hours < 24) {
        part += zemCore::cTime(static_cast<int>(hours), minutes, seconds, rest).format(cString("h:mm:ss "), true);
    } else {
        // A time of day cannot hold a day or more: the hours are written out.
        part += cString(static_cast<std::uint64_t>(hours));
        part += cString(":");
        part += zemCore::cTime(0, minutes, seconds, rest).format(cString("mm:ss "), true);
    }
    part += getLocalizedString(kRemainingString);
    return part;
}

}  // namespace

cProgressTimeEstimation::cProgressTimeEstimation(std::shared_ptr<zemCore::cProgress> source, std::int64_t total,
                                                 bool withTimer)
    : mTotal(total) {
    setSource(std::move(source));
    if (withTimer) {
        mTimer = std::make_shared<zemUtilities::cTimer>(zemUtilities::TimerMode::Repeating, kEstimationTimerInterval,
                                                        false, cString("progressEstimationTimer"));
        mTimer->tickEvent.addListener(listenerId(), [this](zemUtilities::cTimer& timer) {
            if (timer.isRunning()) update();
        });
    }
}

cProgressTimeEstimation::~cProgressTimeEstimation() {
    if (mTimer) {
        mTimer->stop();
        mTimer->tickEvent.removeListener(listenerId());
    }
    if (mSource) {
        mSource->progressEvent.removeListener(listenerId());
        mSource->runningEvent.removeListener(listenerId());
        mSource->cancellableEvent.removeListener(listenerId());
        mSource->textEvent.removeListener(listenerId());
    }
}

void cProgressTimeEstimation::setSource(std::shared_ptr<zemCore::cProgress> source) {
    if (mSource) {
        mSource->progressEvent.removeListener(listenerId());
        mSource->runningEvent.removeListener(listenerId());
        mSource->cancellableEvent.removeListener(listenerId());
        mSource->textEvent.removeListener(listenerId());
    }
    mSource = std::move(source);
    if (!mSource) {
        setProgress(0.0f);
        setRunning(false);
        setCancellable(false);
        setText(cString());
        stopTimer();
        return;
    }
    mSource->progressEvent.addListener(listenerId(), [this](float value) { onSourceProgress(value); });
    mSource->runningEvent.addListener(listenerId(), [this](bool running) { onSourceRunning(running); });
    mSource->cancellableEvent.addListener(listenerId(), [this](bool cancellable) { setCancellable(cancellable); });
    mSource->textEvent.addListener(listenerId(), [this](const cString&) { composeText(); });
    copyFrom(*mSource);
    composeText();
}

void cProgressTimeEstimation::setSuffix(const cString& suffix) {
    if (suffix == mSuffix) return;
    mSuffix = suffix;
    composeText();
}

void cProgressTimeEstimation::composeText() {
    if (!mSource) {
        setText(mSuffix);
        return;
    }
    cString text = mSource->text();
    text += mSuffix;
    setText(text);
}

void cProgressTimeEstimation::onSourceProgress(float value) {
    setProgress(std::clamp(value, 0.0f, 1.0f));
    update();
}

void cProgressTimeEstimation::onSourceRunning(bool running) {
    setRunning(running);
    update();
}

void cProgressTimeEstimation::update() {
    const float value = progress();
    if (!isRunning() && value >= 1.0f) {
        cString finished("\r\n");
        finished += getLocalizedString(kFinishedString);
        setSuffix(finished);
        if (mStartTime) {
            mStartTime.reset();
            mLastSampleTime = {};
            stopTimer();
        }
        return;
    }
    const TimePoint now = estimationNow();
    if (!mStartTime) {
        mStartTime = now;
        mLastSampleTime = now;
        mLastSampledValue = value;
        mRate = 0.0f;
        mStalledSamples = 0;
        cString estimating("\r\n");
        estimating += getLocalizedString(kEstimatingString);
        setSuffix(estimating);
        if (mTimer) mTimer->start();
        return;
    }
    const std::int64_t elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - mLastSampleTime).count();
    if (elapsed < kMinimumSampleSpacing) return;

    const auto total = static_cast<float>(mTotal);
    const auto delta = static_cast<std::int64_t>(total * (value - mLastSampledValue));
    if (value == mLastSampledValue)
        ++mStalledSamples;
    else
        mStalledSamples = 0;
    float rate = static_cast<float>(delta) / static_cast<float>(elapsed);
    if (mRate != 0.0f && mStalledSamples <= kStalledSamplesKept) rate = rate * 0.01f + mRate * 0.99f;
    mRate = rate;

    cString remaining;
    if (mRate > 0.0f) {
        const auto left = static_cast<float>(static_cast<std::int64_t>((1.0f - value) * total));
        remaining = remainingPart(static_cast<std::int64_t>(left / mRate));
    }
    cString suffix("\r\n");
    suffix += formatDataSize(static_cast<double>(value) * static_cast<double>(mTotal), 0, true);
    suffix += cString(" ");
    suffix += getLocalizedString(kOfString);
    suffix += cString(" ");
    suffix += formatDataSize(static_cast<double>(mTotal), 0, true);
    suffix += cString(" (");
    suffix += formatDataSize(static_cast<double>(mRate) * 1000.0, 0, true);
    suffix += getLocalizedString(kPerSecondString);
    suffix += cString(")");
    suffix += remaining;
    setSuffix(suffix);
    mLastSampledValue = value;
    mLastSampleTime = now;
}

void cProgressTimeEstimation::stopTimer() {
    if (mTimer) mTimer->stop();
}

void cProgressTimeEstimation::cancel() {
    if (mSource) mSource->cancel();
}

std::int32_t cProgressTimeEstimation::weight() const { return mSource ? mSource->weight() : 0; }

cString formatDataSize(double value, int decimals, bool useUnitDecimals) {
    struct sDataUnit {
        const char* name;
        int extraDecimals;
    };
    static constexpr sDataUnit kDataUnits[] = {{" bytes", 0}, {" KB", 0}, {" MB", 1}, {" GB", 2}, {" TB", 3}};
    constexpr std::size_t kLargestDataUnit = std::size(kDataUnits) - 1;
    std::size_t unit = 0;
    while (value > 1024.0 && unit < kLargestDataUnit) {
        value /= 1024.0;
        ++unit;
    }
    cString text(value, decimals + (useUnitDecimals ? kDataUnits[unit].extraDecimals : 0));
    text += cString(kDataUnits[unit].name);
    return text;
}

}  // namespace zemUI
