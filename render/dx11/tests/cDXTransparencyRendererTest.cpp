#include "render/dx11/cDXTransparencyRenderer.h"

#include "canvas/image/cImage.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "geometry/cTriangleMesh.h"
#include "host/gfx/gfxFaults.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace zemGraphics;
using namespace host;

namespace {

constexpr int kFrameSize = 64;

// A flat polygon in clip coordinates (the frame draws without a camera, so
// x and y run -1 to 1 and z is the depth), unlit in one colour; a
// transparency above 0 puts it into the transparent pass.
struct sLayer {
    std::vector<zemMath::Vector3<float>> corners;
    zemMath::Color3<float> colour;
    float transparency;
};

sLayer rectangle(float left, float top, float right, float bottom, float z, zemMath::Color3<float> colour,
                 float transparency) {
    return {{{left, bottom, z}, {right, bottom, z}, {right, top, z}, {left, top, z}}, colour, transparency};
}

std::shared_ptr<cSeparator> makeScene(const std::vector<sLayer>& layers) {
    auto root = cSeparator::create();
    auto face = std::make_shared<cFaceRenderOption>("unlit");
    face->faceCulling = FaceCulling::None;
    face->faceLighting = FaceLighting::Off;
    root->addNode(face);
    for (const sLayer& layer : layers) {
        auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
        for (const auto& corner : layer.corners) mesh->vertices().append(corner);
        for (unsigned i = 2; i < layer.corners.size(); ++i) mesh->triangles().append({0, i - 1, i});
        auto material = std::make_shared<cMaterial>("m");
        material->setAmbientColor(layer.colour);
        material->setDiffuseColor(layer.colour);
        material->setTransparency(layer.transparency);
        auto group = cSeparator::create();
        group->addNode(material);
        group->addNode(cTriangleMeshNode::create(mesh, "layer"));
        root->addNode(group);
    }
    return root;
}

// One renderer drawing 64 x 64 frames into an offscreen target cleared to
// dark blue; pictures are BGRA rows, top first.
struct sView {
    explicit sView(int samples, bool transparency = true) : target({kFrameSize, kFrameSize}, 5, samples, true, false) {
        target.clearColor[0] = 0.0f;
        target.clearColor[1] = 0.0f;
        target.clearColor[2] = 0.25f;
        target.clearColor[3] = 1.0f;
        renderer->setContext(target.context());
        renderer->setTransparencyEnabled(transparency);
    }
    cDXTransparencyRenderer* transparency() const {
        return dynamic_cast<cDXTransparencyRenderer*>(renderer->transparencyRenderer.get());
    }
    std::vector<std::uint8_t> picture(const std::shared_ptr<cNode>& root) {
        target.beginRender();
        return finish(root);
    }
    // The rest of a frame whose beginRender the caller made.
    std::vector<std::uint8_t> finish(const std::shared_ptr<cNode>& root) {
        target.render(*renderer, root);
        target.endRender();
        const zemImaging::cImage& image = target.resultImage();
        std::vector<std::uint8_t> bytes;
        for (unsigned y = 0; y < image.height(); ++y) {
            const std::uint8_t* row = image.data() + y * image.rowBytes();
            bytes.insert(bytes.end(), row, row + kFrameSize * 4);
        }
        return bytes;
    }
    cDXTextureRenderTarget target;
    std::unique_ptr<cDXRenderer> renderer = cDXRenderer::create();
};

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

double linear(double s) { return s <= 0.0404482362771082 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); }

// The picture's channel at a pixel (0 blue, 1 green, 2 red).
int channel(const std::vector<std::uint8_t>& picture, int x, int y, int c) {
    return picture[(y * kFrameSize + x) * 4 + c];
}

class cDXTransparencyRendererTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { clearGfxFaults(); }
    void TearDown() override { clearGfxFaults(); }
};

