/*
 * Draws triangle meshes, indexed triangle sets, splines and mesh collections. The render methods
 * largely share one path: settle texture, mode and transparency in the RenderState, send the
 * constants, ask isDrawnInCurrentPass, charge the triangles against the budget, then update, bind
 * and draw. drawContextMesh does the last part for single meshes and splines, while a collection
 * runs its own loop and changes only what differs between members. Restoring a value in the state
 * does not resend constants already sent from it, so temporary changes are followed by another
 * update call.
 */
#include "render/cRenderer.h"

#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "core/math/cUniformSplineBase.h"
#include "geometry/cTriangleMesh.h"
#include "render/cContext3D.h"
#include "render/cContextIndexedTriangleArrays.h"
#include "render/cContextMeshBase.h"
#include "render/cContextShaderProgram.h"
#include "render/cContextTexture.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cIndexedTriangleSet.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cSplineNodeBase.h"
#include "scene/nodes/cStateInvariantMeshCollection.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTriangleMeshNode.h"

namespace zemGraphics {

namespace {

using zemMath::Matrix4;
using zemMath::Vector3;

// A texture without an image counts as absent, so in renderTriangleMesh it cannot displace an
// inherited one.
bool usable(const std::shared_ptr<cTexture>& texture) { return texture && texture->isEnabled() && texture->image(); }

bool hasTransparentPixels(const std::shared_ptr<cTexture>& texture) {
    return texture && texture->image() && texture->image()->hasTransparency();
}

// The translation to the centre of a mesh's bounds and the box's half
// extents, the two things a line box around the mesh is drawn from.
struct sBoundsBox {
    Matrix4 toCentre;
    Vector3<float> halfExtents;
};

// Bounds from (0, 0, 0) to (4, 2, 2) give the centre (2, 1, 1) and the half extents (2, 1, 1). A
// cube around the origin with those half extents encloses the mesh once moved by toCentre.
sBoundsBox boundsBox(ulkGeometry::cTriangleMesh& mesh) {
    const auto bounds = mesh.bounds(false);
    sBoundsBox box;
    box.toCentre =
        Matrix4::fromRotationTranslation(zemMath::IdentityRotation, (bounds.minimum + bounds.maximum) * 0.5f, 1.0f);
    box.halfExtents = (bounds.maximum - bounds.minimum) * 0.5f;
    return box;
}

// Accepts a null set and then returns a fixed fallback code, so that bind is given a layout in
// either case.
unsigned layoutOf(const cContextVertexArraySet* set) {
    return set ? set->layoutCode() : static_cast<unsigned>(cContextVertexArraySet::L);
}

// The masked properties of the member's material laid over base; the
// emissive colour (bit 3) is one of them like the others.
cMaterial overlaid(const cMaterial& base, const cMaterial& own) {
    cMaterial values(base);
    // The enumerators are bit positions, so emissive, bit 3, is tested with the value 8.
    // HighlightColorBit is already a mask and must not be shifted. A property whose bit is clear
    // keeps the value from base.
    const std::int32_t mask = own.propertyMask();
    if (mask & (1 << cMaterial::AmbientColor)) values.setAmbientColor(own.ambientColor());
    if (mask & (1 << cMaterial::DiffuseColor)) values.setDiffuseColor(own.diffuseColor());
    if (mask & (1 << cMaterial::SpecularColor)) values.setSpecularColor(own.specularColor());
    if (mask & (1 << cMaterial::EmissiveColor)) values.setEmissiveColor(own.emissiveColor());
    if (mask & (1 << cMaterial::Transparency)) values.setTransparency(own.transparency());
    if (mask & (1 << cMaterial::Shininess)) values.setShininess(own.shininess());
    if (mask & cMaterial::HighlightColorBit) values.setHighlightColor(own.highlightColor());
    return values;
}

}  // namespace

// Admits a mesh whole or not at all. With a limit of 1000 and 900 used, 100 more fit exactly,
// while 200 are refused and raise triangleLimitReached; the count then stays at 900, so a smaller
// mesh may still be drawn later. A limit of 0 means no limit.
bool cRenderer::chargeTriangles(RenderState& state, unsigned count) {
    // Summed as long long, since adding the unsigned count directly to an int could wrap around.
    if (state.triangleLimit != 0 &&
        static_cast<long long>(state.triangleCount) + count > static_cast<long long>(state.triangleLimit)) {
        triangleLimitReached = true;
        return false;
    }
    state.triangleCount += static_cast<int>(count);
    return true;
}

// Goes by the textures still held in state, so callers must reset state.texture and
// state.secondTexture only after this call.
void cRenderer::unbindMeshTextures(const RenderState& state) {
    if (!texturesEnabled || state.renderOption.renderMode != RenderMode::Polygonal) return;
    if (state.texture) unbindTexture(cContextTexture::ColorUnit);
    if (state.secondTexture) unbindTexture(cContextTexture::NormalMapUnit);
}

// Returns per-unit skip flags for drawUnits, or null when the mesh must be drawn as a whole. The
// vector belongs to mCuller; the caller uses it at once and does not keep it.
const std::vector<std::uint8_t>* cRenderer::cullingFlags(const std::shared_ptr<cContextMeshBase>& mesh,
                                                         const RenderState& state) {
    if (!mCulling || passIndex != Opaque || mesh->units().empty()) return nullptr;
    // Only triangles filled where the default vertex program puts them, at
    // the depth it gives, lie inside the box of their vertices.
    if (state.renderOption.renderMode != RenderMode::Polygonal) return nullptr;
    // Under another depth function a triangle behind others can still show, so its depth alone
    // cannot rule it out.
    if (state.renderOption.depthFunction != DepthFunction::Less &&
        state.renderOption.depthFunction != DepthFunction::LessEqual)
        return nullptr;
    // Another vertex shader may move triangles out of their box, and a pixel shader that names
    // gl_FragDepth may change their depth. The search is textual, so even a mention inside a
    // shader comment turns culling off.
    if (state.shaderProgram && (!(state.shaderProgram->vertexShaderText() == defaultVertexShaderText) ||
                                state.shaderProgram->pixelShaderText().contains(zemCore::cString("gl_FragDepth"))))
        return nullptr;
    // The product takes mesh coordinates to clip space and must already contain the mesh's own
    // transform, so drawContextMesh calls this after multiplyTransform.
    return &mCuller.enter(mesh, state.projection[0] * state.modelView[0]);
}

// Draws one mesh or spline through its context mesh. The charge comes first, so a refused mesh
// returns before a texture is bound or a transform pushed, and there is nothing to undo.
void cRenderer::drawContextMesh(const std::shared_ptr<cNode>& node, RenderState& state) {
    std::shared_ptr<cContextMeshBase> mesh = cContextMeshBase::make(node, meshSetFactory);
    if (!chargeTriangles(state, mesh->primitiveCount())) return;
    bindTextures(state);
    pushTransform(state);
    if (auto* meshNode = dynamic_cast<cMeshNodeBase*>(node.get())) {
        // Applied between pushTransform and popTransform, so the own transform ends with this
        // mesh.
        const auto& own = meshNode->ownTransform();
        if (own && own->isEnabled()) multiplyTransform(state, own->toMatrix());
    }
    mesh->update(*context, state.renderOption);
    // The layout is read after update, so it is that of the vertex arrays about to be drawn.
    if (state.contextProgram) state.contextProgram->bind(*context, state, layoutOf(mesh->vertexArraySet()));
    if (const std::vector<std::uint8_t>* skipped = cullingFlags(mesh, state))
        mesh->drawUnits(*context, *skipped);
    else
        mesh->draw(*context, state.renderOption);
    if (state.contextProgram) state.contextProgram->unbind(*context);
    popTransform(state);
    unbindMeshTextures(state);
}

void cRenderer::renderTriangleMesh(const std::shared_ptr<cNode>& node, RenderState& state) {
    auto* meshNode = dynamic_cast<cTriangleMeshNode*>(node.get());
    if (!meshNode || !meshNode->mesh() || meshNode->mesh()->vertexCount() == 0) return;
    if (meshNode->showBoundingBox) {
        const sBoundsBox box = boundsBox(*meshNode->mesh());
        // The box is drawn from a copy, so its line mode and centring never reach state. The
        // transform constants sent for it would outlast it, so they are sent again from the saved
        // entry.
        stateStack.push_back(state);
        RenderState boxState(state);
        multiplyTransform(boxState, box.toCentre);
        updateTransformConstants(boxState);
        boxState.renderOption.renderMode = RenderMode::Lines;
        drawCube(boxState, box.halfExtents);
        updateTransformConstants(stateStack.back());
        stateStack.pop_back();
    }
    if (state.renderOption.renderMode == RenderMode::Polygonal) {
        // An inherited texture stays in force unless the mesh has a usable one of its own. The
        // normal map also needs tangents, without which its directions have no frame to refer to.
        if (usable(meshNode->texture())) state.texture = meshNode->texture();
        if (usable(meshNode->normalTexture()) && meshNode->mesh()->tangents().count() != 0)
            state.secondTexture = meshNode->normalTexture();
        // Set before state goes to isDrawnInCurrentPass, so the choice of pass can take
        // transparent pixels into account, those of an inherited texture included.
        if (hasTransparentPixels(state.texture)) state.transparentPass = true;
    }
    geometryDrawing.fire(*this, state);
    const auto& ownMaterial = meshNode->ownMaterial();
    if (ownMaterial && ownMaterial->isEnabled()) {
        // The own material is in place only while its constants are sent. Putting the pointer back
        // at once keeps later nodes on the inherited material and leaves no raw pointer to this
        // node's material in the state.
        cMaterial* inForce = state.material;
        state.material = ownMaterial.get();
        updateMaterialConstants(state);
        state.material = inForce;
    } else {
        updateMaterialConstants(state);
    }
    updateTransformConstants(state);
    // geometryDrawing has already fired here, so a listener may hear it without a geometryDrawn to
    // follow in the same pass.
    if (!isDrawnInCurrentPass(state)) return;
    drawContextMesh(node, state);
    geometryDrawn.fire(*this, state);
    // The mesh uses these up. With coordinates null, an indexed triangle set that comes next draws
    // nothing until new ones are supplied.
    state.coordinates = nullptr;
    state.texture.reset();
    state.tangents = nullptr;
    state.secondTexture.reset();
}

void cRenderer::renderIndexedTriangleSet(const std::shared_ptr<cNode>& node, RenderState& state) {
    auto set = std::dynamic_pointer_cast<cIndexedTriangleSet>(node);
    if (!set || !state.coordinates || state.coordinates->count() == 0) return;
    // Each entry of coordIndex stands for one triangle: 12 entries are charged as 12 triangles and
    // drawn with 36 indices.
    const auto triangles = static_cast<unsigned>(set->coordIndex.count());
    if (state.renderOption.renderMode == RenderMode::Polygonal && state.textureCoordinates &&
        hasTransparentPixels(state.texture))
        state.transparentPass = true;
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    // Charged only where drawn: a set that waits for another pass must not
    // use up the budget of the pass it is not part of.
    if (!isDrawnInCurrentPass(state)) return;
    if (!chargeTriangles(state, triangles)) return;
    bindTextures(state);
    // The context arrays are kept on the node and reused by later draws. A missing object, or one
    // of another type, is replaced.
    auto arrays = std::dynamic_pointer_cast<cContextIndexedTriangleArrays>(set->contextObject());
    if (!arrays) {
        arrays = std::make_shared<cContextIndexedTriangleArrays>(set, meshSetFactory);
        set->setContextObject(arrays);
    }
    // These come from the state, not from the set, and are null where nothing supplied them. They
    // are cleared after the draw, so the next set must be given its own.
    sVertexAttributeArrays attributes;
    attributes.normals = state.normals;
    attributes.textureCoordinates = state.textureCoordinates;
    attributes.tangents = state.tangents;
    arrays->update(*context, *state.coordinates, attributes);
    cContextVertexArraySet* vertices = arrays->vertexArraySet();
    if (state.contextProgram) state.contextProgram->bind(*context, state, layoutOf(vertices));
    if (vertices) vertices->draw(*context, cContextVertexArraySet::TriangleList, true, 3 * triangles, 0);
    if (state.contextProgram) state.contextProgram->unbind(*context);
    unbindMeshTextures(state);
    geometryDrawn.fire(*this, state);
    state.coordinates = nullptr;
    state.normals = nullptr;
    state.textureCoordinates = nullptr;
    state.texture.reset();
    state.tangents = nullptr;
    state.secondTexture.reset();
}

void cRenderer::renderVertexSpline(const std::shared_ptr<cNode>& node, RenderState& state) {
    auto* spline = dynamic_cast<cSplineNodeBase*>(node.get());
    if (!spline || !spline->spline() || spline->spline()->controlPointCount() == 0) return;
    const RenderMode mode = state.renderOption.renderMode;
    // Polygonal becomes Lines for the curve, which also makes cullingFlags and unbindMeshTextures
    // back out; other modes stand. The mode is put back at the end, so the pass test below must
    // not turn into an early return.
    if (mode == RenderMode::Polygonal) state.renderOption.renderMode = RenderMode::Lines;
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    // A curve belongs to one pass like any other geometry; drawn in every
    // pass it would be blended over itself.
    if (isDrawnInCurrentPass(state)) {
        drawContextMesh(node, state);
        geometryDrawn.fire(*this, state);
    }
    state.renderOption.renderMode = mode;
}

void cRenderer::renderSplineMesh(const std::shared_ptr<cNode>& node, RenderState& state) {
    // The surface keeps the render mode in force, so unlike the curve it can be culled by unit in
    // drawContextMesh. A spline without control points draws nothing and fires no event.
    auto* spline = dynamic_cast<cSplineNodeBase*>(node.get());
    if (!spline || !spline->spline() || spline->spline()->controlPointCount() == 0) return;
    if (spline->texture() && spline->texture()->isEnabled()) state.texture = spline->texture();
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    drawContextMesh(node, state);
    geometryDrawn.fire(*this, state);
}

// Decides the pass once for the whole collection, before a member changes anything. Members then
// alter the shared state in place, and the loop undoes or replaces those changes so that materials
// and transforms start again from the collection's values.
void cRenderer::renderMeshCollection(const std::shared_ptr<cNode>& node, RenderState& state) {
    auto* collection = dynamic_cast<cStateInvariantMeshCollection*>(node.get());
    if (!collection) return;
    updateMaterialConstants(state);
    updateTransformConstants(state);
    if (!isDrawnInCurrentPass(state)) return;

    const double start = clock ? clock() : 0.0;
    state.secondTexture.reset();
    // The values are copied because overrides are written into the material object itself, not
    // made by swapping the pointer. Without a material in the state there is nothing to overlay,
    // and the members' own materials are passed over.
    const std::optional<cMaterial> savedMaterial =
        state.material ? std::optional<cMaterial>(*state.material) : std::nullopt;
    const sModelViewPair savedModelView{{state.modelView[0], state.modelView[1]}};
    const cFaceRenderOption savedFace(state.faceOption);
    // Remembers the culling last asked for, so a run of members with equal culling does not set
    // the rasterizer state again for each of them.
    FaceCulling lastCulling = savedFace.faceCulling;
    bool overridden = false;

    for (std::uint64_t i = 0; i < collection->meshes().count(); ++i) {
        const std::shared_ptr<cMeshNodeBase> member = collection->meshes().at(i);
        if (!member || !member->isEnabled()) continue;
        if (member->nodeType() == NodeType::StateInvariantMeshCollection) {
            // A nested collection saves and restores its own values and charges its members
            // itself, so nothing is charged for it here.
            renderMeshCollection(member, state);
            continue;
        }
        std::shared_ptr<cContextMeshBase> mesh = cContextMeshBase::make(member, meshSetFactory);
        // A refused member is skipped before it changes any state. The loop goes on, as a smaller
        // member may still fit.
        if (!chargeTriangles(state, mesh->primitiveCount())) continue;

        const auto& own = member->ownMaterial();
        if (state.material && savedMaterial) {
            // Each override starts from the saved values, so a member that sets only the diffuse
            // colour does not pick up the previous member's ambient one. overridden tells whether
            // the material still differs, so plain members in a row restore and send it just once.
            if (own && own->propertyMask() != 0) {
                state.material->assignValues(overlaid(*savedMaterial, *own));
                updateMaterialConstants(state);
                overridden = true;
            } else if (overridden) {
                state.material->assignValues(*savedMaterial);
                updateMaterialConstants(state);
                overridden = false;
            }
        }

        const auto& face = member->ownFaceRenderOption();
        // A disabled option counts as none, and the member falls back to the collection's culling.
        if (face && face->isEnabled()) {
            if (face->faceCulling != lastCulling) {
                setRasterizerState(*face, state.renderOption);
                lastCulling = face->faceCulling;
            }
        } else if (lastCulling != savedFace.faceCulling) {
            setRasterizerState(savedFace, state.renderOption);
            lastCulling = savedFace.faceCulling;
        }

        const auto& transform = member->ownTransform();
        const bool transformed = transform && transform->isEnabled();
        if (transformed) {
            multiplyTransform(state, transform->toMatrix());
            updateTransformConstants(state);
        }

        if (texturesEnabled && usable(member->texture())) {
            const auto& texture = member->texture();
            // Created at first use and kept on the texture, so members that share a texture also
            // share its context object.
            auto contextTexture = std::dynamic_pointer_cast<cContextTexture>(texture->contextObject());
            if (!contextTexture) {
                contextTexture = createContextTexture(texture);
                texture->setContextObject(contextTexture);
            }
            contextTexture->apply(*context, 0);
        }

        mesh->update(*context, state.renderOption);
        if (state.contextProgram) state.contextProgram->bind(*context, state, layoutOf(mesh->vertexArraySet()));
        mesh->draw(*context, state.renderOption);
        if (state.contextProgram) state.contextProgram->unbind(*context);

        auto* meshMember = dynamic_cast<cTriangleMeshNode*>(member.get());
        const bool boxed = meshMember && meshMember->showBoundingBox && meshMember->mesh();
        if (boxed) {
            const sBoundsBox box = boundsBox(*meshMember->mesh());
            // Multiplied onto the member's own transform, so the box follows the member. Line mode
            // lasts only for drawCube.
            multiplyTransform(state, box.toCentre);
            const RenderMode mode = state.renderOption.renderMode;
            state.renderOption.renderMode = RenderMode::Lines;
            drawCube(state, box.halfExtents);
            state.renderOption.renderMode = mode;
            updateMaterialConstants(state);
        }

        // Restored from the saved copies and not by an inverse transform, so no rounding error
        // builds up over a long list of members.
        if (transformed || boxed) {
            state.modelView[0] = savedModelView.modelView[0];
            state.modelView[1] = savedModelView.modelView[1];
            updateTransformConstants(state);
        }
    }

    unbindTexture(cContextTexture::ColorUnit);
    state.modelView[0] = savedModelView.modelView[0];
    state.modelView[1] = savedModelView.modelView[1];
    // The saved values go back into the state before the update calls and setRasterizerState,
    // which are given that state; in the other order the last member's override would stay in
    // force for the nodes that follow.
    if (state.material && savedMaterial) state.material->assignValues(*savedMaterial);
    state.faceOption.faceCulling = savedFace.faceCulling;
    state.faceOption.faceLighting = savedFace.faceLighting;
    updateMaterialConstants(state);
    setRasterizerState(state.faceOption, state.renderOption);
    updateTransformConstants(state);

    const double now = clock ? clock() : 0.0;
    // If the clock advanced, the stage gets its own duration. Otherwise it gets the time since
    // mLastMark, and the mark moves up: with start and now both 5.0 and a mark of 4.5, the stage
    // is given 0.5.
    if (now - start > 0.0) {
        mStageTimes[MeshCollection] = static_cast<float>(now - start);
    } else {
        mStageTimes[MeshCollection] = static_cast<float>(now - mLastMark);
        mLastMark = now;
    }
}

}  // namespace zemGraphics
