/*
 * Builds the axes node with an empty name and switches it off.
 */
#include "scene/nodes/cCoordinateAxes.h"

namespace zemGraphics {

cCoordinateAxes::cCoordinateAxes() : cNode(NodeType::CoordinateAxes, zemCore::cString()) {
    setEnabled(false);
}

cCoordinateAxes::~cCoordinateAxes() = default;

}  // namespace zemGraphics
