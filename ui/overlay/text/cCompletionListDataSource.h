#pragma once

#include "ui/overlay/table/cTableListDataSource.h"

#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemUI {

class cOverlayControlTextField;

// The completion candidates of the field's current text, in the
// provider's order. Holds its field weakly: a shown popup may outlive it,
// and then the source has no candidates to find.
class cCompletionListDataSource : public cTableListDataSource {
public:
    explicit cCompletionListDataSource(std::weak_ptr<cOverlayControlTextField> owner);
    ~cCompletionListDataSource() override;

    // The candidate at the path's first index; an empty text past the
    // candidates. Throws cExceptionBase "IndexPath::operator size_t -
    // indices are null" for a path without indices.
    zemCore::cString getText(const IndexPath& path, std::int32_t column) override;
    std::size_t numberOfRows() override;

    // Asks the owner's provider for the text's candidates, announces the
    // reload and puts the owner's list back at its top, unselected. A
    // call made while one runs does nothing; without an owner or a
    // provider there are no candidates.
    void reloadCandidates(const zemCore::cString& text);
    const std::vector<zemCore::cString>& getCandidates() const { return candidates; }

private:
    std::weak_ptr<cOverlayControlTextField> owner;
    std::vector<zemCore::cString> candidates;
    bool reloading = false;
};

}  // namespace zemUI
