/*
 * Builds a complete D3D11 pipeline once and then draws the same mesh frame after frame for timing.
 * makeGrid fills the vertex and index vectors, the cScene constructor uploads them and binds all
 * the state, and each frame runs beginFrame, one or more draw calls and finishFrame. finishFrame
 * takes the single-sampled picture, copies it to a staging texture and maps it, which makes the
 * CPU wait for the GPU. Failed creation or mapping throws through check.
 */
#pragma once

#include "host/gfx/d3d11.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

// The drawing the gfx benchmarks share: a wavy grid mesh and the device
// that draws it.
namespace host::bench {

// Positions pass through untransformed, so a mesh must already be in clip space: x and y from -1
// to 1, z from 0 to 1. The normal's absolute value becomes the colour.
constexpr std::string_view kVertexShader = R"(#version 450
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 0) out vec3 shade;
out gl_PerVertex { vec4 gl_Position; };
void main() { gl_Position = vec4(position, 1.0); shade = abs(normal); }
)";

constexpr std::string_view kPixelShader = R"(#version 450
layout(location = 0) in vec3 shade;
layout(location = 0) out vec4 target;
void main() { target = vec4(shade, 1.0); }
)";

// Owns one COM reference and releases it at the end. Copying is deleted because two holders would
// release the same reference. The create calls write straight into object, so it must still be
// null then; overwriting a held pointer would lose its reference.
template <class T>
struct sHeld {
    T* object = nullptr;
    sHeld() = default;
    sHeld(const sHeld&) = delete;
    sHeld& operator=(const sHeld&) = delete;
    ~sHeld() {
        if (object)
            object->Release();
    }
};

// When this throws inside the cScene constructor, the members are already constructed, so their
// destructors release whatever was created up to that point.
inline void check(HRESULT result, const char* what) {
    if (FAILED(result))
        throw std::runtime_error(what);
}

