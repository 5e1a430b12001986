#pragma once

#include "ui/cContainer.h"

namespace zemUI {

// A plain container whose peer is a native container window for its
// children; the base of every panel of the toolkit and the product.
// Held by a std::shared_ptr; main thread only.
class cPanel : public cContainer {
public:
    cPanel();
    ~cPanel() override;

    // Throws std::bad_weak_ptr when the panel is not held by a std::shared_ptr.
    std::shared_ptr<cNativeComponent> createPeer() override;
};

}  // namespace zemUI
