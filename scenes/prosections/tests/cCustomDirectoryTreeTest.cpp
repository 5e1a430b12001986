/*
 * Checks how a directory tree is read from JSON, walked, searched and changed. The trees hold
 * small items with the ids p1, p2 and so on, and treeText flattens a whole tree into one line, so
 * that a test compares structure, order and content as a single string. The building tests hear
 * the process-wide error event through cTreeReportRecorder, which changes a global switch and has
 * to put it back for the test that expects silence. The tests of moves, path lookup and listing
 * start from sTreeFixture, built anew for each test or table row.
 */
#include "scenes/prosections/cCustomDirectoryTree.h"

#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct sTreeItem {
    std::string id;
};

using cItemTree = zemUtilities::cCustomDirectoryTree<sTreeItem>;

// Ids count from 1 while the vector counts from 0, so "p3" is at index 2.
std::vector<std::shared_ptr<sTreeItem>> treeItems(int count) {
    std::vector<std::shared_ptr<sTreeItem>> items;
    for (int index = 1; index <= count; ++index)
        items.push_back(std::make_shared<sTreeItem>(sTreeItem{"p" + std::to_string(index)}));
    return items;
}

// Compares the whole text with its case, which is why the entry "P1" finds no item in the table
// below.
bool treeItemMatches(const sTreeItem& item, const zemCore::cString& entry) {
    return zemCore::cString(item.id) == entry;
}

// name{key=value,...}[objects](children): the whole node in one text.
std::string treeText(const std::shared_ptr<cItemTree::Node>& node) {
    std::string text = node->name.utf8();
    if (!node->data.empty()) {
        text += "{";
        for (const auto& [key, value] : node->data) text += std::string(key.utf8()) + "=" + value.utf8() + ",";
        // Replaces the comma after the last pair; there is one, since data is not empty here.
        text.back() = '}';
    }
    text += "[";
    for (const auto& object : node->objects) text += object->id + ",";
    // Without objects the text ends in "[", which has to stay, so the last character is checked
    // before it is dropped.
    if (text.back() == ',') text.pop_back();
    text += "]";
    if (!node->directories.empty()) {
        text += "(";
        for (const auto& child : node->directories) text += treeText(child) + ",";
        // Overwrites the comma after the last child, as each child adds one: "A[],B[]," becomes
        // "A[],B[])".
        text.back() = ')';
    }
    return text;
}

// Every report of the process while it lives, suppressed ones included.
class cTreeReportRecorder {
public:
    // The switch has to be on for suppressed reports to reach the event at all. The object's own
    // address is the listener's key, so recorders living at the same time would not replace each
    // other's listener.
    cTreeReportRecorder() {
        zemCore::cErrorProducer::setShowSuppressedErrors(true);
        zemCore::cErrorProducer::globalErrorEvent().addListener(
            reinterpret_cast<std::uintptr_t>(this),
            [this](std::shared_ptr<zemCore::cError> error) { reports.push_back(std::move(error)); });
    }
    // The listener holds a plain pointer to this object, so it must leave the event before the
    // object is gone. The switch goes back to false, which ReportsAreSuppressedUnlessShown relies
    // on.
    ~cTreeReportRecorder() {
        zemCore::cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(this));
        zemCore::cErrorProducer::setShowSuppressedErrors(false);
    }
    // A copy would register no listener, yet its destructor would turn the switch off while the
    // first recorder is still listening.
    cTreeReportRecorder(const cTreeReportRecorder&) = delete;
    cTreeReportRecorder& operator=(const cTreeReportRecorder&) = delete;

    std::vector<std::shared_ptr<zemCore::cError>> reports;
};

// Broken text fails the test but still returns a value, the null one that the parser gives on an
// error, so the caller runs on.
json11::Json treeJson(const std::string& text) {
    std::string error;
    json11::Json value = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error << " in " << text;
    return value;
}

constexpr const char* treeOrphansMessage = "Orphan objects found, adding to root directory";
constexpr const char* treeNoDirectoryMessage = "No directory structure specified, adding all objects to root directory";

