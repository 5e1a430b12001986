#pragma once

#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/EventBase.h"

namespace zemGraphics {

// A surface a renderer draws into: a window's swap chain or an offscreen
// target. Concrete contexts derive from it virtually and construct it from
// the most derived class. Every context shares the one process-wide device,
// so the nodes' GPU objects serve all of them. Main thread only.
class cContext3D {
public:
    zemCore::EventBase<> presented;
    zemCore::EventBase<const zemMath::Dimension2<int>&> viewportSizeChanged;

    virtual ~cContext3D();

    virtual bool isStereoSupported() const { return stereoSupported; }
    virtual bool makeCurrent() = 0;
    // True submits the queued device commands.
    virtual bool flush(bool submit) = 0;
    virtual bool finish() = 0;
    // Covers (0, 0) to the viewport size with depth 0 to 1; false: draw nothing.
    virtual bool setViewport() = 0;
    // Shows the finished frame, then fires presented.
    virtual void present() = 0;
    virtual bool isSRGB() const { return sRGB; }
    virtual void setSRGB(bool on) { sRGB = on; }

    const zemMath::Dimension2<int>& viewportSize() const { return mViewportSize; }
    // Fires viewportSizeChanged only for a new size.
    void setViewportSize(const zemMath::Dimension2<int>& size);
    // Stereo by instancing only where the context can show it.
    void setInstancedStereo(bool request) { instancedStereo = request && stereoSupported; }

    zemMath::Color4<float> clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool instancedStereo = false;
    // Set by a window context from the system's windowed-stereo support.
    bool stereoSupported = false;
    // sRGB textures and back buffers; clear colours converted to linear.
    bool sRGB = false;

protected:
    cContext3D();

private:
    zemMath::Dimension2<int> mViewportSize{0, 0};
};

}  // namespace zemGraphics
