#pragma once

#include "core/EventBase.h"
#include "render/cContext3D.h"

#include <memory>

namespace zemGraphics {

// The context of a window; owned by its view. The implementation makes the
// window buffers and presents the swap chain. For each repaint the view
// copies its background into clearColor, calls setViewport (drawing nothing
// when it answers false), then per eye setEye, clear with depth 1 and draws,
// and finally present. Main thread only.
class cOnscreenContext3D : public virtual cContext3D, public std::enable_shared_from_this<cOnscreenContext3D> {
public:
    // The eye being drawn, 0 left, 1 right, 2 both (mono).
    static constexpr unsigned LeftEye = 0;
    static constexpr unsigned RightEye = 1;
    static constexpr unsigned BothEyes = 2;

    // Vendors of the graphics adapter, as gpuVendor answers them.
    enum Vendor : int { UnknownVendor = 0, NVIDIA = 1, AMD = 2, Intel = 3, Qualcomm = 4 };
    // The drawing interfaces behind a window context, as drawingInterface
    // answers them.
    enum DrawingInterface : int { UnknownInterface = 0, Direct3D11 = 1 };

    zemCore::EventBase<unsigned> eyeChanged;

    ~cOnscreenContext3D() override;

    // Always true: a window context draws into a window's buffers, whatever
    // the implementation (an offscreen target's context is no window context).
    virtual bool isOnscreen() const { return true; }
    // Fires eyeChanged only for a new eye; the implementation then makes the
    // eye's colour buffer current.
    virtual void setEye(unsigned newEye);
    // A DrawingInterface value; the base knows none.
    virtual int drawingInterface() const { return UnknownInterface; }
    virtual void releaseBuffers() = 0;
    // Opaque black, then a clear with depth 1.
    virtual void clearToDefault();
    // The current eye's colour buffer with clearColor, the depth buffer with depth.
    virtual void clear(float depth) = 0;
    virtual int gpuVendor() const { return UnknownVendor; }
    // For viewportSize and multisampleCount.
    virtual void resizeBuffers() = 0;

    unsigned currentEye() const { return eye; }

    // Samples per pixel of the window's colour buffer; the implementation sets it.
    int multisampleCount = 1;

protected:
    cOnscreenContext3D();

    unsigned eye = LeftEye;
};

}  // namespace zemGraphics