struct sTreeCase {
    const char* what;
    const char* directory;
    // The expected tree in the form treeText writes.
    const char* tree;
    // -1 for no report.
    int severity;
    const char* message;
};

// Each row builds a tree over p1 to p4 and compares both the tree and the report. An object is an
// orphan when no directory lists it: in the second row p1 and p4 are listed nowhere, so they land
// in the root ahead of its own p3, giving "R[p1,p4,p3]". Being listed more than once is kept as it
// stands and reports nothing.
TEST(cCustomDirectoryTreeTest, BuildsTheTreeWithItsFallbacksAndReports) {
    const sTreeCase cases[] = {
        {"no directory", "null", "[p1,p2,p3,p4]", 0, treeNoDirectoryMessage},
        {"orphans go first, before the root's own objects",
         R"({"name": "R", "prosections": ["p3"], "directories": [{"name": "A", "prosections": ["p2", "p3"]}]})",
         "R[p1,p4,p3](A[p2,p3])", 1, treeOrphansMessage},
        {"listed in two directories and twice in one, no orphan",
         R"({"prosections": ["p1", "p1", "p2"], "directories": [{"name": "A", "prosections": ["p2", "p3", "p4"]}]})",
         "[p1,p1,p2](A[p2,p3,p4])", -1, ""},
        {"empty, unknown, other-case and non-text entries skipped",
         R"({"prosections": ["", "p9", "P1", 5, null, "p2", "p3", "p4"]})", "[p1,p2,p3,p4]", 1, treeOrphansMessage},
        {"a top level that is no object is a nameless empty directory", "7", "[p1,p2,p3,p4]", 1,
         treeOrphansMessage},
        {"data as an array gives nothing",
         R"({"name": "R", "data": ["x"], "prosections": ["p1", "p2", "p3", "p4"]})", "R[p1,p2,p3,p4]", -1, ""},
        {"data in member byte order, non-text values empty",
         R"({"data": {"b": "x", "a": 1}, "prosections": ["p1", "p2", "p3", "p4"]})", "{a=,b=x}[p1,p2,p3,p4]", -1,
         ""},
        {"null children skipped, other values nameless and empty",
         R"({"prosections": ["p1", "p2", "p3", "p4"], "directories": [null, 7, {"name": "B", "directories": "x"}]})",
         "[p1,p2,p3,p4]([],B[])", -1, ""},
        {"prosections that are no array give nothing", R"({"prosections": "p1"})", "[p1,p2,p3,p4]", 1,
         treeOrphansMessage},
    };
    const auto items = treeItems(4);
    for (const sTreeCase& example : cases) {
        SCOPED_TRACE(example.what);
        // Made inside the loop, so its reports are those of this row alone.
        const cTreeReportRecorder recorder;
        // The empty last argument is the name mapping left out: directory names stay as written.
        const auto tree = zemUtilities::buildProsectionDirectoryTree<sTreeItem>(
            treeJson(example.directory), "prosections", items, treeItemMatches, {});
        ASSERT_TRUE(tree);
        EXPECT_EQ(treeText(tree->root), example.tree);
        if (example.severity < 0) {
            EXPECT_TRUE(recorder.reports.empty());
            continue;
        }
        // Stops here unless there is exactly one report, since the next lines read the first.
        // Several orphans still share one report.
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0]->severity(), example.severity);
        EXPECT_EQ(recorder.reports[0]->message(), example.message);
        EXPECT_TRUE(recorder.reports[0]->isSuppressed());
    }
}

// Without objects there is nothing to arrange: the result is empty even when the description has a
// named directory, and its unknown entry "p1" is not reported.
TEST(cCustomDirectoryTreeTest, NoObjectsGiveNoTreeAndNoReport) {
    for (const char* directory : {"null", R"({"name": "R", "prosections": ["p1"]})"}) {
        SCOPED_TRACE(directory);
        const cTreeReportRecorder recorder;
        EXPECT_FALSE(zemUtilities::buildProsectionDirectoryTree<sTreeItem>(treeJson(directory), "prosections", {},
                                                                           treeItemMatches, {}));
        EXPECT_TRUE(recorder.reports.empty());
    }
}

