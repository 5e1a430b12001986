#pragma once

#include "scene/nodes/cNode.h"

namespace zemGraphics {

// The visualisation of a transform node's frame: three axes through its
// origin. Exists only as the axes member of the transform and translation
// nodes, unnamed and disabled until someone enables it. Main thread only.
class cCoordinateAxes : public cNode {
public:
    // Below 0: a length in model units (its absolute value); 0 to 1: a
    // fraction of the larger viewport side (0 counts as 1); above 1: pixels.
    float length = 0.0f;
    // Below 0: a diameter in model units (its absolute value); otherwise
    // relative to the screen.
    float thickness = 2.0f;
    // True: each axis runs from the origin to +length instead of being
    // centred on the origin.
    bool positiveOnly = false;

    cCoordinateAxes();
    ~cCoordinateAxes() override;
};

}  // namespace zemGraphics
