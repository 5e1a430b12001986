/*
 * Implements the renderer's device side on Direct3D 11. setContext takes the device and immediate
 * context from the adapter and makes three constant buffers; beginFrame binds these, and the
 * update functions refill them whole from the render state. The rasterizer and depth setters
 * compare the wanted settings with what is bound and create a state object only on a difference.
 * Programs, textures and vertex sets come from small factory functions, and occlusion work goes to
 * a tester made on first use. setContext has to succeed before anything here touches the device.
 */
#include "render/dx11/cDXRenderer.h"

#include "render/cContextShaderProgram.h"
#include "render/cTransparencyRenderer.h"
#include "render/dx11/cDXAdapter.h"
#include "render/dx11/cDXOcclusionTester.h"
#include "render/dx11/cDXShaderProgram.h"
#include "render/dx11/cDXTexture.h"
#include "render/dx11/cDXTransparencyRenderer.h"
#include "render/dx11/cDXVertexArraySet.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "render/dx11/detail/checkResult.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cLight.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cShaderProgram.h"
#include "system/ResourceText.h"

#include <cstring>

namespace zemGraphics {

using namespace host;

namespace {

// The wire formats of the pixel-shader buffers; padding words stay zero.
struct sMaterialAttributes {
    // Each three-float colour is padded to a 16-byte row, as constant buffers do not let a vector
    // straddle such a boundary. Five rows of colours and one of scalars make 96 bytes.
    float ambientColor[3];
    float padding1;
    float diffuseColor[3];
    float padding2;
    float specularColor[3];
    float padding3;
    float emissiveColor[3];
    float padding4;
    float highlightColor[4];
    float shininess;
    float transparency;
    std::uint32_t lightingMode;
    float gammaCorrection;
};
static_assert(sizeof(sMaterialAttributes) == cDXRenderer::MaterialBufferSize);

struct sLightAttributes {
    // Four rows of 16 bytes, 64 in all. The colour and the spot direction each share their row
    // with the intensity that follows, so no padding is needed there.
    float position[4];
    float color[3];
    float diffuseIntensity;
    float spotDirection[3];
    float specularIntensity;
    float spotCutoff;
    float spotExponent;
    float padding[2];
};
static_assert(sizeof(sLightAttributes) == cDXRenderer::LightBufferSize);

void put(float* target, const zemMath::Color3<float>& color) {
    // Writes three floats only; the fourth word of the row, padding or an intensity, is left
    // alone.
    target[0] = color.red;
    target[1] = color.green;
    target[2] = color.blue;
}

float squaredLength(const zemMath::Color3<float>& color) {
    // Good enough for comparing two colours, so no root is taken.
    return color.red * color.red + color.green * color.green + color.blue * color.blue;
}

// Column by column: the shaders' column-major packing then sees the matrix
// as the render state holds it.
void putTransposed(float* target, const zemMath::Matrix4& matrix) {
    // Element (row, column) lands at column * 4 + row: (0, 3) goes to 12 and (3, 0) to 3.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) target[column * 4 + row] = matrix(row, column);
}

// Copies the matrix in its own storage order, without the reordering putTransposed does.
void putRows(float* target, const zemMath::Matrix4& matrix) { std::memcpy(target, matrix.m, sizeof(matrix.m)); }

// Loaded once for the process, from the first renderer that asks.
struct sDefaultTexts {
    zemCore::cString vertex;
    zemCore::cString pixel;
};

const sDefaultTexts& defaultTexts() {
    // The language runs this initialiser once even with several threads asking; if it throws, the
    // next call runs it again.
    static const sDefaultTexts texts = [] {
        zemIO::TextEncoding encoding{};
        sDefaultTexts loaded;
        loaded.pixel = zemUtilities::readResourceText("Default_PS.hlsl", encoding);
        loaded.vertex = zemUtilities::readResourceText("Default_VS.hlsl", encoding);
        return loaded;
    }();
    return texts;
}

}  // namespace

std::unique_ptr<cDXRenderer> cDXRenderer::create() { return std::unique_ptr<cDXRenderer>(new cDXRenderer()); }

cDXRenderer::cDXRenderer() {
    setViewportSize({100, 100});
    defaultRenderOption.renderMode = RenderMode::Polygonal;
    defaultRenderOption.depthFunction = DepthFunction::Less;
    defaultRenderOption.depthWrite = DepthWrite::Write;
    defaultRenderOption.LineWidth = 1.0f;
    defaultRenderOption.PointSize = 3.0f;
    // Needs no device: it only stores the shader texts in a program node, so it can run before
    // setContext.
    loadDefaultProgram();
    // Captures nothing, so a copy of the factory does not depend on this renderer's lifetime.
    meshSetFactory = [](int keepSourceData) { return std::make_unique<cDXVertexArraySet>(keepSourceData); };
}

cDXRenderer::~cDXRenderer() {
    // Cached device objects go first, while the device and context are still referenced; the
    // device reference is dropped last.
    releaseResources();
    lightBuffer.reset();
    materialBuffer.reset();
    matrixBuffer.reset();
    blendState.reset();
    immediateContext.reset();
    device.reset();
}

void cDXRenderer::releaseResources() {
    if (defaultProgram) defaultProgram->releaseContextObjects(contextKey);
    vertexArrayCache.clear();
    // The next test or save makes a new tester. The saved copies go with the old one, so
    // restoreTarget does nothing until saveTarget has run again.
    mOcclusionTester.reset();
}

void cDXRenderer::setContext(std::shared_ptr<cContext3D> newContext) {
    cRenderer::setContext(newContext);
    // A context of another type makes this reference cast throw std::bad_cast.
    auto& native = dynamic_cast<cNativeContext3DDX&>(*context);
    native.adapter()->getDeviceAndContext(device, immediateContext);
    // matrixBuffer stands for all three buffers. The device and context references above are
    // refreshed on every call, the buffers are made only once.
    if (matrixBuffer) return;

    const auto createConstants = [this](unsigned size, cComRef<ID3D11Buffer>& buffer) {
        // Default usage without CPU access fits the way the buffers are filled, through
        // UpdateSubresource and never by mapping.
        const D3D11_BUFFER_DESC desc{size, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        throwIfFailed(device->CreateBuffer(&desc, nullptr, buffer.put()), "CreateBuffer-Constants %08X  ");
    };
    // Made as a set: a failure leaves none, so the next context tries again.
    try {
        createConstants(MatrixBufferSize, matrixBuffer);
        createConstants(MaterialBufferSize, materialBuffer);
        createConstants(LightBufferSize, lightBuffer);
    } catch (...) {
        matrixBuffer.reset();
        materialBuffer.reset();
        lightBuffer.reset();
        throw;
    }
    // Returns at once while the program made by the constructor is still there.
    loadDefaultProgram();
}

void cDXRenderer::beginFrame() {
    // The immediate context is shared with other 3D contexts, which may have bound buffers of
    // their own, so all slots are set again: matrices in vertex slot 0, material and light in
    // pixel slots 0 and 1.
    ID3D11Buffer* const matrices = matrixBuffer.get();
    immediateContext->VSSetConstantBuffers(0, 1, &matrices);
    ID3D11Buffer* const pixelBuffers[2] = {materialBuffer.get(), lightBuffer.get()};
    immediateContext->PSSetConstantBuffers(0, 2, pixelBuffers);
    setRasterizerState(baseState.faceOption, baseState.renderOption);
    setDepthState(baseState.renderOption.depthFunction, baseState.renderOption.depthWrite);
}

zemMath::Matrix4 cDXRenderer::inverse(const zemMath::Matrix4& a) {
    // The 3x3 determinant left after dropping one row and one column. i advances only past kept
    // rows, so with row 1 skipped, rows 0, 2 and 3 fill m[0] to m[2].
    const auto minor3 = [&a](int skipRow, int skipColumn) {
        float m[3][3];
        for (int r = 0, i = 0; r < 4; ++r) {
            if (r == skipRow) continue;
            for (int c = 0, j = 0; c < 4; ++c) {
                if (c == skipColumn) continue;
                m[i][j++] = a(r, c);
            }
            ++i;
        }
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    float cofactor[4][4];
    // The sign alternates like a chessboard: plus at (0, 0), minus at (0, 1).
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) cofactor[r][c] = ((r + c) % 2 ? -1.0f : 1.0f) * minor3(r, c);
    float determinant = 0.0f;
    // Expands along row 0, reusing the cofactors already computed.
    for (int c = 0; c < 4; ++c) determinant += a(0, c) * cofactor[0][c];
    zemMath::Matrix4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) result(c, r) = determinant == 0.0f ? 0.0f : cofactor[r][c] / determinant;
    return result;
}

void cDXRenderer::updateTransformConstants(RenderState& state) {
    // Two projections, two model views and the two inverse model views, 384 bytes in all. Both
    // views are written on every call.
    float buffer[6][16];
    // The buffer holds the views in reverse: the shaders' index 0 is view 1.
    putTransposed(buffer[0], state.projection[1]);
    putTransposed(buffer[1], state.projection[0]);
    putTransposed(buffer[2], state.modelView[1]);
    putTransposed(buffer[3], state.modelView[0]);
    putRows(buffer[4], inverse(state.modelView[1]));
    putRows(buffer[5], inverse(state.modelView[0]));
    // The arrow throws when setContext has not made the buffer, so a null resource does not reach
    // the device.
    immediateContext->UpdateSubresource(matrixBuffer.operator->(), 0, nullptr, buffer, 0, 0);
}

void cDXRenderer::updateLightConstants(RenderState& state) {
    sLightAttributes light{};
    // Without lights the buffer still gets a diffuse intensity of 1, with colour, position and
    // specular intensity zero.
    light.diffuseIntensity = 1.0f;
    const auto count = state.lights.count();
    if (count > 0) {
        // One light fits the buffer; it is described whole, position and
        // colour from the same light, never mixed from two.
        const auto index = count - 1;
        // Lights and positions are parallel lists. With three lights the last, index 2, is used;
        // two positions would then be too few, and this throws before either list is read.
        if (index >= state.lightPositions.count()) throw zemCore::cExceptionBase("Index outside of array bounds");
        const cLight& source = *state.lights.at(index);
        put(light.color, source.color);
        light.diffuseIntensity = source.diffuseIntensity();
        light.specularIntensity = source.specularIntensity();
        const auto& position = state.lightPositions.at(index);
        light.position[0] = position.x;
        light.position[1] = position.y;
        light.position[2] = position.z;
        light.position[3] = position.w;
    }
    immediateContext->UpdateSubresource(lightBuffer.operator->(), 0, nullptr, &light, 0, 0);
}

void cDXRenderer::updateMaterialConstants(RenderState& state) {
    sMaterialAttributes material{};
    // A null context counts as not sRGB and gives 1.0.
    material.gammaCorrection = context && context->isSRGB() ? 2.2f : 1.0f;
    const RenderMode mode = state.renderOption.renderMode;
    // Lines and points are unlit whatever the face option says.
    const bool lit = mode != RenderMode::Lines && mode != RenderMode::Points && mode != RenderMode::LinePoints &&
                     state.faceOption.faceLighting != FaceLighting::Off;
    // A disabled material is treated like none, so its fields stay zero.
    const cMaterial* source = state.material && state.material->isEnabled() ? state.material : nullptr;
    // Highlight and transparency apply to lit and unlit drawing alike, hence outside the branches
    // below.
    if (source) {
        material.highlightColor[0] = source->highlightColor().red;
        material.highlightColor[1] = source->highlightColor().green;
        material.highlightColor[2] = source->highlightColor().blue;
        material.highlightColor[3] = source->highlightColor().alpha;
        material.transparency = source->transparency();
    }
    if (lit) {
        if (source) {
            const auto& ambient = source->ambientColor();
            // The renderer's ambient light scales the material channel by channel: 0.5 under a
            // light of 0.4 gives 0.2.
            put(material.ambientColor, {ambient.red * ambientColor.red, ambient.green * ambientColor.green,
                                        ambient.blue * ambientColor.blue});
            put(material.diffuseColor, source->diffuseColor());
            put(material.specularColor, source->specularColor());
            put(material.emissiveColor, source->emissiveColor());
            material.shininess = source->shininess();
        }
        // Set even without a material; unlit drawing leaves the mode at 0.
        material.lightingMode = static_cast<std::uint32_t>(state.faceOption.faceLighting);
    } else if (source) {
        // Unlit drawing has one colour, passed in the ambient field. Ambient (0.2, 0.2, 0.2) has
        // 0.12 against 0.64 for diffuse (0.8, 0, 0), so diffuse is taken; a tie also goes to
        // diffuse.
        const bool ambientBrighter = squaredLength(source->ambientColor()) > squaredLength(source->diffuseColor());
        put(material.ambientColor, ambientBrighter ? source->ambientColor() : source->diffuseColor());
    }
    immediateContext->UpdateSubresource(materialBuffer.operator->(), 0, nullptr, &material, 0, 0);
    // Only raises the flag; an opaque material does not clear what an earlier one set.
    if (material.transparency > 0.0f) state.transparentPass = true;
}

void cDXRenderer::setRasterizerState(const cFaceRenderOption& faceOption, const cRenderOption& renderOption) {
    // With counter-clockwise front faces, culling clockwise triangles means culling back faces.
    // Values other than CW and CCW cull nothing.
    const D3D11_CULL_MODE cull = faceOption.faceCulling == FaceCulling::CW    ? D3D11_CULL_BACK
                                 : faceOption.faceCulling == FaceCulling::CCW ? D3D11_CULL_FRONT
                                                                              : D3D11_CULL_NONE;
    const D3D11_FILL_MODE fill =
        renderOption.renderMode == RenderMode::Polygonal ? D3D11_FILL_SOLID : D3D11_FILL_WIREFRAME;
    cComRef<ID3D11RasterizerState> bound;
    // Asks the device context instead of remembering the last state, since other code sharing it,
    // such as the occlusion tester, binds states too.
    immediateContext->RSGetState(bound.put());
    D3D11_RASTERIZER_DESC desc{};
    if (bound) {
        // The remaining fields, depth bias among them, carry over into the new state, so a change
        // of fill or culling does not lose them.
        bound->GetDesc(&desc);
        if (desc.FillMode == fill && desc.CullMode == cull) return;
    } else {
        // Counter-clockwise triangles are front faces throughout.
        desc = {fill, cull, TRUE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, FALSE};
    }
    desc.FillMode = fill;
    desc.CullMode = cull;
    cComRef<ID3D11RasterizerState> state;
    throwIfFailed(device->CreateRasterizerState(&desc, state.put()), "CreateRasterizerState %08X  ");
    immediateContext->RSSetState(state.get());
}

void cDXRenderer::setDepthState(DepthFunction function, DepthWrite write) {
    // Keep also ignores write: the whole bound state stays, its write mask included.
    if (function == DepthFunction::Keep) return;
    D3D11_COMPARISON_FUNC comparison;
    switch (function) {
    case DepthFunction::Equal: comparison = D3D11_COMPARISON_EQUAL; break;
    case DepthFunction::LessEqual: comparison = D3D11_COMPARISON_LESS_EQUAL; break;
    case DepthFunction::Greater: comparison = D3D11_COMPARISON_GREATER; break;
    case DepthFunction::GreaterEqual: comparison = D3D11_COMPARISON_GREATER_EQUAL; break;
    case DepthFunction::NotEqual: comparison = D3D11_COMPARISON_NOT_EQUAL; break;
    case DepthFunction::Always: comparison = D3D11_COMPARISON_ALWAYS; break;
    case DepthFunction::Never: comparison = D3D11_COMPARISON_NEVER; break;
    // Less itself takes this path as well.
    default: comparison = D3D11_COMPARISON_LESS; break;
    }
    cComRef<ID3D11DepthStencilState> bound;
    UINT reference = 0;
    immediateContext->OMGetDepthStencilState(bound.put(), &reference);
    // A null bound state means Direct3D's defaults, so the description starts from those.
    D3D11_DEPTH_STENCIL_DESC desc = defaultDepthStencilDesc();
    if (bound) bound->GetDesc(&desc);
    // A write value that is neither Write nor NoWrite keeps the mask of the bound state.
    D3D11_DEPTH_WRITE_MASK mask = desc.DepthWriteMask;
    if (write == DepthWrite::Write) mask = D3D11_DEPTH_WRITE_MASK_ALL;
    if (write == DepthWrite::NoWrite) mask = D3D11_DEPTH_WRITE_MASK_ZERO;
    // Depth testing must also be on for a match, or a state that disables it would be left in
    // place.
    if (bound && desc.DepthEnable && desc.DepthFunc == comparison && desc.DepthWriteMask == mask) return;
    desc.DepthEnable = TRUE;
    desc.DepthFunc = comparison;
    desc.DepthWriteMask = mask;
    cComRef<ID3D11DepthStencilState> state;
    throwIfFailed(device->CreateDepthStencilState(&desc, state.put()), "CreateDepthStencilState %08X  ");
    immediateContext->OMSetDepthStencilState(state.get(), 1);
}

void cDXRenderer::setBlendEnabled(bool enabled) {
    static constexpr float factor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (!enabled) {
        // A null state is Direct3D's default, which has blending off and writes all channels.
        immediateContext->OMSetBlendState(nullptr, factor, 0xFFFFFFFFu);
        return;
    }
    if (!blendState) {
        // A source of 0.8 with alpha 0.25 over 0.4 gives 0.8 * 0.25 + 0.4 * 0.75 = 0.5; over a
        // target alpha of 1 the alpha stays 1. The state is made once and then reused.
        D3D11_BLEND_DESC desc{};
        desc.AlphaToCoverageEnable = FALSE;
        desc.IndependentBlendEnable = FALSE;
        // Colour over, alpha the larger of the two (factors do not take part in a maximum).
        desc.RenderTarget[0] = {TRUE,
                                D3D11_BLEND_SRC_ALPHA,
                                D3D11_BLEND_INV_SRC_ALPHA,
                                D3D11_BLEND_OP_ADD,
                                D3D11_BLEND_SRC_ALPHA,
                                D3D11_BLEND_DEST_ALPHA,
                                D3D11_BLEND_OP_MAX,
                                0x0F};
        throwIfFailed(device->CreateBlendState(&desc, blendState.put()), "CreateBlendState %08X  ");
    }
    immediateContext->OMSetBlendState(blendState.get(), factor, 0xFFFFFFFFu);
}

void cDXRenderer::unbindTexture(int unit) {
    // Without a context nothing can be bound, so the call does nothing.
    if (context) cDXTexture::unbind(*context, unit);
}

std::shared_ptr<cContextShaderProgram> cDXRenderer::createContextProgram(const std::shared_ptr<cShaderProgram>& node) {
    return cDXShaderProgram::create(node);
}

std::shared_ptr<cContextTexture> cDXRenderer::createContextTexture(const std::shared_ptr<cTexture>& node) {
    return makeDXTexture(node);
}

std::unique_ptr<cContextVertexArraySet> cDXRenderer::createVertexArraySet(
    const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
    const zemCore::cArray<zemMath::Vector2<float>>* textureCoordinates, const zemCore::cArray<unsigned>& indices) {
    // Only the texture coordinates are filled in; the other attributes keep their defaults. Like
    // the shape version below, this dereferences context, so setContext must have run.
    sVertexAttributeArrays attributes;
    attributes.textureCoordinates = textureCoordinates;
    return std::make_unique<cDXVertexArraySet>(*context, 0, coordinates, indices, attributes);
}

std::unique_ptr<cContextVertexArraySet> cDXRenderer::createShapeVertexArraySet(
    const zemCore::cArray<zemMath::Vector3<float>>& coordinates, const sVertexAttributeArrays& attributes,
    const zemCore::cArray<unsigned>& indices) {
    return std::make_unique<cDXVertexArraySet>(*context, 0, coordinates, indices, attributes);
}

std::shared_ptr<cTransparencyRenderer> cDXRenderer::createTransparencyRenderer(
    const std::shared_ptr<cContext3D>& target) {
    return std::make_shared<cDXTransparencyRenderer>(target);
}

// False before setContext too, as casting a null pointer gives null. A true result means the
// reference casts in the three functions below succeed.
bool cDXRenderer::canTestOcclusion() const { return dynamic_cast<cNativeContext3DDX*>(context.get()) != nullptr; }

void cDXRenderer::testOcclusion(const std::vector<sOcclusionBox>& boxes, std::vector<std::uint8_t>& visible) {
    if (!mOcclusionTester) mOcclusionTester = std::make_unique<cDXOcclusionTester>();
    mOcclusionTester->test(dynamic_cast<cNativeContext3DDX&>(*context), boxes, visible);
}

void cDXRenderer::saveTarget() {
    if (!mOcclusionTester) mOcclusionTester = std::make_unique<cDXOcclusionTester>();
    mOcclusionTester->save(dynamic_cast<cNativeContext3DDX&>(*context));
}

void cDXRenderer::restoreTarget() {
    // Makes no tester: without one nothing has been saved.
    if (mOcclusionTester) mOcclusionTester->restore(dynamic_cast<cNativeContext3DDX&>(*context));
}

void cDXRenderer::loadDefaultProgram() {
    // Makes repeated calls harmless; both the constructor and setContext call this.
    if (defaultProgram) return;
    const auto& texts = defaultTexts();
    defaultVertexShaderText = texts.vertex;
    defaultPixelShaderText = texts.pixel;
    // The texts are shared by the process, but each renderer gets a program node of its own.
    defaultProgram = std::make_shared<cShaderProgram>(zemCore::cString());
    defaultProgram->setVertexShaderText(texts.vertex);
    defaultProgram->setPixelShaderText(texts.pixel);
}

std::shared_ptr<cDXTexture> makeDXTexture(const std::shared_ptr<cTexture>& node) {
    return std::make_shared<cDXTexture>(node);
}

}  // namespace zemGraphics