// A device drawing an indexed mesh of positions and normals into an
// offscreen colour and depth target (multisampled with `samples` > 1, then
// resolved); finishing a frame reads the picture back, so the time covers
// the whole of the GPU's work.
class cScene {
public:
    // vertices holds six floats per vertex, position then normal, and indices holds three entries
    // per triangle. Both are copied into immutable buffers here, so the vectors need not outlive
    // the constructor.
    cScene(UINT width, UINT height, const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices,
           UINT samples = 1)
        : mWidth(width), mHeight(height), mSamples(samples) {
        check(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                &mDevice.object, nullptr, &mContext.object),
              "device");
        // The other textures start as copies of this description, which keeps their sizes equal,
        // and the formats of all but the depth texture, as resolving and copying between them
        // requires.
        D3D11_TEXTURE2D_DESC colourDesc{width, height, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {samples, 0},
                                        D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
        check(mDevice.object->CreateTexture2D(&colourDesc, nullptr, &mColour.object), "colour");
        D3D11_RENDER_TARGET_VIEW_DESC viewDesc{};
        viewDesc.Format = colourDesc.Format;
        // The view's dimension must agree with the texture's sample count, or creating the view
        // fails.
        viewDesc.ViewDimension = samples > 1 ? D3D11_RTV_DIMENSION_TEXTURE2DMS : D3D11_RTV_DIMENSION_TEXTURE2D;
        check(mDevice.object->CreateRenderTargetView(mColour.object, &viewDesc, &mColourView.object), "colour view");
        if (samples > 1) {
            D3D11_TEXTURE2D_DESC resolvedDesc = colourDesc;
            resolvedDesc.SampleDesc = {1, 0};
            check(mDevice.object->CreateTexture2D(&resolvedDesc, nullptr, &mResolved.object), "resolved");
        }
        // Keeps the sample count of the colour target: render target and depth buffer bound
        // together must have the same one.
        D3D11_TEXTURE2D_DESC depthDesc = colourDesc;
        depthDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
        depthDesc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
        check(mDevice.object->CreateTexture2D(&depthDesc, nullptr, &mDepth.object), "depth");
        check(mDevice.object->CreateDepthStencilView(mDepth.object, nullptr, &mDepthView.object), "depth view");
        D3D11_TEXTURE2D_DESC stagingDesc = colourDesc;
        // A copy needs equal sample counts on both sides, so the staging texture is single-sampled
        // like the picture it receives. Staging textures cannot be bound to the pipeline, hence no
        // bind flags.
        stagingDesc.SampleDesc = {1, 0};
        stagingDesc.Usage = D3D11_USAGE_STAGING;
        stagingDesc.BindFlags = 0;
        stagingDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        check(mDevice.object->CreateTexture2D(&stagingDesc, nullptr, &mStaging.object), "staging");

        check(mDevice.object->CreateVertexShader(kVertexShader.data(), kVertexShader.size(), nullptr,
                                                 &mVertexShader.object),
              "vertex shader");
        check(mDevice.object->CreatePixelShader(kPixelShader.data(), kPixelShader.size(), nullptr,
                                                &mPixelShader.object),
              "pixel shader");
        // The normal starts at byte 12, after three 4-byte floats; both together make the stride
        // of 24 set below.
        const D3D11_INPUT_ELEMENT_DESC elements[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0}};
        check(mDevice.object->CreateInputLayout(elements, 2, kVertexShader.data(), kVertexShader.size(),
                                                &mLayout.object),
              "layout");
        const D3D11_BUFFER_DESC vertexDesc{UINT(vertices.size() * sizeof(float)), D3D11_USAGE_IMMUTABLE,
                                           D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
        const D3D11_SUBRESOURCE_DATA vertexData{vertices.data(), 0, 0};
        check(mDevice.object->CreateBuffer(&vertexDesc, &vertexData, &mVertices.object), "vertices");
        const D3D11_BUFFER_DESC indexDesc{UINT(indices.size() * 4), D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0,
                                          0, 0};
        const D3D11_SUBRESOURCE_DATA indexData{indices.data(), 0, 0};
        check(mDevice.object->CreateBuffer(&indexDesc, &indexData, &mIndices.object), "indices");
        mIndexCount = UINT(indices.size());

        // Bound once for the scene's whole life; beginFrame and draw do not bind again. Whoever
        // changes these bindings through context() has to restore them before the next draw.
        auto* context = mContext.object;
        const UINT stride = 24;
        const UINT offset = 0;
        context->IASetVertexBuffers(0, 1, &mVertices.object, &stride, &offset);
        context->IASetIndexBuffer(mIndices.object, DXGI_FORMAT_R32_UINT, 0);
        context->IASetInputLayout(mLayout.object);
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        context->VSSetShader(mVertexShader.object, nullptr, 0);
        context->PSSetShader(mPixelShader.object, nullptr, 0);
        context->OMSetRenderTargets(1, &mColourView.object, mDepthView.object);
        const D3D11_VIEWPORT viewport{0.0f, 0.0f, float(width), float(height), 0.0f, 1.0f};
        context->RSSetViewports(1, &viewport);
    }

