#pragma once

#include "core/math/Color3.h"
#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/cArray.h"
#include "core/cHashMap.h"
#include "core/math/TransformT.h"
#include "core/text/cString.h"
#include "geometry/cVertexSimplex.h"
#include "render/RenderState.h"
#include "render/cOcclusionCuller.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cRenderOption.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ulkGeometry {
class HitInfo;
}

namespace zemUtilities {
class cLog;
}

namespace zemGraphics {

struct sHitContext;
class cCamera;
class cContext3D;
class cContextMeshBase;
class cContextShaderProgram;
class cContextTexture;
class cContextVertexArraySet;
class cCoordinateAxes;
struct sVertexAttributeArrays;
class cDirectionalLight;
class cFaceRenderOption;
class cLight;
class cNode;
class cSeparator;
class cShaderProgram;
class cText;
class cTexture;
class cTransparencyRenderer;

// The API-independent half of the 3D renderer: walks a scene graph once per
// pass with a RenderState, saves and restores that state around groups,
// runs the opaque, transparent and always-on-top passes of a frame, keeps
// frame statistics, and puts cameras, lights and the headlight into the
// state. Everything that drives the device is a pure virtual operation of
// the API implementation, as are the factories of the GPU objects it makes
// for nodes.
//
// Each view owns one renderer; it sets the context once, the viewport on
// every resize, applies its camera and calls render for every repaint. Main
// thread only; listeners of the events run inside the traversal.
class cRenderer {
public:
    // Stages of the frame statistics.
    enum Stage : int {
        WholeFrame = 0,
        FrameSetUp = 1,
        OpaquePass = 2,
        TransparentPass = 3,
        OverlayPass = 4,
        MeshCollection = 5,
        StageCount = 8
    };
    // Render passes.
    static constexpr int Opaque = 0;
    static constexpr int Transparent = 1;
    static constexpr int AlwaysOnTop = 2;

    // Where setupPixelCamera puts the origin of pixel coordinates; any other
    // value is the bottom-left corner like BottomLeft.
    enum PixelAnchor : int { TopLeft = 0, TopRight = 1, Centre = 2, BottomLeft = 3 };

    // The model-view pair of the two views, saved by pushTransform.
    struct sModelViewPair {
        zemMath::Matrix4 modelView[2];
    };

    using StateEvent = zemCore::EventBase<cRenderer&, RenderState&>;

    // Around every draw call of the drawing handlers.
    StateEvent geometryDrawing;
    StateEvent geometryDrawn;
    // After a shader program became current (pass start, program node, restore).
    StateEvent programChanged;
    // Before a program node or a restore replaces the current program.
    StateEvent programChanging;
    // The very end of render.
    zemCore::EventBase<> frameRendered;

    // Handed to releaseContextObjects for hidden nodes; a view that shares
    // its scene with another view sets its own.
    int contextKey = 0;
    std::shared_ptr<cContext3D> context;
    zemMath::Dimension2<int> viewport{0, 0};
    // Global ambient light, read by the material constants.
    zemMath::Color3<float> ambientColor{0.2f, 0.2f, 0.2f};
    // Second copies of the state for handlers that need one.
    std::deque<RenderState> stateStack;
    std::deque<sModelViewPair> matrixStack;
    // A mesh was skipped for the triangle budget; cleared when a frame starts.
    bool triangleLimitReached = false;
    // The program every pass starts with; the API implementation makes it.
    std::shared_ptr<cShaderProgram> defaultProgram;
    // The material every pass starts with, named "Default".
    cMaterial defaultMaterial;
    // The state every pass starts from; the camera set-up writes into it.
    RenderState baseState;
    // Copied into the state at the start of every frame and pass.
    cRenderOption defaultRenderOption;
    // Present while order-independent transparency is on.
    std::shared_ptr<cTransparencyRenderer> transparencyRenderer;
    // The most fragment storage, in bytes, that order-independent
    // transparency may hold; a frame that needs more is captured and
    // composited in bands that each fit. Direct3D 11 guarantees resources
    // of 128 MiB, and llvmpipe binds no larger storage buffer.
    std::uint64_t transparencyStorageLimit = 128u * 1024u * 1024u;
    // False: the state's textures are neither bound nor unbound.
    bool texturesEnabled = true;
    // The opaque pass leaves out the parts of static triangle meshes that
    // the depth buffer hides (see cOcclusionCuller); the picture is the
    // same either way. Takes effect at the next frame.
    bool occlusionCulling = true;
    // The pass being drawn; 3 before the first.
    int passIndex = 3;
    bool needsTransparentPass = false;
    bool needsOverlayPass = false;
    // Vertex array sets of generated shapes by shape key; flushed only by
    // releaseResources and destruction.
    ulkUtilities::cHashMap<ulkGeometry::cVertexSimplex, std::shared_ptr<cContextVertexArraySet>> vertexArrayCache{4096};
    // The root of the last hit test.
    std::shared_ptr<cNode> hitRoot;
    // Where nodes skipped while drawing are reported; none reports nothing.
    std::shared_ptr<zemUtilities::cLog> log;
    // Seconds of a monotonic clock; the frame and stage times come from it.
    std::function<double()> clock;

