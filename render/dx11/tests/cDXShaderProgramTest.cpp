/*
 * Runs real draws through cDXShaderProgram on a D3D11 device and judges the outcome by one pixel
 * read back from a small render target, or by the list of permutations the program keeps. The
 * fixture sets up the target, viewport, constant buffers and square once per test, and those
 * bindings on the immediate context are shared by each draw that follows. A test builds a shader
 * node, creates a program from it, may give it a partner program, then binds or draws it. Argument
 * changes travel from the node to the program through the node's argumentChanged event. The node
 * has to be kept alive by the test, because a program whose node is gone binds nothing.
 */
#include "render/dx11/cDXShaderProgram.h"

#include "render/dx11/cNativeContext3DDX.h"

#include "render/RenderState.h"

#include "scene/nodes/cShaderProgram.h"

#include "system/ResourceText.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace zemGraphics;

namespace {

constexpr host::UINT kWhiteTargetSize = 16;

zemCore::cString resourceText(const char* name) {
    zemIO::TextEncoding encoding{};
    return zemUtilities::readResourceText(zemCore::cString(name), encoding);
}

// Every node made here starts with the default vertex text, so programs differ in their pixel text
// unless a test replaces another stage afterwards.
std::shared_ptr<cShaderProgram> programNode(const char* name, const zemCore::cString& pixelText) {
    auto node = std::make_shared<cShaderProgram>(name);
    node->setPixelShaderText(pixelText);
    node->setVertexShaderText(resourceText("Default_VS.hlsl"));
    return node;
}

// A small white target, the default program, and a square at eye depth 3
// drawn in the LN layout with an unlit white material.
class cDXShaderProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_shared<cNativeContext3DDX>();
        device = context->device();
        immediate = context->immediateContext();
        const host::D3D11_TEXTURE2D_DESC desc{kWhiteTargetSize, kWhiteTargetSize, 1, 1,
                                              host::DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, host::D3D11_USAGE_DEFAULT,
                                              host::D3D11_BIND_RENDER_TARGET, 0, 0};
        ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, target.put()), host::S_OK);
        ASSERT_EQ(device->CreateRenderTargetView(target.get(), nullptr, targetView.put()), host::S_OK);
        host::ID3D11RenderTargetView* views[] = {targetView.get()};
        // No depth view is bound, so nothing but clipping, culling and the shaders decides whether
        // the square shows. The target, viewport and constant buffers are not set again in
        // drawCentre, which relies on them staying bound between draws.
        immediate->OMSetRenderTargets(1, views, nullptr);
        const host::D3D11_VIEWPORT viewport{0.0f, 0.0f, float(kWhiteTargetSize), float(kWhiteTargetSize), 0.0f, 1.0f};
        immediate->RSSetViewports(1, &viewport);

        // Six 4x4 matrices of 16 floats: 96 floats, or 384 bytes, the size passed for the buffer
        // below.
        std::array<float, 96> matrices{};
        // Leaves x and y alone, so corners at -1 and 1 fill the whole target. With the translation
        // in the last four elements, z = -3 becomes 0.75 - 0.25 = 0.5 and w stays 1, which lies
        // inside the depth range.
        const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.25f, 0, 0, 0, -0.25f, 1};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (int i = 0; i < 6; ++i)
            std::memcpy(matrices.data() + 16 * i, i < 2 ? projection : identity, sizeof identity);
        std::array<float, 24> material{};
        material[0] = material[1] = material[2] = 1.0f;  // ambient: white
        // All zero, so the light adds nothing and the white ambient term alone must give full red.
        std::array<float, 16> light{};
        constantBuffer(matrixBuffer, matrices.data(), 384);
        constantBuffer(materialBuffer, material.data(), 96);
        constantBuffer(lightBuffer, light.data(), 64);
        host::ID3D11Buffer* vertexBuffers[] = {matrixBuffer.get()};
        immediate->VSSetConstantBuffers(0, 1, vertexBuffers);
        host::ID3D11Buffer* pixelBuffers[] = {materialBuffer.get(), lightBuffer.get()};
        immediate->PSSetConstantBuffers(0, 2, pixelBuffers);

        // Both windings, so that culling keeps one.
        const auto corner = [](float x, float y) { return std::array<float, 6>{x, y, -3.0f, 0, 0, 1}; };
        // The first two triangles cover the square in one winding and the last two cover it again
        // in the other: 12 vertices of 24 bytes, 288 bytes in all.
        const std::vector<std::array<float, 6>> vertices{corner(-1, -1), corner(-1, 1), corner(1, 1),
                                                         corner(-1, -1), corner(1, 1),  corner(1, -1),
                                                         corner(-1, -1), corner(1, 1),  corner(-1, 1),
                                                         corner(-1, -1), corner(1, -1), corner(1, 1)};
        const host::D3D11_BUFFER_DESC vertexDesc{host::UINT(vertices.size() * 24), host::D3D11_USAGE_DEFAULT,
                                                 host::D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
        const host::D3D11_SUBRESOURCE_DATA data{vertices.data(), 0, 0};
        ASSERT_EQ(device->CreateBuffer(&vertexDesc, &data, quad.put()), host::S_OK);

        defaultNode = programNode("", resourceText("Default_PS.hlsl"));
        defaultProgram = cDXShaderProgram::create(defaultNode);
    }

    // The byte count must match the array behind data and be a multiple of 16, as D3D11 demands of
    // constant buffers; 384, 96 and 64 all are.
    void constantBuffer(cComRef<host::ID3D11Buffer>& buffer, const void* data, host::UINT bytes) {
        const host::D3D11_BUFFER_DESC desc{bytes, host::D3D11_USAGE_DEFAULT, host::D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        const host::D3D11_SUBRESOURCE_DATA initial{data, 0, 0};
        ASSERT_EQ(device->CreateBuffer(&desc, &initial, buffer.put()), host::S_OK);
    }

    // Clears to black, binds the program for LN and draws the square; the
    // red byte of the centre pixel.
    int drawCentre(cDXShaderProgram& program) {
        const float black[4] = {0, 0, 0, 1};
        immediate->ClearRenderTargetView(targetView.get(), black);
        RenderState state;
        program.bind(*context, state, 3);
        host::ID3D11Buffer* buffers[] = {quad.get()};
        const host::UINT stride = 24;
        const host::UINT offset = 0;
        immediate->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
        immediate->IASetPrimitiveTopology(host::D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        immediate->Draw(12, 0);
        program.unbind(*context);

        // A default-usage target can't be mapped for reading, so its pixels go through a staging
        // copy. Starting from the target's own description keeps size and format equal, which
        // CopyResource needs; the bind flags must be cleared because a staging texture may have
        // none.
        host::D3D11_TEXTURE2D_DESC desc{};
        target->GetDesc(&desc);
        desc.Usage = host::D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = host::D3D11_CPU_ACCESS_READ;
        cComRef<host::ID3D11Texture2D> staging;
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions only compile in functions
        // returning void.
        EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, staging.put()), host::S_OK);
        immediate->CopyResource(staging.get(), target.get());
        host::D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(immediate->Map(staging.get(), 0, host::D3D11_MAP_READ, 0, &mapped), host::S_OK);
        const auto* pixels = static_cast<const std::uint8_t*>(mapped.pData);
        // Rows are RowPitch bytes apart, which may be more than the 16 * 4 = 64 bytes of pixels.
        // The centre is row 8, column 8, so the red byte sits at 8 * RowPitch + 32.
        const int red = pixels[(kWhiteTargetSize / 2) * mapped.RowPitch + kWhiteTargetSize / 2 * 4];
        immediate->Unmap(staging.get(), 0);
        return red;
    }

    // One clip plane through the eye facing away from the square, which it
    // therefore cuts away whole while the count is 1.
    static void setClipPlanes(cShaderProgram& node, std::int32_t count) {
        std::int32_t words = 0;
        ShaderArgument* normals = node.argument(zemCore::cString("clipPlaneNormals"), words);
        normals->values[2] = 0x3f800000u;  // z of the first normal: 1.0f
        node.argumentChanged.fire(*normals);
        ShaderArgument* planes = node.argument(zemCore::cString("clipPlaneCount"), words);
        planes->values[0] = std::uint32_t(count);
        node.argumentChanged.fire(*planes);
    }

    std::shared_ptr<cShaderProgram> clippingNode() {
        auto node = programNode("planeClipping", resourceText("PlaneClipping_PS.hlsl"));
        node->addArgument(zemCore::cString("clipPlaneCount"), ShaderArgumentType::Int, 1, 1);
        node->addArgument(zemCore::cString("clipPlanePositions"), ShaderArgumentType::Float, 3, 5);
        node->addArgument(zemCore::cString("clipPlaneNormals"), ShaderArgumentType::Float, 3, 5);
        return node;
    }

    // Declared first and so destroyed last, after the resources and programs made with it. The two
    // raw pointers below are borrowed from it and are not released here.
    std::shared_ptr<cNativeContext3DDX> context;
    host::ID3D11Device* device = nullptr;
    host::ID3D11DeviceContext* immediate = nullptr;
    cComRef<host::ID3D11Texture2D> target;
    cComRef<host::ID3D11RenderTargetView> targetView;
    cComRef<host::ID3D11Buffer> matrixBuffer;
    cComRef<host::ID3D11Buffer> materialBuffer;
    cComRef<host::ID3D11Buffer> lightBuffer;
    cComRef<host::ID3D11Buffer> quad;
    // Held for the whole test, as defaultProgram does not keep its node alive and would otherwise
    // bind nothing.
    std::shared_ptr<cShaderProgram> defaultNode;
    std::unique_ptr<cDXShaderProgram> defaultProgram;
};

