#pragma once

#include "ui/layout/cLinearLayoutManager.h"

#include "core/EventBase.h"

namespace zemUI {

// Stacks the participating children from top to bottom, each as wide as the
// content, with a fixed gap between neighbours. The distribution decides the
// heights: kWeighted shares the free height by weights in one pass,
// kEqualShares gives equal shares within each child's own height limits, and
// kPreferredHeights gives each child its preferred height. Any other value
// places nothing and leaves the limits alone. Owned by its container; main
// thread only.
class cColumnLayoutManager : public cLinearLayoutManager {
public:
    static constexpr int kWeighted = 0;
    static constexpr int kEqualShares = 1;
    static constexpr int kPreferredHeights = 2;

    explicit cColumnLayoutManager(int gap);
    ~cColumnLayoutManager() override;

    int getDistribution() const { return mDistribution; }
    // Neither recomputes the sizes nor lays out: the next trigger does.
    void setDistribution(int distribution);

    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentPreferredSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;

    zemCore::EventBase<int> distributionChanged;

private:
    void layoutContent(const Rectangle<int>& content) override;
    void layoutWeighted(const Rectangle<int>& content);
    void layoutEqualShares(const Rectangle<int>& content);

    int mDistribution = kWeighted;
};

}  // namespace zemUI
