#pragma once

#include "ui/layout/cLayoutManager.h"

#include <cstddef>
#include <map>
#include <memory>

namespace zemUI {

class cComponent;

// Places each child at a rectangle the caller gives, in the container's own
// coordinates (the insets do not move it), and lets a child without one, or
// with (0, 0, 0, 0), fill the content bounds. The limits count a placed
// child's bounds as they were at the last size update; the preferred size
// and the reactions are the base ones. Owned by its container; main thread
// only.
class cCustomLayoutManager : public cLayoutManager {
public:
    cCustomLayoutManager();
    ~cCustomLayoutManager() override;

    // With a container linked, inserts the child at index (past the end
    // appends); then places it at bounds.
    void addComponent(std::shared_ptr<cComponent> child, const Rectangle<int>& bounds, size_t index);
    // Stores the rectangle and lays out, without recomputing the limits.
    void setComponentBounds(std::shared_ptr<cComponent> child, const Rectangle<int>& bounds);

    void clearConstraints() override;
    void removeConstraint(std::shared_ptr<cComponent> child) override;
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;

private:
    // The child's stored rectangle, or (0, 0, 0, 0): fill the content.
    Rectangle<int> placement(const std::shared_ptr<cComponent>& child) const;

    std::map<std::shared_ptr<cComponent>, Rectangle<int>> mPlacements;
};

}  // namespace zemUI
