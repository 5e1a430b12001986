#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "state/cState.h"
#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"
#include "io/cEncodedOutputStreamPassthrough.h"
#include "io/cTextOutput.h"
#include "core/cBuffer.h"
#include "core/text/JsonText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace {

using Lumivor::cFavoritesManager;
using zemIO::cPath;

class cFavoritesFileTest : public LumivorTest::cFavoritesFixture {
protected:
    static std::string written(const cFavoritesManager::StateList& states, const cFavoritesManager::Tree* tree,
                               const cFavoritesManager::Tree::DataFilter& filter = {}) {
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        zemIO::cTextOutput output(std::make_shared<zemIO::cEncodedOutputStreamPassthrough>(
            std::make_shared<zemIO::cBufferOutputStream>(buffer)));
        EXPECT_TRUE(cFavoritesManager::writeFavoritesJson(states, tree, output, filter));
        return std::string(reinterpret_cast<const char*>(buffer->constData()), static_cast<std::size_t>(buffer->size()));
    }

    static cFavoritesManager::FavoritesFileContent read(const std::string& text) {
        zemIO::cByteSpanInputStream input(std::as_bytes(std::span(text.data(), text.size())));
        return cFavoritesManager::readFavoritesJson(input);
    }

    // name{key=value,...}[bookmark names](sub-folders).
    static std::string treeText(const std::shared_ptr<cFavoritesManager::Node>& node) {
        std::string text = node->name.utf8();
        if (!node->data.empty()) {
            text += "{";
            for (const auto& [key, value] : node->data) text += std::string(key.utf8()) + "=" + value.utf8() + ",";
            text.back() = '}';
        }
        text += "[" + names(node->objects) + "]";
        if (!node->directories.empty()) {
            text += "(";
            for (const auto& child : node->directories) text += treeText(child) + ",";
            text.back() = ')';
        }
        return text;
    }

    static std::string stateText(const char* identifier, const char* name) {
        return std::string(R"({"identifier": ")") + identifier + R"(", "version": "3.0", "name": ")" + name + "\"}";
    }
};

TEST_F(cFavoritesFileTest, WritesIndentedSortedUtf8WithoutByteOrderMark) {
    // An empty root is an empty object (the indenting writer leaves one
    // blank line in it); data goes through the filter.
    cFavoritesManager::Tree tree;
    EXPECT_EQ(written({}, &tree), "{\n  \"directory\": {\n\n  },\n  \"favorites\": [],\n  \"version\": \"2.0\"\n}");
    EXPECT_EQ(written({}, nullptr), "{\n  \"favorites\": [],\n  \"version\": \"2.0\"\n}");

    const auto aorta = Lumivor::cState::constructFromJson(zemCore::parseJsonUtf8(stateText("A1", "Aorta")));
    tree.root->objects.push_back(aorta);
    const auto heart = tree.addDirectory(cPath("/"), "Heart").node;
    heart->data["pack"] = "P1";
    heart->data["hash"] = "";
    heart->objects.push_back(aorta);
    tree.addDirectory(cPath("/Heart/"), "Valves");
    const std::string text = written({aorta}, &tree, [](const zemCore::cString& key, const zemCore::cString&) {
        return key == "pack";
    });
    const std::string state = zemCore::dumpJSONPretty(aorta->toJson(Lumivor::StateType::All));
    // The state's own lines, two levels in; blank lines stay blank.
    std::string indented;
    for (std::size_t at = 0; at < state.size(); ++at) {
        indented += state[at];
        if (state[at] == '\n' && at + 1 < state.size() && state[at + 1] != '\n') indented += "    ";
    }
    EXPECT_EQ(text, "{\n"
                    "  \"directory\": {\n"
                    "    \"directories\": [\n"
                    "      {\n"
                    "        \"data\": {\n"
                    "          \"pack\": \"P1\"\n"
                    "        },\n"
                    "        \"directories\": [\n"
                    "          {\n"
                    "            \"name\": \"Valves\"\n"
                    "          }\n"
                    "        ],\n"
                    "        \"favorites\": [\n"
                    "          \"A1\"\n"
                    "        ],\n"
                    "        \"name\": \"Heart\"\n"
                    "      }\n"
                    "    ],\n"
                    "    \"favorites\": [\n"
                    "      \"A1\"\n"
                    "    ]\n"
                    "  },\n"
                    "  \"favorites\": [\n"
                    "    " + indented + "\n"
                    "  ],\n"
                    "  \"version\": \"2.0\"\n"
                    "}");
}

TEST_F(cFavoritesFileTest, ReadsEveryFormOfTheFile) {
    const std::string a = stateText("A1", "Aorta");
    const std::string b = stateText("B1", "Brain");
    const std::string c = stateText("C1", "Colon");
    struct sCase {
        const char* what;
        std::string text;
        const char* version;
        std::size_t states;
        // "none" for no tree.
        const char* tree;
    };
    const sCase cases[] = {
        {"empty file", "", "1.0", 0, "none"},
        {"garbage", "{not json", "1.0", 0, "none"},
        {"no object", "[1, 2]", "1.0", 0, "none"},
        {"version 1 without version or directory", "{\"favorites\": [" + a + ", " + b + "]}", "1.0", 2,
         "[Aorta,Brain]"},
        {"version of another type", "{\"version\": 2, \"favorites\": [" + a + "]}", "1.0", 1, "[Aorta]"},
        {"empty favorites with folders", R"({"version": "2.0", "favorites": [], "directory": {"directories": [{"name": "X"}]}})",
         "2.0", 0, "none"},
        {"orphans first, twice in one folder, in two folders, slashes, a numeric data member",
         "{\"version\": \"2.0\", \"favorites\": [" + a + ", " + b + ", " + c +
             R"(], "directory": {"favorites": ["B1", "Z9"], "directories": [
                {"name": "A/B", "favorites": ["A1", "A1"]}, {"name": "A\\B", "favorites": ["B1"]},
                {"name": "D", "data": {"n": 5, "s": "t"}}]}})",
         "2.0", 3, "[Colon,Brain](A-B[Aorta,Aorta],A-B[Brain],D{n=,s=t}[])"},
    };
    for (const sCase& example : cases) {
        SCOPED_TRACE(example.what);
        const auto content = read(example.text);
        EXPECT_EQ(content.version.toString(2).utf8(), std::string(example.version));
        EXPECT_EQ(content.states.size(), example.states);
        EXPECT_EQ(content.tree ? treeText(content.tree->root) : std::string("none"), example.tree);
    }
}

TEST_F(cFavoritesFileTest, KeepsAStateOfANewerVersionWholeAndWritesItBack) {
    const std::string newer = R"({"identifier": "N1", "version": "9.0", "future": {"x": [1, 2]}, "name": "Later"})";
    const auto content = read("{\"version\": \"2.0\", \"favorites\": [" + newer + "]}");
    ASSERT_EQ(content.states.size(), 1u);
    EXPECT_EQ(content.states[0]->getStatus(), Lumivor::StateStatus::NotTakenOver);
    const auto again = zemCore::parseJsonUtf8(written(content.states, content.tree.get()));
    EXPECT_EQ(again["favorites"][0], zemCore::parseJsonUtf8(newer));
    EXPECT_EQ(again["directory"]["favorites"][0].string_value(), "N1");
}

}  // namespace
