/*
 * Replaces the graphics device with fakes that write their calls as text lines, so that rendering
 * can be checked without a GPU. cRecordingRenderer creates the fakes and hands each one its own
 * log pointer, so lines from the renderer, programs, textures, vertex sets and transparency passes
 * stand in one list in the order of the calls. Some fakes also keep what they were given, such as
 * uploaded vertices or a partner program, for a test to inspect. The log belongs to the caller and
 * must outlive the renderer and every fake it made.
 */
#pragma once

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "geometry/cTriangleSimplex.h"
#include "render/cContext3D.h"
#include "render/cContextShaderProgram.h"
#include "render/cContextTexture.h"
#include "render/cContextVertexArraySet.h"
#include "render/cRenderer.h"
#include "render/cTransparencyRenderer.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTexture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace renderTest {

using namespace zemGraphics;

// Every device call of the fakes below, in order, as short texts.
using Log = std::vector<std::string>;

// The first index of a deleted triangle in the meshes the tests build.
inline constexpr std::uint32_t deleted = ulkGeometry::cTriangleSimplex::DeletedMarker;

class cFakeContext : public cContext3D {
public:
    explicit cFakeContext(Log* log) : mLog(log) {}
    bool makeCurrent() override { return true; }
    bool flush(bool) override { return true; }
    bool finish() override { return true; }
    bool setViewport() override { return true; }
    // Not logged, but it fires the event, so listeners to presented still run.
    void present() override { presented.fire(); }
    // Public here, unlike in the other fakes, so outside code can add its own lines to the same
    // log.
    void record(const std::string& line) {
        if (mLog) mLog->push_back(line);
    }

private:
    Log* mLog;
};

class cFakeProgram : public cContextShaderProgram {
public:
    cFakeProgram(const std::shared_ptr<cShaderProgram>& node, Log* log) : cContextShaderProgram(node), mLog(log) {}
    void release(int key) override { record("program release " + std::to_string(key)); }
    // The layout is logged as its number, so expected lines depend on the numeric values of the
    // layout constants.
    void bind(cContext3D&, RenderState&, unsigned layout) override {
        record("program bind " + std::to_string(layout));
    }
    void unbind(cContext3D&) override { record("program unbind"); }
    // Keeps the pointer for inspection and logs nothing. It does not own the program, so it is
    // valid only as long as that program lives.
    void setPartner(cContextShaderProgram* previous) override { partner = previous; }
    cContextShaderProgram* partner = nullptr;

private:
    void record(const std::string& line) {
        if (mLog) mLog->push_back(line);
    }
    Log* mLog;
};

class cFakeTexture : public cContextTexture {
public:
    cFakeTexture(const std::shared_ptr<cTexture>& node, Log* log) : cContextTexture(node), mLog(log) {}
    // Runs when the last shared owner lets go, which can be late in a test; the log must still
    // exist then.
    ~cFakeTexture() override { record("texture destroyed"); }
    // Logs every call, even when nothing was created. Afterwards texture() returns null again
    // until the next create.
    void release(int key) override {
        record("texture release " + std::to_string(key));
        mDevice = false;
    }
    void create(cContext3D&, cTexture&) override {
        record("texture create");
        mDevice = true;
    }
    void readBack(cContext3D&, bool) override {}
    // The object's own address serves as a handle that is not null. It only tells created from not
    // created and must not be used as a device texture.
    const void* texture() const override { return mDevice ? this : nullptr; }
    void createSampler(cContext3D&, cTexture&) override { record("texture sampler"); }
    void update(cContext3D&, cTexture&) override { record("texture update"); }
    void bind(cContext3D&, int unit) override { record("texture bind " + std::to_string(unit)); }

private:
    void record(const std::string& line) {
        if (mLog) mLog->push_back(line);
    }
    Log* mLog;
    bool mDevice = false;
};

class cFakeVertexSet : public cContextVertexArraySet {
public:
    cFakeVertexSet(const zemCore::cArray<zemMath::Vector3<float>>& coordinates, bool textured, unsigned indexCount,
                   Log* log)
        : cContextVertexArraySet(0), mLog(log) {
        // Only two layouts are told apart, by whether texture coordinates were given; normals and
        // colours play no part.
        layout = textured ? LT : L;
        mVertexCount = static_cast<std::uint32_t>(coordinates.count());
        mIndexCount = indexCount;
        // A copy of the coordinates, so corners does not depend on the source array once the set
        // is built.
        for (std::uint64_t i = 0; i < coordinates.count(); ++i) corners.push_back(coordinates.at(i));
    }
    void release(int key) override { record("set release " + std::to_string(key)); }
    void updateAttributes(cContext3D&, const zemCore::cArray<zemMath::Vector3<float>>&,
                          const sVertexAttributeArrays&) override {}
    void updateCoordinates(cContext3D&, const zemCore::cArray<zemMath::Vector3<float>>&, bool) override {}
    // Copies count * stride bytes, with the stride of the base class, and replaces the previous
    // upload. The caller's array must hold at least that many bytes.
    void createVertexBuffer(cContext3D&, const std::uint8_t* vertices, unsigned count) override {
        uploadedVertices.assign(vertices, vertices + static_cast<std::size_t>(count) * stride);
    }
    void createIndexBuffer(cContext3D&, const unsigned* indices, unsigned count) override {
        uploadedIndices.assign(indices, indices + count);
    }
    // The update calls do nothing, so readBack returns what the create calls last stored, or empty
    // arrays before them.
    void updateIndexBuffer(cContext3D&, const unsigned*, unsigned, bool) override {}
    sVertexArrayContents readBack() override { return {uploadedVertices, uploadedIndices}; }
    std::vector<std::uint8_t> uploadedVertices;
    std::vector<unsigned> uploadedIndices;
    // Primitive 4 with 36 indices from 0 is logged as "draw 4 indexed 36 0"; without indices the
    // word is left out, giving "draw 4 36 0".
    void draw(cContext3D&, int primitive, bool indexed, unsigned count, unsigned start) override {
        record("draw " + std::to_string(primitive) + (indexed ? " indexed " : " ") + std::to_string(count) + " " +
               std::to_string(start));
    }
    std::vector<zemMath::Vector3<float>> corners;

private:
    void record(const std::string& line) {
        if (mLog) mLog->push_back(line);
    }
    Log* mLog;
};

