#pragma once

#include "scene/nodes/cNode.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

// Draws one, none or all of its children. The selection is not adjusted when
// children go away, so it may come to name a child that no longer exists.
// Main thread only.
class cSwitch : public cNode {
public:
    static constexpr std::int32_t None = -1;
    static constexpr std::int32_t All = -3;

    explicit cSwitch(const zemCore::cString& name);
    ~cSwitch() override;

    static std::shared_ptr<cSwitch> create();
    static std::shared_ptr<cSwitch> create(const zemCore::cString& name);

    // None, All or the index of a present child; anything else throws
    // cExceptionBase "Invalid selection index." and keeps the selection.
    void setWhich(std::int32_t which);
    std::int32_t which() const { return mWhich; }
    // The child to draw: none for None or without children, the first for
    // All, else the selected one (throws "Index outside of array bounds"
    // when children were removed from under the selection).
    std::shared_ptr<cNode> whichChild() const;

    // One line, replacing the base text, without a line end.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

private:
    std::int32_t mWhich = All;
};

}  // namespace zemGraphics
