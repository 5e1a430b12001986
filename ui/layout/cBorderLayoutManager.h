#pragma once

#include "ui/layout/cLayoutManager.h"

#include "core/EventBase.h"

#include <map>
#include <memory>

namespace zemUI {

class cComponent;

// Arranges up to five children in a top strip, a bottom strip and between
// them a middle row of a left strip, a centre and a right strip. The strips
// take their child's preferred height or width; the centre takes the rest.
// While stretchToFill is off, a child whose maximum size is smaller than its
// region keeps to that maximum and is centred in the region. Owned by its container; main
// thread only.
class cBorderLayoutManager : public cLayoutManager {
public:
    // Region ids of addComponent and getRegionComponent.
    static constexpr int kCentre = 0;
    static constexpr int kRight = 1;
    static constexpr int kTop = 2;
    static constexpr int kBottom = 3;
    static constexpr int kLeft = 4;

    cBorderLayoutManager();
    explicit cBorderLayoutManager(int gap);
    ~cBorderLayoutManager() override;

    // Takes the region from the child that held it (that child stays in the
    // container, no longer moved by this layout) and, with a container
    // linked, inserts the child there at index (past the end appends).
    void addComponent(std::shared_ptr<cComponent> child, int region, size_t index);
    // The region's child when it takes part in layout, else empty.
    std::shared_ptr<cComponent> getRegionComponent(int region) const;

    int getGap() const { return mGap; }
    bool isStretchToFill() const { return mStretchToFill; }
    // Takes effect at the next layout; it does not lay out by itself.
    void setStretchToFill(bool stretch);

    void clearConstraints() override;
    void removeConstraint(std::shared_ptr<cComponent> child) override;
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentPreferredSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;

    zemCore::EventBase<bool> stretchToFillChanged;

private:
    int mGap = 0;
    bool mStretchToFill = true;
    std::map<int, std::shared_ptr<cComponent>> mRegions;
};

}  // namespace zemUI
