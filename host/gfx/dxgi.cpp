/*
 * Presents Direct3D 11 rendering through the DXGI interfaces on top of GL. CreateDXGIFactory1
 * makes a factory, which hands out the single adapter and builds swap chains on a Direct3D device.
 * A swap chain owns one back buffer texture: callers fetch it with GetBuffer, draw into it, and
 * Present flushes the device's context before showing it or reading it back. Frames read back stay
 * in the swap chain, where presentedFrame finds them. Lifetimes follow COM counts: an object
 * starts at 1 and deletes itself at 0.
 */
#include "host/gfx/dxgi.h"

#include "host/gfx/d3d11.h"
#include "host/gfx/detail/cDevice.h"
#include "host/gfx/detail/faults.h"
#include "host/gfx/detail/glContext.h"
#include "host/gfx/detail/objects.h"
#include "host/text/utf.h"
#include "host/window/nativeDisplay.h"

#include <algorithm>
#include <memory>

namespace host {

namespace {

using gfx::cComObject;
using gfx::cRef;

// The one adapter: the renderer of the GL context. Flags 0, since a
// software flag would make device selection pass llvmpipe over.
class cAdapter final : public cComObject<IDXGIAdapter1> {
public:
    HRESULT GetDesc1(DXGI_ADAPTER_DESC1* desc) override {
        if (!desc)
            return E_INVALIDARG;
        *desc = {};
        const std::u16string name = utf8ToUtf16(gfx::glRendererName());
        // Leaves room for the terminator that the zeroed description already supplies: an array of
        // 128 characters takes at most 127 of the name.
        const std::size_t length = std::min<std::size_t>(name.size(), std::size(desc->Description) - 1);
        std::copy_n(name.begin(), length, desc->Description);
        desc->AdapterLuid = 1;
        desc->Flags = DXGI_ADAPTER_FLAG_NONE;
        return S_OK;
    }

protected:
    void* findInterface(REFIID riid) override {
        if (riid == IID_IDXGIAdapter1)
            return static_cast<IDXGIAdapter1*>(this);
        return cComObject<IDXGIAdapter1>::findInterface(riid);
    }
};

// A swap chain: one back buffer, which Present copies into the window
// surface of a native child, or else into an in-memory frame.
class cSwapChain final : public cComObject<IDXGISwapChain1> {
public:
    cSwapChain(ID3D11Device* device, const DXGI_SWAP_CHAIN_DESC1& desc, std::unique_ptr<gfx::cWindowSurface> surface)
        : mDevice(device), mDesc(desc), mSurface(std::move(surface)) {}

    // Replaces the back buffer with one of mDesc's size and format. On failure texture stays null,
    // so the reset drops the old buffer too and the swap chain is left with none.
    HRESULT makeBackBuffer() {
        D3D11_TEXTURE2D_DESC textureDesc{mDesc.Width,
                                         mDesc.Height,
                                         1,
                                         1,
                                         mDesc.Format,
                                         {1, 0},
                                         D3D11_USAGE_DEFAULT,
                                         D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE,
                                         0,
                                         0};
        ID3D11Texture2D* texture = nullptr;
        // This cast holds only for a device made by this library, since createTexture2D belongs to
        // cDevice and not to the interface.
        auto* device = static_cast<gfx::cDevice*>(mDevice.get());
        const HRESULT result = device->createTexture2D(&textureDesc, nullptr, &texture);
        mBackBuffer.reset(texture);
        // Gives up the creation reference. The count goes from 1 to 2 in the reset and back to 1
        // here; at 2, isShared would be true and ResizeBuffers would refuse every call.
        if (texture)
            texture->Release();
        return result;
    }

    HRESULT Present(UINT, UINT) override {
        auto* texture = static_cast<gfx::cTexture2D*>(mBackBuffer.get());
        if (!texture)
            return DXGI_ERROR_INVALID_CALL;
        ID3D11DeviceContext* context = nullptr;
        mDevice->GetImmediateContext(&context);
        context->Flush();
        context->Release();
        if (mSurface)
            return mSurface->present(texture->name(), static_cast<std::int32_t>(mDesc.Width),
                                     static_cast<std::int32_t>(mDesc.Height))
                       ? S_OK
                       : DXGI_ERROR_DEVICE_REMOVED;
        mFrame.width = mDesc.Width;
        mFrame.height = mDesc.Height;
        // Rows are downloaded tight at four bytes a pixel, so 640 by 480 needs 1,228,800 bytes.
        // Widening the first factor keeps the product from wrapping in 32 bits.
        mFrame.pixels.resize(std::size_t(mDesc.Width) * mDesc.Height * 4);
        texture->download(0, 0, mFrame.pixels.data());
        return S_OK;
    }

    HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) override {
        if (surface)
            *surface = nullptr;
        if (auto failure = gfx::takeFault("GetBuffer"))
            return *failure;
        if (!surface || buffer != 0 || !mBackBuffer)
            return DXGI_ERROR_INVALID_CALL;
        // The caller's new reference makes the buffer shared, so ResizeBuffers fails until it is
        // released. A view of the buffer counts as well, since it holds its resource.
        return mBackBuffer->QueryInterface(riid, surface);
    }