// Listens without turning on the switch for suppressed errors. A null description with one object
// does cause a report, as the first table row shows, so an empty list proves that it was held
// back.
TEST(cCustomDirectoryTreeTest, ReportsAreSuppressedUnlessShown) {
    std::vector<std::shared_ptr<zemCore::cError>> heard;
    zemCore::cErrorProducer::globalErrorEvent().addListener(
        reinterpret_cast<std::uintptr_t>(&heard),
        [&](std::shared_ptr<zemCore::cError> error) { heard.push_back(std::move(error)); });
    const auto tree = zemUtilities::buildProsectionDirectoryTree<sTreeItem>(treeJson("null"), "prosections",
                                                                           treeItems(1), treeItemMatches, {});
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // event with a reference to a dead vector.
    zemCore::cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(&heard));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(heard.empty());
}

// The key names the member that lists the objects, at every depth: with "items" the root takes p2
// and ignores its "prosections" entry p1, while the nested b takes p1. The mapping turns r, a and
// b into upper case.
TEST(cCustomDirectoryTreeTest, ReadsWithTheCollectionKeyAndMapsEveryName) {
    const auto items = treeItems(2);
    const auto node = zemUtilities::readDirectoryNode<sTreeItem>(
        treeJson(R"({"name": "r", "items": ["p2"], "prosections": ["p1"],
                     "directories": [{"name": "a", "directories": [{"name": "b", "items": ["p1"]}]}]})"),
        "items", items, treeItemMatches, [](const zemCore::cString& name) { return name.toUpper(); });
    ASSERT_TRUE(node);
    EXPECT_EQ(treeText(node), "R[p2](A[](B[p1]))");
    // A null description gives no node, unlike the number 7 above, which becomes a nameless empty
    // directory.
    EXPECT_FALSE(zemUtilities::readDirectoryNode<sTreeItem>(treeJson("null"), "items", items, treeItemMatches, {}));
}

TEST(cCustomDirectoryTreeTest, TraversesDepthFirstWithEachDirectorysObjectsFirst) {
    const auto items = treeItems(5);
    const auto node = zemUtilities::readDirectoryNode<sTreeItem>(
        treeJson(R"({"name": "R", "prosections": ["p1"], "directories": [
                       {"name": "A", "prosections": ["p2"], "directories": [{"name": "C", "prosections": ["p3"]}]},
                       {"name": "B", "prosections": ["p4", "p5"]}]})"),
        "prosections", items, treeItemMatches, {});
    // Paths and ids go into one list, so that their order relative to each other is checked too.
    std::vector<std::string> visits;
    // The start path is empty and relative, so the root's name comes first and no path begins with
    // "/": "R/", then "R/A/", then "R/A/C/".
    cItemTree::traverse(
        zemIO::cPath(), node, [&](const std::shared_ptr<sTreeItem>& item) { visits.push_back(item->id); },
        [&](const zemIO::cPath& path) { visits.push_back(path.toString().utf8()); });
    EXPECT_EQ(visits, (std::vector<std::string>{"R/", "p1", "R/A/", "p2", "R/A/C/", "p3", "R/B/", "p4", "p5"}));

    // Either function may be left out, and an empty node is no directory.
    int objects = 0;
    cItemTree::traverse(zemIO::cPath(), node, [&](const std::shared_ptr<sTreeItem>&) { ++objects; }, {});
    EXPECT_EQ(objects, 5);
    // The counter stays at 5 because the path function is not called for an empty node.
    cItemTree::traverse(zemIO::cPath(), nullptr, {}, [&](const zemIO::cPath&) { ++objects; });
    EXPECT_EQ(objects, 5);
}

