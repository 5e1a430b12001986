#pragma once

#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zemUI {

using zemCore::cString;
using zemMath::Rectangle;

class cTextField;

// Where a text field's completion popup goes: its bounds before the popup
// window places itself, and the anchor rectangle in the field's coordinates
// below which it is shown.
struct sCompletionPlacement {
    Rectangle<int> popupBounds;
    Rectangle<int> anchor;
};

// The rows of a text field's completion popup and what choosing one does;
// the peer draws the rows and shows or hides the popup as this says. Holds
// the field weakly: the peer that owns the list belongs to the field.
// Main thread only.
class cCompletionList {
public:
    explicit cCompletionList(const std::shared_ptr<cTextField>& field);

    // Asks the field's provider for the completions of its current text;
    // no rows while completion is off, without a provider or once the
    // field is gone. Answers whether there is anything to show.
    bool refresh();
    const std::vector<cString>& getRows() const { return mRows; }

    // Fires the field's completionChosen, then, as its accept mode says,
    // puts the row's text into the field. Answers whether the popup is to
    // close. A row outside the list chooses nothing and answers false.
    bool choose(std::size_t row);

    // From completion option 0 (an Inset<int>; all 0 when absent) and the
    // field's size. A value of another type throws std::bad_any_cast.
    static sCompletionPlacement placement(const cTextField& field);
    // Completion option 1, 24 when absent.
    static int minimumRowHeight(const cTextField& field);
    // Completion option 2, 1 when absent.
    static int linesPerRow(const cTextField& field);

private:
    std::weak_ptr<cTextField> mField;
    std::vector<cString> mRows;
};

}  // namespace zemUI
