#pragma once

#include "platform/win32/cWIN32Component.h"

#include "core/cConnectionSet.h"
#include "core/cProgress.h"

#include <memory>

namespace zemUI {

class cProgressBar;

// The peer of a progress bar: the window system's progress bar control on a
// range of 0 to 1000, its position the shown progress's value × 1000, and its
// moving marquee instead of the value while the progress runs. It follows the
// bar's progressChanged and orientationChanged and the shown progress's value
// and running events, which must come on the main thread. Owned by its bar;
// main thread only.
class cNativeProgressBar : public cWIN32Component {
public:
    static constexpr int kRange = 1000;
    // Milliseconds between the marquee's steps.
    static constexpr int kMarqueeInterval = 25;

    explicit cNativeProgressBar(std::shared_ptr<cProgressBar> bar);
    ~cNativeProgressBar() override;

    // The control's style bit for an orientation: none for 1 (horizontal),
    // PBS_VERTICAL for any other value.
    [[nodiscard]] static unsigned orientationStyle(int orientation);
    // The control's position for a value in [0, 1], truncated toward zero.
    [[nodiscard]] static int positionOf(float value);

protected:
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;

private:
    std::shared_ptr<cProgressBar> getBar() const;
    void watch(const std::shared_ptr<zemCore::cProgress>& progress);
    void unwatch();
    // Position, orientation and marquee re-applied to each new control.
    void onDisplayableChanged(bool displayable);
    void onProgressChanged(std::shared_ptr<zemCore::cProgress> progress, std::shared_ptr<zemCore::cProgress>);
    void setOrientation(int orientation);
    void onValueChanged(float);
    void setIndeterminate(bool running);
    void updatePosition();
    // The bar's preferred size: any length, 24 pixels across.
    void updatePreferredSize();
    void changeStyle(unsigned remove, unsigned add);

    std::weak_ptr<cProgressBar> mBar;
    // The progress whose events this peer joined; weak, as the bar holds it.
    std::weak_ptr<zemCore::cProgress> mWatched;

    zemCore::cConnectionSet mBarEvents;
};

}  // namespace zemUI
