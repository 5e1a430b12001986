#pragma once

#include "ui/layout/cLayoutManager.h"

#include "core/EventBase.h"

#include <cstddef>
#include <map>
#include <memory>

namespace zemUI {

class cComponent;

// Places the participating children side by side from left to right, each as
// high as the content, with a fixed gap between neighbours. In the weighted
// mode (the default) the free width is shared by per-child weights; a child
// that its own limits keep from its share is fixed at the width it took and
// the others share the rest again. In the preferred-widths mode each child
// gets its preferred width. Owned by its container; main thread only.
class cRowLayoutManager : public cLayoutManager {
public:
    explicit cRowLayoutManager(int gap);
    ~cRowLayoutManager() override;

    // A positive weight takes that fraction of the free width; 0 or less
    // shares equally what the positive weights leave. Replaces an earlier
    // weight; with a container linked, inserts the child at index (past the
    // end appends).
    void addComponent(std::shared_ptr<cComponent> child, float weight, size_t index);
    // The stored weight, or 0.
    float getWeight(const std::shared_ptr<cComponent>& child) const;

    int getGap() const { return mGap; }
    bool isUsePreferredWidths() const { return mUsePreferredWidths; }
    // Neither recomputes the sizes nor lays out: the next trigger does.
    void setUsePreferredWidths(bool use);

    void clearConstraints() override;
    void removeConstraint(std::shared_ptr<cComponent> child) override;
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentMaximumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;
    void componentMinimumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;
    void componentPreferredSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;

    zemCore::EventBase<bool> usePreferredWidthsChanged;

private:
    void layoutPreferredWidths(const Rectangle<int>& content);
    void layoutWeighted(const Rectangle<int>& content);
    // The saturating sum of the preferred widths with the gap between them.
    int preferredWidthSum() const;

    int mGap = 0;
    bool mUsePreferredWidths = false;
    std::map<std::shared_ptr<cComponent>, float> mWeights;
};

}  // namespace zemUI
