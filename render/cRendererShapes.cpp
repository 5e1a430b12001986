/*
 * Draws the renderer's basic shapes, coordinate axes and text squares from shared geometry that is
 * built once per shape and sized by the model-view matrix. Each shape method fires
 * geometryDrawing, updates the material constants, stops if the current pass excludes the shape,
 * and hands a key and a scale to drawShapeRange. That method draws the cached vertex arrays
 * between a push and a pop of the transform and fires geometryDrawn. Axes are three cylinders and
 * a text is one or two textured rectangles, so both end up on the same path.
 */
#include "canvas/image/cImage.h"
#include "render/cContext3D.h"
#include "render/cContextShaderProgram.h"
#include "render/cContextTexture.h"
#include "render/cContextVertexArraySet.h"
#include "render/cRenderer.h"
#include "render/detail/ShapeGeometry.h"
#include "scene/nodes/cCoordinateAxes.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace zemGraphics {

using zemMath::Matrix4;
using zemMath::Vector3;

namespace {

// Writes just the first three diagonal elements and relies on a default Matrix4 being the identity
// for the rest.
Matrix4 scaleMatrix(const Vector3<float>& scale) {
    Matrix4 matrix;
    matrix(0, 0) = scale.x;
    matrix(1, 1) = scale.y;
    matrix(2, 2) = scale.z;
    return matrix;
}

// Keep counts as polygonal here, so a square drawn under it gets its textures bound as well.
bool isPolygonal(RenderMode mode) { return mode == RenderMode::Polygonal || mode == RenderMode::Keep; }

}  // namespace

std::unique_ptr<cContextVertexArraySet> cRenderer::createShapeVertexArraySet(
    const zemCore::cArray<Vector3<float>>& coordinates, const sVertexAttributeArrays& attributes,
    const zemCore::cArray<unsigned>& indices) {
    return createVertexArraySet(coordinates, attributes.textureCoordinates, indices);
}

// The cache key is the shape alone, without the render mode: one vertex array set holds the data
// for every mode, and shapeRange later picks the part to draw. A shape is therefore built on its
// first use only.
cContextVertexArraySet& cRenderer::shapeSet(unsigned key) {
    const ulkGeometry::cVertexSimplex cacheKey(key);
    if (auto* cached = vertexArrayCache.find(cacheKey)) return **cached;
    const detail::sShapeGeometry shape = detail::makeShapeGeometry(static_cast<detail::ShapeKey>(key));
    sVertexAttributeArrays attributes;
    // The attributes point into the local shape, so the set has to be created before this function
    // returns. An empty array leaves its pointer unset, which marks the attribute as absent.
    if (shape.normals.count() > 0) attributes.normals = &shape.normals;
    if (shape.textureCoordinates.count() > 0) attributes.textureCoordinates = &shape.textureCoordinates;
    std::shared_ptr<cContextVertexArraySet> set =
        createShapeVertexArraySet(shape.coordinates, attributes, shape.indices);
    return *vertexArrayCache.insert(cacheKey, set);
}

// Common end of all shape methods. The scale multiplies the model-view matrices from the right, so
// it acts on the vertices before the placement does. With alwaysScale false, a scale of exactly 1,
// 1, 1 skips the multiplication, as for a sphere of radius 1.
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
        // Both model-view matrices take the same scale and must stay in step; the constants are
        // updated only after both have changed.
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
        // Negating x and z together is a half turn about y, not a reflection, so triangle winding
        // and face culling stay the same for the second half. The point (1, 2, 3) goes to (-1, 2,
        // -3). The pop below removes this turn along with the scale.
        multiplyTransform(state, scaleMatrix({-1.0f, 1.0f, -1.0f}));
        drawOnce();
    }
    if (square && polygonal && texturesEnabled && state.renderOption.renderMode == RenderMode::Polygonal) {
        unbindTexture(cContextTexture::ColorUnit);
        unbindTexture(cContextTexture::NormalMapUnit);
    }

    // Fired before the pop, so listeners still see the scaled matrices in state. A shape that
    // stops at the pass test has fired geometryDrawing but never gets here; listeners cannot count
    // on the two events coming in pairs.
    geometryDrawn.fire(*this, state);
    popTransform(state);
}