    void beginFrame() {
        const float black[4] = {0, 0, 0, 1};
        mContext.object->ClearRenderTargetView(mColourView.object, black);
        // Depth 1 is the farthest value, so the first surface drawn at each pixel passes the
        // default less-than test. Without this clear the previous frame's depths would reject the
        // same mesh.
        mContext.object->ClearDepthStencilView(mDepthView.object, D3D11_CLEAR_DEPTH, 1.0f, 0);
    }
    void draw() { mContext.object->DrawIndexed(mIndexCount, 0, 0); }
    // The single-sampled picture: the target itself, or the resolve of it
    // into `into` (the resolve texture when null).
    ID3D11Texture2D* picture(ID3D11Texture2D* into = nullptr) {
        // With one sample `into` is ignored and left untouched, so callers must use the returned
        // texture. It is borrowed: no reference is added for the caller.
        if (mSamples == 1)
            return mColour.object;
        ID3D11Texture2D* resolved = into != nullptr ? into : mResolved.object;
        // `into` must be single-sampled, of the scene's size and of a format compatible with this
        // one.
        mContext.object->ResolveSubresource(resolved, 0, mColour.object, 0, DXGI_FORMAT_R8G8B8A8_UNORM);
        return resolved;
    }
    std::uint8_t finishFrame() {
        mContext.object->CopyResource(mStaging.object, picture());
        D3D11_MAPPED_SUBRESOURCE mapped{};
        check(mContext.object->Map(mStaging.object, 0, D3D11_MAP_READ, 0, &mapped), "map");
        // The red byte of the middle pixel. Rows are RowPitch bytes apart, which may be more than
        // width * 4; at 640 x 480 the offset is 240 * RowPitch + 1280.
        const std::uint8_t centre =
            static_cast<const std::uint8_t*>(mapped.pData)[(mHeight / 2) * mapped.RowPitch + mWidth / 2 * 4];
        // The byte is read before this because pData is invalid afterwards, and the texture must
        // be unmapped before the next frame copies into it.
        mContext.object->Unmap(mStaging.object, 0);
        return centre;
    }
    UINT indexCount() const { return mIndexCount; }
    ID3D11Device* device() const { return mDevice.object; }
    ID3D11DeviceContext* context() const { return mContext.object; }

private:
    UINT mWidth;
    UINT mHeight;
    UINT mSamples;
    UINT mIndexCount = 0;
    // Members are destroyed in reverse order, so buffers, shaders and views are released before
    // the context and the device.
    sHeld<ID3D11Device> mDevice;
    sHeld<ID3D11DeviceContext> mContext;
    sHeld<ID3D11Texture2D> mColour;
    sHeld<ID3D11RenderTargetView> mColourView;
    sHeld<ID3D11Texture2D> mResolved;
    sHeld<ID3D11Texture2D> mDepth;
    sHeld<ID3D11DepthStencilView> mDepthView;
    sHeld<ID3D11Texture2D> mStaging;
    sHeld<ID3D11VertexShader> mVertexShader;
    sHeld<ID3D11PixelShader> mPixelShader;
    sHeld<ID3D11InputLayout> mLayout;
    sHeld<ID3D11Buffer> mVertices;
    sHeld<ID3D11Buffer> mIndices;
};

// A wavy grid of cells x cells quads (two triangles each) filling most of
// the view, positions and normals interleaved.
inline void makeGrid(UINT cells, std::vector<float>& vertices, std::vector<std::uint32_t>& indices) {
    // One more vertex than cells on each side: 2 cells give 3 x 3 = 9 vertices, 54 floats and 24
    // indices. cells must be at least 1, since the coordinates divide by it.
    const UINT side = cells + 1;
    vertices.clear();
    indices.clear();
    vertices.reserve(std::size_t(side) * side * 6);
    for (UINT row = 0; row < side; ++row)
        for (UINT column = 0; column < side; ++column) {
            // Runs from -0.9 in the first column to 0.9 in the last.
            const float x = -0.9f + 1.8f * float(column) / float(cells);
            const float y = -0.9f + 1.8f * float(row) / float(cells);
            // Stays between 0.3 and 0.7, inside the viewport's depth range.
            const float z = 0.5f + 0.2f * std::sin(x * 9.0f) * std::cos(y * 7.0f);
            vertices.insert(vertices.end(), {x, y, z, std::sin(x * 9.0f), std::cos(y * 7.0f), 1.0f});
        }
    indices.reserve(std::size_t(cells) * cells * 6);
    for (UINT row = 0; row < cells; ++row)
        for (UINT column = 0; column < cells; ++column) {
            // The cell's lower-left vertex. With 2 cells, row 1 and column 0 give corner 3 and the
            // triangles 3, 6, 4 and 4, 6, 7. The winding matters because the scene sets no
            // rasterizer state, and the default one culls counter-clockwise triangles.
            const std::uint32_t corner = row * side + column;
            // Clockwise on screen (rows grow upwards): front faces.
            indices.insert(indices.end(), {corner, corner + side, corner + 1, corner + 1, corner + side,
                                           corner + side + 1});
        }
}

}  // namespace host::bench
