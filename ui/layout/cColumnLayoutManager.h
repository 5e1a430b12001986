#pragma once

#include "ui/layout/cLayoutManager.h"

#include "core/EventBase.h"

#include <cstddef>
#include <map>
#include <memory>

namespace zemUI {

class cComponent;

// Stacks the participating children from top to bottom, each as wide as the
// content, with a fixed gap between neighbours. The distribution decides the
// heights: kWeighted shares the free height by weights in one pass,
// kEqualShares gives equal shares within each child's own height limits, and
// kPreferredHeights gives each child its preferred height. Any other value
// places nothing and leaves the limits alone. Owned by its container; main
// thread only.
class cColumnLayoutManager : public cLayoutManager {
public:
    static constexpr int kWeighted = 0;
    static constexpr int kEqualShares = 1;
    static constexpr int kPreferredHeights = 2;

    explicit cColumnLayoutManager(int gap);
    ~cColumnLayoutManager() override;

    // A positive weight takes that fraction of the free height; 0 or less
    // shares equally what the positive weights leave. With a container
    // linked, inserts the child at index (past the end appends).
    void addComponent(std::shared_ptr<cComponent> child, float weight, size_t index);
    // The stored weight, or 0.
    float getWeight(const std::shared_ptr<cComponent>& child) const;

    int getGap() const { return mGap; }
    int getDistribution() const { return mDistribution; }
    // Neither recomputes the sizes nor lays out: the next trigger does.
    void setDistribution(int distribution);

    void clearConstraints() override;
    void removeConstraint(std::shared_ptr<cComponent> child) override;
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentMaximumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;
    void componentMinimumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;
    void componentPreferredSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;

    zemCore::EventBase<int> distributionChanged;

private:
    void layoutWeighted(const Rectangle<int>& content);
    void layoutEqualShares(const Rectangle<int>& content);
    void layoutPreferredHeights(const Rectangle<int>& content);

    int mGap = 0;
    int mDistribution = kWeighted;
    std::map<std::shared_ptr<cComponent>, float> mWeights;
};

}  // namespace zemUI