// Root objects p1 to p3; folders X (p4, with sub-folder A), Y, Z and a second
// X (p5) that no path reaches.
struct sTreeFixture {
    std::vector<std::shared_ptr<sTreeItem>> items = treeItems(5);
    cItemTree tree;
    sTreeFixture() {
        // The root is nameless, and its children are X, Y, Z, X at the indices 0 to 3. The nodes
        // share the objects in items, so item() can be compared with what the tree holds.
        tree.root = zemUtilities::readDirectoryNode<sTreeItem>(
            treeJson(R"({"prosections": ["p1", "p2", "p3"], "directories": [
                {"name": "X", "prosections": ["p4"], "directories": [{"name": "A"}]},
                {"name": "Y"}, {"name": "Z"}, {"name": "X", "prosections": ["p5"]}]})"),
            "prosections", items, treeItemMatches, {});
    }
    // Takes the number in the id: item(4) is p4, at index 3.
    std::shared_ptr<sTreeItem> item(int number) const { return items[static_cast<std::size_t>(number - 1)]; }
};

// The untouched fixture, which a refused operation has to leave exactly like this.
constexpr const char* fixtureTree = "[p1,p2,p3](X[p4](A[]),Y[],Z[],X[p5])";
// As an argument it asks for the place after the last entry; in a result it means that there is no
// index, written "-1" below.
constexpr std::size_t end = cItemTree::npos;

std::string indexText(std::size_t index) { return index == end ? "-1" : std::to_string(index); }

// Reads as new index, destination folder, old index: "1 X 2" is an entry that left index 2 and is
// now at index 1 of X. The nameless root is written "/".
std::string moveText(const cItemTree::MoveResult& result) {
    return indexText(result.newIndex) + " " + (result.node->name.isEmpty() ? "/" : result.node->name.utf8()) +
           " " + indexText(result.oldIndex);
}

struct sTreeOperationCase {
    const char* what;
    std::function<std::string(sTreeFixture&)> operation;
    // The operation's result, or the message of what it throws.
    const char* result;
    // The tree after the operation, also when it threw.
    const char* tree;
};

