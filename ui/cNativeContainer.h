#pragma once

#include "ui/cNativeComponent.h"

#include "core/EventBase.h"
#include "core/math/Inset.h"

namespace zemUI {

using zemMath::Inset;

// The peer of a container: adds the edges its native window takes from the
// container's area (frames, borders, scroll bars), which the container adds
// to its own insets. A virtual base, so that a window system's container peer
// can also be its component peer. Main thread only; owned by its container.
class cNativeContainer : public virtual cNativeComponent {
public:
    ~cNativeContainer() override;

    const Inset<int>& getNativeInsets() const { return mNativeInsets; }
    zemCore::EventBase<const Inset<int>&> nativeInsetsChanged;

protected:
    // Fires only on a real change.
    void setNativeInsets(const Inset<int>& insets);

private:
    Inset<int> mNativeInsets;
};

}  // namespace zemUI
