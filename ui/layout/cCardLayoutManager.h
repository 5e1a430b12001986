#pragma once

#include "ui/layout/cLayoutManager.h"

#include "core/EventBase.h"

#include <cstddef>
#include <memory>

namespace zemUI {

class cComponent;

// Shows one child of its container at a time, like a stack of cards: every
// child gets the content bounds, the selected one is made visible and the
// others are hidden. Its limits are the base ones, so the container is big
// enough for every card; its preferred size follows the selected card.
// Owned by its container; main thread only.
class cCardLayoutManager : public cLayoutManager {
public:
    // The selection when no card is selected.
    static constexpr size_t kNoCard = static_cast<size_t>(-1);

    cCardLayoutManager();
    ~cCardLayoutManager() override;

    // An index among all children of the container, or kNoCard.
    size_t getSelectedCard() const { return mSelectedCard; }
    // A listener of selectedCardWillChange may refuse. Any index is taken; one
    // past the last child shows no card until a child has that index.
    void setSelectedCard(size_t index);

    void layoutContainer() override;
    void updatePreferredSize() override;
    void componentAdded(std::shared_ptr<cComponent> child, size_t index) override;
    void componentRemoved(std::shared_ptr<cComponent> child, size_t index) override;

    zemCore::EventBase<size_t> selectedCardChanged;
    // The old index, the new index, and the refusal flag a listener sets.
    zemCore::EventBase<size_t, size_t, bool&> selectedCardWillChange;

private:
    size_t mSelectedCard = kNoCard;
};

}  // namespace zemUI