void cRenderer::drawSphere(RenderState& state, float radius) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    // The stored shape is a hemisphere, completed by drawing it a second time turned about y. In
    // Points mode its range is drawn just once.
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
    // The height goes to y, so cylinders and cones stand along the y axis; drawCoordinateAxes
    // depends on this when it turns them.
    drawShapeRange(state, detail::CylinderShape, {radius, height, radius}, false, false);
}

void cRenderer::drawCone(RenderState& state, float radius, float height) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    drawShapeRange(state, detail::ConeShape, {radius, height, radius}, false, false);
}

// Takes half sizes, which are doubled into the scale: 0.5 gives a factor of 1. A negative half
// height is allowed and flips the square vertically, which drawTextBillboard uses.
void cRenderer::drawRectangle(RenderState& state, float halfWidth, float halfHeight) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    const std::shared_ptr<zemImaging::cImage> image = state.texture ? state.texture->image() : nullptr;
    // Set ahead of the pass test, so that the test already sees an image with transparency as
    // belonging to the transparent pass.
    if (image && image->hasTransparency()) state.transparentPass = true;
    if (!isDrawnInCurrentPass(state)) return;
    if (state.texture && (!image || !image->data())) {
        // Pixels already handed to the device are drawn from there; without
        // them there is nothing to show yet.
        const auto contextTexture = std::dynamic_pointer_cast<cContextTexture>(state.texture->contextObject());
        // The cast also gives null when there is no context object or it is of another type; the
        // rectangle is then skipped.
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

// Unlike the cone and the cylinder, the pyramid has its height along z and its base in x and y.
void cRenderer::drawPyramid(RenderState& state, float height, float baseWidth, float baseDepth) {
    geometryDrawing.fire(*this, state);
    updateMaterialConstants(state);
    if (!isDrawnInCurrentPass(state)) return;
    drawShapeRange(state, detail::PyramidShape, {baseWidth, baseDepth, height}, true, false);
}

// Sizes the axes in the node's local units. Negative length or thickness is an absolute size with
// the sign dropped; other values are scaled by the pixel size measured here, so that zooming does
// not change them on screen.
void cRenderer::drawCoordinateAxes(const cCoordinateAxes& axes, RenderState& state) {
    if (!axes.isEnabled()) return;
    const float width = static_cast<float>(viewport.width);
    // A singular matrix inverts to zeros, which only makes pixel-sized axes
    // vanish.
    Matrix4 inverseProjection = state.projection[0];
    inverseProjection.invert();
    Matrix4 inverseModelView = state.modelView[0];
    inverseModelView.invert();
    // Device coordinates span 2 units across the viewport, so 1 / width is half a pixel: at 800
    // pixels wide, a pixel is 2/800 and this offset 1/800. The inverse matrices carry it back to
    // local units, and the lengths below double it to get whole pixels.
    const float shift[3] = {inverseProjection(0, 0) / width, inverseProjection(1, 0) / width,
                            inverseProjection(2, 0) / width};
    float squared = 0.0f;
    for (int r = 0; r < 3; ++r) {
        const float component = inverseModelView(r, 0) * shift[0] + inverseModelView(r, 1) * shift[1] +
                                inverseModelView(r, 2) * shift[2];
        squared += component * component;
    }
    const float pixel = std::sqrt(squared);

    float length = axes.length;
    if (length < 0.0f) {
        length = -length;
    } else if (length <= 1.0f) {
        const float fraction = length == 0.0f ? 1.0f : length;
        // Up to 1, the length is a fraction of the larger viewport side, and 0 stands for the
        // whole side. With 0.25 in an 800 x 600 viewport the axis is 200 pixels long. Above 1 it
        // is a number of pixels.
        length = 2.0f * fraction * pixel * static_cast<float>(std::max(viewport.width, viewport.height));
    } else {
        length = 2.0f * length * pixel;
    }
    const float radius = axes.thickness < 0.0f ? -0.5f * axes.thickness : 0.5f * axes.thickness * pixel;

    // The axes are drawn with a copy of the state and of the material, so the caller's colours and
    // matrices stay as they were and each axis can start from them again.
    RenderState working = state;
    cMaterial material(*state.material);
    working.material = &material;
    // Keeps one channel per axis: red for x, green for y, blue for z. A material colour of (0.8,
    // 0.6, 0.4) gives an x axis of (0.8, 0, 0).
    const auto onlyComponent = [](const zemMath::Color3<float>& colour, int component) {
        zemMath::Color3<float> kept{0.0f, 0.0f, 0.0f};
        if (component == 0) kept.red = colour.red;
        if (component == 1) kept.green = colour.green;
        if (component == 2) kept.blue = colour.blue;
        return kept;
    };
    const auto drawAxis = [&](int axis, const Matrix4& turn) {
        Matrix4 placement;
        if (axes.positiveOnly) {
            Matrix4 shiftAlong;
            shiftAlong(axis, 3) = 0.5f * length;
            // The turn acts first and the shift second, so the shift runs along the final axis. A
            // length of 2 moves the cylinder by 1.
            placement = shiftAlong * turn;
        } else {
            placement = turn;
        }
        working.modelView[0] = state.modelView[0] * placement;
        working.modelView[1] = state.modelView[1] * placement;
        updateTransformConstants(working);
        material.setDiffuseColor(onlyComponent(state.material->diffuseColor(), axis));
        material.setAmbientColor(onlyComponent(state.material->ambientColor(), axis));
        drawCylinder(working, radius, length);
    };
    drawAxis(1, Matrix4());
    Matrix4 aboutX;
    // Takes y to z, as column 1 becomes (0, 0, 1). The matrix below takes y to -x in the same way.
    aboutX(1, 1) = 0.0f;
    aboutX(1, 2) = -1.0f;
    aboutX(2, 1) = 1.0f;
    aboutX(2, 2) = 0.0f;
    drawAxis(2, aboutX);
    Matrix4 aboutZ;
    aboutZ(0, 0) = 0.0f;
    aboutZ(0, 1) = -1.0f;
    aboutZ(1, 0) = 1.0f;
    aboutZ(1, 1) = 0.0f;
    drawAxis(0, aboutZ);
    // The axis draws left their own matrices and colours in the constants; these two calls put the
    // caller's back.
    updateTransformConstants(state);
    updateMaterialConstants(state);
}

// Draws the text image as a square placed by the text's pose. An absent or empty image returns
// before state is touched; otherwise state comes back with no texture, whatever it held on entry.
void cRenderer::drawTextBillboard(cText& text, RenderState& state) {
    if (text.needsUpdate) text.updateTexture();
    const std::shared_ptr<cTexture>& texture = text.texture();
    const std::shared_ptr<zemImaging::cImage> image = texture ? texture->image() : nullptr;
    if (!image || image->width() == 0 || image->height() == 0) return;
    state.texture = texture;

    // World size is pixels times pixel size: an image 200 pixels wide with a pixelWidth of 0.01
    // covers 2 units.
    const Matrix4 size = scaleMatrix({static_cast<float>(image->width()) * text.pixelWidth,
                                      static_cast<float>(image->height()) * text.pixelHeight, 1.0f});
    const auto placed = [&](const zemMath::Quaternion& rotation) {
        return Matrix4::fromRotationTranslation(rotation, text.pose.getTranslation(), 1.0f) * size;
    };
    pushTransform(state);
    multiplyTransform(state, placed(text.pose.getRotation()));
    cFaceRenderOption face{zemCore::cString()};
    face.faceLighting = FaceLighting::Front;
    // With backfaceText each side gets its own square, so the reverse of both must be culled, or
    // mirrored text would show through. Culling is off only for a visible back without text of its
    // own.
    face.faceCulling = !text.backfaceVisible || text.backfaceText ? FaceCulling::CCW : FaceCulling::None;
    setRasterizerState(face, state.renderOption);
    // Negative height: texture row 0 at the top of the square.
    drawRectangle(state, 0.5f, -0.5f);
    if (text.backfaceText) {
        // Popping first makes the second square start from the caller's transform instead of
        // stacking on the first placement.
        popTransform(state);
        pushTransform(state);
        // A quaternion takes half the rotation angle, so pi / 2 here turns the square by 180
        // degrees about its own y axis.
        const float halfTurn = std::numbers::pi_v<float> / 2.0f;
        const zemMath::Quaternion aboutY(0.0f, std::sin(halfTurn), 0.0f, std::cos(halfTurn));
        multiplyTransform(state, placed(text.pose.getRotation() * aboutY));
        drawRectangle(state, 0.5f, -0.5f);
    }
    popTransform(state);
    state.texture.reset();
}

}  // namespace zemGraphics