TEST_F(cDXShaderProgramTest, DefaultProgramDrawsAndClipPlanesCut) {
    EXPECT_EQ(drawCentre(*defaultProgram), 255);
    const auto node = clippingNode();
    const auto clipping = cDXShaderProgram::create(node);
    clipping->setPartner(defaultProgram.get());
    setClipPlanes(*node, 1);
    EXPECT_EQ(drawCentre(*clipping), 0);
    // Changes the count after the program has already been drawn, so the 255 below also proves
    // that a later event reaches an existing buffer.
    setClipPlanes(*node, 0);
    EXPECT_EQ(drawCentre(*clipping), 255);
}

TEST_F(cDXShaderProgramTest, PermutationsAreFoundAgainByPartner) {
    const auto node = clippingNode();
    const auto clipping = cDXShaderProgram::create(node);
    const auto outerNode = programNode("outer", zemCore::cString("<FORWARD>\r\nint unused;\r\n</FORWARD>\r\n"));
    const auto outer = cDXShaderProgram::create(outerNode);
    // Makes a chain of three: clipping can take outer as partner, which in turn has the default
    // program.
    outer->setPartner(defaultProgram.get());

    clipping->setPartner(defaultProgram.get());
    drawCentre(*clipping);
    clipping->setPartner(outer.get());
    drawCentre(*clipping);
    ASSERT_EQ(clipping->permutations().count(), 2u);
    EXPECT_NE(clipping->permutations().at(0)->key, clipping->permutations().at(1)->key);
    // The test never draws outer itself; its first permutation comes from being used as the
    // partner of clipping.
    EXPECT_EQ(clipping->permutations().at(1)->partnerKey, outer->permutations().at(0)->key);
    EXPECT_NE(clipping->permutations().at(1)->pixelSource.toStdString().find("int unused;"), std::string::npos);

    clipping->setPartner(defaultProgram.get());
    // Checked before the next draw: choosing a known partner again must select its old entry at
    // once.
    EXPECT_EQ(clipping->currentIndex(), 0);
    drawCentre(*clipping);
    EXPECT_EQ(clipping->permutations().count(), 2u);

    // Without a partner the node's own texts make one permutation, found
    // again after another partner.
    clipping->setPartner(nullptr);
    // Called for its effect, not its result: it adds the third entry, index 2, without a draw.
    clipping->currentPermutation();
    clipping->setPartner(defaultProgram.get());
    clipping->setPartner(nullptr);
    EXPECT_EQ(clipping->currentIndex(), 2);
    EXPECT_EQ(clipping->permutations().count(), 3u);
}

