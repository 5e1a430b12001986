#pragma once

#include "host/gfx/d3d11.h"
#include "host/gfx/dxgi.h"
#include "host/window/handles.h"
#include "render/cOnscreenContext3D.h"
#include "render/dx11/cComRef.h"
#include "render/dx11/cNativeContext3DDX.h"

#include <memory>

namespace zemGraphics {

// The Direct3D context of a window: a two-buffer swap chain on the window's
// handle with its render-target and depth views, optionally multisampled
// (resolved into the back buffer at present) or stereo (one view per eye).
// A multisampled context can draw single-sample frames for a while straight
// into the back buffer, keeping its multisampled buffers for the frames after.
// Device failures throw cExceptionBase with the call and its HRESULT.
// Main thread only.
class cNativeOnscreenContext3DDX : public cOnscreenContext3D, public cNativeContext3DDX {
public:
    // Takes the adapter of shared when it is a Direct3D context, else the
    // default adapter.
    static std::shared_ptr<cNativeOnscreenContext3DDX> makeOnscreenContext(
        int multisampleCount, const std::shared_ptr<cContext3D>& shared);
    cNativeOnscreenContext3DDX(int multisampleCount, std::shared_ptr<cDXAdapter> adapter);
    ~cNativeOnscreenContext3DDX() override;

    // Once the window exists; the buffers get their size from resizeBuffers.
    void createSwapChain(host::HWND window);
    // Sets the Direct3D viewport, then remakes the buffers for a new size.
    bool setViewport() override;
    void resizeBuffers() override;
    void setEye(unsigned newEye) override;
    int drawingInterface() const override { return Direct3D11; }
    void clear(float depth) override;
    void present() override;
    int gpuVendor() const override;
    // After this resizeBuffers does nothing until createSwapChain runs again.
    void releaseBuffers() override;
    // While on, frames go into the back buffer and its single-sample depth
    // buffer, which a multisampled context keeps beside its multisampled
    // ones: nothing is made or freed by the switch. multisampleCount stays,
    // so offscreen pictures keep the usual samples. Switched between frames.
    void setSingleSampleFrames(bool on) { singleSampleFrames = on; }

    cComRef<host::IDXGISwapChain1> swapChain;
    cComRef<host::ID3D11RenderTargetView> renderTargetView;
    cComRef<host::ID3D11RenderTargetView> rightRenderTargetView;
    cComRef<host::ID3D11DepthStencilView> depthStencilView;
    cComRef<host::ID3D11DepthStencilView> msaaDepthStencilView;
    cComRef<host::ID3D11RenderTargetView> msaaRenderTargetView;

private:
    host::DXGI_FORMAT colourFormat() const;
    bool drawsMultisampled() const { return msaaRenderTargetView.get() && !singleSampleFrames; }

    bool singleSampleFrames = false;
};

}  // namespace zemGraphics