TEST(cCustomDirectoryTreeTest, ChangesTheTreeOrRefusesWithoutAChange) {
    // The helpers only store their arguments and return a function, which the loop runs on a fresh
    // fixture. They capture by value, because the helper's parameters are gone by then.
    const auto addDirectory = [](const char* parent, const char* name) {
        return [=](sTreeFixture& fixture) {
            // The node is empty when no directory was added. The index then tells a taken name,
            // where it points at the existing directory, from a missing parent, where it is npos.
            const auto added = fixture.tree.addDirectory(zemIO::cPath(parent), name);
            return indexText(added.index) + " " + (added.node ? added.node->name.utf8() : std::string("null"));
        };
    };
    const auto moveDirectory = [](const char* source, const char* destination, std::size_t index) {
        return [=](sTreeFixture& fixture) {
            return moveText(fixture.tree.moveDirectory(zemIO::cPath(source), zemIO::cPath(destination), index));
        };
    };
    const auto moveObject = [](int item, const char* source, const char* destination, std::size_t index) {
        return [=](sTreeFixture& fixture) {
            return moveText(fixture.tree.moveObject(fixture.item(item), zemIO::cPath(source),
                                                    zemIO::cPath(destination), index));
        };
    };
    // Naming the source itself as the destination reorders a directory among its siblings. The
    // index counts the siblings before the removal: X moved from 0 to 2 is placed before Z, and
    // once its old place closes up it is at 1. Z moved from 2 to 0 needs no such shift. An index
    // past the end, such as 99, appends, so Z lands after A in X at index 1.
    const sTreeOperationCase cases[] = {
        {"add to a missing parent", addDirectory("/Q/", "N"), "-1 null", fixtureTree},
        {"add a taken name answers the first folder of that name", addDirectory("/", "X"), "0 null", fixtureTree},
        {"add a new name appends", addDirectory("/Y/", "N"), "0 N", "[p1,p2,p3](X[p4](A[]),Y[](N[]),Z[],X[p5])"},
        {"the root never moves", moveDirectory("/", "/Y/", end), "moveDirectory - Cannot move root directory",
         fixtureTree},
        {"missing source folder", moveDirectory("/Q/", "/Y/", 0), "moveDirectory - Invalid source path: /Q/",
         fixtureTree},
        {"missing destination folder", moveDirectory("/Y/", "/Q/", 0),
         "moveDirectory - Invalid destination path: /Q/", fixtureTree},
        {"reorder to 2 counts before the removal", moveDirectory("/X/", "/X/", 2), "1 / 0",
         "[p1,p2,p3](Y[],X[p4](A[]),Z[],X[p5])"},
        {"reorder to the end", moveDirectory("/Y/", "/Y/", end), "3 / 1", "[p1,p2,p3](X[p4](A[]),Z[],X[p5],Y[])"},
        {"reorder forward", moveDirectory("/Z/", "/Z/", 0), "0 / 2", "[p1,p2,p3](Z[],X[p4](A[]),Y[],X[p5])"},
        {"into another folder past its end appends", moveDirectory("/Z/", "/X/", 99), "1 X 2",
         "[p1,p2,p3](X[p4](A[],Z[]),Y[],X[p5])"},
        {"below itself is refused", moveDirectory("/X/", "/X/A/", 0),
         "moveDirectory - Invalid destination path: /X/A/", fixtureTree},
        {"object reordered to the end", moveObject(1, "/", "/", end), "2 / 0", "[p2,p3,p1](X[p4](A[]),Y[],Z[],X[p5])"},
        {"object reordered to the front", moveObject(3, "/", "/", 0), "0 / 2",
         "[p3,p1,p2](X[p4](A[]),Y[],Z[],X[p5])"},
        {"object into another folder past its end", moveObject(2, "/", "/X/", 99), "1 X 1",
         "[p1,p3](X[p4,p2](A[]),Y[],Z[],X[p5])"},
        {"object that the source does not hold", moveObject(4, "/", "/Y/", 0), "moveObject - Invalid source path: /",
         fixtureTree},
        {"object from a missing folder", moveObject(1, "/Q/", "/Y/", 0), "moveObject - Invalid source path: /Q/",
         fixtureTree},
        {"object to a missing folder", moveObject(1, "/", "/Q/", 0), "moveObject - Invalid destination path: /Q/",
         fixtureTree},
    };
    for (const sTreeOperationCase& example : cases) {
        SCOPED_TRACE(example.what);
        sTreeFixture fixture;
        std::string result;
        try {
            result = example.operation(fixture);
        } catch (const zemCore::cExceptionBase& error) {
            // The message takes the place of the result, so refusals and successes share one
            // column of the table.
            result = error.message.utf8();
        }
        EXPECT_EQ(result, example.result);
        // Checked after an exception as well: a refusal must not leave a half-done move behind.
        EXPECT_EQ(treeText(fixture.tree.root), example.tree);
    }
}

TEST(cCustomDirectoryTreeTest, ResolvesPathsByExactNameFirstMatchFirst) {
    sTreeFixture fixture;
    const auto& root = fixture.tree.root;
    EXPECT_EQ(fixture.tree.getDirectory(zemIO::cPath("/")), root);
    EXPECT_EQ(fixture.tree.getDirectory(zemIO::cPath()), root);
    EXPECT_EQ(fixture.tree.getDirectory(zemIO::cPath("/X/")), root->directories[0]);
    EXPECT_EQ(fixture.tree.getDirectory(zemIO::cPath("/X/A/")), root->directories[0]->directories[0]);
    // A relative path starts at the given node, while the absolute "/" in the next line ignores it
    // and answers the root.
    EXPECT_EQ(fixture.tree.getDirectory(zemIO::cPath("A/"), root->directories[0]), root->directories[0]->directories[0]);
    EXPECT_EQ(fixture.tree.getDirectory(zemIO::cPath("/"), root->directories[0]), root);
    EXPECT_FALSE(fixture.tree.getDirectory(zemIO::cPath("/x/")));
    EXPECT_FALSE(fixture.tree.getDirectory(zemIO::cPath("/X/B/")));
    // Found by node identity, so the second X has index 3 although the path "/X/" leads to the
    // first.
    EXPECT_EQ(cItemTree::indexOfDirectory(root->directories[3], root), 3u);
    // What is not found gives the number of entries, here the four child directories; callers have
    // to compare with the size, not with npos.
    EXPECT_EQ(cItemTree::indexOfDirectory(root, root), 4u);
    EXPECT_EQ(cItemTree::indexOfObject(fixture.item(2), root, false), 1u);
    // The 5 is the root's four directories plus position 1 among its objects.
    EXPECT_EQ(cItemTree::indexOfObject(fixture.item(2), root, true), 5u);
    // p4 is not among the root's own objects, so the answer is their number, 3.
    EXPECT_EQ(cItemTree::indexOfObject(fixture.item(4), root, false), 3u);
}

