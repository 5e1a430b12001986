/*
 * Draws a frame by walking the scene tree in up to three passes: opaque, then transparent and
 * always-on-top when an earlier walk asked for them. render drives the passes and their timing,
 * runPass goes through the transparency renderer if there is one, and renderPass starts renderNode
 * at the root. renderNode recurses with one RenderState that applyNode changes and groups put
 * back. The camera reaches that state through beginView before the frame or through a camera node
 * during the walk. The opaque pass may be drawn twice, when the occlusion culler finds that a
 * skipped unit shows.
 */
#include "render/cRenderer.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/time/ElapsedTime.h"
#include "render/cContext3D.h"
#include "render/cContextShaderProgram.h"
#include "render/cContextTexture.h"
#include "render/cContextVertexArraySet.h"
#include "render/cTransparencyRenderer.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cCameraVisualization.h"
#include "scene/nodes/cCircle.h"
#include "scene/nodes/cCone.h"
#include "scene/nodes/cCube.h"
#include "scene/nodes/cCylinder.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cLight.h"
#include "scene/nodes/cNode.h"
#include "scene/nodes/cNormals.h"
#include "scene/nodes/cPyramid.h"
#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cRotation.h"
#include "scene/nodes/cScale.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cSwitch.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTextureCoordinates.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"
#include "scene/nodes/cVertexColors.h"
#include "scene/nodes/cVertexCoordinates.h"
#include "system/cLog.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