TEST_P(cDXTransparencyRendererTest, DrawingOrderDoesNotChangeThePicture) {
    std::vector<sLayer> layers = {
        rectangle(-0.9f, 0.9f, 0.3f, -0.3f, 0.4f, {1.0f, 0.2f, 0.2f}, 0.5f),
        rectangle(-0.3f, 0.5f, 0.9f, -0.9f, 0.6f, {0.2f, 1.0f, 0.2f}, 0.4f),
        rectangle(-0.6f, 0.2f, 0.6f, -0.6f, 0.2f, {0.2f, 0.2f, 1.0f}, 0.7f),
        // Coincident: one depth, two colours.
        rectangle(-1.0f, -0.5f, 0.0f, -1.0f, 0.5f, {1.0f, 1.0f, 0.0f}, 0.5f),
        rectangle(-1.0f, -0.5f, 0.0f, -1.0f, 0.5f, {0.0f, 1.0f, 1.0f}, 0.5f),
    };
    // Forty faint layers in one corner: more than a sample composites.
    for (int i = 0; i < 40; ++i)
        layers.push_back(rectangle(0.6f, 1.0f, 1.0f, 0.6f, 0.05f + 0.02f * float(i),
                                   {float(i % 3) * 0.5f, float(i % 5) * 0.25f, 1.0f - float(i % 2)}, 0.9f));
    std::vector<sLayer> reversed(layers.rbegin(), layers.rend());

    sView view(GetParam());
    const auto forward = view.picture(makeScene(layers));
    const auto backward = view.picture(makeScene(reversed));
    EXPECT_EQ(largestDifference(forward, backward), 0);

    // Where only the red layer lies over the background, it is blended as
    // an ordinary draw would: in linear light (the target stores linear).
    const double alpha = 0.5;
    const double expectedRed = alpha * linear(1.0) + (1.0 - alpha) * 0.0;
    const double expectedBlue = alpha * linear(0.2) + (1.0 - alpha) * 0.25;
    EXPECT_NEAR(channel(forward, 6, 6, 2), expectedRed * 255.0, 2.0);
    EXPECT_NEAR(channel(forward, 6, 6, 0), expectedBlue * 255.0, 2.0);
}

TEST_P(cDXTransparencyRendererTest, OneLayerLooksAsPlainBlendingDrawsItEvenAtOccluderEdges) {
    // An opaque white triangle with a slanted edge, a red layer behind it
    // and a green one in front of part of it.
    std::vector<sLayer> layers = {
        {{{-1.0f, -1.0f, 0.3f}, {0.7f, -1.0f, 0.3f}, {-1.0f, 0.9f, 0.3f}}, {1.0f, 1.0f, 1.0f}, 0.0f},
        rectangle(-1.0f, 1.0f, 1.0f, -1.0f, 0.6f, {1.0f, 0.0f, 0.0f}, 0.5f),
        rectangle(-0.2f, 0.2f, 1.0f, -1.0f, 0.1f, {0.0f, 1.0f, 0.0f}, 0.6f),
    };
    sView ordered(GetParam());
    sView plain(GetParam(), false);
    const auto scene = makeScene(layers);
    const auto picture = ordered.picture(scene);
    const auto reference = plain.picture(scene);
    ASSERT_TRUE(ordered.transparency()->hasStorage());
    EXPECT_LE(largestDifference(picture, reference), 2);
    // Hidden parts of the red layer leave the occluder white.
    EXPECT_EQ(channel(picture, 4, 60, 1), 255);
}

TEST_P(cDXTransparencyRendererTest, AlwaysOnTopLayersAfterTheTransparentPassAreKept) {
    // A red layer in the transparent pass and, in an always-on-top group, a
    // green one across it: the second capture pass must append its
    // fragments as the first did.
    const auto scene = makeScene({rectangle(-1.0f, 0.6f, 0.6f, -1.0f, 0.5f, {1.0f, 0.0f, 0.0f}, 0.5f)});
    auto onTop = cSeparator::create();
    auto always = cRenderOption::create();
    always->setDepthFunction(DepthFunction::Always);
    onTop->addNode(always);
    onTop->addNode(makeScene({rectangle(-0.6f, 1.0f, 1.0f, -0.6f, 0.2f, {0.0f, 1.0f, 0.0f}, 0.5f)}));
    scene->addNode(onTop);

    sView ordered(GetParam());
    sView plain(GetParam(), false);
    const auto picture = ordered.picture(scene);
    const auto reference = plain.picture(scene);
    ASSERT_TRUE(ordered.transparency()->hasStorage());
    EXPECT_LE(largestDifference(picture, reference), 2);
    // Green alone, then green over red.
    EXPECT_GT(channel(picture, 58, 6, 1), 100);
    EXPECT_GT(channel(picture, 32, 32, 1), 100);
    EXPECT_GT(channel(picture, 32, 32, 2), 40);
}

