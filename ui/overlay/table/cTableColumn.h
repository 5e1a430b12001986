#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemUI {

class cImageSet;
class cImageButtonImageSet;
class cImageToggleButtonImageSet;

// One column of a table pane: the kind of its cells (type 0 buttons, 1 check
// boxes, 2 three-state toggles, 3 and 4 text), the header title, the width
// and text alignment, and the image sets its cells draw with. The panes read
// the fields directly. Always held through a shared pointer, since a pane's
// column list, check column and drag-handle column share columns.
class cTableColumn {
public:
    // Empty image sets, both flags false.
    cTableColumn(std::int32_t type, const zemCore::cString& title, float width, std::int32_t alignment);
    // Width -1 (an automatic text column), left alignment. A null title is
    // an empty one.
    cTableColumn(std::int32_t type, const char* utf8Title);
    cTableColumn(std::int32_t type, const char* utf8Title, float width);
    virtual ~cTableColumn() = default;

    // Appends the set. Button columns (type 0) take only button sets, check
    // and three-state columns (1 and 2) only toggle sets, where an empty
    // pointer counts as the wrong class; other types take anything. Throws
    // cExceptionBase on a mismatch and keeps the sets as they were.
    void addImageSet(std::shared_ptr<cImageSet> imageSet);
    void setHidesDisabledCells(bool hides) { hidesDisabledCells = hides; }

    // The same object, sharing ownership; empty for a set of another class.
    static std::shared_ptr<cImageButtonImageSet> asButtonImageSet(const std::shared_ptr<cImageSet>& imageSet);
    static std::shared_ptr<cImageToggleButtonImageSet> asToggleImageSet(const std::shared_ptr<cImageSet>& imageSet);

    std::int32_t type;
    zemCore::cString title;
    // Negative for an automatic text column sharing the width left over;
    // otherwise a minimum that the title or an image may exceed.
    float width;
    // A data source picks one per cell; the check and drag-handle columns
    // use the first.
    std::vector<std::shared_ptr<cImageSet>> imageSets;
    // zemGraphics::Alignment flags of the text cells.
    std::int32_t alignment;
    // A disabled button, check or three-state cell is left out rather than
    // drawn disabled.
    bool hidesDisabledCells = false;
    // A Control-tap on a cell starts a drag of the row's drag object.
    bool dragsOnControlTap = false;
};

}  // namespace zemUI
