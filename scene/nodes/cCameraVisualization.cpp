/*
 * Makes a node tagged as a camera visualization that starts with a null camera, so it shows
 * nothing until a camera is assigned.
 */
#include "scene/nodes/cCameraVisualization.h"

#include "scene/nodes/cCamera.h"

namespace zemGraphics {

cCameraVisualization::cCameraVisualization(const zemCore::cString& name) : cNode(NodeType::CameraVisualization, name) {}

cCameraVisualization::~cCameraVisualization() = default;

std::shared_ptr<cCameraVisualization> cCameraVisualization::create(const zemCore::cString& name) {
    return std::make_shared<cCameraVisualization>(name);
}

}  // namespace zemGraphics