TEST(cCustomDirectoryTreeTest, ListsAndWalksInPreOrder) {
    sTreeFixture fixture;
    // Puts p3 two levels down, so the walk must go below X before it reaches Y: the tree is now
    // "[p1,p2](X[p4](A[p3]),Y[],Z[],X[p5])".
    fixture.tree.moveObject(fixture.item(3), zemIO::cPath("/"), zemIO::cPath("/X/A/"), 0);
    std::vector<std::string> ids;
    for (const auto& item : fixture.tree.getObjects(zemIO::cPath("/"), true)) ids.push_back(item->id);
    // The unreachable second X is still walked: lists go by node, not path.
    EXPECT_EQ(ids, (std::vector<std::string>{"p1", "p2", "p4", "p3", "p5"}));
    // Without recursion just p4 counts; p3 in the sub-folder A does not.
    EXPECT_EQ(fixture.tree.getObjects(zemIO::cPath("/X/"), false).size(), 1u);
    EXPECT_TRUE(fixture.tree.getObjects(zemIO::cPath("/Q/"), true).empty());

    std::vector<std::string> paths;
    for (const auto& path : fixture.tree.getDirectoryPaths(zemIO::cPath("/"), true)) paths.push_back(path.toString().utf8());
    // The starting directory is not in its own list, and "/X/" appears twice because two siblings
    // have that name.
    EXPECT_EQ(paths, (std::vector<std::string>{"/X/", "/X/A/", "/Y/", "/Z/", "/X/"}));
    EXPECT_EQ(fixture.tree.getDirectoryPaths(zemIO::cPath("/"), false).size(), 4u);

    std::vector<std::string> visits;
    fixture.tree.forEach([&](const std::shared_ptr<sTreeItem>& item) { visits.push_back(item->id); },
                         [&](const zemIO::cPath& path) { visits.push_back(path.toString().utf8()); });
    // Here the root is visited too, as "/", before its own objects.
    EXPECT_EQ(visits, (std::vector<std::string>{"/", "p1", "p2", "/X/", "p4", "/X/A/", "p3", "/Y/", "/Z/", "/X/", "p5"}));
}

TEST(cCustomDirectoryTreeTest, WalksBottomUpAndLetsTheFunctionEraseWhatItIsGiven) {
    sTreeFixture fixture;
    // Drops the second X. The function below finds the folder again by its path, and for p5 that
    // would be the first X, which does not hold it.
    fixture.tree.root->directories.pop_back();
    fixture.tree.moveObject(fixture.item(3), zemIO::cPath("/"), zemIO::cPath("/X/A/"), 0);
    std::vector<std::string> visits;
    // Sub-directories come before a directory's own objects, and those from last to first, as
    // "/p2" before "/p1". Erasing the object just visited therefore moves none that is still to
    // come.
    cItemTree::forEachObjectReversed(zemIO::cPath("/"), fixture.tree.root,
                                     [&](const std::shared_ptr<sTreeItem>& item, const zemIO::cPath& path) {
                                         visits.push_back(path.toString().utf8() + item->id);
                                         auto folder = fixture.tree.getDirectory(path);
                                         std::erase(folder->objects, item);
                                     });
    EXPECT_EQ(visits, (std::vector<std::string>{"/X/A/p3", "/X/p4", "/p2", "/p1"}));
    EXPECT_TRUE(fixture.tree.getObjects(zemIO::cPath("/"), true).empty());
}

}  // namespace
