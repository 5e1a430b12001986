#include "canvas/cImage.h"
#include "render/cContext3D.h"
#include "render/cContextShaderProgram.h"
#include "render/cContextTexture.h"
#include "render/cContextVertexArraySet.h"
#include "render/cRenderer.h"
#include "render/detail/ShapeGeometry.h"
#include "scene/nodes/cTexture.h"

#include <cassert>

namespace zemGraphics {

using zemMath::Matrix4;
using zemMath::Vector3;

namespace {

Matrix4 scaleMatrix(const Vector3<float>& scale) {
    Matrix4 matrix;
    matrix(0, 0) = scale.x;
    matrix(1, 1) = scale.y;
    matrix(2, 2) = scale.z;
    return matrix;
}

bool isPolygonal(RenderMode mode) { return mode == RenderMode::Polygonal || mode == RenderMode::Keep; }

}  // namespace

std::unique_ptr<cContextVertexArraySet> cRenderer::createShapeVertexArraySet(
    const zemCore::cArray<Vector3<float>>& coordinates, const sVertexAttributeArrays& attributes,
    const zemCore::cArray<unsigned>& indices) {
    return createVertexArraySet(coordinates, attributes.textureCoordinates, indices);
}

cContextVertexArraySet& cRenderer::shapeSet(unsigned key) {
    const ulkGeometry::cVertexSimplex cacheKey(key);
    if (auto* cached = vertexArrayCache.find(cacheKey)) return **cached;
    const detail::sShapeGeometry shape = detail::makeShapeGeometry(static_cast<detail::ShapeKey>(key));
    sVertexAttributeArrays attributes;
    if (shape.normals.count() > 0) attributes.normals = &shape.normals;
    if (shape.textureCoordinates.count() > 0) attributes.textureCoordinates = &shape.textureCoordinates;
    std::shared_ptr<cContextVertexArraySet> set = createShapeVertexArraySet(shape.coordinates, attributes, shape.indices);
    return *vertexArrayCache.insert(cacheKey, set);
}

void cRenderer::drawShapeRange(RenderState& state, unsigned key, const Vector3<float>& scale, bool alwaysScale,
                               bool mirroredHalf) {
    assert(context && "shapes are drawn into a context");
    cContextVertexArraySet& set = shapeSet(key);
    const detail::sShapeRange range =
        detail::shapeRange(static_cast<detail::ShapeKey>(key), static_cast<int>(state.renderOption.renderMode));
    const bool square = key == detail::SquareShape || key == detail::TexturedSquareShape;
    const bool polygonal = isPolygonal(state.renderOption.renderMode);

    pushTransform(state);
    if (alwaysScale || scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) {
        state.modelView[0] = state.modelView[0] * scaleMatrix(scale);
        state.modelView[1] = state.modelView[1] * scaleMatrix(scale);
    }
    updateTransformConstants(state);

    if (square && polygonal) bindTextures(state);
    const auto drawOnce = [&] {
        if (state.contextProgram) state.contextProgram->bind(*context, state, set.layoutCode());
        set.draw(*context, range.primitive, range.indexed, range.count, range.start);
        if (state.contextProgram) state.contextProgram->unbind(*context);
    };
    drawOnce();
    if (mirroredHalf) {
        multiplyTransform(state, scaleMatrix({-1.0f, 1.0f, -1.0f}));
        drawOnce();
    }
    if (square && polygonal && texturesEnabled && state.renderOption.renderMode == RenderMode::Polygonal) {
        unbindTexture(cContextTexture::ColorUnit);
        unbindTexture(cContextTexture::NormalMapUnit);
    }

    geometryDrawn.fire(*this, state);
    popTransform(state);
}

void cRenderer::drawSphere(RenderState& state, float radius) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    const bool points = state.renderOption.renderMode == RenderMode::Points;
    drawShapeRange(state, detail::HemisphereShape, {radius, radius, radius}, false, !points);
}

void cRenderer::drawCircle(RenderState& state, float radius) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    drawShapeRange(state, detail::CircleShape, {radius, radius, 1.0f}, false, false);
}

void cRenderer::drawCylinder(RenderState& state, float radius, float height) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    drawShapeRange(state, detail::CylinderShape, {radius, height, radius}, false, false);
}

void cRenderer::drawCone(RenderState& state, float radius, float height) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    drawShapeRange(state, detail::ConeShape, {radius, height, radius}, false, false);
}

void cRenderer::drawRectangle(RenderState& state, float halfWidth, float halfHeight) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    const std::shared_ptr<zemImaging::cImage> image = state.texture ? state.texture->image() : nullptr;
    if (image && image->hasTransparency()) state.transparentPass = true;
    if (!isDrawnInCurrentPass(state)) return;
    if (state.texture && (!image || !image->data())) {
        // Pixels already handed to the device are drawn from there; without
        // them there is nothing to show yet.
        const auto contextTexture = std::dynamic_pointer_cast<cContextTexture>(state.texture->contextObject());
        if (!contextTexture || !contextTexture->texture()) return;
    }
    const unsigned key = state.texture ? detail::TexturedSquareShape : detail::SquareShape;
    drawShapeRange(state, key, {2.0f * halfWidth, 2.0f * halfHeight, 1.0f}, true, false);
}

void cRenderer::drawCube(RenderState& state, const Vector3<float>& halfExtents) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    drawShapeRange(state, detail::CubeShape, {2.0f * halfExtents.x, 2.0f * halfExtents.y, 2.0f * halfExtents.z},
                   true, false);
}

void cRenderer::drawPyramid(RenderState& state, float height, float baseWidth, float baseDepth) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    drawShapeRange(state, detail::PyramidShape, {baseWidth, baseDepth, height}, true, false);
}

}  // namespace zemGraphics
