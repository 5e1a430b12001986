/*
 * Mirrors a progress bar's state onto the native control, through window messages for position and
 * marquee and through style bits for orientation. Two sets of connections feed it: those to the
 * bar last as long as the peer, while those to the shown progress are swapped by watch whenever
 * the bar gets another one. Updates that arrive without a window are dropped, not queued;
 * onDisplayableChanged reads the bar again for a new control.
 */
#include "platform/win32/widgets/cNativeProgressBar.h"

#include "ui/widgets/cProgressBar.h"

#include "core/WindowsVersion.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windows.h"

#include <limits>
#include <utility>

namespace zemUI {

namespace {

// The first version whose progress control has a marquee.
constexpr std::int32_t kMarqueeVersion = 6;
constexpr int kThickness = 24;

}  // namespace

cNativeProgressBar::cNativeProgressBar(std::shared_ptr<cProgressBar> bar) : cWIN32Component(bar), mBar(bar) {
    if (!bar) return;
    const auto join = mBarEvents.joining(bar, this);
    // Joined after the base: a new window exists when this listener runs.
    join(bar->displayableChanged, &cNativeProgressBar::onDisplayableChanged);
    join(bar->progressChanged, &cNativeProgressBar::onProgressChanged);
    join(bar->orientationChanged, &cNativeProgressBar::setOrientation);
    // Run by hand because progressChanged tells only of later changes: this joins the first
    // progress's events and sets the preferred size, which needs no window.
    onProgressChanged(bar->getProgress(), nullptr);
}

cNativeProgressBar::~cNativeProgressBar() {
    unwatch();
    mBarEvents.disconnectAll();
}

unsigned cNativeProgressBar::orientationStyle(int orientation) {
    return orientation == 1 ? 0u : static_cast<unsigned>(host::PBS_VERTICAL);
}

int cNativeProgressBar::positionOf(float value) {
    // 0.5 gives 500, and 0.9996 gives 999 rather than 1000.
    return static_cast<int>(value * static_cast<float>(kRange));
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
    // Leaves the former progress first, so being handed the same one again does not join its
    // events twice.
    unwatch();
    if (!progress) return;
    progress->progressEvent.connect(this, &cNativeProgressBar::onValueChanged);
    progress->runningEvent.connect(this, &cNativeProgressBar::setIndeterminate);
    mWatched = progress;
}

void cNativeProgressBar::unwatch() {
    // A progress that has already died has no events left to leave; only the pointer is cleared.
    if (auto watched = mWatched.lock()) {
        watched->progressEvent.disconnect(this, &cNativeProgressBar::onValueChanged);
        watched->runningEvent.disconnect(this, &cNativeProgressBar::setIndeterminate);
    }
    mWatched.reset();
}

void cNativeProgressBar::onDisplayableChanged(bool displayable) {
    if (!displayable) return;
    auto bar = getBar();
    if (!bar) return;
    // Sets the position too.
    setOrientation(bar->getOrientation());
    if (auto progress = bar->getProgress()) setIndeterminate(progress->isRunning());
}

void cNativeProgressBar::onProgressChanged(std::shared_ptr<zemCore::cProgress> progress,
                                           std::shared_ptr<zemCore::cProgress>) {
    watch(progress);
    // The marquee follows the progress shown, not only its later running
    // events: a bar handed a progress that already runs moves at once, and
    // one whose running progress is taken away stops.
    setIndeterminate(progress && progress->isRunning());
    updatePosition();
    updatePreferredSize();
}

void cNativeProgressBar::setOrientation(int orientation) {
    // The vertical bit is removed first and put back only when wanted, so one call serves both
    // directions.
    changeStyle(host::PBS_VERTICAL, orientationStyle(orientation));
    updatePosition();
    updatePreferredSize();
}

void cNativeProgressBar::onValueChanged(float) {
    updatePosition();
}

void cNativeProgressBar::setIndeterminate(bool running) {
    if (zemCore::getWindowsVersion() < kMarqueeVersion) return;
    const host::HWND window = getNativeWindow();
    if (running) {
        // The control takes PBM_SETMARQUEE only with PBS_MARQUEE set, so the style comes first
        // here and goes last when stopping.
        changeStyle(0, host::PBS_MARQUEE);
        if (window) host::sendMessage(window, host::PBM_SETMARQUEE, 1, kMarqueeInterval);
    } else {
        if (window) host::sendMessage(window, host::PBM_SETMARQUEE, 0, 0);
        changeStyle(host::PBS_MARQUEE, 0);
    }
}

void cNativeProgressBar::updatePosition() {
    const host::HWND window = getNativeWindow();
    if (!window) return;
    auto bar = getBar();
    auto progress = bar ? bar->getProgress() : nullptr;
    // A bar whose progress was taken away is empty again rather than showing
    // the last value of a progress it no longer follows.
    host::sendMessage(window, host::PBM_SETRANGE32, 0, kRange);
    host::sendMessage(window, host::PBM_SETPOS,
                      static_cast<host::WPARAM>(progress ? positionOf(progress->progress()) : 0), 0);
}

void cNativeProgressBar::updatePreferredSize() {
    auto bar = getBar();
    if (!bar) return;
    constexpr int unlimited = std::numeric_limits<int>::max();
    bar->setPreferredSize(bar->getOrientation() != 0 ? Dimension2<int>{unlimited, kThickness}
                                                     : Dimension2<int>{kThickness, unlimited});
    // The native limits are left wide open, so only the preferred size carries the thickness.
    setNativeMaximumSize({unlimited, unlimited});
    setNativeMinimumSize({0, 0});
}

void cNativeProgressBar::changeStyle(unsigned remove, unsigned add) {
    const host::HWND window = getNativeWindow();
    if (!window) return;
    // Starts from the control's current style, so bits named in neither argument survive. Removal
    // comes before addition: a bit in both ends up set.
    const auto old = static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE));
    const unsigned style = (old & ~remove) | add;
    // Skips the repaint when nothing changed, as when the marquee is stopped on a bar that was not
    // running.
    if (style == old) return;
    host::setWindowLongPtr(window, host::GWL_STYLE, static_cast<host::LONG_PTR>(style));
    host::invalidateRect(window, nullptr, true);
}

}  // namespace zemUI
