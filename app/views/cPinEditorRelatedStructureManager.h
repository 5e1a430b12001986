#pragma once

#include "scenes/pins/PinSetType.h"

#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemMorphidex {
class cStructure;
}
namespace zemVolumeApp {
class cPin;
}

namespace Lumivor {

// The structures the pin editor offers as a pin's name: the pin manager's
// related structures of the pin (KVRProperty::PinManager), their names as the
// label field's suggestions, and the narrowing of the whole term database by
// the text typed. A short list around the pin's structure is always offered
// whole. Owned by its popup; main thread only.
class cPinEditorRelatedStructureManager {
public:
    cPinEditorRelatedStructureManager();
    virtual ~cPinEditorRelatedStructureManager();
    cPinEditorRelatedStructureManager(const cPinEditorRelatedStructureManager&) = delete;
    cPinEditorRelatedStructureManager& operator=(const cPinEditorRelatedStructureManager&) = delete;

    // No candidates without a pin or without a pin manager.
    void setPin(const std::shared_ptr<zemVolumeApp::cPin>& pin, zemVolumeApp::PinSetType type,
                const zemCore::cString& filterText);
    void setFilterText(const zemCore::cString& text);

    const std::vector<std::shared_ptr<zemMorphidex::cStructure>>& getFiltered() const { return mFiltered; }
    // The filtered structures' names in the interface language with their
    // sides, and for any other language than English a second line with the
    // English name.
    const std::vector<zemCore::cString>& getSuggestions() const { return mFilteredNames; }
    bool isFullList() const { return mFullList; }

    // How a suggestion shows the structure.
    static zemCore::cString formatName(const zemMorphidex::cStructure& structure);

private:
    void filter();

    zemCore::cString mFilterText;
    std::vector<std::shared_ptr<zemMorphidex::cStructure>> mCandidates;
    std::vector<zemCore::cString> mCandidateNames;
    std::vector<std::shared_ptr<zemMorphidex::cStructure>> mFiltered;
    std::vector<zemCore::cString> mFilteredNames;
    bool mFullList = false;
};

}  // namespace Lumivor
