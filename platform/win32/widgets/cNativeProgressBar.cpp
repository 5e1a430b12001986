#include "platform/win32/widgets/cNativeProgressBar.h"

#include "ui/widgets/cProgressBar.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windows.h"

#include <cmath>
#include <utility>

namespace zemUI {

cNativeProgressBar::cNativeProgressBar(std::shared_ptr<cProgressBar> bar) : cWIN32Component(bar), mBar(bar) {
    if (!bar) return;
    const auto join = mBarEvents.joining(bar, this);
    // Joined after the base: a new window exists when this listener runs.
    join(bar->displayableChanged, &cNativeProgressBar::onDisplayableChanged);
    join(bar->progressChanged, &cNativeProgressBar::onProgressChanged);
    join(bar->orientationChanged, &cNativeProgressBar::onOrientationChanged);
    watch(bar->getProgress());
}

cNativeProgressBar::~cNativeProgressBar() {
    unwatch();
    mBarEvents.disconnectAll();
}

unsigned cNativeProgressBar::orientationStyle(int orientation) {
    return orientation == 1 ? 0u : static_cast<unsigned>(host::PBS_VERTICAL);
}

int cNativeProgressBar::positionOf(float value) {
    return static_cast<int>(std::lround(static_cast<double>(value) * kRange));
}

cWIN32Component::sWindowClass cNativeProgressBar::getWindowClass() const {
    return {host::PROGRESS_CLASS, true};
}

unsigned cNativeProgressBar::getWindowStyle() const {
    auto bar = getBar();
    return cWIN32Component::getWindowStyle() | orientationStyle(bar ? bar->getOrientation() : 1);
}

std::shared_ptr<cProgressBar> cNativeProgressBar::getBar() const {
    return mBar.lock();
}

void cNativeProgressBar::watch(const std::shared_ptr<zemCore::cProgress>& progress) {
    unwatch();
    if (!progress) return;
    progress->progressEvent.connect(this, &cNativeProgressBar::onValueChanged);
    mWatched = progress;
}

void cNativeProgressBar::unwatch() {
    if (auto watched = mWatched.lock())
        watched->progressEvent.disconnect(this, &cNativeProgressBar::onValueChanged);
    mWatched.reset();
}

void cNativeProgressBar::onDisplayableChanged(bool displayable) {
    const host::HWND window = getNativeWindow();
    if (!displayable || !window) return;
    host::sendMessage(window, host::PBM_SETRANGE32, 0, kRange);
    auto bar = getBar();
    auto progress = bar ? bar->getProgress() : nullptr;
    showValue(progress ? progress->progress() : 0.0f);
}

void cNativeProgressBar::onProgressChanged(std::shared_ptr<zemCore::cProgress> progress,
                                           std::shared_ptr<zemCore::cProgress>) {
    watch(progress);
    showValue(progress ? progress->progress() : 0.0f);
}

void cNativeProgressBar::onOrientationChanged(int orientation) {
    const host::HWND window = getNativeWindow();
    if (!window) return;
    auto style = static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE));
    style = (style & ~static_cast<unsigned>(host::PBS_VERTICAL)) | orientationStyle(orientation);
    host::setWindowLongPtr(window, host::GWL_STYLE, static_cast<host::LONG_PTR>(style));
    host::invalidateRect(window, nullptr, true);
}

void cNativeProgressBar::onValueChanged(float value) {
    showValue(value);
}

void cNativeProgressBar::showValue(float value) {
    if (const host::HWND window = getNativeWindow())
        host::sendMessage(window, host::PBM_SETPOS, static_cast<host::WPARAM>(positionOf(value)), 0);
}

}  // namespace zemUI
