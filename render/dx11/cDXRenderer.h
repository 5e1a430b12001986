#pragma once

#include "host/gfx/d3d11.h"
#include "render/cRenderer.h"
#include "render/dx11/cComRef.h"

#include <memory>

namespace zemGraphics {

class cDXOcclusionTester;
class cDXTexture;

// The Direct3D 11 renderer: the device operations of cRenderer as pipeline
// state and three constant buffers shared with the shaders ("MatrixBuffer"
// at vertex b0, "MaterialBuffer" and "LightBuffer" at pixel b0 and b1).
// Owned by its view; draws on the main thread only. Every device call that
// makes an object is checked: a failure throws with its HRESULT rather than
// leaving a null object to be bound later.
class cDXRenderer : public cRenderer {
public:
    // Sizes of the constant buffers, the layout the shaders read.
    static constexpr unsigned MatrixBufferSize = 384;
    static constexpr unsigned MaterialBufferSize = 96;
    static constexpr unsigned LightBufferSize = 64;

    // Viewport 100 x 100, polygons with depth Less and writes on, line width
    // 1 and point size 3; the default program is made.
    static std::unique_ptr<cDXRenderer> create();
    ~cDXRenderer() override;

    void releaseResources() override;
    // Every context given must be a cNativeContext3DDX. The first call makes
    // the constant buffers.
    void setContext(std::shared_ptr<cContext3D> newContext) override;
    void beginFrame() override;
    // The buffer describes one light: the last of the state's lights, with
    // its own position. Throws "Index outside of array bounds" when that
    // light has no position.
    void updateLightConstants(RenderState& state) override;
    void updateTransformConstants(RenderState& state) override;
    void setRasterizerState(const cFaceRenderOption& faceOption, const cRenderOption& renderOption) override;
    void setDepthState(DepthFunction function, DepthWrite write) override;
    void updateMaterialConstants(RenderState& state) override;
    void setBlendEnabled(bool enabled) override;
    void unbindTexture(int unit) override;

    std::shared_ptr<cContextShaderProgram> createContextProgram(const std::shared_ptr<cShaderProgram>& node) override;
    std::shared_ptr<cContextTexture> createContextTexture(const std::shared_ptr<cTexture>& node) override;
    std::unique_ptr<cContextVertexArraySet> createVertexArraySet(
        const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
        const zemCore::cArray<zemMath::Vector2<float>>* textureCoordinates,
        const zemCore::cArray<unsigned>& indices) override;
    std::unique_ptr<cContextVertexArraySet> createShapeVertexArraySet(
        const zemCore::cArray<zemMath::Vector3<float>>& coordinates, const sVertexAttributeArrays& attributes,
        const zemCore::cArray<unsigned>& indices) override;
    std::shared_ptr<cTransparencyRenderer> createTransparencyRenderer(
        const std::shared_ptr<cContext3D>& target) override;
    // Occlusion predicates through cDXOcclusionTester.
    bool canTestOcclusion() const override;
    void testOcclusion(const std::vector<sOcclusionBox>& boxes, std::vector<std::uint8_t>& visible) override;
    void saveTarget() override;
    void restoreTarget() override;

    // Makes defaultProgram from the built-in default shader texts when there
    // is none.
    void loadDefaultProgram();

    // The inverse by cofactors; all zero for a determinant of exactly 0.
    static zemMath::Matrix4 inverse(const zemMath::Matrix4& matrix);

    cComRef<host::ID3D11Device> device;
    cComRef<host::ID3D11DeviceContext> immediateContext;
    cComRef<host::ID3D11BlendState> blendState;
    cComRef<host::ID3D11Buffer> matrixBuffer;
    // Adjacent: one call binds both.
    cComRef<host::ID3D11Buffer> materialBuffer;
    cComRef<host::ID3D11Buffer> lightBuffer;

protected:
    cDXRenderer();

private:
    std::unique_ptr<cDXOcclusionTester> mOcclusionTester;
};

// The Direct3D texture of a texture node; the caller makes it the node's
// context object.
std::shared_ptr<cDXTexture> makeDXTexture(const std::shared_ptr<cTexture>& node);

}  // namespace zemGraphics