namespace zemGraphics {

using zemMath::Dimension2;
using zemMath::Matrix4;
using zemMath::Vector2;
using zemMath::Vector3;
using zemMath::Vector4;

namespace {

// Takes over just these five drawing settings; whatever else the target node holds, such as its
// name, stays as it was.
void copyRenderOption(cRenderOption& target, const cRenderOption& source) {
    target.renderMode = source.renderMode;
    target.depthFunction = source.depthFunction;
    target.depthWrite = source.depthWrite;
    target.LineWidth = source.LineWidth;
    target.PointSize = source.PointSize;
}

// Passes of a separator's passMode.
constexpr int opaqueSeparator = 0;
// A subtree of mode 0 is left out of the transparent pass and one of mode 1 out of the opaque
// pass. A separator with another value is walked in each pass, and its geometry is sorted by
// isDrawnInCurrentPass alone.
constexpr int transparentSeparator = 1;

// The orthographic camera of pixel units: one unit per pixel, looking down
// -z from the anchor's position, near -1 and far 1.
std::shared_ptr<cCamera> makePixelCamera(const Dimension2<int>& viewport, int anchor) {
    // Converted before halving, so an odd size keeps its half pixel: 801 gives 400.5. For a
    // viewport of 800 by 600 the top left anchor puts the camera at (400, 300) and the default one
    // at (-400, -300).
    const float halfWidth = static_cast<float>(viewport.width) / 2.0f;
    const float halfHeight = static_cast<float>(viewport.height) / 2.0f;
    Vector3<float> position{-halfWidth, -halfHeight, 0.0f};
    MirrorMode mirror = MirrorMode::MirrorX;
    switch (anchor) {
        case cRenderer::TopLeft:
            position = {halfWidth, halfHeight, 0.0f};
            mirror = MirrorMode::MirrorY;
            break;
        case cRenderer::TopRight:
            position = {-halfWidth, halfHeight, 0.0f};
            mirror = MirrorMode::MirrorXY;
            break;
        case cRenderer::Centre:
            position = {halfWidth, -halfHeight, 0.0f};
            mirror = MirrorMode::NoMirror;
            break;
        default:
            break;
    }
    auto camera = cCamera::create(ProjectionType::Orthographic);
    camera->setNearDistance(-1.0f);
    camera->setFarDistance(1.0f);
    camera->setViewResizePolicy(ViewResizePolicy::ShortestDimension);
    // The view size is that of the shorter side, in line with the resize policy above: at 800 by
    // 600 it is 600 units for 600 pixels. Changing one of the two without the other would break
    // the scale of one unit per pixel.
    camera->orthographicViewSize = static_cast<float>(std::min(viewport.width, viewport.height));
    camera->mirrorMode = mirror;
    camera->setPosition(position);
    return camera;
}

}  // namespace

cRenderer::cRenderer()
    : defaultMaterial(zemCore::cString()), defaultRenderOption(zemCore::cString()), clock(&zemCore::getElapsedSeconds) {
    defaultMaterial.setName("Default");
    baseState.faceOption.faceCulling = FaceCulling::CW;
    baseState.faceOption.faceLighting = FaceLighting::Front;
    // Keep stands for no render mode chosen yet. bindTextures, for one, does nothing until a
    // render option node in the tree sets Polygonal.
    defaultRenderOption.renderMode = RenderMode::Keep;
    defaultRenderOption.depthFunction = DepthFunction::Less;
    defaultRenderOption.depthWrite = DepthWrite::Write;
}

cRenderer::~cRenderer() {
    // The order matters: baseState holds a plain pointer to the default program and is reset
    // before that program is let go. The context goes last, so it is still held while the cached
    // vertex arrays, the transparency renderer and the program are released.
    hitRoot.reset();
    vertexArrayCache.clear();
    transparencyRenderer.reset();
    baseState.reset();
    defaultProgram.reset();
    stateStack.clear();
    matrixStack.clear();
    mHeadlight.reset();
    context.reset();
}

Vector3<float> cRenderer::project(const cCamera& camera, const Vector3<float>& world) const {
    // The inverse of the camera's transform takes the world point into camera space, where the
    // camera's own project works. unproject runs the same two steps backwards.
    return camera.project(camera.transform().inverse().transformPoint(world), viewport);
}

Vector3<float> cRenderer::unproject(const cCamera& camera, const Vector3<float>& window) const {
    return camera.transform().transformPoint(camera.unproject(window.x, window.y, window.z, viewport));
}

Vector3<float> cRenderer::pixelRay(const cCamera& camera, int x, int y, const Dimension2<int>& viewportSize,
                                   Vector3<float>& origin) const {
    return camera.pixelRay(x, y, viewportSize, origin, cCamera::WorldSpace);
}

Vector3<float> cRenderer::pixelRay(const cCamera& camera, int x, int y, Vector3<float>& origin) const {
    return pixelRay(camera, x, y, viewport, origin);
}

void cRenderer::setContext(std::shared_ptr<cContext3D> newContext) {
    context = std::move(newContext);
    // The transparency renderer was made with a context of its own, so it has to follow the change
    // or the two would draw into different ones.
    if (transparencyRenderer) transparencyRenderer->setContext(context);
}

void cRenderer::render(const std::shared_ptr<cNode>& root) {
    mFrameStart = clock();
    mLastMark = mFrameStart;
    mFrameEnd = 0.0;
    std::fill(std::begin(mStageTimes), std::end(mStageTimes), 0.0f);
    std::fill(std::begin(mStageTriangles), std::end(mStageTriangles), 0);
    mTriangleMark = 0;
    triangleLimitReached = false;

    // Done before beginFrame, so that the frame's set-up finds the default options in baseState;
    // renderPass repeats the copy for each pass.
    copyRenderOption(baseState.renderOption, defaultRenderOption);
    beginFrame();
    const double setUpEnd = clock();
    mStageTimes[FrameSetUp] = static_cast<float>(setUpEnd - mLastMark);
    mLastMark = setUpEnd;

    // Cleared before the opaque pass because that walk is what sets them: renderNode for
    // transparent separators, isDrawnInCurrentPass for single pieces of geometry.
    needsTransparentPass = false;
    needsOverlayPass = false;
    setBlendEnabled(false);
    runOpaquePass(root);
    markStage(OpaquePass);
    if (needsTransparentPass) {
        setBlendEnabled(true);
        runPass(root, Transparent);
        markStage(TransparentPass);
    }
    // Read only now: the transparent pass may have asked for it.
    if (needsOverlayPass) {
        setBlendEnabled(true);
        runPass(root, AlwaysOnTop);
        markStage(OverlayPass);
    }
    // Runs after the last pass, whether or not there was a transparent one, since the opaque pass
    // went through the transparency renderer too.
    if (transparencyRenderer) transparencyRenderer->resolve(*this);

    mFrameEnd = clock();
    double whole = mFrameEnd - mFrameStart;
    if (!(whole > 0.0)) {
        const double now = clock();
        whole = now - mLastMark;
        mLastMark = now;
    }
    mStageTimes[WholeFrame] = static_cast<float>(whole);
    // The counts have to be taken before baseState is reset below.
    mStageTriangles[WholeFrame] = baseState.triangleCount;
    mTriangleMark = baseState.triangleCount;

    // Reset before the event, so frameRendered handlers find the stage times and counts of this
    // frame but no longer the state it was drawn with. The next frame needs its camera set again,
    // by beginView or by a camera node.
    baseState.reset();
    frameRendered.fire();
}

void cRenderer::runPass(const std::shared_ptr<cNode>& root, int pass) {
    if (!transparencyRenderer) {
        renderPass(root, pass);
        return;
    }
    // The opaque pass comes first in a frame, so the targets get their size here once and the
    // later passes share it.
    if (pass == Opaque) transparencyRenderer->setSize(viewport);
    transparencyRenderer->render(*this, root, pass);
}

void cRenderer::testOcclusion(const std::vector<sOcclusionBox>& boxes, std::vector<std::uint8_t>& visible) {
    // Without a device test each box counts as visible, so finishRun hides nothing and the pass is
    // drawn whole. An override must give one entry per box, in the order of boxes.
    visible.assign(boxes.size(), 1);
}

void cRenderer::runOpaquePass(const std::shared_ptr<cNode>& root) {
    // mCulling holds only while the opaque pass runs; isDrawnInCurrentPass reads it to report
    // depth tests that the boxes do not cover.
    mCulling = occlusionCulling && context && !context->instancedStereo && canTestOcclusion();
    if (!mCulling) {
        // Flags from before a frame without culling would describe an older picture, so they are
        // dropped instead of being kept for later.
        mCuller.forget();
        runPass(root, Opaque);
        return;
    }
    // Kept for a repeat: the first drawing's triangles are thrown away with its picture. If it
    // added 5000 and they stayed in the count, the repeat would start 5000 too high and could meet
    // a triangle limit early.
    const int triangles = baseState.triangleCount;
    const bool limitReached = triangleLimitReached;
    // Saving is needed just when something may be skipped. With no unit left out, finishRun has
    // none that could show unexpectedly and cannot ask for a repeat.
    if (mCuller.beginRun(false)) saveTarget();
    try {
        runPass(root, Opaque);
        const std::vector<sOcclusionBox>& boxes = mCuller.boxes();
        std::vector<std::uint8_t> visible;
        // With no boxes the results stay empty, and finishRun then takes every unit as shown.
        if (!boxes.empty()) testOcclusion(boxes, visible);
        if (mCuller.finishRun(visible)) {
            restoreTarget();
            baseState.triangleCount = triangles;
            triangleLimitReached = limitReached;
            // The answer is not needed: there is no finishRun after the repeat, hence no third
            // drawing that would want a saved target. The records entered during the repeat carry
            // this frame's flags into the next one.
            mCuller.beginRun(true);
            runPass(root, Opaque);
        }
    } catch (...) {
        // A frame that failed half way proves nothing about the next one.
        mCuller.forget();
        mCulling = false;
        throw;
    }
    mCulling = false;
}

void cRenderer::renderPass(const std::shared_ptr<cNode>& root, int pass) {
    assert(defaultProgram && "the API renderer makes the default program when it is constructed");
    // Made on first use and kept on the program node, so later passes and frames find it there.
    if (!defaultProgram->contextObject()) defaultProgram->setContextObject(createContextProgram(defaultProgram));
    // Each pass starts from the same program, options and material, whatever the pass before left
    // behind. Matrices and lights are not touched, as they come from the view set up before the
    // frame.
    baseState.setShaderProgram(defaultProgram.get());
    copyRenderOption(baseState.renderOption, defaultRenderOption);
    baseState.material = &defaultMaterial;
    // Set before the event and the walk, because renderNode and isDrawnInCurrentPass compare
    // against it.
    passIndex = pass;
    programChanged.fire(*this, baseState);
    renderNode(root, baseState);
}

void cRenderer::releaseHidden(cNode& node) {
    // Called for nodes the walk leaves out by being disabled or not chosen by a switch, not for
    // those a pass merely passes over. Nodes that do not ask for it keep their device objects and
    // can be shown again without rebuilding.
    if (node.releaseWhenHidden && node.hasContextObjects()) node.releaseContextObjects(contextKey);
}

void cRenderer::renderNode(const std::shared_ptr<cNode>& node, RenderState& state) {
    if (!node) return;
    // The children of a disabled node are not visited either, so nothing below it changes the
    // state.
    if (!node->isEnabled()) {
        releaseHidden(*node);
        return;
    }

    // The type is compared first, so the dynamic_cast is paid for separators alone.
    auto* separator = node->nodeType() == NodeType::Separator ? dynamic_cast<cSeparator*>(node.get()) : nullptr;
    bool entersTransparentPass = false;
    if (separator) {
        const int mode = separator->passMode();
        if (mode == transparentSeparator) {
            // The opaque pass stops at this separator and only notes that there is work; the
            // subtree is first walked in the transparent pass. A frame without such separators can
            // so do without that pass.
            needsTransparentPass = true;
            if (passIndex == Opaque) return;
            entersTransparentPass = true;
        } else if (mode == opaqueSeparator && passIndex == Transparent) {
            return;
        }
    }

    // Only a group restores the state after itself, so only a group pays for
    // the copy.
    const bool group = node->childCount() > 0;
    std::optional<RenderState> saved;
    if (group) saved.emplace(state);
    // Set after the copy, so that the restore after the separator takes the
    // flag back: siblings that follow a transparent separator are opaque
    // geometry and must not be drawn a second time, blended, in the
    // transparent pass.
    const bool transparentBefore = state.transparentPass;
    if (entersTransparentPass) state.transparentPass = true;
    // Zero means no limit of its own and keeps the inherited one. On a group the limit ends with
    // the group; on a leaf nothing takes it back, so it holds for the following siblings until the
    // enclosing group is restored.
    if (node->triangleRenderLimit != 0) state.triangleLimit = static_cast<int>(node->triangleRenderLimit);

    if (node->nodeType() == NodeType::ShaderProgram) {
        if (auto program = std::dynamic_pointer_cast<cShaderProgram>(node)) {
            programChanging.fire(*this, state);
            // Done once per program node. A blank vertex or pixel shader text is filled with the
            // default before compiling, so a node may supply just one of the two.
            if (!program->contextObject()) {
                if (program->vertexShaderText().length() == 0) program->setVertexShaderText(defaultVertexShaderText);
                if (program->pixelShaderText().length() == 0) program->setPixelShaderText(defaultPixelShaderText);
                program->setContextObject(createContextProgram(program));
            }
            // Read before setShaderProgram replaces it, as the new program is given the one it
            // takes over from as its partner.
            cContextShaderProgram* previous = state.contextProgram;
            state.setShaderProgram(program.get());
            if (state.contextProgram) state.contextProgram->setPartner(previous);
            programChanged.fire(*this, state);
        }
    }

    if (node->nodeType() == NodeType::Switch) {
        if (auto* switchNode = dynamic_cast<cSwitch*>(node.get())) {
            // A switch never restores: what its chosen child changes stays for
            // the switch's following siblings.
            if (switchNode->which() == cSwitch::All) {
                // The early returns for a switch also pass by applyNode and restoreAfterGroup, so
                // the switch's own preRender and postRender events do not fire.
                for (std::uint64_t i = 0; i < node->childCount(); ++i) renderNode(node->child(i), state);
                return;
            }
            // With no child chosen nothing is drawn, and the loop below treats all children as
            // hidden.
            const std::shared_ptr<cNode> chosen = switchNode->whichChild();
            if (chosen) renderNode(chosen, state);
            for (std::uint64_t i = 0; i < node->childCount(); ++i) {
                const std::shared_ptr<cNode> other = node->child(i);
                if (other != chosen) releaseHidden(*other);
            }
            return;
        }
    }

    cSeparatorRenderDelegate* delegate = separator ? separator->renderDelegate() : nullptr;
    // The delegate brackets the whole subtree: it is called before the separator's own events and
    // again after the last child, while the state is still as the subtree left it.
    if (delegate) delegate->beforeSubtree(*separator, state);
    // Before the children, since a node's setting has to hold for what lies below it.
    applyNode(node, state);
    for (std::uint64_t i = 0; i < node->childCount(); ++i) renderNode(node->child(i), state);
    if (delegate) delegate->afterSubtree(*separator, state);

    if (group)
        restoreAfterGroup(*node, state, *saved);
    else if (entersTransparentPass)
        state.transparentPass = transparentBefore;
}

void cRenderer::restoreAfterGroup(cNode& node, RenderState& state, RenderState& saved) {
    // A group's postRender fires here, after its children and before the restore; a node without
    // children fires it at the end of applyNode. Either way it comes once per visit.
    node.postRender.fire(node, state);
    if (state.contextProgram != saved.contextProgram) {
        programChanging.fire(*this, state);
        state.setShaderProgram(saved.shaderProgram);
        programChanged.fire(*this, saved);
    }
    // Compared before restoreFrom overwrites the state. Only the first matrix of each pair is
    // looked at, so code that changes the second must change the first as well, as
    // multiplyTransform and setViewMatrices do.
    const bool matricesChanged =
        !(state.projection[0] == saved.projection[0]) || !(state.modelView[0] == saved.modelView[0]);
    // Lights are only appended during a walk, so the count alone tells whether the group added
    // some.
    const bool lightsChanged = state.lights.count() != saved.lights.count();
    state.restoreFrom(saved);
    if (matricesChanged) updateTransformConstants(state);
    if (lightsChanged) updateLightConstants(state);
    // Sent without a comparison, so the device matches the restored state even if something in the
    // subtree set it past the RenderState.
    setRasterizerState(state.faceOption, state.renderOption);
    setDepthState(state.renderOption.depthFunction, state.renderOption.depthWrite);
}

bool cRenderer::isDrawnInCurrentPass(RenderState& state) {
    // A fully transparent material shows nothing, so its geometry is dropped in every pass and
    // does not ask for a later one.
    if (state.material && state.material->isEnabled() && state.material->transparency() >= 1.0f) return false;
    // Tested before the transparent flag, so geometry with this depth function inside a
    // transparent separator goes to the overlay pass. As the opaque pass does not enter that
    // separator, the request may come as late as the transparent pass.
    if (state.renderOption.depthFunction == DepthFunction::Always) {
        needsOverlayPass = true;
        return passIndex == AlwaysOnTop;
    }
    if (state.transparentPass) {
        needsTransparentPass = true;
        return passIndex == Transparent;
    }
    if (passIndex == Opaque && mCulling && state.renderOption.depthFunction != DepthFunction::Less &&
        state.renderOption.depthFunction != DepthFunction::LessEqual)
        mCuller.markOrderDependent();
    // Reached by geometry that is neither overlay nor transparent. In the later passes this
    // answers false, which keeps opaque geometry from being drawn again.
    return passIndex == Opaque;
}

void cRenderer::bindTextures(RenderState& state) {
    // The slots in the state stay as they are when nothing is bound. drawImage repeats this
    // condition when it unbinds, so the two must change together.
    if (!texturesEnabled || state.renderOption.renderMode != RenderMode::Polygonal) return;
    assert(context && "textures are bound while drawing into a context");
    const auto bindOne = [this](const std::shared_ptr<cTexture>& texture, int& slot, int unit) {
        if (!texture) return;
        // Checked, not assumed: a node may hold an object of another kind,
        // which is then replaced (and released) like any stale object.
        auto contextTexture = std::dynamic_pointer_cast<cContextTexture>(texture->contextObject());
        if (!contextTexture) {
            contextTexture = createContextTexture(texture);
            texture->setContextObject(contextTexture);
        }
        // The slot records the unit the texture really went to; without a texture it is left
        // alone.
        slot = unit;
        contextTexture->apply(*context, unit);
    };
    bindOne(state.texture, state.textureSlot, cContextTexture::ColorUnit);
    bindOne(state.secondTexture, state.secondTextureSlot, cContextTexture::NormalMapUnit);
}

void cRenderer::setTransparencyEnabled(bool enabled) {
    // Asking for what is already so changes nothing: an existing transparency renderer is kept,
    // with its targets, when enabled again.
    if (transparencyRenderer) {
        if (!enabled) transparencyRenderer.reset();
        return;
    }
    if (enabled) transparencyRenderer = createTransparencyRenderer(context);
}

void cRenderer::markStage(int stage) {
    assert(stage >= 0 && stage < StageCount && "stages are 0 to 7");
    const double now = clock();
    // Time and triangles are both counted since the last mark. If the opaque pass ended at 1000
    // triangles and the transparent one ends at 1300, the latter gets 300. Marks must therefore
    // follow the stages in order, with none left out that did some work.
    mStageTimes[stage] = static_cast<float>(now - mLastMark);
    mLastMark = now;
    mStageTriangles[stage] = baseState.triangleCount - mTriangleMark;
    mTriangleMark = baseState.triangleCount;
}

float cRenderer::stageTime(int stage) const {
    assert(stage >= 0 && stage < StageCount && "stages are 0 to 7");
    return mStageTimes[stage];
}

int cRenderer::stageTriangleCount(int stage) const {
    assert(stage >= 0 && stage < StageCount && "stages are 0 to 7");
    return mStageTriangles[stage];
}

void cRenderer::applyNode(const std::shared_ptr<cNode>& node, RenderState& state) {
    // Handlers run before the node's own effect, so what they change in the state already holds
    // for the node itself.
    node->preRender.fire(*node, state);
    switch (node->nodeType()) {
        case NodeType::Camera:
            if (auto* camera = dynamic_cast<cCamera*>(node.get())) applyCamera(*camera, state);
            break;
        case NodeType::DirectionalLight:
        case NodeType::PointLight:
        case NodeType::SpotLight:
            if (auto* light = dynamic_cast<cLight*>(node.get())) addLight(*light, state);
            break;
        case NodeType::Material:
            // The state keeps a plain pointer, as it does for the attribute arrays below. The node
            // has to stay alive as long as the state refers to it.
            if (auto* material = dynamic_cast<cMaterial*>(node.get())) state.material = material;
            break;
        case NodeType::FaceRenderOption:
            if (auto* face = dynamic_cast<cFaceRenderOption*>(node.get())) {
                // Equal settings are not sent to the device again.
                if (face->faceCulling == state.faceOption.faceCulling &&
                    face->faceLighting == state.faceOption.faceLighting)
                    break;
                state.faceOption.faceCulling = face->faceCulling;
                state.faceOption.faceLighting = face->faceLighting;
                setRasterizerState(state.faceOption, state.renderOption);
            }
            break;
        case NodeType::RenderOption:
            if (auto* option = dynamic_cast<cRenderOption*>(node.get())) {
                if (option->renderMode != RenderMode::Keep) {
                    state.renderOption.renderMode = option->renderMode;
                    setRasterizerState(state.faceOption, state.renderOption);
                }
                // A real depth function brings its depth write along. With Keep, the write flag
                // alone is compared: Less with Write followed by Keep with NoWrite gives Less with
                // NoWrite.
                if (option->depthFunction != DepthFunction::Keep) {
                    state.renderOption.depthFunction = option->depthFunction;
                    state.renderOption.depthWrite = option->depthWrite;
                    setDepthState(option->depthFunction, option->depthWrite);
                } else if (option->depthWrite != state.renderOption.depthWrite) {
                    state.renderOption.depthWrite = option->depthWrite;
                    setDepthState(state.renderOption.depthFunction, option->depthWrite);
                }
                // Zero or less means not set and keeps the inherited width; the same goes for the
                // point size.
                if (option->LineWidth > 0.0f) state.renderOption.LineWidth = option->LineWidth;
                if (option->PointSize > 0.0f) state.renderOption.PointSize = option->PointSize;
            }
            break;
        case NodeType::Texture:
            if (auto texture = std::dynamic_pointer_cast<cTexture>(node)) {
                // A texture without an image is passed over, and the one set before it stays in
                // use.
                if (!texture->image()) break;
                if (texture->usage == TextureUsage::Color)
                    state.texture = texture;
                else if (texture->usage == TextureUsage::Normal)
                    state.secondTexture = texture;
            }
            break;
        case NodeType::Normals:
            if (auto* normals = dynamic_cast<cNormals*>(node.get())) state.normals = &normals->normals;
            break;
        case NodeType::TextureCoordinates:
            if (auto* coordinates = dynamic_cast<cTextureCoordinates*>(node.get()))
                state.textureCoordinates = &coordinates->textureCoordinates;
            break;
        case NodeType::VertexColors:
            if (auto* colors = dynamic_cast<cVertexColors*>(node.get())) state.colors = &colors->colors;
            break;
        case NodeType::VertexCoordinates:
            if (auto* coordinates = dynamic_cast<cVertexCoordinates*>(node.get())) {
                state.coordinates = &coordinates->coordinates;
                // Tangents belong to the coordinates and change with them, so those of an earlier
                // coordinates node cannot be paired with new positions.
                state.tangents = &coordinates->tangents;
            }
            break;
        case NodeType::Transform:
            if (auto* transform = dynamic_cast<cTransform*>(node.get())) {
                // Multiplied first, so the axes are drawn in the frame the transform has just
                // made.
                multiplyTransform(state, transform->toMatrix());
                drawCoordinateAxes(transform->axes(), state);
            }
            break;
        case NodeType::Translation:
            if (auto* translation = dynamic_cast<cTranslation*>(node.get())) {
                Matrix4 matrix;
                // The offset goes into the last column, which fits multiplying matrices from the
                // left onto points.
                matrix(0, 3) = translation->x;
                matrix(1, 3) = translation->y;
                matrix(2, 3) = translation->z;
                multiplyTransform(state, matrix);
                drawCoordinateAxes(translation->axes(), state);
            }
            break;
        case NodeType::CoordinateAxes:
            if (auto* axes = dynamic_cast<cCoordinateAxes*>(node.get())) drawCoordinateAxes(*axes, state);
            break;
        case NodeType::CatmullRomSurface:
            // No surface geometry is generated for this type; one node must
            // not cost the rest of the frame.
            if (log)
                log->write(zemCore::cString("Skipped CatmullRomSurface node \"") + node->name() +
                           "\": surfaces are not drawn");
            break;
        case NodeType::CylindricalSpline:
        case NodeType::IrregularCylindricalSpline:
            renderSplineMesh(node, state);
            break;
        case NodeType::VertexSpline:
            renderVertexSpline(node, state);
            break;
        case NodeType::IndexedTriangleSet:
            renderIndexedTriangleSet(node, state);
            break;
        case NodeType::StateInvariantMeshCollection:
            renderMeshCollection(node, state);
            break;
        case NodeType::TriangleMesh:
            renderTriangleMesh(node, state);
            break;
        case NodeType::Circle:
            if (auto* circle = dynamic_cast<cCircle*>(node.get())) drawCircle(state, circle->radius);
            break;
        case NodeType::Cube:
            if (auto* cube = dynamic_cast<cCube*>(node.get())) drawCube(state, cube->halfExtents);
            break;
        case NodeType::Rotation:
            if (auto* rotation = dynamic_cast<cRotation*>(node.get())) {
                multiplyTransform(state,
                                  Matrix4::fromRotationTranslation(rotation->rotation, {0.0f, 0.0f, 0.0f}, 1.0f));
                drawCoordinateAxes(rotation->axes(), state);
            }
            break;
        case NodeType::Cone:
            if (auto* cone = dynamic_cast<cCone*>(node.get())) drawCone(state, cone->radius, cone->height);
            break;
        case NodeType::Pyramid:
            if (auto* pyramid = dynamic_cast<cPyramid*>(node.get()))
                drawPyramid(state, pyramid->height, pyramid->baseWidth, pyramid->baseDepth);
            break;
        case NodeType::Scale:
            if (auto* scale = dynamic_cast<cScale*>(node.get())) {
                Matrix4 matrix;
                matrix(0, 0) = scale->factors.x;
                matrix(1, 1) = scale->factors.y;
                matrix(2, 2) = scale->factors.z;
                multiplyTransform(state, matrix);
            }
            break;
        case NodeType::CameraVisualization:
            if (auto* view = dynamic_cast<cCameraVisualization*>(node.get()); view && view->camera) {
                const cCamera& camera = *view->camera;
                // The width of the view at distance length: an angle of 90 degrees and a length of
                // 5 give 2 * 1 * 5 = 10. The base is square, as the same width is used for both
                // sides.
                const float base = 2.0f * std::tan(camera.perspectiveViewAngle() / 2.0f) * view->length;
                // The camera's pose is for its pyramid alone. This node may be a leaf, after which
                // renderNode restores nothing, so without the pop the following siblings would be
                // moved along.
                pushTransform(state);
                multiplyTransform(state,
                                  Matrix4::fromRotationTranslation(camera.orientation(), camera.position(), 1.0f));
                drawPyramid(state, view->length, base, base);
                popTransform(state);
            }
            break;
        case NodeType::Text:
            if (auto* text = dynamic_cast<cText*>(node.get())) drawTextBillboard(*text, state);
            break;
        case NodeType::Sphere:
            if (auto* sphere = dynamic_cast<cSphere*>(node.get())) drawSphere(state, sphere->radius);
            break;
        case NodeType::Cylinder:
            if (auto* cylinder = dynamic_cast<cCylinder*>(node.get()))
                drawCylinder(state, cylinder->radius, cylinder->height);
            break;
        case NodeType::Rectangle:
            if (auto* rectangle = dynamic_cast<cRectangle*>(node.get()))
                drawRectangle(state, rectangle->halfExtents.x, rectangle->halfExtents.y);
            break;
        default:
            break;
    }
    // Nodes with children fire it in restoreAfterGroup instead, once the subtree is done.
    if (node->childCount() == 0) node->postRender.fire(*node, state);
}

void cRenderer::pushTransform(RenderState& state) {
    sModelViewPair pair;
    // Only the model-view pair is kept; a change of projection between push and pop is not undone.
    pair.modelView[0] = state.modelView[0];
    pair.modelView[1] = state.modelView[1];
    matrixStack.push_back(pair);
}

void cRenderer::popTransform(RenderState& state) {
    assert(!matrixStack.empty() && "every pop follows its push");
    state.modelView[0] = matrixStack.back().modelView[0];
    state.modelView[1] = matrixStack.back().modelView[1];
    // The constants must be sent again, since the device still has the matrices used since the
    // push.
    updateTransformConstants(state);
    matrixStack.pop_back();
}

void cRenderer::multiplyTransform(RenderState& state, const Matrix4& matrix) {
    // The new matrix goes on the right, so the innermost transform meets a point first. Under a
    // translation by 1 in x, a scale of 2 takes x = 1 to 2 and the translation then to 3.
    state.modelView[0] = state.modelView[0] * matrix;
    state.modelView[1] = state.modelView[1] * matrix;
    updateTransformConstants(state);
}

void cRenderer::applyCamera(const cCamera& camera, RenderState& state) {
    const Matrix4 view = camera.viewTransform().toMatrix();
    // The projection depends on the viewport, so the viewport has to be set before a camera is
    // applied and the camera applied again after a resize.
    setViewMatrices(state, camera.projectionMatrix(viewport), view);
}

void cRenderer::setViewMatrices(RenderState& state, const Matrix4& projectionMatrix, const Matrix4& view) {
    state.projection[0] = projectionMatrix;
    state.projection[1] = projectionMatrix;
    if (isHeadlightEnabled()) {
        // The headlight's direction is given in eye space, and addLight multiplies by the current
        // model-view matrix. With the identity in place it passes through unchanged; added after
        // the view matrix, the light would stay fixed in the world and not follow the camera.
        state.modelView[0] = Matrix4();
        state.modelView[1] = Matrix4();
        updateTransformConstants(state);
        addLight(*mHeadlight, state);
    }
    state.modelView[0] = view;
    state.modelView[1] = view;
    updateTransformConstants(state);
}

void cRenderer::addLight(cLight& light, RenderState& state) {
    state.lights.append(&light);
    // The direction is brought into eye space with the matrix that holds now. Transforms met later
    // in the walk move geometry but not this light.
    const Matrix4& modelView = state.modelView[0];
    Vector4<float> position{0.0f, 0.0f, 0.0f, 0.0f};
    // Point and spot lights have no node class here: they keep zero entries,
    // so the three arrays stay one entry per light.
    if (const auto* directional = dynamic_cast<const cDirectionalLight*>(&light)) {
        const Vector3<float> direction = modelView.transformVector(directional->direction);
        // The fourth component 0 marks a direction rather than a point.
        position = {direction.x, direction.y, direction.z, 0.0f};
    }
    state.lightPositions.append(position);
    state.spotDirections.append(Vector3<float>{0.0f, 0.0f, 0.0f});
    updateLightConstants(state);
}

void cRenderer::beginView(const cCamera& camera) {
    // Reset first, so no lights or matrices of an earlier view remain; applyCamera then adds the
    // headlight if it is on.
    baseState.reset();
    applyCamera(camera, baseState);
}

bool cRenderer::isHeadlightEnabled() const { return mHeadlight && mHeadlight->isEnabled(); }

void cRenderer::setHeadlightEnabled(bool on) {
    // Made the first time it is wanted and then kept, so switching it off and on keeps changes
    // made to it. Switching off one that was never made does nothing. A change shows from the next
    // camera on, when setViewMatrices adds the light.
    if (on && !mHeadlight) {
        mHeadlight = std::make_shared<cDirectionalLight>("default_headlight");
        mHeadlight->setDiffuseIntensity(0.8f);
        mHeadlight->setSpecularIntensity(1.0f);
        // Towards the viewer in eye space: the light comes from the camera.
        mHeadlight->direction = {0.0f, 0.0f, 1.0f};
    }
    if (mHeadlight) mHeadlight->setEnabled(on);
}

void cRenderer::setBackfaceCulling(bool on) { baseState.faceOption.faceCulling = on ? FaceCulling::CW : FaceCulling::None; }

void cRenderer::setTwoSidedLighting(bool on) {
    baseState.faceOption.faceLighting = on ? FaceLighting::Both : FaceLighting::Front;
}

void cRenderer::setupPixelCamera(int anchor) {
    const std::shared_ptr<cCamera> camera = makePixelCamera(viewport, anchor);
    baseState.reset();
    applyCamera(*camera, baseState);
    // What is drawn directly after this call counts as part of the opaque pass, and no later pass
    // is pending.
    passIndex = Opaque;
    needsTransparentPass = false;
    needsOverlayPass = false;

    // A copy, so the overlay settings reach the device through the calls below while baseState
    // keeps its own options and gets just the camera.
    RenderState overlay(baseState);
    overlay.renderOption.renderMode = RenderMode::Polygonal;
    overlay.renderOption.depthFunction = DepthFunction::Always;
    overlay.renderOption.depthWrite = DepthWrite::NoWrite;
    overlay.faceOption.faceCulling = FaceCulling::None;
    overlay.faceOption.faceLighting = FaceLighting::Off;
    overlay.material = &defaultMaterial;
    updateMaterialConstants(overlay);
    setRasterizerState(overlay.faceOption, overlay.renderOption);
    setDepthState(DepthFunction::Always, DepthWrite::NoWrite);
}

std::shared_ptr<cSeparator> cRenderer::createPixelScene() {
    auto root = cSeparator::create();
    // Camera and options come before the content the caller adds to the root, because a node's
    // settings act on the siblings that follow it.
    root->addNode(makePixelCamera(viewport, TopLeft));
    auto option = cRenderOption::create();
    option->renderMode = RenderMode::Polygonal;
    // With this depth function isDrawnInCurrentPass puts the content into the overlay pass,
    // blended over the finished scene. It neither tests nor writes depth, so later nodes cover
    // earlier ones.
    option->depthFunction = DepthFunction::Always;
    option->depthWrite = DepthWrite::NoWrite;
    root->addNode(option);
    auto face = cFaceRenderOption::create();
    face->faceCulling = FaceCulling::None;
    face->faceLighting = FaceLighting::Front;
    root->addNode(face);
    passIndex = Opaque;
    needsTransparentPass = false;
    needsOverlayPass = false;
    return root;
}

void cRenderer::drawImage(const Dimension2<int>& size, const void* pixels, int x, int y) {
    assert(context && "images are drawn into a context");
    RenderState local;
    // The matrices come from baseState, so setupPixelCamera must have run for x, y and size to
    // mean pixels. The rest of the state is fresh and changes to it end with this call.
    local.projection[0] = baseState.projection[0];
    local.modelView[0] = baseState.modelView[0];
    local.renderOption.renderMode = RenderMode::Polygonal;
    local.faceOption.faceLighting = FaceLighting::Off;
    cMaterial material{zemCore::cString()};
    // The state merely points at the material, which is why it is a local that lives until the
    // draw is done.
    local.material = &material;
    local.setShaderProgram(defaultProgram.get());

    auto texture = cTexture::create();
    // Four bytes per pixel and no row stride: 64 by 32 pixels need 8192 bytes. Width and height
    // must not be negative, as they are cast to unsigned.
    texture->setImage(std::make_shared<zemImaging::cImage>(
        Dimension2<unsigned>(static_cast<unsigned>(size.width), static_cast<unsigned>(size.height)),
        zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit, pixels));
    local.texture = texture;

    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    // An image of 64 by 32 at (10, 20) spans x from 10 to 74 and y from 20 to 52. Texture
    // coordinate (0, 0) lies at the corner (x, y), so the first pixel row is at the smaller y.
    const float right = left + static_cast<float>(size.width);
    const float bottom = top + static_cast<float>(size.height);
    zemCore::cArray<Vector3<float>> coordinates;
    coordinates.append({left, top, 0.0f});
    coordinates.append({left, bottom, 0.0f});
    coordinates.append({right, bottom, 0.0f});
    coordinates.append({right, top, 0.0f});
    zemCore::cArray<Vector2<float>> textureCoordinates;
    textureCoordinates.append({0.0f, 0.0f});
    textureCoordinates.append({0.0f, 1.0f});
    textureCoordinates.append({1.0f, 1.0f});
    textureCoordinates.append({1.0f, 0.0f});
    zemCore::cArray<unsigned> indices;
    // Two triangles, 0 1 2 and 3 0 2, that share the diagonal from 0 to 2 and turn the same way.
    for (unsigned index : {0u, 1u, 2u, 3u, 0u, 2u}) indices.append(index);
    std::unique_ptr<cContextVertexArraySet> quad = createVertexArraySet(coordinates, &textureCoordinates, indices);

    // Blending lets the image's alpha take effect; it is switched off again after the draw so that
    // it does not carry over to what is drawn next.
    setBlendEnabled(true);
    bindTextures(local);
    // The program is bound for the quad's own vertex layout, which is known only once the vertex
    // array has been built.
    if (local.contextProgram) local.contextProgram->bind(*context, local, quad->layoutCode());
    quad->draw(*context, cContextVertexArraySet::TriangleList, true, indices.count(), 0);
    if (local.contextProgram) local.contextProgram->unbind(*context);
    setBlendEnabled(false);

    if (texturesEnabled && local.renderOption.renderMode == RenderMode::Polygonal) {
        // The texture is about to be released, so its unit must not go on referring to it.
        unbindTexture(cContextTexture::ColorUnit);
        if (local.secondTexture) unbindTexture(cContextTexture::NormalMapUnit);
    }
    // The texture node exists for this call alone; the device object that bindTextures made for it
    // is let go here, after the draw that used it.
    texture->releaseContextObjects(0);
}

}  // namespace zemGraphics
