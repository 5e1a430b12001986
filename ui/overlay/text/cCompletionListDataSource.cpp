#include "ui/overlay/text/cCompletionListDataSource.h"

#include "ui/overlay/table/IndexPath.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/text/TextEditing.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include <utility>

namespace zemUI {

cCompletionListDataSource::cCompletionListDataSource(std::weak_ptr<cOverlayControlTextField> owner)
    : owner(std::move(owner)) {}

cCompletionListDataSource::~cCompletionListDataSource() = default;

zemCore::cString cCompletionListDataSource::getText(const IndexPath& path, std::int32_t) {
    const auto row = static_cast<std::size_t>(path);
    return row < candidates.size() ? candidates[row] : zemCore::cString();
}

std::size_t cCompletionListDataSource::numberOfRows() { return candidates.size(); }

void cCompletionListDataSource::reloadCandidates(const zemCore::cString& text) {
    if (reloading) return;
    const cTextEditFlagScope scope(reloading);
    const std::shared_ptr<cOverlayControlTextField> field = owner.lock();
    // Copies: the provider may replace the field's text or its own provider
    // while it runs, and the text given may be the field's own.
    const cOverlayControlTextField::CompletionProvider provider =
        field ? field->getCompletionProvider() : cOverlayControlTextField::CompletionProvider();
    const zemCore::cString asked = text;
    if (provider)
        candidates = provider(asked);
    else
        candidates.clear();
    reloaded.fire();
    if (field && field->getPopupListPane()) {
        field->getPopupListPane()->clearSelection();
        field->getPopupListPane()->scrollToRow(0);
    }
}

}  // namespace zemUI
