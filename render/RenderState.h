#pragma once

#include "core/math/Matrix4.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/cArray.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cRenderOption.h"

#include <memory>

namespace zemGraphics {

class cContextShaderProgram;
class cLight;
class cMaterial;
class cShaderProgram;
class cTexture;

// What a node sees while it is drawn. The traversal copies it at every node
// and puts the copy back after a group, so a group scopes the changes of its
// children; leaves change it for their following siblings. The pointers do
// not own: they point into nodes that the drawn tree keeps alive for the
// frame. Main thread only.
class RenderState {
public:
    RenderState();
    // Shares the textures, copies the option nodes' values and the light
    // arrays element by element.
    RenderState(const RenderState& other);
    RenderState& operator=(const RenderState&) = delete;
    virtual ~RenderState();

    // View 0's matrices to identity (view 1 keeps the last camera's), no
    // program, attributes, textures, material, lights or transparent pass,
    // polygons with line width 1 and point size 3, counts 0. The depth
    // settings and the face option stay; the context program too, as the
    // next program change replaces it.
    void reset();

    // Every field of the saved state except the triangle count, which keeps
    // counting across groups.
    void restoreFrom(const RenderState& saved);

    // Makes the node current, telling the old and the new node; the context
    // program follows the node's context object (null when it is of another
    // kind).
    void setShaderProgram(cShaderProgram* program);

    // Row by row, applied to column vectors; index 0 and 1 are the two views.
    zemMath::Matrix4 projection[2];
    zemMath::Matrix4 modelView[2];
    cShaderProgram* shaderProgram = nullptr;
    cContextShaderProgram* contextProgram = nullptr;
    const zemCore::cArray<zemMath::Vector3<float>>* coordinates = nullptr;
    const zemCore::cArray<zemMath::Vector3<float>>* normals = nullptr;
    const zemCore::cArray<zemMath::Vector3<float>>* colors = nullptr;
    const zemCore::cArray<zemMath::Vector2<float>>* textureCoordinates = nullptr;
    const zemCore::cArray<zemMath::Vector4<float>>* tangents = nullptr;
    std::shared_ptr<cTexture> texture;
    int textureSlot = 0;
    // A mesh's normal map.
    std::shared_ptr<cTexture> secondTexture;
    int secondTextureSlot = 0;
    cMaterial* material = nullptr;
    bool transparentPass = false;
    // Private copies (empty names) of the option nodes met last.
    cRenderOption renderOption;
    cFaceRenderOption faceOption;
    zemCore::cArray<cLight*> lights;
    // One per light, in eye space: position with w 1, or direction with w 0.
    zemCore::cArray<zemMath::Vector4<float>> lightPositions;
    // One per light, in eye space; (0, 0, 0) for all but spot lights.
    zemCore::cArray<zemMath::Vector3<float>> spotDirections;
    int triangleCount = 0;
    // 0: no limit.
    int triangleLimit = 0;
};

}  // namespace zemGraphics
