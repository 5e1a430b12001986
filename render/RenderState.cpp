/*
 * Holds the drawing state that passes from node to node during a traversal. The copy constructor
 * takes a snapshot, restoreFrom writes one back, and reset prepares the state for a fresh start.
 * Both copying paths list the fields by hand, so a new field needs a line in each, or groups stop
 * scoping it. setShaderProgram is the path that fires the program nodes' events; the other methods
 * assign the pointer silently.
 */
#include "render/RenderState.h"

#include "render/cContextShaderProgram.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTexture.h"

namespace zemGraphics {

namespace {

// Empties the target before reading the source, so the two must be different arrays: one array
// passed as both would end up empty.
template <typename T>
void copyArray(zemCore::cArray<T>& target, const zemCore::cArray<T>& source) {
    target.clear();
    for (std::uint64_t i = 0; i < source.count(); ++i) target.append(source.at(i));
}

// Writes the values into the existing option object, leaving the rest of that node as constructed.
// A value added to cRenderOption must be added here too, or a restore keeps the child's setting.
void copyOptions(cRenderOption& target, const cRenderOption& source) {
    target.renderMode = source.renderMode;
    target.depthFunction = source.depthFunction;
    target.depthWrite = source.depthWrite;
    target.LineWidth = source.LineWidth;
    target.PointSize = source.PointSize;
}

}  // namespace

RenderState::RenderState() : renderOption(zemCore::cString()), faceOption(zemCore::cString()) {
    // Set here because reset leaves the face option alone.
    faceOption.faceCulling = FaceCulling::None;
    faceOption.faceLighting = FaceLighting::Front;
    reset();
}

RenderState::RenderState(const RenderState& other)
    : shaderProgram(other.shaderProgram),
      contextProgram(other.contextProgram),
      coordinates(other.coordinates),
      normals(other.normals),
      colors(other.colors),
      textureCoordinates(other.textureCoordinates),
      tangents(other.tangents),
      texture(other.texture),
      textureSlot(other.textureSlot),
      secondTexture(other.secondTexture),
      secondTextureSlot(other.secondTextureSlot),
      material(other.material),
      transparentPass(other.transparentPass),
      renderOption(other.renderOption),
      faceOption(other.faceOption),
      triangleCount(other.triangleCount),
      triangleLimit(other.triangleLimit) {
    for (int view = 0; view < 2; ++view) {
        projection[view] = other.projection[view];
        modelView[view] = other.modelView[view];
    }
    copyArray(lights, other.lights);
    copyArray(lightPositions, other.lightPositions);
    copyArray(spotDirections, other.spotDirections);
}

RenderState::~RenderState() = default;

void RenderState::reset() {
    projection[0] = zemMath::Matrix4();
    modelView[0] = zemMath::Matrix4();
    shaderProgram = nullptr;
    coordinates = nullptr;
    normals = nullptr;
    colors = nullptr;
    textureCoordinates = nullptr;
    tangents = nullptr;
    texture.reset();
    textureSlot = 0;
    secondTexture.reset();
    secondTextureSlot = 0;
    material = nullptr;
    transparentPass = false;
    renderOption.renderMode = RenderMode::Polygonal;
    renderOption.LineWidth = 1.0f;
    renderOption.PointSize = 3.0f;
    lights.clear();
    lightPositions.clear();
    spotDirections.clear();
    triangleCount = 0;
    triangleLimit = 0;
}

void RenderState::restoreFrom(const RenderState& saved) {
    for (int view = 0; view < 2; ++view) {
        projection[view] = saved.projection[view];
        modelView[view] = saved.modelView[view];
    }
    // Assigned directly, so leaving a group fires neither activated nor deactivated.
    shaderProgram = saved.shaderProgram;
    contextProgram = saved.contextProgram;
    coordinates = saved.coordinates;
    normals = saved.normals;
    colors = saved.colors;
    textureCoordinates = saved.textureCoordinates;
    tangents = saved.tangents;
    texture = saved.texture;
    textureSlot = saved.textureSlot;
    secondTexture = saved.secondTexture;
    secondTextureSlot = saved.secondTextureSlot;
    material = saved.material;
    transparentPass = saved.transparentPass;
    copyOptions(renderOption, saved.renderOption);
    faceOption.faceCulling = saved.faceOption.faceCulling;
    faceOption.faceLighting = saved.faceOption.faceLighting;
    copyArray(lights, saved.lights);
    copyArray(lightPositions, saved.lightPositions);
    copyArray(spotDirections, saved.spotDirections);
    // The limit returns to the saved value while the count runs on: a group entered at 100
    // triangles whose children bring it to 250 leaves it at 250.
    triangleLimit = saved.triangleLimit;
}

void RenderState::setShaderProgram(cShaderProgram* program) {
    if (program == shaderProgram) return;
    // Fired while shaderProgram still names the old node, so listeners see the state before the
    // change.
    if (shaderProgram) shaderProgram->deactivated.fire(shaderProgram, 0);
    shaderProgram = program;
    if (!program) return;
    // Looked up before activated fires, so its listeners find both pointers already switched. With
    // a null program the early return above leaves contextProgram as it was.
    contextProgram = dynamic_cast<cContextShaderProgram*>(program->contextObject().get());
    program->activated.fire(program, 0);
}

}  // namespace zemGraphics
