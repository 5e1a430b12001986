#pragma once

#include "ui/cComponent.h"

#include "core/EventBase.h"
#include "core/cProgress.h"

#include <memory>

namespace zemUI {

// Shows the completed fraction of a cProgress as a bar. The component only
// keeps the progress; its peer follows the progress's own events, which
// must therefore arrive on the main thread. Held by a std::shared_ptr;
// main thread only.
class cProgressBar : public cComponent {
public:
    cProgressBar();
    ~cProgressBar() override;

    zemCore::EventBase<int> orientationChanged;
    zemCore::EventBase<std::shared_ptr<zemCore::cProgress>, std::shared_ptr<zemCore::cProgress>>
        progressChanged;  // new, old

    // Throws std::bad_weak_ptr when the bar is not held by a std::shared_ptr.
    std::shared_ptr<cNativeComponent> createPeer() override;

    // 1 horizontal; any other value vertical.
    int getOrientation() const { return mOrientation; }
    // Fires orientationChanged on a change.
    void setOrientation(int orientation);
    std::shared_ptr<zemCore::cProgress> getProgress() const { return mProgress; }
    // Compares by identity; an empty pointer shows no progress.
    void setProgress(std::shared_ptr<zemCore::cProgress> progress);

private:
    int mOrientation = 1;
    std::shared_ptr<zemCore::cProgress> mProgress;
};

}  // namespace zemUI
