#pragma once

namespace zemGraphics {

// The GPU-side mirror that a renderer builds for one node and attaches to it.
// The renderer's layer derives the concrete mirrors (textures, programs,
// meshes); the node only needs to tell its mirror to let go of its device
// objects. A mirror holds its node weakly and never keeps it alive. Main
// thread only.
class cNodeContextObject {
public:
    // Frees the device objects and keeps the mirror usable, so that the next
    // use creates them again. The key is the releasing renderer's context key,
    // or -1 when the node drops or replaces the mirror (all contexts).
    virtual void release(int contextKey) = 0;
    virtual ~cNodeContextObject() = default;
};

}  // namespace zemGraphics