// Arguments set before a permutation or a layout's buffer exists still
// reach the shader: a new buffer is filled at its first bind.
TEST_F(cDXShaderProgramTest, NewArgumentBuffersGetTheCurrentValues) {
    const auto node = clippingNode();
    const auto clipping = cDXShaderProgram::create(node);
    clipping->setPartner(defaultProgram.get());
    setClipPlanes(*node, 1);
    RenderState state;
    clipping->bind(*context, state, 1);  // uploads into the LNT buffer
    EXPECT_EQ(drawCentre(*clipping), 0);  // LN compiles and makes a new buffer

    // A second partner's permutation, built after the last upload.
    const auto outerNode = programNode("outer", zemCore::cString("<FORWARD>\r\n</FORWARD>\r\n"));
    const auto outer = cDXShaderProgram::create(outerNode);
    outer->setPartner(defaultProgram.get());
    clipping->setPartner(outer.get());
    // No argument has changed since the last draw, so nothing but the first-bind fill can bring
    // the count of 1 into this buffer. Without it the square would show.
    EXPECT_EQ(drawCentre(*clipping), 0);
}

TEST_F(cDXShaderProgramTest, DestroyedProgramLeavesTheNodesEvent) {
    const auto node = clippingNode();
    // The program is destroyed at once while the node lives on, leaving only the node's event to
    // be fired.
    cDXShaderProgram::create(node).reset();
    std::int32_t words = 0;
    // Would reach freed memory if the handler stayed connected.
    node->argumentChanged.fire(*node->argument(zemCore::cString("clipPlaneCount"), words));
    EXPECT_EQ(words, 1);
}