class cFakeTransparency : public cTransparencyRenderer {
public:
    explicit cFakeTransparency(Log* log) : mLog(log) {}
    void setContext(const std::shared_ptr<cContext3D>&) override {}
    // Enabled whatever setEnabled was told, so the transparent path can't be switched off through
    // this object.
    bool isEnabled() const override { return true; }
    void setEnabled(bool) override {}
    void setSize(const zemMath::Dimension2<int>& size) override {
        mLog->push_back("oit size " + std::to_string(size.width) + "x" + std::to_string(size.height));
    }
    // Passes control back to the renderer, so the lines for the nodes drawn in this pass follow
    // the pass line in the log.
    void render(cRenderer& renderer, const std::shared_ptr<cNode>& root, int pass) override {
        mLog->push_back("oit pass " + std::to_string(pass));
        renderer.renderPass(root, pass);
    }
    void resolve(cRenderer&) override { mLog->push_back("oit resolve"); }

private:
    Log* mLog;
};

// The renderer over the fakes; a null log records nothing (benchmarks).
class cRecordingRenderer : public cRenderer {
public:
    // Sets up what a frame needs without a device: a default program, placeholder shader texts
    // that no fake compiles, a context on the same log and a 64 by 48 viewport.
    explicit cRecordingRenderer(Log* log = nullptr) : mLog(log) {
        defaultProgram = std::make_shared<cShaderProgram>("Default");
        defaultVertexShaderText = "default vs";
        defaultPixelShaderText = "default ps";
        context = std::make_shared<cFakeContext>(log);
        viewport = {64, 48};
    }

    // The default program may have no context object yet, hence the test. Clearing the cache
    // destroys the vertex sets it holds, and their fakes log nothing on destruction.
    void releaseResources() override {
        if (defaultProgram->contextObject()) defaultProgram->contextObject()->release(contextKey);
        vertexArrayCache.clear();
    }
    void beginFrame() override { record("beginFrame"); }
    void updateLightConstants(RenderState& state) override {
        record("lights " + std::to_string(state.lights.count()));
    }
    void updateTransformConstants(RenderState&) override { record("transforms"); }
    void setRasterizerState(const cFaceRenderOption& face, const cRenderOption& option) override {
        record("rasterizer cull " + std::to_string(static_cast<int>(face.faceCulling)) + " mode " +
               std::to_string(static_cast<int>(option.renderMode)));
    }
    void setDepthState(DepthFunction function, DepthWrite write) override {
        record("depth " + std::to_string(static_cast<int>(function)) + " " + std::to_string(static_cast<int>(write)));
    }
    // The flag is only raised here, never lowered, so resetting it is up to other code. A
    // transparency of exactly 0 leaves it alone, and a null material is accepted.
    void updateMaterialConstants(RenderState& state) override {
        // As the device implementation does: a partly transparent material
        // belongs to the transparent pass.
        if (state.material && state.material->transparency() > 0.0f) state.transparentPass = true;
        record("material");
    }
    void setBlendEnabled(bool enabled) override { record(enabled ? "blend on" : "blend off"); }
    void unbindTexture(int unit) override { record("unbind texture " + std::to_string(unit)); }
    // Creating the program is logged here, while a texture's line comes from its own create call,
    // so making the texture object alone leaves no trace.
    std::shared_ptr<cContextShaderProgram> createContextProgram(const std::shared_ptr<cShaderProgram>& node) override {
        record("create program");
        return std::make_shared<cFakeProgram>(node, mLog);
    }
    std::shared_ptr<cContextTexture> createContextTexture(const std::shared_ptr<cTexture>& node) override {
        return std::make_shared<cFakeTexture>(node, mLog);
    }
    std::unique_ptr<cContextVertexArraySet> createVertexArraySet(
        const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
        const zemCore::cArray<zemMath::Vector2<float>>* textureCoordinates,
        const zemCore::cArray<unsigned>& indices) override {
        auto set = std::make_unique<cFakeVertexSet>(coordinates, textureCoordinates != nullptr,
                                                    static_cast<unsigned>(indices.count()), mLog);
        // The raw pointer is taken before ownership moves to the caller, and each new set
        // overwrites it.
        lastSet = set.get();
        return set;
    }
    std::shared_ptr<cTransparencyRenderer> createTransparencyRenderer(const std::shared_ptr<cContext3D>&) override {
        return std::make_shared<cFakeTransparency>(mLog);
    }

    using cRenderer::defaultPixelShaderText;
    using cRenderer::defaultVertexShaderText;
    // Valid only inside the drawImage call that made it.
    cFakeVertexSet* lastSet = nullptr;

private:
    void record(const std::string& line) {
        if (mLog) mLog->push_back(line);
    }
    Log* mLog;
};

}  // namespace renderTest
