#pragma once

#include "ui/layout/cLayoutManager.h"

#include <cstddef>
#include <map>
#include <memory>

namespace zemUI {

class cComponent;

// Places the participating children one after another along an axis, each
// across the whole content, with a fixed gap between neighbours, and keeps a
// weight per child for the derived layouts to share the free length by.
// What the weights and the other modes make of the length is the derived
// layout's; whether a change of the weights lays out at once or waits for
// the next trigger is said at construction. Owned by its container; main
// thread only.
class cLinearLayoutManager : public cLayoutManager {
public:
    enum class Axis { Horizontal, Vertical };
    enum class ConstraintLayout { AtOnce, OnNextTrigger };

    ~cLinearLayoutManager() override;

    // A positive weight takes that fraction of the free length; 0 or less
    // shares equally what the positive weights leave. Replaces an earlier
    // weight; with a container linked, inserts the child at index (past the
    // end appends).
    void addComponent(std::shared_ptr<cComponent> child, float weight, size_t index);
    // The stored weight, or 0.
    float getWeight(const std::shared_ptr<cComponent>& child) const;
    int getGap() const { return mGap; }

    void clearConstraints() override;
    void removeConstraint(std::shared_ptr<cComponent> child) override;
    // Nothing without a container or children; else one placing pass.
    void layoutContainer() override;
    void componentMaximumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;
    void componentMinimumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;

protected:
    cLinearLayoutManager(Axis axis, int gap, ConstraintLayout constraintLayout);

    // Places the children inside a layout pass.
    virtual void layoutContent(const Rectangle<int>& content) = 0;
    // Each child at its preferred length along the axis, the cell after the
    // next gap for the next.
    void layoutPreferredLengths(const Rectangle<int>& content);

private:
    Axis mAxis;
    int mGap = 0;
    ConstraintLayout mConstraintLayout;
    std::map<std::shared_ptr<cComponent>, float> mWeights;
};

}  // namespace zemUI
