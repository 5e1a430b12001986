/*
 * Unbinds everything from the shared immediate context, then flushes so that Direct3D can carry
 * out deferred destruction.
 */
#include "render/dx11/resetDeviceContext.h"

#include "render/dx11/cDXAdapter.h"

namespace zemGraphics {

void resetDeviceContext() {
    const cComRef<host::ID3D11DeviceContext> context = cDXAdapter::createdImmediateContext();
    if (!context.get()) return;
    context->ClearState();
    context->Flush();
}

}  // namespace zemGraphics