TEST_P(cDXTransparencyRendererTest, OverflowingFragmentsAreDroppedAndListsStayWhole) {
    // Six layers over the whole view are at least 24,576 fragments for
    // 16,383 nodes.
    std::vector<sLayer> layers;
    for (int i = 0; i < 6; ++i) {
        const float z = 0.2f + 0.1f * float(i);
        layers.push_back({{{-1.0f, -1.0f, z}, {3.0f, -1.0f, z}, {-1.0f, 3.0f, z}}, {1.0f, 1.0f, 1.0f}, 0.5f});
    }
    sView view(GetParam());
    const auto picture = view.picture(makeScene(layers));
    cDXTransparencyRenderer& transparency = *view.transparency();
    const std::uint32_t nodes = cDXTransparencyRenderer::nodeCapacity({kFrameSize, kFrameSize});
    ASSERT_EQ(nodes, std::uint32_t(kFrameSize * kFrameSize * 4));

    // Every sample shows some number of whole white layers over the
    // background; a pixel is the mean of its samples.
    std::vector<double> means = {0.0};
    for (int sample = 0; sample < GetParam(); ++sample) {
        std::vector<double> more;
        for (double sum : means)
            for (int k = 0; k <= 6; ++k) more.push_back(sum + (1.0 - std::pow(0.5, k)) * 255.0 / GetParam());
        means = std::move(more);
    }
    for (int y = 0; y < kFrameSize; ++y)
        for (int x = 0; x < kFrameSize; ++x) {
            const int red = channel(picture, x, y, 2);
            const bool whole =
                std::any_of(means.begin(), means.end(), [red](double mean) { return std::abs(red - mean) <= 2.0; });
            ASSERT_TRUE(whole) << x << "," << y << ": " << red;
        }

    // The lists as the capture left them: every address inside the
    // storage, every node in exactly one list.
    auto* native = dynamic_cast<cNativeContext3DDX*>(view.target.context().get());
    ID3D11Device* device = native->device();
    ID3D11DeviceContext* immediate = native->immediateContext();
    D3D11_TEXTURE2D_DESC headDesc{};
    transparency.headTexture->GetDesc(&headDesc);
    headDesc.Usage = D3D11_USAGE_STAGING;
    headDesc.BindFlags = 0;
    headDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    cComRef<ID3D11Texture2D> heads;
    ASSERT_EQ(device->CreateTexture2D(&headDesc, nullptr, heads.put()), S_OK);
    immediate->CopyResource(heads.get(), transparency.headTexture.get());
    const D3D11_BUFFER_DESC nodeDesc{nodes * 12, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    cComRef<ID3D11Buffer> nodeCopy;
    ASSERT_EQ(device->CreateBuffer(&nodeDesc, nullptr, nodeCopy.put()), S_OK);
    immediate->CopyResource(nodeCopy.get(), transparency.nodeBuffer.get());
    D3D11_MAPPED_SUBRESOURCE headMap{};
    D3D11_MAPPED_SUBRESOURCE nodeMap{};
    ASSERT_EQ(immediate->Map(heads.get(), 0, D3D11_MAP_READ, 0, &headMap), S_OK);
    ASSERT_EQ(immediate->Map(nodeCopy.get(), 0, D3D11_MAP_READ, 0, &nodeMap), S_OK);
    std::vector<std::uint32_t> next(nodes * 3);
    std::memcpy(next.data(), nodeMap.pData, nodes * 12);
    std::vector<int> seen(nodes, 0);
    for (int y = 0; y < kFrameSize; ++y) {
        std::uint32_t address = 0;
        for (int x = 0; x < kFrameSize; ++x) {
            std::memcpy(&address, static_cast<const std::uint8_t*>(headMap.pData) + y * headMap.RowPitch + x * 4, 4);
            // The resolve marks the heads it has composited in their top bit.
            address &= 0x7FFFFFFFu;
            for (int steps = 0; address != 0; ++steps) {
                ASSERT_LT(address, nodes);
                // Where a layer's triangles meet, a multisampled pixel may
                // hold a fragment of each.
                ASSERT_LE(steps, 12);
                ++seen[address];
                address = next[address * 3];
            }
        }
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), std::ptrdiff_t(nodes - 1));
}