TEST_F(cDXShaderProgramTest, ProgramOfDestroyedNodeBindsNothing) {
    auto node = clippingNode();
    const auto clipping = cDXShaderProgram::create(node);
    // Drops the last owner of the node, which works only because the program does not share
    // ownership.
    node.reset();
    RenderState state;
    EXPECT_NO_THROW(clipping->bind(*context, state, 3));
    EXPECT_NO_THROW(clipping->unbind(*context));
    EXPECT_EQ(clipping->permutations().count(), 0u);
}

// A set whose vertex stage fails is not kept, so the next bind tries again
// instead of drawing with a pixel shader alone.
TEST_F(cDXShaderProgramTest, FailedLaterStageLeavesTheSetUncompiled) {
    const auto node = programNode("broken", resourceText("Default_PS.hlsl"));
    node->setVertexShaderText(zemCore::cString("#version 450\r\nnot a shader\r\n"));
    const auto broken = cDXShaderProgram::create(node);
    RenderState state;
    // The second round shows that the failure repeats instead of being taken for a finished set.
    // The permutation entry itself is kept and reused, so the count stays 1, while the pixel
    // shader of layout 3, the one bound, stays null although its own text is valid.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(broken->bind(*context, state, 3), zemCore::cExceptionBase) << attempt;
        ASSERT_EQ(broken->permutations().count(), 1u);
        EXPECT_EQ(broken->permutations().at(0)->stages[3].pixelShader.get(), nullptr) << attempt;
    }
}

// A geometry stage that drops every triangle must not outlast its program.
TEST_F(cDXShaderProgramTest, GeometryStageEndsWithItsProgram) {
    const auto dropping = programNode("dropping", resourceText("Default_PS.hlsl"));
    dropping->geometryShaderText = zemCore::cString("#version 450\r\nlayout(triangles) in;\r\n"
                                                    "layout(triangle_strip, max_vertices = 3) out;\r\n"
                                                    "void main() {}\r\n");
    const auto withGeometry = cDXShaderProgram::create(dropping);
    EXPECT_EQ(drawCentre(*withGeometry), 0);
    // The order matters: both draws use the same immediate context, so a geometry shader left
    // bound by the first would drop these triangles too and give 0.
    EXPECT_EQ(drawCentre(*defaultProgram), 255);
}

}  // namespace
