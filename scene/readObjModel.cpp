/*
 * Turns the parts that the OBJ reader delivers into a group of mesh nodes, one for each part and
 * in the reader's order. The MTL values are converted to the ranges of cMaterial on the way.
 */
#include "scene/readObjModel.h"

#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include "geometry/cObjMeshIO.h"

#include <algorithm>

namespace zemGraphics {

namespace {

// MTL's Ns is a Phong exponent (0 to 1000); the shaders raise to
// (1 − shininess) · 128 and give no highlight at all for 0.
float readObjShininessOf(float exponent) {
    // Without this case the formula below would turn 0 into 1.
    if (exponent <= 0.0f) return 0.0f;
    // An exponent of 32 gives 1 - 32/128 = 0.75; from 128 upwards the result stays at 0.
    return std::clamp(1.0f - exponent / 128.0f, 0.0f, 1.0f);
}

void readObjApplyMaterial(cMaterial& material, const ulkGeometry::sObjMaterial& values) {
    material.setAmbientColor(values.ambient);
    material.setDiffuseColor(values.diffuse);
    material.setSpecularColor(values.specular);
    material.setEmissiveColor(values.emissive);
    // MTL counts the other way round: an opacity of 0.25 becomes a transparency of 0.75.
    material.setTransparency(std::clamp(1.0f - values.opacity, 0.0f, 1.0f));
    material.setShininess(readObjShininessOf(values.shininess));
    material.setEnabled(true);
}

}  // namespace

std::shared_ptr<cSeparator> readObjModel(const zemCore::cString& name, zemIO::cInputStream* stream,
                                         zemIO::cInputStreamProducer* producer, zemCore::cProgress* progress) {
    std::vector<ulkGeometry::sObjModelPart> parts =
        ulkGeometry::cObjMeshIO::readModel(name, stream, producer, progress);
    auto group = cSeparator::create(name);
    for (ulkGeometry::sObjModelPart& part : parts) {
        // Only the mesh is moved out of the part; its material is still read on the next line.
        auto node = cTriangleMeshNode::create(std::move(part.mesh), part.material.name);
        readObjApplyMaterial(*node->ownMaterial(), part.material);
        group->addNode(std::move(node));
    }
    return group;
}

}  // namespace zemGraphics