INSTANTIATE_TEST_SUITE_P(Samples, cDXTransparencyRendererTest, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "x" + std::to_string(info.param);
                         });

TEST(cDXTransparencyRendererCapacityTest, FourNodesAPixelWithinWhatABufferMayHold) {
    EXPECT_EQ(cDXTransparencyRenderer::nodeCapacity({1920, 1080}), 8294400u);
    // 3840 x 2160 would need 398 MB.
    EXPECT_EQ(cDXTransparencyRenderer::nodeCapacity({3840, 2160}), 134217728u / 12u);
    EXPECT_EQ(cDXTransparencyRenderer::nodeCapacity({0, 1080}), 0u);
}

TEST(cDXTransparencyRendererFaultTest, AFailedTransparentPassLeavesTheNextFrameWhole) {
    const std::vector<sLayer> layers = {rectangle(-1.0f, 0.5f, 0.5f, -1.0f, 0.3f, {1.0f, 0.5f, 0.0f}, 0.5f),
                                        rectangle(-0.5f, 1.0f, 1.0f, -0.5f, 0.6f, {0.0f, 0.5f, 1.0f}, 0.5f)};
    sView fresh(4);
    const auto expected = fresh.picture(makeScene(layers));

    sView view(4);
    const auto scene = makeScene(layers);
    auto broken = std::make_shared<cShaderProgram>("broken");
    broken->setPixelShaderText("<FORWARD>\r\nthis is not a shader\r\n</FORWARD>\r\n");
    auto transparentGroup = std::dynamic_pointer_cast<cSeparator>(scene->child(1));
    transparentGroup->insertNode(broken, 0);
    EXPECT_THROW(view.picture(scene), zemCore::cExceptionBase);
    EXPECT_EQ(view.transparency()->captureRoot->childCount(), 2u);
    transparentGroup->removeNode(broken);
    EXPECT_EQ(largestDifference(view.picture(scene), expected), 0);
}

TEST(cDXTransparencyRendererFaultTest, FailedAllocationIsReportedAndTheFrameBlendsInstead) {
    struct sFault {
        const char* call;
        unsigned skip;
    };
    const sFault faults[] = {{"CreateBuffer", 0},           {"CreateTexture2D", 0},
                             {"CreateRenderTargetView", 0}, {"CreateUnorderedAccessView", 0},
                             {"CreateShaderResourceView", 0}, {"CreateBuffer", 1},
                             {"CreateUnorderedAccessView", 1}, {"CreateShaderResourceView", 1}};
    const auto scene = makeScene({rectangle(-1.0f, 0.5f, 0.5f, -1.0f, 0.3f, {1.0f, 0.5f, 0.0f}, 0.5f),
                                  rectangle(-0.5f, 1.0f, 1.0f, -0.5f, 0.6f, {0.0f, 0.5f, 1.0f}, 0.5f)});
    sView plain(1, false);
    const auto reference = plain.picture(scene);
    for (const sFault& fault : faults) {
        SCOPED_TRACE(std::string(fault.call) + " after " + std::to_string(fault.skip));
        clearGfxFaults();
        sView view(1);
        std::vector<std::string> reports;
        view.transparency()->errorEvent.addHandler(
            [&reports](std::shared_ptr<zemCore::cError> error) { reports.push_back(error->message().toStdString()); });
        view.target.beginRender();
        failNextGfxCall(fault.call, E_OUTOFMEMORY, fault.skip);
        const auto picture = view.finish(scene);
        EXPECT_FALSE(view.transparency()->hasStorage());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(std::string(fault.call) + " 8007000E"), std::string::npos) << reports[0];
        EXPECT_EQ(largestDifference(picture, reference), 0);
        // Once per size, not once per frame.
        view.picture(scene);
        EXPECT_EQ(reports.size(), 1u);
    }
    clearGfxFaults();
}

}  // namespace
