#pragma once

#include "ui/layout/cLinearLayoutManager.h"

#include "core/EventBase.h"

namespace zemUI {

// Places the participating children side by side from left to right, each as
// high as the content, with a fixed gap between neighbours. In the weighted
// mode (the default) the free width is shared by per-child weights; a child
// that its own limits keep from its share is fixed at the width it took and
// the others share the rest again. In the preferred-widths mode each child
// gets its preferred width. Owned by its container; main thread only.
class cRowLayoutManager : public cLinearLayoutManager {
public:
    explicit cRowLayoutManager(int gap);
    ~cRowLayoutManager() override;

    bool isUsePreferredWidths() const { return mUsePreferredWidths; }
    // Neither recomputes the sizes nor lays out: the next trigger does.
    void setUsePreferredWidths(bool use);

    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentPreferredSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;

    zemCore::EventBase<bool> usePreferredWidthsChanged;

private:
    void layoutContent(const Rectangle<int>& content) override;
    void layoutWeighted(const Rectangle<int>& content);
    // The saturating sum of the preferred widths with the gap between them.
    int preferredWidthSum() const;

    bool mUsePreferredWidths = false;
};

}  // namespace zemUI