    virtual ~cRenderer();
    cRenderer(const cRenderer&) = delete;
    cRenderer& operator=(const cRenderer&) = delete;

    virtual zemMath::Dimension2<int> viewportSize() const { return viewport; }
    // Takes effect at the next frame.
    virtual void setViewportSize(const zemMath::Dimension2<int>& size) { viewport = size; }
    // Frees the renderer's own GPU objects (its default program's and its
    // shape cache), never those of the scene's nodes.
    virtual void releaseResources() = 0;
    // Pixel x from the left, pixel y from the top and depth 0 to 1 of a
    // world point in the renderer's viewport.
    virtual zemMath::Vector3<float> project(const cCamera& camera, const zemMath::Vector3<float>& world) const;
    virtual zemMath::Vector3<float> unproject(const cCamera& camera, const zemMath::Vector3<float>& window) const;
    // The world-space ray through a pixel; returns the direction and writes
    // the origin.
    virtual zemMath::Vector3<float> pixelRay(const cCamera& camera, int x, int y,
                                             const zemMath::Dimension2<int>& viewportSize,
                                             zemMath::Vector3<float>& origin) const;
    virtual zemMath::Vector3<float> pixelRay(const cCamera& camera, int x, int y,
                                             zemMath::Vector3<float>& origin) const;
    virtual void setContext(std::shared_ptr<cContext3D> newContext);

    // The device operations of the API implementation.
    // Binds the constant buffers and applies baseState's rasterizer and depth settings.
    virtual void beginFrame() = 0;
    virtual void updateLightConstants(RenderState& state) = 0;
    virtual void updateTransformConstants(RenderState& state) = 0;
    virtual void setRasterizerState(const cFaceRenderOption& faceOption, const cRenderOption& renderOption) = 0;
    // Keep (0) as the function keeps the whole depth state; Keep as the write
    // value keeps the write setting.
    virtual void setDepthState(DepthFunction function, DepthWrite write) = 0;
    // Lit or unlit by the face lighting; a partly transparent material sets
    // the state's transparentPass.
    virtual void updateMaterialConstants(RenderState& state) = 0;
    virtual void setBlendEnabled(bool enabled) = 0;
    virtual void unbindTexture(int unit) = 0;

    // The factories of the API implementation's objects.
    virtual std::shared_ptr<cContextShaderProgram> createContextProgram(const std::shared_ptr<cShaderProgram>& node) = 0;
    virtual std::shared_ptr<cContextTexture> createContextTexture(const std::shared_ptr<cTexture>& node) = 0;
    virtual std::unique_ptr<cContextVertexArraySet> createVertexArraySet(
        const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
        const zemCore::cArray<zemMath::Vector2<float>>* textureCoordinates, const zemCore::cArray<unsigned>& indices) = 0;
    // The shapes' sets, normals included; by default only positions and
    // texture coordinates reach the device.
    virtual std::unique_ptr<cContextVertexArraySet> createShapeVertexArraySet(
        const zemCore::cArray<zemMath::Vector3<float>>& coordinates, const sVertexAttributeArrays& attributes,
        const zemCore::cArray<unsigned>& indices);
    // Occlusion culling's device side. A device that cannot test boxes
    // answers false, and culling stays off; the defaults are such a device's
    // (every box shows, nothing to save).
    virtual bool canTestOcclusion() const { return false; }
    // Non-zero for each box of which some sample lies at or before the
    // depth buffer there; colour, depth and the pipeline state stay as they
    // were. All the results cost one wait for the device.
    virtual void testOcclusion(const std::vector<sOcclusionBox>& boxes, std::vector<std::uint8_t>& visible);
    // Keeps a copy of the bound target's colour and depth, and puts it back,
    // for an opaque pass drawn again.
    virtual void saveTarget() {}
    virtual void restoreTarget() {}
    // A target of another kind gives one that draws every pass plainly.
    virtual std::shared_ptr<cTransparencyRenderer> createTransparencyRenderer(
        const std::shared_ptr<cContext3D>& target) = 0;

