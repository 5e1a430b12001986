/*
 * Enumerates the DXGI adapters once per process and creates an adapter's Direct3D 11 device on
 * demand. The functions that build the list or create a device take one shared lock and then call
 * the helpers ending in Locked, which expect it to be held. A non-null immediate context is the
 * mark that device creation succeeded. device, immediateContext and getDeviceAndContext take no
 * lock and create nothing, so createDevice or defaultAdapter has to come before them.
 */
#include "render/dx11/cDXAdapter.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <mutex>

namespace zemGraphics {

using namespace host;

namespace {

// Built on first use, so the lock is ready even for a call made during static initialisation.
std::mutex& listLock() {
    static std::mutex lock;
    return lock;
}

// Null until the first enumeration; installed before anything is asked of
// DXGI, so a failed enumeration leaves an empty list behind.
zemCore::cArray<std::shared_ptr<cDXAdapter>>* gAdapters = nullptr;

void enumerateLocked() {
    if (gAdapters) return;
    static zemCore::cArray<std::shared_ptr<cDXAdapter>> list;
    // From here on later calls return at once, even if the code below throws, so the enumeration
    // is not tried again.
    gAdapters = &list;

    cComRef<IDXGIFactory1> factory;
    // The result is not examined: a failed call leaves factory null, and the arrow in the loop
    // then throws the E_POINTER form.
    CreateDXGIFactory1(IID_IDXGIFactory1, reinterpret_cast<void**>(factory.put()));
    for (UINT index = 0;; ++index) {
        cComRef<IDXGIAdapter1> adapter;
        const HRESULT result = factory->EnumAdapters1(index, adapter.put());
        if (result == DXGI_ERROR_NOT_FOUND) {
            if (list.count() == 0) throw zemCore::cExceptionBase("No hardware graphics devices detected.");
            return;
        }
        DXGI_ADAPTER_DESC1 description{};
        adapter->GetDesc1(&description);
        // Exactly the software flag: a remote adapter is still listed.
        if (description.Flags == DXGI_ADAPTER_FLAG_SOFTWARE) continue;
        auto entry = std::make_shared<cDXAdapter>();
        // Adds a second reference, so the adapter outlives the loop's local holder.
        entry->dxgiAdapter.assign(adapter.get());
        entry->dxgiAdapter->GetDesc1(&entry->description);
        list.append(entry);
    }
}

}  // namespace

cDXAdapter::~cDXAdapter() {
    mImmediateContext.reset();
    mDevice.reset();
    dxgiAdapter.reset();
}

void cDXAdapter::enumerateAdapters() {
    std::lock_guard guard(listLock());
    enumerateLocked();
}

const zemCore::cArray<std::shared_ptr<cDXAdapter>>& cDXAdapter::adapters() {
    std::lock_guard guard(listLock());
    enumerateLocked();
    return *gAdapters;
}

cComRef<ID3D11DeviceContext> cDXAdapter::createdImmediateContext() {
    std::lock_guard guard(listLock());
    cComRef<ID3D11DeviceContext> context;
    if (gAdapters && gAdapters->count() > 0) context.assign(gAdapters->at(0)->mImmediateContext.get());
    return context;
}

std::shared_ptr<cDXAdapter> cDXAdapter::defaultAdapter() {
    std::lock_guard guard(listLock());
    enumerateLocked();
    if (gAdapters->count() == 0) throw zemCore::cExceptionBase(zemCore::cString::format("Adapter %d does not exist.", 0));
    const auto& first = gAdapters->at(0);
    // The lock is already held and std::mutex is not recursive, so createDevice must not be called
    // here.
    first->createDeviceLocked();
    return first;
}

void cDXAdapter::createDevice() {
    std::lock_guard guard(listLock());
    createDeviceLocked();
}

void cDXAdapter::createDeviceLocked() {
    if (mImmediateContext) return;
    mDevice.reset();
    static constexpr D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0,
                                                   D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0,
                                                   D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,
                                                   D3D_FEATURE_LEVEL_9_1};
    // With an explicit adapter Direct3D accepts only the UNKNOWN driver type.
    HRESULT result = D3D11CreateDevice(dxgiAdapter.get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr,
                                       D3D11_CREATE_DEVICE_BGRA_SUPPORT, levels, 7, D3D11_SDK_VERSION,
                                       mDevice.put(), &featureLevel, mImmediateContext.put());
    // A runtime that does not know 11_1 refuses the whole list.
    if (result == E_INVALIDARG) {
        // levels + 1 skips 11_1 and leaves six entries; put() empties both holders again before
        // the call.
        result = D3D11CreateDevice(dxgiAdapter.get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr,
                                   D3D11_CREATE_DEVICE_BGRA_SUPPORT, levels + 1, 6, D3D11_SDK_VERSION,
                                   mDevice.put(), &featureLevel, mImmediateContext.put());
    }
    if (FAILED(result)) {
        // Leaves both holders empty, so the next call tries again instead of returning early.
        mImmediateContext.reset();
        mDevice.reset();
        throw zemCore::cExceptionBase(zemCore::cString::format("D3D11CreateDevice failed with error code %08X",
                                                               static_cast<unsigned>(result)));
    }
}

ID3D11Device* cDXAdapter::device() const { return mDevice.operator->(); }

ID3D11DeviceContext* cDXAdapter::immediateContext() const { return mImmediateContext.operator->(); }

void cDXAdapter::getDeviceAndContext(cComRef<ID3D11Device>& deviceHolder,
                                     cComRef<ID3D11DeviceContext>& contextHolder) const {
    // get() rather than the arrow: before creation the holders become empty and nothing is thrown.
    deviceHolder.assign(mDevice.get());
    contextHolder.assign(mImmediateContext.get());
}

}  // namespace zemGraphics
