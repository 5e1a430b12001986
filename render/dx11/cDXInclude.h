#pragma once

#include "host/gfx/d3dcompiler.h"

#include <memory>
#include <vector>

namespace zemGraphics {

// Serves the shader compiler's quoted "#include" names from the built-in
// resources. Each text handed out stays valid until the compiler closes it
// or the handler dies. One compile, one thread.
class cDXInclude final : public host::ID3DInclude {
public:
    host::HRESULT Open(host::D3D_INCLUDE_TYPE includeType, const char* fileName, const void* parentData,
                       const void** data, host::UINT* bytes) override;
    host::HRESULT Close(const void* data) override;

    // How many texts the compiler holds.
    std::size_t openCount() const { return mOpen.size(); }

private:
    std::vector<std::unique_ptr<char[]>> mOpen;
};

}  // namespace zemGraphics
