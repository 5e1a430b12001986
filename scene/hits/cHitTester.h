#pragma once

namespace zemGraphics {

// The base of the per-node testers through which the application takes over
// or filters the hit test of a subtree (the dataset hit tester, the pin and
// plane validators). A node holds its tester by shared pointer and names its
// class in its property dump. Main thread only.
class cHitTester {
public:
    virtual ~cHitTester() = default;
};

}  // namespace zemGraphics
