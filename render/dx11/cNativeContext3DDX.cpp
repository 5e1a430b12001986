/*
 * Reaches the Direct3D 11 device and immediate context through the adapter held here and builds
 * the basic context operations on them. The larger part is drawFullScreenPass, which makes one
 * clip-space quad and one program per pixel text when first asked, then binds the program, draws
 * and unbinds it. Quad and programs stay with the context, so a repeated text needs no new
 * program.
 */
#include "render/dx11/cNativeContext3DDX.h"

#include "render/dx11/cDXAdapter.h"
#include "render/dx11/cDXShaderProgram.h"
#include "render/dx11/cDXVertexArraySet.h"

#include "render/RenderState.h"

#include "scene/nodes/cShaderProgram.h"

namespace zemGraphics {

namespace {

// With instanced stereo each instance goes to its own eye's slice.
constexpr const char* kFullScreenVertexShader = R"(#version 450
// The full-screen pass: positions pass through as clip coordinates.
#include "ShaderTypeDefines.hlsl"

VertexOutL ShaderL(VertexInL vertexIn) {
    VertexOutL result;
    result.PixelCoords = vec4(vertexIn.Position, 1.0);
#if InstancedStereo
    result.ViewId = float(vertexIn.InstanceId);
#endif
    return result;
}
)";

}  // namespace

cNativeContext3DDX::cNativeContext3DDX(std::shared_ptr<cDXAdapter> adapter)
    : mAdapter(adapter ? std::move(adapter) : cDXAdapter::defaultAdapter()) {}

// The cached programs and the quad go first, while mAdapter is still held.
cNativeContext3DDX::~cNativeContext3DDX() {
    mFullScreenPrograms.clear();
    mFullScreenQuad.reset();
}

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

// The viewport covers the whole of viewportSize() from the top left corner, with depths mapped to
// 0 to 1.
bool cNativeContext3DDX::setViewport() {
    const host::D3D11_VIEWPORT viewport{0.0f, 0.0f, static_cast<float>(viewportSize().width),
                                        static_cast<float>(viewportSize().height), 0.0f, 1.0f};
    immediateContext()->RSSetViewports(1, &viewport);
    return true;
}

void cNativeContext3DDX::present() { presented.fire(); }

void cNativeContext3DDX::drawFullScreenPass(const zemCore::cString& pixelShaderSource) {
    if (!mFullScreenQuad) {
        zemCore::cArray<zemMath::Vector3<float>> corners;
        corners.append({-1.0f, -1.0f, 0.0f});
        corners.append({1.0f, -1.0f, 0.0f});
        corners.append({1.0f, 1.0f, 0.0f});
        corners.append({-1.0f, 1.0f, 0.0f});
        zemCore::cArray<unsigned> indices;
        // Two triangles share the diagonal from corner 0 to corner 2: 0-1-2 covers the lower right
        // half and 3-0-2 the upper left. Both run counter-clockwise in clip space.
        for (unsigned index : {0u, 1u, 2u, 3u, 0u, 2u}) indices.append(index);
        mFullScreenQuad = std::make_unique<cDXVertexArraySet>(*this, 0, corners, indices, sVertexAttributeArrays{});
    }
    const std::uint32_t key = pixelShaderSource.hashCode();
    auto found = mFullScreenPrograms.find(key);
    if (found == mFullScreenPrograms.end()) {
        auto node = std::make_shared<cShaderProgram>(zemCore::cString());
        node->setVertexShaderText(zemCore::cString(kFullScreenVertexShader));
        node->setPixelShaderText(pixelShaderSource);
        node->setContextObject(std::shared_ptr<cDXShaderProgram>(cDXShaderProgram::create(node)));
        // The node enters the map only once its context object is set, so an exception from the
        // steps above leaves no half-made entry and the next call starts afresh.
        found = mFullScreenPrograms.emplace(key, std::move(node)).first;
    }
    auto& program = static_cast<cDXShaderProgram&>(*found->second->contextObject());
    RenderState state;
    program.bind(*this, state, cContextVertexArraySet::L);
    RenderState quadState;
    program.bind(*this, quadState, mFullScreenQuad->layoutCode());
    mFullScreenQuad->draw(*this, cContextVertexArraySet::TriangleList, true, 6, 0);
    program.unbind(*this);
}

}  // namespace zemGraphics
