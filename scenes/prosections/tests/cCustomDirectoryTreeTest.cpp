#include "scenes/prosections/cCustomDirectoryTree.h"

#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

struct sTreeItem {
    std::string id;
};

using cItemTree = zemUtilities::cCustomDirectoryTree<sTreeItem>;

std::vector<std::shared_ptr<sTreeItem>> treeItems(int count) {
    std::vector<std::shared_ptr<sTreeItem>> items;
    for (int index = 1; index <= count; ++index)
        items.push_back(std::make_shared<sTreeItem>(sTreeItem{"p" + std::to_string(index)}));
    return items;
}

bool treeItemMatches(const sTreeItem& item, const zemCore::cString& entry) {
    return zemCore::cString(item.id) == entry;
}

// name{key=value,...}[objects](children): the whole node in one text.
std::string treeText(const std::shared_ptr<cItemTree::Node>& node) {
    std::string text = node->name.utf8();
    if (!node->data.empty()) {
        text += "{";
        for (const auto& [key, value] : node->data) text += std::string(key.utf8()) + "=" + value.utf8() + ",";
        text.back() = '}';
    }
    text += "[";
    for (const auto& object : node->objects) text += object->id + ",";
    if (text.back() == ',') text.pop_back();
    text += "]";
    if (!node->children.empty()) {
        text += "(";
        for (const auto& child : node->children) text += treeText(child) + ",";
        text.back() = ')';
    }
    return text;
}

// Every report of the process while it lives, suppressed ones included.
class cTreeReportRecorder {
public:
    cTreeReportRecorder() {
        zemCore::cErrorProducer::setShowSuppressedErrors(true);
        zemCore::cErrorProducer::globalErrorEvent().addListener(
            reinterpret_cast<std::uintptr_t>(this),
            [this](std::shared_ptr<zemCore::cError> error) { reports.push_back(std::move(error)); });
    }
    ~cTreeReportRecorder() {
        zemCore::cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(this));
        zemCore::cErrorProducer::setShowSuppressedErrors(false);
    }
    cTreeReportRecorder(const cTreeReportRecorder&) = delete;
    cTreeReportRecorder& operator=(const cTreeReportRecorder&) = delete;

    std::vector<std::shared_ptr<zemCore::cError>> reports;
};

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
    const char* tree;
    // -1 for no report.
    int severity;
    const char* message;
};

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
        const cTreeReportRecorder recorder;
        const auto tree = zemUtilities::buildProsectionDirectoryTree<sTreeItem>(
            treeJson(example.directory), "prosections", items, treeItemMatches, {});
        ASSERT_TRUE(tree);
        EXPECT_EQ(treeText(tree->root), example.tree);
        if (example.severity < 0) {
            EXPECT_TRUE(recorder.reports.empty());
            continue;
        }
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0]->severity(), example.severity);
        EXPECT_EQ(recorder.reports[0]->message(), example.message);
        EXPECT_TRUE(recorder.reports[0]->isSuppressed());
    }
}

TEST(cCustomDirectoryTreeTest, NoObjectsGiveNoTreeAndNoReport) {
    for (const char* directory : {"null", R"({"name": "R", "prosections": ["p1"]})"}) {
        SCOPED_TRACE(directory);
        const cTreeReportRecorder recorder;
        EXPECT_FALSE(zemUtilities::buildProsectionDirectoryTree<sTreeItem>(treeJson(directory), "prosections", {},
                                                                           treeItemMatches, {}));
        EXPECT_TRUE(recorder.reports.empty());
    }
}

TEST(cCustomDirectoryTreeTest, ReportsAreSuppressedUnlessShown) {
    std::vector<std::shared_ptr<zemCore::cError>> heard;
    zemCore::cErrorProducer::globalErrorEvent().addListener(
        reinterpret_cast<std::uintptr_t>(&heard),
        [&](std::shared_ptr<zemCore::cError> error) { heard.push_back(std::move(error)); });
    const auto tree = zemUtilities::buildProsectionDirectoryTree<sTreeItem>(treeJson("null"), "prosections",
                                                                           treeItems(1), treeItemMatches, {});
    zemCore::cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(&heard));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(heard.empty());
}

TEST(cCustomDirectoryTreeTest, ReadsWithTheCollectionKeyAndMapsEveryName) {
    const auto items = treeItems(2);
    const auto node = zemUtilities::readDirectoryNode<sTreeItem>(
        treeJson(R"({"name": "r", "items": ["p2"], "prosections": ["p1"],
                     "directories": [{"name": "a", "directories": [{"name": "b", "items": ["p1"]}]}]})"),
        "items", items, treeItemMatches, [](const zemCore::cString& name) { return name.toUpper(); });
    ASSERT_TRUE(node);
    EXPECT_EQ(treeText(node), "R[p2](A[](B[p1]))");
    EXPECT_FALSE(zemUtilities::readDirectoryNode<sTreeItem>(treeJson("null"), "items", items, treeItemMatches, {}));
}

TEST(cCustomDirectoryTreeTest, TraversesDepthFirstWithEachDirectorysObjectsFirst) {
    const auto items = treeItems(5);
    const auto node = zemUtilities::readDirectoryNode<sTreeItem>(
        treeJson(R"({"name": "R", "prosections": ["p1"], "directories": [
                       {"name": "A", "prosections": ["p2"], "directories": [{"name": "C", "prosections": ["p3"]}]},
                       {"name": "B", "prosections": ["p4", "p5"]}]})"),
        "prosections", items, treeItemMatches, {});
    std::vector<std::string> visits;
    cItemTree::traverse(
        zemIO::cPath(), node, [&](const std::shared_ptr<sTreeItem>& item) { visits.push_back(item->id); },
        [&](const zemIO::cPath& path) { visits.push_back(path.toString().utf8()); });
    EXPECT_EQ(visits, (std::vector<std::string>{"R/", "p1", "R/A/", "p2", "R/A/C/", "p3", "R/B/", "p4", "p5"}));

    // Either function may be left out, and an empty node is no directory.
    int objects = 0;
    cItemTree::traverse(zemIO::cPath(), node, [&](const std::shared_ptr<sTreeItem>&) { ++objects; }, {});
    EXPECT_EQ(objects, 5);
    cItemTree::traverse(zemIO::cPath(), nullptr, {}, [&](const zemIO::cPath&) { ++objects; });
    EXPECT_EQ(objects, 5);
}

}  // namespace