    // One frame of the scene below root into the current context; the
    // context, viewport and camera are set first. Failures of the device
    // leave it; baseState then stays as it was at the throw.
    void render(const std::shared_ptr<cNode>& root);
    // One pass of root from baseState.
    void renderPass(const std::shared_ptr<cNode>& root, int pass);
    void renderNode(const std::shared_ptr<cNode>& node, RenderState& state);
    // The pass filter the drawing handlers ask after the material constants.
    bool isDrawnInCurrentPass(RenderState& state);
    // Makes the context textures of the state's two textures on first use and
    // binds them to units 0 and 10, for polygons and while textures are enabled.
    void bindTextures(RenderState& state);
    // Takes effect at the next frame; true twice keeps the first renderer.
    void setTransparencyEnabled(bool enabled);
    void markStage(int stage);
    float stageTime(int stage) const;
    int stageTriangleCount(int stage) const;
    // Occlusion culling in the last frame; all zero while it is off.
    const sOcclusionStatistics& statistics() const { return mCuller.statistics(); }
    void setContextKey(int key) { contextKey = key; }

    // What a visited node does to the state: fires preRender, acts on its
    // type, and fires postRender for a node without children.
    void applyNode(const std::shared_ptr<cNode>& node, RenderState& state);
    void pushTransform(RenderState& state);
    void popTransform(RenderState& state);
    // Both model-views become model-view times matrix.
    void multiplyTransform(RenderState& state, const zemMath::Matrix4& matrix);

    // The built-in shapes, each from one cached unit buffer sized by the
    // model-view; the state's render mode picks filled, wireframe or points.
    void drawSphere(RenderState& state, float radius);
    void drawCircle(RenderState& state, float radius);
    void drawCylinder(RenderState& state, float radius, float height);
    void drawCone(RenderState& state, float radius, float height);
    void drawRectangle(RenderState& state, float halfWidth, float halfHeight);
    void drawCube(RenderState& state, const zemMath::Vector3<float>& halfExtents);
    void drawPyramid(RenderState& state, float height, float baseWidth, float baseDepth);
    // Three cylinders along the axes' x (red), y (green) and z (blue),
    // sized in model units, pixels or a fraction of the viewport.
    void drawCoordinateAxes(const cCoordinateAxes& axes, RenderState& state);

    // The camera's projection and view into the state.
    void applyCamera(const cCamera& camera, RenderState& state);
    // An enabled headlight joins the lights with an identity model-view, so
    // it stays fixed to the camera.
    void setViewMatrices(RenderState& state, const zemMath::Matrix4& projectionMatrix, const zemMath::Matrix4& view);
    // Appends the light in eye space (view 0's model-view) and uploads the lights.
    void addLight(cLight& light, RenderState& state);
    // Resets baseState and applies the camera to it.
    void beginView(const cCamera& camera);
    bool isHeadlightEnabled() const;
    // Makes "default_headlight" on the first enable; disabling keeps it.
    void setHeadlightEnabled(bool on);
    std::shared_ptr<cDirectionalLight> headlight() const { return mHeadlight; }
    void setBackfaceCulling(bool on);
    void setTwoSidedLighting(bool on);
    // baseState draws in pixel units, with the origin at the anchor's corner
    // or the centre, always on top, without depth writes, culling or lighting.
    void setupPixelCamera(int anchor);
    // A root for an overlay scene in pixel units (origin top left, y down),
    // drawn by the caller with renderPass and pass 2 after the 3D scene.
    std::shared_ptr<cSeparator> createPixelScene();
    // An RGBA image as a textured rectangle at a pixel position, with the
    // transform and material constants of the last pixel camera.
    void drawImage(const zemMath::Dimension2<int>& size, const void* pixels, int x, int y);