    HRESULT ResizeBuffers(UINT, UINT width, UINT height, DXGI_FORMAT format, UINT) override {
        if (auto failure = gfx::takeFault("ResizeBuffers"))
            return *failure;
        // A failed resize before may have left no buffer to remake.
        if (!mBackBuffer)
            return DXGI_ERROR_INVALID_CALL;
        // As in DXGI: the buffers are remade only when nobody else holds them.
        if (static_cast<gfx::cTexture2D*>(mBackBuffer.get())->isShared())
            return DXGI_ERROR_INVALID_CALL;
        const DXGI_SWAP_CHAIN_DESC1 previous = mDesc;
        // Zero keeps the current size: an 800 by 600 chain resized to 0 by 720 becomes 800 by 720.
        mDesc.Width = width ? width : mDesc.Width;
        mDesc.Height = height ? height : mDesc.Height;
        if (format != DXGI_FORMAT_UNKNOWN)
            mDesc.Format = format;
        const HRESULT result = makeBackBuffer();
        if (FAILED(result)) {
            // The failed attempt has already dropped the old buffer, so one is made again from the
            // former description. The caller still gets the first failure, and the new buffer
            // starts without the old contents.
            mDesc = previous;
            makeBackBuffer();
        }
        return result;
    }

    HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) override {
        if (!desc)
            return E_INVALIDARG;
        *desc = mDesc;
        return S_OK;
    }

    const sPresentedFrame& frame() const { return mFrame; }

protected:
    void* findInterface(REFIID riid) override {
        if (riid == IID_IDXGISwapChain1)
            return static_cast<IDXGISwapChain1*>(this);
        return cComObject<IDXGISwapChain1>::findInterface(riid);
    }

private:
    // Declared before the back buffer and so destroyed after it, which keeps the device alive
    // until the texture's reference is gone.
    cRef<ID3D11Device> mDevice;
    DXGI_SWAP_CHAIN_DESC1 mDesc;
    cRef<ID3D11Texture2D> mBackBuffer;
    sPresentedFrame mFrame;
    // On the window of a native child; without one, Present fills mFrame.
    std::unique_ptr<gfx::cWindowSurface> mSurface;
};

class cFactory final : public cComObject<IDXGIFactory2> {
public:
    HRESULT EnumAdapters1(UINT index, IDXGIAdapter1** adapter) override {
        if (!adapter)
            return E_INVALIDARG;
        *adapter = nullptr;
        // The index is tested first, so a caller counting up to the end of the list never starts a
        // GL context for an adapter that does not exist.
        if (index > 0 || !gfx::ensureGlContext())
            return DXGI_ERROR_NOT_FOUND;
        *adapter = new cAdapter;
        return S_OK;
    }

    BOOL IsWindowedStereoEnabled() override { return FALSE; }

    HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                   const DXGI_SWAP_CHAIN_FULLSCREEN_DESC*, IDXGIOutput*,
                                   IDXGISwapChain1** swapChain) override {
        if (swapChain)
            *swapChain = nullptr;
        if (auto failure = gfx::takeFault("CreateSwapChainForHwnd"))
            return *failure;
        // Only one sample per pixel is accepted, matching the back buffer's description. Buffer
        // counts above 1 pass, though GetBuffer serves index 0 alone.
        if (!device || !window || !desc || !swapChain || desc->Stereo || desc->SampleDesc.Count != 1 ||
            desc->Width == 0 || desc->Height == 0 || desc->BufferCount == 0)
            return DXGI_ERROR_INVALID_CALL;
        ID3D11Device* d3dDevice = nullptr;
        if (FAILED(device->QueryInterface(IID_ID3D11Device, reinterpret_cast<void**>(&d3dDevice))))
            return DXGI_ERROR_INVALID_CALL;
        const sNativeWindow native = nativeWindowHandle(window);
        auto* made = new cSwapChain(d3dDevice, *desc, gfx::makeWindowSurface(native.window, native.visual));
        // The swap chain took its own reference in its constructor, so the one from QueryInterface
        // is given back whether or not the back buffer succeeds.
        d3dDevice->Release();
        const HRESULT result = made->makeBackBuffer();
        if (FAILED(result)) {
            made->Release();
            return result;
        }
        *swapChain = made;
        return S_OK;
    }

protected:
    void* findInterface(REFIID riid) override {
        if (riid == IID_IDXGIFactory1 || riid == IID_IDXGIFactory2)
            return static_cast<IDXGIFactory2*>(this);
        return cComObject<IDXGIFactory2>::findInterface(riid);
    }
};

}  // namespace

HRESULT CreateDXGIFactory1(REFIID riid, void** factory) {
    if (!factory)
        return E_INVALIDARG;
    *factory = nullptr;
    if (auto failure = gfx::takeFault("CreateDXGIFactory1"))
        return *failure;
    auto* made = new cFactory;
    const HRESULT result = made->QueryInterface(riid, factory);
    // Leaves the caller as sole owner: QueryInterface raised the count to 2 and this returns it to
    // 1. For an unsupported interface the count drops to 0 and the factory is deleted.
    made->Release();
    return result;
}

// The argument must be a swap chain made by this factory. The frame lives inside it, so the
// reference ends with the swap chain and its contents change at the next Present without a
// surface; before the first such Present it has no pixels.
const sPresentedFrame& presentedFrame(IDXGISwapChain1& swapChain) {
    return static_cast<cSwapChain&>(swapChain).frame();
}

}  // namespace host
