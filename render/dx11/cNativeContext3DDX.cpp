#include "render/dx11/cNativeContext3DDX.h"

#include "render/dx11/cDXAdapter.h"

namespace zemGraphics {

cNativeContext3DDX::cNativeContext3DDX(std::shared_ptr<cDXAdapter> adapter)
    : mAdapter(adapter ? std::move(adapter) : cDXAdapter::defaultAdapter()) {}

cNativeContext3DDX::~cNativeContext3DDX() = default;

host::ID3D11Device* cNativeContext3DDX::device() const { return mAdapter->device(); }

host::ID3D11DeviceContext* cNativeContext3DDX::immediateContext() const { return mAdapter->immediateContext(); }

bool cNativeContext3DDX::flush(bool submit) {
    if (submit) immediateContext()->Flush();
    return true;
}

bool cNativeContext3DDX::finish() {
    immediateContext()->Flush();
    return true;
}

bool cNativeContext3DDX::setViewport() {
    const host::D3D11_VIEWPORT viewport{0.0f, 0.0f, static_cast<float>(viewportSize().width),
                                        static_cast<float>(viewportSize().height), 0.0f, 1.0f};
    immediateContext()->RSSetViewports(1, &viewport);
    return true;
}

void cNativeContext3DDX::present() { presented.fire(); }

}  // namespace zemGraphics