    // The mesh drawing handlers; each takes a node of its type. They make
    // the nodes' context objects on first use, keep the frame's triangle
    // budget and leave the state's one-shot attributes and textures cleared
    // once drawn.
    void renderTriangleMesh(const std::shared_ptr<cNode>& node, RenderState& state);
    // The draw shared by triangle meshes, spline meshes and vertex splines.
    void drawContextMesh(const std::shared_ptr<cNode>& node, RenderState& state);
    void renderIndexedTriangleSet(const std::shared_ptr<cNode>& node, RenderState& state);
    void renderVertexSpline(const std::shared_ptr<cNode>& node, RenderState& state);
    void renderSplineMesh(const std::shared_ptr<cNode>& node, RenderState& state);
    // Draws the members with one shared state and one pass decision, laying
    // each member's masked material over the current one and putting its
    // values back silently afterwards.
    void renderMeshCollection(const std::shared_ptr<cNode>& node, RenderState& state);
    // Makes the empty vertex array sets of context meshes; the API
    // implementation sets it.
    std::function<std::unique_ptr<cContextVertexArraySet>(int keepSourceData)> meshSetFactory;

    // The nearest hit of the ray (start, direction in the root's
    // coordinates) below root, carrying the hit ids of the nodes on the way
    // down; empty when nothing was hit. Flags are sHitContext's bits.
    std::unique_ptr<ulkGeometry::HitInfo> hitTest(const std::shared_ptr<cNode>& root,
                                                  const zemMath::Vector3<float>& start,
                                                  const zemMath::Vector3<float>& direction, int flags);
    // From the target's coordinates to the root's: the identity for no
    // target, nothing when the target is not reached (a disabled subtree or
    // not below root at all).
    [[nodiscard]] std::optional<zemMath::TransformT<float>> nodeTransform(const std::shared_ptr<cNode>& root,
                                                                          const std::shared_ptr<cNode>& target);
    // The recursive steps. The transform and the ray (in the coordinates of
    // the node visited) change as transform nodes are met and are put back
    // after groups.
    std::unique_ptr<ulkGeometry::HitInfo> hitTestNode(const std::shared_ptr<cNode>& node,
                                                      zemMath::TransformT<float>& accumulated,
                                                      zemMath::Vector3<float>& start,
                                                      zemMath::Vector3<float>& direction, const sHitContext& context);
    bool accumulateTransform(const std::shared_ptr<cNode>& node, const cNode& target,
                             zemMath::TransformT<float>& accumulated);

protected:
    cRenderer();

    // The texts a program node without its own gets; the API implementation
    // loads them from its built-in shaders.
    zemCore::cString defaultVertexShaderText;
    zemCore::cString defaultPixelShaderText;

private:
    cContextVertexArraySet& shapeSet(unsigned key);
    // The text's texture on a square sized by its pixels and placed by its
    // pose; a second, turned square when the text reads from behind too.
    void drawTextBillboard(cText& text, RenderState& state);
    // Steps shared by every shape after the pass filter: scale, draw the
    // mode's range, restore. Sphere halves are drawn by the caller's flag.
    void drawShapeRange(RenderState& state, unsigned key, const zemMath::Vector3<float>& scale, bool alwaysScale,
                        bool mirroredHalf);
    void restoreAfterGroup(cNode& node, RenderState& state, RenderState& saved);
    void releaseHidden(cNode& node);
    void runPass(const std::shared_ptr<cNode>& root, int pass);
    // The opaque pass with occlusion culling: drawn, its boxes tested, and
    // drawn again from the saved target when a skipped unit showed.
    void runOpaquePass(const std::shared_ptr<cNode>& root);
    // The units to skip of a mesh about to be drawn in the state, or null
    // when it is drawn whole (culling off, another pass, a draw whose
    // fragments a box cannot bound).
    const std::vector<std::uint8_t>* cullingFlags(const std::shared_ptr<cContextMeshBase>& mesh,
                                                  const RenderState& state);
    // Adds count to the frame's triangles, or raises triangleLimitReached
    // and answers false when that would pass the limit.
    bool chargeTriangles(RenderState& state, unsigned count);
    void unbindMeshTextures(const RenderState& state);

    std::shared_ptr<cDirectionalLight> mHeadlight;
    cOcclusionCuller mCuller;
    // Culling is on in the frame being drawn.
    bool mCulling = false;
    float mStageTimes[StageCount] = {};
    int mStageTriangles[StageCount] = {};
    int mTriangleMark = 0;
    double mFrameStart = 0.0;
    double mLastMark = 0.0;
    double mFrameEnd = 0.0;
};

}  // namespace zemGraphics
