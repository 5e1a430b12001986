#pragma once

#include "ui/overlay/table/cTableListDataSource.h"

#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemMorphidex {
class cStructure;
}

namespace Lumivor {

class cMorphidexList;

// The rows of the index list: the list's structures whose display name holds
// the search text, their names, and their visible, highlighted and pinned
// toggles over each structure and its parts. Columns 0, 1 and 2 are the
// visible, highlighted and pinned bits (2, 4, 8), whatever the pane shows.
// One click is one batch of the dataset's object state model, so one state
// event and one undo step. Made by the list view; main thread only.
class cMorphidexListDataSource : public zemUI::cTableListDataSource {
public:
    // Multi-line rows put the English name on a second line;
    // KVRProperty::PinsEnabled decides here, once, whether pinned cells follow
    // the dataset pins.
    explicit cMorphidexListDataSource(bool multiLine);
    ~cMorphidexListDataSource() override;

    // Follows the list's rebuilds and state events; nothing for the same list.
    void setList(std::shared_ptr<cMorphidexList> list);
    // Only a changed text filters again.
    void setSearchText(const zemCore::cString& text);
    void setShowIdentifiers(bool show);
    // Filters the list's structures again and fires reloaded, also without
    // a list.
    void updateRows();

    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override;
    std::int32_t getToggleState(const zemUI::IndexPath& path, std::int32_t column) override;
    void setToggleState(std::int32_t state, const zemUI::IndexPath& path, std::int32_t column) override;
    bool isCellEnabled(const zemUI::IndexPath& path, std::int32_t column) override;
    std::size_t numberOfRows() override { return mRows.size(); }

    const std::vector<std::shared_ptr<zemMorphidex::cStructure>>& getRows() const { return mRows; }
    const zemCore::cString& getSearchText() const { return mSearchText; }
    bool getShowIdentifiers() const { return mShowIdentifiers; }
    bool getPinsEnabled() const { return mPinsEnabled; }
    const zemCore::cString& getSeparator() const { return mSeparator; }

private:
    std::shared_ptr<zemMorphidex::cStructure> rowStructure(const zemUI::IndexPath& path) const;
    zemCore::cString formattedName(const zemMorphidex::cStructure& structure) const;
    void onListChanged();
    void onStateChanged();
    void leaveList();

    std::shared_ptr<cMorphidexList> mList;
    zemCore::cString mSearchText;
    std::vector<std::shared_ptr<zemMorphidex::cStructure>> mRows;
    bool mShowIdentifiers = false;
    bool mPinsEnabled = false;
    zemCore::cString mSeparator;
    // The display names of the list's structures, in the list's order, made
    // at the first search after a rebuild: a keystroke then only compares.
    std::vector<zemCore::cString> mSearchNames;
    bool mSearchNamesValid = false;
};

}  // namespace Lumivor
