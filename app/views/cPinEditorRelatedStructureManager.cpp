/*
 * Keeps the structures offered for a pin and their display names as parallel lists, so that one
 * index fits both. setPin loads the candidates and then filters them; setFilterText filters again
 * over the candidates already held.
 */
#include "app/views/cPinEditorRelatedStructureManager.h"

#include "app/core/CoreManagers.h"

#include "scenes/pins/cPinManager.h"
#include "termdb/cStructure.h"

namespace Lumivor {

cPinEditorRelatedStructureManager::cPinEditorRelatedStructureManager() = default;

cPinEditorRelatedStructureManager::~cPinEditorRelatedStructureManager() = default;

zemCore::cString cPinEditorRelatedStructureManager::formatName(const zemMorphidex::cStructure& structure) {
    return structure.formatName(zemCore::cString(u"\r\n"), zemCore::cString(u" - "));
}

void cPinEditorRelatedStructureManager::setPin(const std::shared_ptr<zemVolumeApp::cPin>& pin,
                                               zemVolumeApp::PinSetType type, const zemCore::cString& filterText) {
    // Reset first: without a pin or a pin manager nothing else sets it, and an old true would
    // outlive its list.
    mFullList = false;
    mCandidates.clear();
    if (pin) {
        if (const auto pins = pinManager())
            mCandidates = pins->getRelatedStructures(pin, type, mFullList);
    }
    mCandidateNames.clear();
    mCandidateNames.reserve(mCandidates.size());
    for (const auto& structure : mCandidates) mCandidateNames.push_back(formatName(*structure));
    mFilterText = filterText;
    filter();
}

void cPinEditorRelatedStructureManager::setFilterText(const zemCore::cString& text) {
    mFilterText = text;
    filter();
}

void cPinEditorRelatedStructureManager::filter() {
    mFiltered.clear();
    mFilteredNames.clear();
    if (mFilterText.isEmpty() || !mFullList) {
        mFiltered = mCandidates;
        mFilteredNames = mCandidateNames;
        return;
    }
    for (std::size_t i = 0; i < mCandidates.size(); ++i) {
        // Matches the name with its side, not the display name. If candidates 1 and 3 match, they
        // become filtered entries 0 and 1, so an index into one pair of lists does not fit the
        // other.
        if (mCandidates[i]->getNameWithSide().indexOfIgnoreCase(mFilterText) == -1) continue;
        mFiltered.push_back(mCandidates[i]);
        mFilteredNames.push_back(mCandidateNames[i]);
    }
}

}  // namespace Lumivor
