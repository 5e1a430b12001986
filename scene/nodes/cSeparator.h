#pragma once

#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

class cSeparator;

// Work that a separator's owner wants done around the drawing of its subtree;
// the renderer calls the two hooks around the subtree in every pass that
// visits it. Owned by its separator.
class cSeparatorRenderDelegate {
public:
    virtual ~cSeparatorRenderDelegate() = default;
    virtual void beforeSubtree(cSeparator& separator, RenderState& state) = 0;
    virtual void afterSubtree(cSeparator& separator, RenderState& state) = 0;
};

// The group node: scopes the render state of its subtree (the renderer
// restores the state after it) and chooses the render passes that visit the
// subtree. The scenes' model, pin and XR groups derive from it. Main thread
// only.
class cSeparator : public cNode {
public:
    explicit cSeparator(const zemCore::cString& name);
    explicit cSeparator(const char* name);
    ~cSeparator() override;

    static std::shared_ptr<cSeparator> create();
    static std::shared_ptr<cSeparator> create(const zemCore::cString& name);

    // 1: the subtree skips the opaque pass (and asks the renderer for the
    // transparent one); 0: it skips the transparent pass; any other value
    // (3 by default): every pass.
    int passMode() const { return mPassMode; }
    // Read by the renderer at its next frame.
    void setPassMode(int passMode) { mPassMode = passMode; }

    cSeparatorRenderDelegate* renderDelegate() const { return mRenderDelegate.get(); }
    // The separator owns the delegate; a null one removes the present one.
    void setRenderDelegate(std::unique_ptr<cSeparatorRenderDelegate> delegate);

private:
    std::unique_ptr<cSeparatorRenderDelegate> mRenderDelegate;
    int mPassMode = 3;
};

}  // namespace zemGraphics
