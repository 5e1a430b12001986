#pragma once

#include "host/gfx/d3d11.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace host::testing {

// Holds one counted reference; released at the end of the test.
template <class T>
class cHeld {
public:
    cHeld() = default;
    explicit cHeld(T* object) : mObject(object) {}
    cHeld(cHeld&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    cHeld& operator=(cHeld&&) = delete;
    ~cHeld() {
        if (mObject)
            mObject->Release();
    }
    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T** put() { return &mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    T* mObject = nullptr;
};

// The count an object has, read by adding and dropping one.
inline ULONG referenceCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

using Rgba = std::array<std::uint8_t, 4>;

// A device, its immediate context and small helpers to draw into 64 x 64
// targets and read them back through staging textures.
class cGfxTest : public ::testing::Test {
protected:
    static constexpr UINT kSize = 64;

    void SetUp() override;

    // A render target texture (and its view) of the size and format, bound
    // as the only target with a viewport covering it.
    void makeTarget(DXGI_FORMAT format, UINT samples = 1, DXGI_FORMAT viewFormat = DXGI_FORMAT_UNKNOWN);
    void makeDepth();
    void bindTargets();
    void clearTarget(const std::array<float, 4>& color);

    // Shaders from GLSL text; the test fails when one does not compile.
    cHeld<ID3D11VertexShader> vertexShader(std::string_view text);
    cHeld<ID3D11PixelShader> pixelShader(std::string_view text);

    // Triangles of positions (x, y, z) and colours (r, g, b, a) through the
    // colour shaders.
    void drawColoured(const std::vector<std::array<float, 7>>& vertices);
    // A triangle over the whole target through the given pixel shader.
    void drawFullScreen(ID3D11PixelShader* shader);

    // The bytes of subresource 0 (or the given one) of a texture, rows
    // tight, through a staging copy.
    std::vector<std::uint8_t> readBack(ID3D11Texture2D* texture, UINT subresource = 0);
    Rgba pixel(const std::vector<std::uint8_t>& bytes, UINT x, UINT y) const;

    cHeld<ID3D11Device> device;
    cHeld<ID3D11DeviceContext> context;
    cHeld<ID3D11Texture2D> target;
    cHeld<ID3D11RenderTargetView> targetView;
    cHeld<ID3D11Texture2D> depth;
    cHeld<ID3D11DepthStencilView> depthView;
};

}  // namespace host::testing
