/*
 * Checks the life of context objects on fake devices: when a setter fires its event, when a
 * texture is uploaded, bound or freed, and when device objects are released. The lifetime tests
 * read a log in which a release line ends with the number passed to it, -1 standing for all
 * contexts. There the log is declared first, so it outlives the nodes and objects that write to
 * it.
 */
#include "render/cContextMeshBase.h"
#include "render/cContextTexture.h"
#include "render/cOnscreenContext3D.h"
#include "render/cTextureRenderTarget.h"

#include "core/cExceptionBase.h"
#include "render/tests/RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace renderTest;

// No pixel data is passed. A width of 0 gives the empty image that the upload test expects to be
// ignored.
std::shared_ptr<zemImaging::cImage> imageOf(unsigned width, unsigned height) {
    return std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(width, height),
                                                zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit,
                                                nullptr);
}

// Only present and clear leave a trace: one fires presented, the other records its depth. The
// other overrides do nothing or just report success.
class cFakeOnscreen : public cOnscreenContext3D {
public:
    bool makeCurrent() override { return true; }
    bool flush(bool) override { return true; }
    bool finish() override { return true; }
    bool setViewport() override { return true; }
    void present() override { presented.fire(); }
    void releaseBuffers() override {}
    void clear(float depth) override { clears.push_back(depth); }
    void resizeBuffers() override {}
    std::vector<float> clears;
};

TEST(cContext3DTest, SettersFireOnlyOnChange) {
    auto context = std::make_shared<cFakeOnscreen>();
    int sizes = 0;
    std::vector<unsigned> eyes;
    context->viewportSizeChanged.addHandler([&](const zemMath::Dimension2<int>&) { ++sizes; });
    context->eyeChanged.addHandler([&](unsigned eye) { eyes.push_back(eye); });
    // Equals the size a new context starts with, so it must not count, and neither must the
    // repeated 10 x 20. The same goes for eye 0 below.
    context->setViewportSize({0, 0});
    context->setViewportSize({10, 20});
    context->setViewportSize({10, 20});
    EXPECT_EQ(sizes, 1);
    context->setEye(0);
    context->setEye(2);
    context->setEye(2);
    EXPECT_EQ(eyes, std::vector<unsigned>{2});

    // The request has no effect while stereoSupported is false.
    context->setInstancedStereo(true);
    EXPECT_FALSE(context->instancedStereo);
    context->stereoSupported = true;
    context->setInstancedStereo(true);
    EXPECT_TRUE(context->instancedStereo);

    // clearToDefault resets the clear colour as well as clearing: alpha goes from 0.5 to 1, red
    // from 1 to 0, and one clear with depth 1 is recorded.
    context->clearColor = {1, 1, 1, 0.5f};
    context->clearToDefault();
    EXPECT_EQ(context->clearColor.alpha, 1.0f);
    EXPECT_EQ(context->clearColor.red, 0.0f);
    EXPECT_EQ(context->clears, std::vector<float>{1.0f});

    EXPECT_TRUE(context->isOnscreen());
    EXPECT_EQ(context->drawingInterface(), cOnscreenContext3D::UnknownInterface);
    EXPECT_EQ(context->gpuVendor(), cOnscreenContext3D::UnknownVendor);
}

TEST(cTextureRenderTargetTest, StartsWithAnEmptyOutputTexture) {
    // Inherits the constructors and leaves the rendering hooks empty, as only the state after
    // construction is examined.
    struct cTarget : cTextureRenderTarget {
        using cTextureRenderTarget::cTextureRenderTarget;
        void beginRender() override {}
        void render(cRenderer&, std::shared_ptr<cNode>) override {}
        void endRender() override {}
        zemImaging::cImage& resultImage() override { return *outputTexture()->image(); }
    };
    cTarget target({8, 4}, 5, 1, true);
    ASSERT_NE(target.outputTexture(), nullptr);
    EXPECT_EQ(target.outputTexture()->image(), nullptr);
    EXPECT_EQ(target.context(), nullptr);
    EXPECT_EQ(target.size.width, 8);
    EXPECT_EQ(target.clearColor[3], 1.0f);
}

TEST(cContextTextureTest, RefusesATextureWithoutImage) {
    auto node = cTexture::create();
    // The constructor itself throws, so no context texture comes into being.
    try {
        cFakeTexture texture(node, nullptr);
        FAIL() << "made a context texture without an image";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(std::string(e.message.utf8()), "Texture object must contain an image.");
    }
}

