#pragma once

#include <memory>

namespace zemUI {

class cComponent;

// What a top-level container that keeps a focus owner (a window) offers its
// peers: the peer of the component that received the keyboard focus tells
// its top-level container through it. Main thread only.
class cFocusOwnerHolder {
public:
    virtual ~cFocusOwnerHolder() = default;
    virtual void setFocusOwner(std::shared_ptr<cComponent> component) = 0;
    // Menu commands chosen in the window are performed with it.
    virtual std::shared_ptr<cComponent> getFocusOwner() const = 0;
};

}  // namespace zemUI
