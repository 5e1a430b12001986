/*
 * Checks what a list data source answers when it overrides just the text and the row count, and
 * that two other entry points end in cellActivated. The plain source is asked for its defaults on
 * each of its three rows. The derived source replaces cellActivated with a distinctive result and
 * a log, so a forwarded call shows both in what it returns and in the row and column it recorded.
 */
#include "ui/overlay/table/cTableListDataSource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using zemUI::IndexPath;

// What a source that is content with every default overrides.
class cPlainListSource : public zemUI::cTableListDataSource {
public:
    zemCore::cString getText(const IndexPath& path, std::int32_t) override {
        // The text is the row's own number, so row 2 reads "2" and shows which path arrived.
        return zemCore::cString(static_cast<std::uint64_t>(path.back()));
    }
    std::size_t numberOfRows() override { return 3; }
};

// Answers every activation with a code of its own and records the calls.
class cActivationSource : public cPlainListSource {
public:
    std::int32_t cellActivated(const IndexPath& path, std::int32_t column) override {
        activations.push_back(std::to_string(path.back()) + ":" + std::to_string(column));
        // Differs from the default answer of 1, so a 7 proves that this override ran.
        return 7;
    }
    std::vector<std::string> activations;
};

TEST(cTableDataSourceTest, DefaultsGiveEnabledPlainRowsWithoutIdentity) {
    cPlainListSource source;
    // One dragged row, so the refusals below can't be put down to an empty set.
    const std::set<IndexPath> dragged = {IndexPath(0)};
    for (std::uint64_t row = 0; row < source.numberOfRows(); ++row) {
        SCOPED_TRACE(row);
        const IndexPath path(row);
        EXPECT_EQ(std::string(source.getText(path, 0).utf8()), std::to_string(row));
        EXPECT_TRUE(source.isRowEnabled(path));
        EXPECT_TRUE(source.canSelectRow(path));
        EXPECT_TRUE(source.isCellEnabled(path, 1));
        EXPECT_FALSE(source.isChecked(path, 1));
        EXPECT_EQ(source.getToggleState(path, 1), 0);
        EXPECT_EQ(source.getRowColor(path, 1), zemMath::Color4<float>(0, 0, 0, 0));
        EXPECT_EQ(source.getImageSetIndex(path, 1), 0u);
        EXPECT_EQ(source.getDragObject(path, 1), nullptr);
        // These four take the target row as a signed number, while paths are built from an
        // unsigned one, hence the casts.
        EXPECT_FALSE(source.canInsertRows(static_cast<std::int64_t>(row), dragged));
        EXPECT_FALSE(source.canDropOnRow(static_cast<std::int64_t>(row), dragged));
        EXPECT_FALSE(source.insertRows(static_cast<std::int64_t>(row), dragged));
        EXPECT_FALSE(source.dropOnRow(static_cast<std::int64_t>(row), dragged));
        EXPECT_EQ(source.cellActivated(path, 1), 1);
        EXPECT_EQ(source.buttonTapped(path, 1, 0, {2, 3}), 1);
        const zemUI::RowIdentity identity = source.getRowIdentity(path);
        // Key 0 without a payload is the same for each row, so the default identity can't tell
        // rows apart.
        EXPECT_EQ(identity.key, 0u);
        EXPECT_FALSE(identity.payload.has_value());
        // The setters keep nothing.
        source.setChecked(true, path, 1);
        source.setToggleState(1, path, 1);
        EXPECT_FALSE(source.isChecked(path, 1));
        EXPECT_EQ(source.getToggleState(path, 1), 0);
    }
}

TEST(cTableDataSourceTest, TapsAndTheOtherActivationReachCellActivated) {
    cActivationSource source;
    EXPECT_EQ(source.buttonTapped(IndexPath(2), 1, zemUI::AltModifier, {5, 6}), 7);
    EXPECT_EQ(source.spareActivation(IndexPath(0), 3, 0, {0, 0}), 7);
    // "2:1" is row 2, column 1. The modifier and the point are not part of the record.
    EXPECT_EQ(source.activations, (std::vector<std::string>{"2:1", "0:3"}));
}

}  // namespace