TEST(cContextTextureTest, ApplyUploadsOnceAndFreesStaticPixels) {
    struct sCase {
        const char* what;
        unsigned width;
        std::int32_t updateMode;
        bool renderTarget;
        std::vector<std::string> first, second;
        // Whether the node's image still has its width after two applies. In the empty row both
        // outcomes are 0, so there the flag decides nothing.
        bool imageKept;
    };
    // Sampler and texture are created on the first apply only. A static texture is then just bound
    // and its pixels are dropped, while a render target keeps them even in mode 0. The dynamic one
    // is updated on the second apply although nothing changed, so it needs its pixels. The empty
    // image leads to no device call at all.
    const sCase cases[] = {
        {"static", 2, 0, false, {"texture sampler", "texture create", "texture bind 0"}, {"texture bind 0"}, false},
        {"render target", 2, 0, true, {"texture sampler", "texture create", "texture bind 0"}, {"texture bind 0"}, true},
        {"dynamic", 2, 2, false, {"texture sampler", "texture create", "texture bind 0"},
         {"texture update", "texture bind 0"}, true},
        {"empty, never uploaded", 0, 0, false, {}, {}, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        cFakeContext context(nullptr);
        auto node = cTexture::create();
        node->setImage(imageOf(c.width, 2));
        node->updateMode = c.updateMode;
        node->renderTarget = c.renderTarget;
        cFakeTexture texture(node, &log);
        texture.apply(context, 0);
        EXPECT_EQ(log, c.first);
        log.clear();
        texture.apply(context, 0);
        EXPECT_EQ(log, c.second);
        // Freed pixels leave an image object of width 0 behind, not a null pointer.
        EXPECT_EQ(node->image()->width(), c.imageKept ? c.width : 0u);
    }
}

TEST(cContextObjectTest, NodeReleasesItsObjectBeforeItDies) {
    Log log;
    auto node = cTexture::create();
    node->setImage(imageOf(1, 1));
    auto object = std::make_shared<cFakeTexture>(node, &log);
    node->setContextObject(object);
    cFakeContext context(nullptr);
    object->apply(context, 0);
    log.clear();

    // This destroys the node only because the object does not own it. A strong reference back
    // would keep both alive, and nothing would be released.
    node.reset();

    // Released for all contexts while the object, held here too, lives on
    // without device objects; with its node gone it does nothing any more.
    EXPECT_EQ(log, std::vector<std::string>{"texture release -1"});
    EXPECT_EQ(object->texture(), nullptr);
    object->apply(context, 0);
    EXPECT_EQ(log.size(), 1u);
}

TEST(cContextObjectTest, ReplacingAnObjectReleasesTheOldOneOnce) {
    Log log;
    auto node = cTexture::create();
    node->setImage(imageOf(1, 1));
    node->setContextObject(std::make_shared<cFakeTexture>(node, &log));
    // The replacement has no log, so the count below sees the first object alone. The node was
    // that object's only owner, so it is destroyed here as well, and its destruction must not log
    // a second release.
    node->setContextObject(std::make_shared<cFakeTexture>(node, nullptr));
    EXPECT_EQ(std::count(log.begin(), log.end(), "texture release -1"), 1);
}

TEST(cContextObjectTest, BindTexturesReplacesAnObjectOfAnotherKind) {
    Log log;
    cRecordingRenderer renderer(&log);
    auto node = cTexture::create();
    node->setImage(imageOf(1, 1));
    // A program's object on a texture node: taken for what it is, not cast.
    node->setContextObject(std::make_shared<cFakeProgram>(nullptr, &log));
    RenderState state;
    state.texture = node;

    renderer.bindTextures(state);

    EXPECT_NE(std::dynamic_pointer_cast<cContextTexture>(node->contextObject()), nullptr);
    EXPECT_EQ(state.textureSlot, 0);
    // The old object is released before anything is created for the new texture.
    EXPECT_EQ(log, (std::vector<std::string>{"program release -1", "texture sampler", "texture create",
                                             "texture bind 0"}));
    log.clear();
    // With textures switched off, even the texture that is already on the device must not be
    // bound.
    renderer.texturesEnabled = false;
    renderer.bindTextures(state);
    EXPECT_TRUE(log.empty());
}

class cFakeMesh : public cContextMeshBase {
public:
    // Passes no factory and installs a set directly. That works because update is overridden to do
    // nothing and so never asks for one.
    cFakeMesh(const std::shared_ptr<cNode>& node, Log* log) : cContextMeshBase(node, nullptr) {
        zemCore::cArray<zemMath::Vector3<float>> none;
        mVertexArraySet = std::make_unique<cFakeVertexSet>(none, false, 0, log);
    }
    void update(cContext3D&, const cRenderOption&) override {}
    void draw(cContext3D&, const cRenderOption&) override {}
    unsigned primitiveCount() const override { return 0; }
};

TEST(cContextMeshBaseTest, ReleaseDropsTheSetAndDestructionReleasesItForAll) {
    Log log;
    auto node = cNode::create(NodeType::TriangleMesh, "mesh");
    {
        // release hands its number to the set and then drops it, so neither release(5) nor the
        // destructor logs anything more. The -1 line comes from the second mesh, which dies with
        // its set still in place.
        cFakeMesh mesh(node, &log);
        mesh.release(4);
        EXPECT_EQ(mesh.vertexArraySet(), nullptr);
        mesh.release(5);  // nothing left to release
    }
    { cFakeMesh mesh(node, &log); }
    EXPECT_EQ(log, (std::vector<std::string>{"set release 4", "set release -1"}));
}

}  // namespace
