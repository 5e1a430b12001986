#pragma once

#include "core/cArray.h"
#include "host/gfx/d3d11.h"
#include "host/gfx/dxgi.h"
#include "render/dx11/cComRef.h"

#include <memory>

namespace zemGraphics {

// One graphics adapter of the process-wide list and, for the first one, the
// Direct3D device and immediate context that every 3D context shares. The
// list is made once, in DXGI's order, and kept until the process ends. The
// list and the lazy device creation are guarded by one lock, so a first
// request may come from any thread; the device itself is the rendering
// thread's.
class cDXAdapter {
public:
    virtual ~cDXAdapter();

    // Builds the list on the first call; software adapters are left out.
    // Throws cExceptionBase "No hardware graphics devices detected." when
    // none is left, "HRESULT = %08X" when DXGI gives no factory or adapter.
    static void enumerateAdapters();
    // The first adapter, its device created. Throws "Adapter %d does not
    // exist." with 0 when an earlier enumeration found nothing.
    static std::shared_ptr<cDXAdapter> defaultAdapter();
    // The process-wide list (after enumerateAdapters).
    static const zemCore::cArray<std::shared_ptr<cDXAdapter>>& adapters();
    // The first adapter's immediate context with a reference added; empty
    // while no device has been created. Enumerates and creates nothing.
    static cComRef<host::ID3D11DeviceContext> createdImmediateContext();

    // Creates the device and immediate context unless they exist. Throws
    // "D3D11CreateDevice failed with error code %08X".
    void createDevice();
    // Without an added reference; throw "HRESULT = %08X" when missing.
    host::ID3D11Device* device() const;
    host::ID3D11DeviceContext* immediateContext() const;
    // Makes the holders refer to this adapter's device and context.
    void getDeviceAndContext(cComRef<host::ID3D11Device>& deviceHolder,
                             cComRef<host::ID3D11DeviceContext>& contextHolder) const;

    cComRef<host::IDXGIAdapter1> dxgiAdapter;
    host::DXGI_ADAPTER_DESC1 description{};
    // Undefined until the device exists.
    host::D3D_FEATURE_LEVEL featureLevel{};

private:
    void createDeviceLocked();

    // Declared after the adapter, so released before it.
    cComRef<host::ID3D11Device> mDevice;
    cComRef<host::ID3D11DeviceContext> mImmediateContext;
};

}  // namespace zemGraphics
