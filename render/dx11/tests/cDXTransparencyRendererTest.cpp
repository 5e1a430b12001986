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
#include <tuple>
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

// A layer over the view's top rows (all of it for kFrameSize): one triangle
// whose other edges pass outside the view, so every pixel it covers gets
// exactly one fragment from it with one sample.
sLayer topRows(int rows, float z, zemMath::Color3<float> colour, float transparency) {
    const float bottom = 1.0f - 2.0f * float(rows) / kFrameSize;
    return {{{-5.0f, bottom, z}, {5.0f, bottom, z}, {0.0f, bottom + 10.0f, z}}, colour, transparency};
}

// The lists as the last capture left them: every address inside the
// storage, no node in two lists.
void expectWholeLists(sView& view) {
    cDXTransparencyRenderer& transparency = *view.transparency();
    const std::uint32_t nodes = transparency.nodeCount();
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
    std::vector<std::uint32_t> next(std::size_t{nodes} * 3);
    std::memcpy(next.data(), nodeMap.pData, std::size_t{nodes} * 12);
    std::vector<int> seen(nodes, 0);
    for (int y = 0; y < kFrameSize; ++y) {
        std::uint32_t address = 0;
        for (int x = 0; x < kFrameSize; ++x) {
            std::memcpy(&address, static_cast<const std::uint8_t*>(headMap.pData) + y * headMap.RowPitch + x * 4, 4);
            // The resolve marks the heads it has composited in their top bit.
            address &= 0x7FFFFFFFu;
            for (int steps = 0; address != 0; ++steps) {
                ASSERT_LT(address, nodes);
                // Where a clipped layer's triangles meet, a multisampled
                // pixel may hold a fragment of each.
                ASSERT_LE(steps, 72);
                ASSERT_EQ(++seen[address], 1) << "node " << address;
                address = next[std::size_t{address} * 3];
            }
        }
    }
    EXPECT_EQ(seen[0], 0);
}

struct sStorageCase {
    const char* name;
    // The renderer's limit in nodes; 0 keeps its default.
    std::uint64_t limitNodes;
    bool banded;
};

