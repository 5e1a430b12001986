/*
 * Fetches completion rows from a text field's provider, applies a chosen row to the field and
 * computes the popup's geometry from the field's options. refresh() must fill the rows before
 * choose() can pick one, and both lock the weakly held field for the length of the call.
 */
#include "ui/widgets/cCompletionList.h"

#include "ui/widgets/cTextField.h"

#include "core/math/Inset.h"

#include <any>

namespace zemUI {

namespace {

template <typename T>
T optionOr(const cTextField& field, int key, T fallback) {
    const auto& options = field.getCompletionOptions();
    const auto found = options.find(key);
    if (found == options.end()) return fallback;
    return std::any_cast<T>(found->second);
}

}  // namespace

cCompletionList::cCompletionList(const std::shared_ptr<cTextField>& field) : mField(field) {}

bool cCompletionList::refresh() {
    // Cleared before the checks, so a failed refresh leaves no old rows to choose from.
    mRows.clear();
    const auto field = mField.lock();
    if (!field || !field->isCompletionEnabled() || !field->getCompletionProvider()) return false;
    mRows = field->getCompletionProvider()(field->getText());
    return !mRows.empty();
}

bool cCompletionList::choose(std::size_t row) {
    const auto field = mField.lock();
    if (!field || row >= mRows.size()) return false;
    // The field's listeners may refresh the list while it is announced.
    const cString text = mRows[row];
    field->completionChosen.fire(static_cast<int>(row), text);
    // Read after the event, so a mode set by a listener applies to this choice. The two bits are
    // independent: text may be set while the popup stays open.
    const int mode = field->getCompletionAcceptMode();
    if (mode & cTextField::kAcceptSetsText) field->setText(text);
    return (mode & cTextField::kAcceptHidesPopup) != 0;
}

sCompletionPlacement cCompletionList::placement(const cTextField& field) {
    const auto inset = optionOr(field, cTextField::kOptionPopupInset, zemMath::Inset<int>(0, 0, 0, 0));
    const auto& bounds = field.getBounds();
    // For a field 200 wide and 20 high with insets left 5, right 5, top 2 and bottom 3, the width
    // is 190, the popup height 295 and the anchor (5, 0, 190, 22).
    const int width = bounds.width - inset.left - inset.right;
    return {Rectangle<int>(100, 100, width, 300 - inset.top - inset.bottom),
            Rectangle<int>(inset.left, 0, width, bounds.height + inset.top)};
}

int cCompletionList::minimumRowHeight(const cTextField& field) {
    return optionOr(field, cTextField::kOptionMinimumRowHeight, 24);
}

int cCompletionList::linesPerRow(const cTextField& field) {
    return optionOr(field, cTextField::kOptionLinesPerRow, 1);
}

}  // namespace zemUI
