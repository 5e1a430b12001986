/*
 * Draws one green triangle over a blue background into an offscreen target and checks the pixels
 * that come back. The scene helper hooks its drawing onto the renderer's end-of-frame event, so a
 * test only asks for a picture and the begin, render and end calls run in order behind it. The
 * tests compare one sample with four, change the size between frames, and make device calls fail
 * in the middle of a frame. Probe pixels lie well inside each half, so only the diagonal test
 * depends on edge coverage.
 */
#include "render/dx11/cDXTextureRenderTarget.h"

#include "canvas/image/cImage.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXShaderProgram.h"
#include "render/dx11/cDXTexture.h"
#include "render/dx11/cDXVertexArraySet.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTexture.h"

#include "core/cExceptionBase.h"
#include "host/gfx/gfxFaults.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace zemGraphics;
using namespace host;

namespace {

using Bgra = std::array<int, 4>;

// A target cleared to blue with a green triangle over its lower-left half,
// drawn by the default program when the renderer's frame ends.
struct sScene {
    explicit sScene(cDXTextureRenderTarget& target) : target(target) {
        target.clearColor[0] = 0.0f;
        target.clearColor[1] = 0.0f;
        target.clearColor[2] = 1.0f;
        target.clearColor[3] = 1.0f;
        renderer->setContext(target.context());
        // The handler keeps a pointer to this scene, so the scene must stay at the address where
        // it was built.
        renderer->frameRendered.addHandler([this] { drawTriangle(); });
    }
    void drawTriangle() {
        auto object = renderer->createContextProgram(renderer->defaultProgram);
        // The raw pointer borrows from object, which has to live until unbind below.
        auto* program = dynamic_cast<cDXShaderProgram*>(object.get());
        renderer->defaultProgram->setContextObject(object);
        zemCore::cArray<zemMath::Vector3<float>> corners;
        // Clip space has y pointing up while image rows run from the top down. In a 32 x 32
        // picture, pixel (4, 27) has its centre at about (-0.72, -0.72), inside the triangle, and
        // (27, 4) lies at (0.72, 0.72), outside it.
        corners.append({-1.0f, -1.0f, 0.5f});
        corners.append({1.0f, -1.0f, 0.5f});
        corners.append({-1.0f, 1.0f, 0.5f});
        zemCore::cArray<unsigned> indices;
        for (unsigned i : {0u, 1u, 2u}) indices.append(i);
        cDXVertexArraySet set(*target.context(), 0, corners, indices, {});
        RenderState state;
        // Lines give the unlit material colour; the triangle stays solid.
        state.renderOption.renderMode = RenderMode::Lines;
        cMaterial material("m");
        material.setAmbientColor({0.0f, 0.0f, 0.0f});
        material.setDiffuseColor({0.0f, 1.0f, 0.0f});
        // The state holds only the address of this local, so it must be set before the constants
        // are written and the material must outlive the draw.
        state.material = &material;
        renderer->updateTransformConstants(state);
        renderer->updateMaterialConstants(state);
        program->bind(*target.context(), state, set.layoutCode());
        set.draw(*target.context(), cContextVertexArraySet::TriangleList, true, 3, 0);
        program->unbind(*target.context());
    }
    // The separator is empty, so the triangle comes from the frameRendered handler alone. The
    // result is a reference to the target's own image, not a copy, so it must not be used after
    // the target is gone.
    const zemImaging::cImage& picture() {
        target.beginRender();
        target.render(*renderer, cSeparator::create());
        target.endRender();
        return target.resultImage();
    }
    cDXTextureRenderTarget& target;
    std::unique_ptr<cDXRenderer> renderer = cDXRenderer::create();
};

// Rows are stepped by rowBytes, not width times four, because a row may be padded. Nothing checks
// the range, so x and y must lie inside the image.
Bgra pixel(const zemImaging::cImage& image, unsigned x, unsigned y) {
    const std::uint8_t* p = image.data() + y * image.rowBytes() + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(cDXTextureRenderTargetTest, SingleSampledTargetRendersStraightIntoTheOutput) {
    cDXTextureRenderTarget target({32, 32}, 5, 1, true, false);
    sScene scene(target);
    const auto& image = scene.picture();
    EXPECT_EQ(target.outputTexture()->image().get(), &image);
    // With one sample there is nothing to resolve, so both names refer to one texture.
    EXPECT_EQ(target.renderContextTexture, target.outputContextTexture);
    EXPECT_EQ(image.width(), 32u);
    EXPECT_EQ(pixel(image, 4, 27), (Bgra{0, 255, 0, 255}));
    EXPECT_EQ(pixel(image, 27, 4), (Bgra{255, 0, 0, 255}));
}

TEST(cDXTextureRenderTargetTest, MultisampledTargetResolvesEdgesBetweenTheTwoColours) {
    cDXTextureRenderTarget target({32, 32}, 5, 4, true, false);
    sScene scene(target);
    const auto& image = scene.picture();
    EXPECT_NE(target.renderContextTexture, target.outputContextTexture);
    EXPECT_EQ(pixel(image, 4, 27), (Bgra{0, 255, 0, 255}));
    EXPECT_EQ(pixel(image, 27, 4), (Bgra{255, 0, 0, 255}));
    // Along the diagonal every pixel is a mix of the two; some are split.
    int mixed = 0;
    for (unsigned x = 0; x < 32; ++x) {
        const Bgra edge = pixel(image, x, x);
        // The edge passes through the centre of each pixel (x, x). Blue and green shares add up to
        // the whole, and rounding each one separately may shift the sum: two samples of four can
        // give 128 + 128 = 256.
        EXPECT_NEAR(edge[0] + edge[1], 255, 2) << x;
        EXPECT_EQ(edge[2], 0) << x;
        if (edge[0] > 8 && edge[1] > 8) ++mixed;
    }
    EXPECT_GT(mixed, 16);
}

TEST(cDXTextureRenderTargetTest, AResizedTargetRendersAtTheNewSize) {
    cDXTextureRenderTarget target({32, 32}, 5, 4, true, false);
    sScene scene(target);
    scene.picture();
    // Held here too, to see whether the target lets go of them.
    ID3D11Texture2D* oldTextures[2] = {target.renderContextTexture->texture2D.get(),
                                       target.outputContextTexture->texture2D.get()};
    // Without this extra reference the pointers could dangle once the target drops its textures,
    // and the final Release could not report the remaining count.
    for (ID3D11Texture2D* texture : oldTextures) texture->AddRef();
    target.setSize({16, 16});
    const auto& image = scene.picture();
    // Ours were the last references: the textures of the old size are gone.
    for (ID3D11Texture2D* texture : oldTextures) EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(image.width(), 16u);
    EXPECT_EQ(image.height(), 16u);
    EXPECT_EQ(target.renderContextTexture->textureDesc.Width, 16u);
    EXPECT_EQ(target.outputContextTexture->textureDesc.Width, 16u);
    EXPECT_EQ(pixel(image, 2, 13), (Bgra{0, 255, 0, 255}));
    EXPECT_EQ(pixel(image, 13, 2), (Bgra{255, 0, 0, 255}));
}

// A view or texture the device could not make fails the frame, naming the
// call, instead of returning a blank or stale picture; the next frame tries
// again.
TEST(cDXTextureRenderTargetTest, FailedCreationFailsTheFrameAndTheNextTriesAgain) {
    const struct {
        const char* call;
        const char* message;
    } faults[] = {
        {"CreateTexture2D", "CreateTexture2D-Depth 8007000E"},
        {"CreateDepthStencilView", "CreateDepthStencilView 8007000E"},
        {"CreateRenderTargetView", "CreateRenderTargetView 8007000E"},
    };
    // Each fault gets a new target, so the textures and views have yet to be made when its frame
    // begins.
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.call);
        cDXTextureRenderTarget target({16, 16}, 5, 1, true, false);
        sScene scene(target);
        // Armed only after target and scene exist, so the fault hits a call made during the frame.
        // E_OUTOFMEMORY is the 8007000E in the messages.
        failNextGfxCall(fault.call, E_OUTOFMEMORY);
        // Stays empty if nothing is thrown, which then fails the comparison below.
        std::string message;
        try {
            scene.picture();
        } catch (const zemCore::cExceptionBase& failure) {
            message = failure.message.toStdString();
        }
        clearGfxFaults();
        EXPECT_EQ(message, fault.message);
        // The exception left picture() early, so the frame it began is closed here before the next
        // beginRender.
        target.endRender();
        const auto& image = scene.picture();
        EXPECT_EQ(pixel(image, 2, 13), (Bgra{0, 255, 0, 255}));
        EXPECT_EQ(pixel(image, 13, 2), (Bgra{255, 0, 0, 255}));
    }
}

}  // namespace