TEST_P(cDXTransparencyRendererTest, DeepFramesLoseNoFragmentWhateverTheStorageLimit) {
    // Six layers over the whole view and thirty more over its top eight
    // rows: 39,936 fragments, where the storage starts with 16,384 nodes.
    // They are drawn far to near, so the fragments a full storage would
    // lose are the nearest, which show most.
    std::vector<sLayer> layers;
    // Depth, rows covered and layer.
    std::vector<std::tuple<float, int, sLayer>> byDepth;
    for (int i = 0; i < 36; ++i) {
        const float z = 0.95f - 0.025f * float(i);
        const zemMath::Color3<float> colour{float(i % 3) * 0.5f, float(i % 4) / 3.0f, float(i % 5) / 4.0f};
        const int rows = i < 6 ? kFrameSize : 8;
        layers.push_back(topRows(rows, z, colour, 0.6f));
        byDepth.emplace_back(z, rows, layers.back());
    }
    constexpr std::uint64_t kFragments = 6 * kFrameSize * kFrameSize + 30 * kFrameSize * 8;
    // The sorted reference: each pixel's layers composited near to far in
    // linear light over the background, from the colours as the capture
    // stores them (8 bits a channel).
    std::sort(byDepth.begin(), byDepth.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    const auto stored = [](double c) { return std::floor(c * 255.0 + 0.5) / 255.0; };
    const auto expected = [&](int y, int c) {
        double colour = 0.0;
        double transmittance = 1.0;
        for (const auto& [z, rows, layer] : byDepth) {
            if (y >= rows) continue;
            const double alpha = stored(1.0 - layer.transparency);
            const float value = c == 0 ? layer.colour.blue : c == 1 ? layer.colour.green : layer.colour.red;
            colour += transmittance * alpha * linear(stored(value));
            transmittance *= 1.0 - alpha;
        }
        const double background = c == 0 ? 0.25 : 0.0;
        return (colour + transmittance * background) * 255.0;
    };

    const sStorageCase cases[] = {
        {"the default limit: the storage grows", 0, false},
        {"a limit below the need: bands", 10000, true},
        {"a band over the limit: halved", 8000, true},
    };
    // With several samples the rasteriser's clipping splits the layers into
    // triangles whose shared edges give some pixels two fragments of one
    // layer, so there every case must count what the first counted.
    std::uint64_t counted = GetParam() == 1 ? kFragments : 0;
    for (const sStorageCase& c : cases) {
        SCOPED_TRACE(c.name);
        sView view(GetParam());
        if (c.limitNodes) view.renderer->transparencyStorageLimit = c.limitNodes * 12;
        const auto picture = view.picture(makeScene(layers));
        const sTransparencyStatistics statistics = view.transparency()->statistics();
        if (counted == 0) counted = statistics.fragments;
        EXPECT_GE(statistics.fragments, kFragments);
        EXPECT_EQ(statistics.fragments, counted);
        EXPECT_EQ(statistics.regions > 1, c.banded);
        if (c.limitNodes) {
            EXPECT_LE(statistics.storageBytes, c.limitNodes * 12);
        }
        for (int y = 0; y < kFrameSize; ++y)
            for (int x = 0; x < kFrameSize; ++x)
                for (int channelIndex = 0; channelIndex < 3; ++channelIndex)
                    ASSERT_NEAR(channel(picture, x, y, channelIndex), expected(y, channelIndex), 2.0)
                        << x << "," << y << " channel " << channelIndex;
        expectWholeLists(view);
        // The next frame draws the same picture from the storage it kept.
        EXPECT_EQ(largestDifference(view.picture(makeScene(layers)), picture), 0);
    }
}

TEST_P(cDXTransparencyRendererTest, FragmentsPastTheSortedOnesOfASampleStillShow) {
    // Forty faint layers over the whole view, more than a sample sorts:
    // the farthest eight are blended together behind the others. One
    // colour for all, so that their mean is exact, and the reference
    // composites all forty in order; without them the background would
    // show through about five levels more.
    constexpr int kLayers = 40;
    const zemMath::Color3<float> colour{1.0f, 0.5f, 0.25f};
    std::vector<sLayer> layers;
    for (int i = 0; i < kLayers; ++i) layers.push_back(topRows(kFrameSize, 0.9f - 0.02f * float(i), colour, 0.9f));
    sView view(GetParam());
    const auto picture = view.picture(makeScene(layers));
    const double alpha = std::floor(0.1 * 255.0 + 0.5) / 255.0;
    const double transmittance = std::pow(1.0 - alpha, kLayers);
    const float channels[3] = {colour.blue, colour.green, colour.red};
    for (int c = 0; c < 3; ++c) {
        const double stored = linear(std::floor(channels[c] * 255.0 + 0.5) / 255.0);
        const double background = c == 0 ? 0.25 : 0.0;
        const double expected = ((1.0 - transmittance) * stored + transmittance * background) * 255.0;
        for (const auto& [x, y] : {std::pair{5, 5}, std::pair{40, 60}})
            EXPECT_NEAR(channel(picture, x, y, c), expected, 1.5) << "channel " << c;
    }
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
        // The scene needs more than the first storage, which then fails to grow.
        bool deep;
    };
    const sFault faults[] = {{"CreateBuffer", 0, false},
                             {"CreateBuffer", 1, false},
                             {"CreateTexture2D", 0, false},
                             {"CreateRenderTargetView", 0, false},
                             {"CreateUnorderedAccessView", 0, false},
                             {"CreateShaderResourceView", 0, false},
                             {"CreateBuffer", 2, false},
                             {"CreateUnorderedAccessView", 1, false},
                             {"CreateShaderResourceView", 1, false},
                             {"CreateBuffer", 3, true},
                             {"CreateUnorderedAccessView", 2, true}};
    const auto scene = makeScene({rectangle(-1.0f, 0.5f, 0.5f, -1.0f, 0.3f, {1.0f, 0.5f, 0.0f}, 0.5f),
                                  rectangle(-0.5f, 1.0f, 1.0f, -0.5f, 0.6f, {0.0f, 0.5f, 1.0f}, 0.5f)});
    // Eight layers over the whole view: twice the first storage.
    std::vector<sLayer> deepLayers;
    for (int i = 0; i < 8; ++i)
        deepLayers.push_back(
            topRows(kFrameSize, 0.9f - 0.1f * float(i), {float(i % 2), 0.5f, float(i % 3) / 2.0f}, 0.5f));
    const auto deepScene = makeScene(deepLayers);
    sView plain(1, false);
    const auto reference = plain.picture(scene);
    const auto deepReference = plain.picture(deepScene);
    for (const sFault& fault : faults) {
        SCOPED_TRACE(std::string(fault.call) + " after " + std::to_string(fault.skip));
        clearGfxFaults();
        sView view(1);
        const auto& frameScene = fault.deep ? deepScene : scene;
        std::vector<std::string> reports;
        view.transparency()->errorEvent.addHandler(
            [&reports](std::shared_ptr<zemCore::cError> error) { reports.push_back(error->message().toStdString()); });
        view.target.beginRender();
        failNextGfxCall(fault.call, E_OUTOFMEMORY, fault.skip);
        const auto picture = view.finish(frameScene);
        EXPECT_FALSE(view.transparency()->hasStorage());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(std::string(fault.call) + " 8007000E"), std::string::npos) << reports[0];
        EXPECT_EQ(largestDifference(picture, fault.deep ? deepReference : reference), 0);
        // Once per size, not once per frame.
        view.picture(frameScene);
        EXPECT_EQ(reports.size(), 1u);
    }
    clearGfxFaults();
}

}  // namespace
