/*
 * Hands the shader compiler include texts read from the resources, each in a heap buffer of its
 * own that mOpen owns from Open until the matching Close.
 */
#include "render/dx11/cDXInclude.h"

#include "system/ResourceText.h"

#include <algorithm>
#include <cstring>

namespace zemGraphics {

host::HRESULT cDXInclude::Open(host::D3D_INCLUDE_TYPE includeType, const char* fileName, const void*,
                               const void** data, host::UINT* bytes) {
    if (includeType != host::D3D_INCLUDE_LOCAL || !fileName || !data || !bytes)
        return host::D3D11_ERROR_FILE_NOT_FOUND;
    zemIO::TextEncoding encoding{};
    const zemCore::cString text = zemUtilities::readResourceText(zemCore::cString(fileName), encoding);
    // An empty text counts as not found, so a zero-length buffer is not handed out.
    if (text.isEmpty())
        return host::D3D11_ERROR_FILE_NOT_FOUND;
    const std::size_t length = std::size_t(text.utf8Length());
    auto buffer = std::make_unique<char[]>(length);
    std::memcpy(buffer.get(), text.utf8(), length);
    *data = buffer.get();
    *bytes = host::UINT(length);
    // Moving the unique_ptr leaves the characters where they are, so *data stays valid even when
    // the vector grows.
    mOpen.push_back(std::move(buffer));
    return host::S_OK;
}

host::HRESULT cDXInclude::Close(const void* data) {
    const auto found =
        std::find_if(mOpen.begin(), mOpen.end(), [data](const std::unique_ptr<char[]>& held) { return held.get() == data; });
    // A pointer that is not held is ignored.
    if (found != mOpen.end())
        mOpen.erase(found);
    return host::S_OK;
}

}  // namespace zemGraphics
