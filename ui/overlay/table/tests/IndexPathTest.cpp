/*
 * Checks how index paths are built, ordered, read, copied and moved. The helpers go both ways:
 * indexPathOf builds a path one child at a time, and indicesOf reads it back through getCount and
 * at. The tests after the first lean on that child construction, so a fault there shows up in them
 * too.
 */
#include "ui/overlay/table/IndexPath.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using zemUI::IndexPath;

// For {4, 9} the path grows from empty to [4] and then to [4, 9]; an empty list leaves the empty
// path.
IndexPath indexPathOf(std::initializer_list<std::uint64_t> indices) {
    IndexPath path;
    for (std::uint64_t index : indices) path = IndexPath(path, index);
    return path;
}

std::vector<std::uint64_t> indicesOf(const IndexPath& path) {
    std::vector<std::uint64_t> indices;
    for (std::uint64_t i = 0; i < path.getCount(); ++i) indices.push_back(path.at(i));
    return indices;
}

// The largest index, which is also the single index that rootPath holds. Compared as a signed
// number it would be -1 and sort before 0.
constexpr std::uint64_t kAllBits = std::numeric_limits<std::uint64_t>::max();

TEST(IndexPathTest, ChildPathsOfTheRootAndTheEmptyPathHaveOneIndex) {
    struct sChildCase {
        const char* name;
        IndexPath parent;
        std::uint64_t child;
        std::vector<std::uint64_t> expected;
    };
    // A rootPath parent adds no index of its own, so its child 3 is [3] and not [all bits, 3]. The
    // last case shows that the same value is kept when it is an ordinary child index.
    const sChildCase cases[] = {
        {"root path", IndexPath::rootPath, 3, {3}},
        {"empty path", IndexPath(), 3, {3}},
        {"one index", IndexPath(3), 0, {3, 0}},
        {"two indices", indexPathOf({3, 0}), kAllBits, {3, 0, kAllBits}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(indicesOf(IndexPath(c.parent, c.child)), c.expected);
    }
    EXPECT_EQ(indicesOf(IndexPath::rootPath), std::vector<std::uint64_t>{kAllBits});
}

TEST(IndexPathTest, OrdersByCountThenByUnsignedIndices) {
    // Ascending: each path sorts before every later one.
    const std::vector<IndexPath> ascending = {
        IndexPath(),
        IndexPath(0),
        IndexPath(1),
        IndexPath(7),
        IndexPath(kAllBits - 1),
        IndexPath::rootPath,
        indexPathOf({0, 0}),
        indexPathOf({0, 1}),
        indexPathOf({0, 2}),
        indexPathOf({1, 0}),
        indexPathOf({1, kAllBits}),
        indexPathOf({0, 0, 0}),
    };
    // The twelve paths are compared in both directions and with themselves. [0, 0, 0] stands last,
    // after [1, all bits], because the count decides before the indices are looked at.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            SCOPED_TRACE("paths " + std::to_string(i) + " and " + std::to_string(j));
            EXPECT_EQ(ascending[i] < ascending[j], i < j);
            EXPECT_EQ(ascending[i] == ascending[j], i == j);
        }
    }
    EXPECT_FALSE(IndexPath() < IndexPath());
    EXPECT_EQ(IndexPath(), IndexPath());
}

TEST(IndexPathTest, ReadsIndicesAndRefusesWhatIsNotThere) {
    const IndexPath path = indexPathOf({4, 9});
    EXPECT_EQ(path.back(), 9u);
    // The conversion gives the first index, not the count, which would be 2 here.
    EXPECT_EQ(static_cast<std::size_t>(path), 4u);
    EXPECT_EQ(path.at(1), 9u);

    // Caught by hand rather than with EXPECT_THROW, so that the message can be compared as well.
    try {
        (void)path.at(2);
        ADD_FAILURE() << "at(2) of a two-index path";
    } catch (const std::out_of_range& failure) {
        EXPECT_STREQ(failure.what(), "Index out of range");
    }

    struct sEmptyPathCase {
        const char* name;
        std::function<void(const IndexPath&)> read;
        const char* message;
    };
    const sEmptyPathCase cases[] = {
        {"size_t", [](const IndexPath& p) { (void)static_cast<std::size_t>(p); },
         "IndexPath::operator size_t - indices are null"},
        {"back", [](const IndexPath& p) { (void)p.back(); }, "IndexPath::back - no indices"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read(IndexPath());
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_STREQ(failure.message.utf8(), c.message);
        }
    }
    // at keeps to the standard exception on an empty path too, while back and the conversion throw
    // cExceptionBase.
    EXPECT_THROW((void)IndexPath().at(0), std::out_of_range);
}

TEST(IndexPathTest, CopiesOwnTheirIndices) {
    IndexPath path = indexPathOf({4, 9});
    IndexPath& self = path;
    // An assignment that released the old indices before copying would read from released storage
    // here.
    path = self;
    EXPECT_EQ(indicesOf(path), (std::vector<std::uint64_t>{4, 9}));

    IndexPath copy(path);
    // If the copy shared its storage with the original, this assignment could show through in it.
    path = IndexPath(5);
    EXPECT_EQ(indicesOf(copy), (std::vector<std::uint64_t>{4, 9}));
    copy = IndexPath();
    EXPECT_EQ(copy.getCount(), 0u);
    EXPECT_EQ(indicesOf(path), std::vector<std::uint64_t>{5});
}

TEST(IndexPathTest, MovesLeaveTheEmptyPathBehind) {
    IndexPath from = indexPathOf({4, 9});
    IndexPath to(std::move(from));
    EXPECT_EQ(indicesOf(to), (std::vector<std::uint64_t>{4, 9}));
    EXPECT_EQ(from.getCount(), 0u);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    // A path that was moved from must still take a new value.
    from = std::move(to);
    EXPECT_EQ(indicesOf(from), (std::vector<std::uint64_t>{4, 9}));
    EXPECT_EQ(to.getCount(), 0u);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(from, indexPathOf({4, 9}));
}

}  // namespace
