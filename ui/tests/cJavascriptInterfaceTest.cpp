#include "ui/cJavascriptInterface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zemCore::cString;
using zemUI::cJavascriptInterface;

std::vector<std::string> names(const cJavascriptInterface& table) {
    std::vector<std::string> result;
    for (const auto& [name, entry] : table.getFunctions()) result.push_back(name.toStdString());
    return result;
}

json11::Json answer(const cJavascriptInterface& table, const char* name) {
    cString error;
    return table.getFunctions().at(cString(name)).function(json11::Json(), error);
}

TEST(cJavascriptInterfaceTest, NamesAreCaseSensitiveAndOrderedByCodeUnit) {
    cJavascriptInterface table;
    const auto returns = [](int value) {
        return [value](const json11::Json&, cString&) { return json11::Json(value); };
    };
    table.registerFunction("getFavorites", returns(1), {}, false);
    table.registerFunction("GetFavorites", returns(2), {}, false);
    table.registerFunction("applyFavorite", returns(3), {}, false);

    // Upper-case letters sort before lower-case ones.
    EXPECT_EQ(names(table), (std::vector<std::string>{"GetFavorites", "applyFavorite", "getFavorites"}));
    EXPECT_EQ(answer(table, "getFavorites"), json11::Json(1));
    EXPECT_EQ(answer(table, "GetFavorites"), json11::Json(2));
}

TEST(cJavascriptInterfaceTest, RegisteringAgainReplacesTheWholeEntry) {
    cJavascriptInterface table;
    table.registerFunction(
        "getProductName", [](const json11::Json&, cString&) { return json11::Json("first"); },
        {cString("https://a.example/*"), cString("https://b.example/*")}, true);
    table.registerFunction(
        "getProductName", [](const json11::Json&, cString&) { return json11::Json("second"); },
        {cString("file:///*")}, false);

    ASSERT_EQ(table.getFunctions().size(), 1u);
    const auto& entry = table.getFunctions().at(cString("getProductName"));
    EXPECT_EQ(entry.urlPatterns, (std::vector<cString>{cString("file:///*")}));
    EXPECT_FALSE(entry.secureOnly);
    EXPECT_EQ(answer(table, "getProductName"), json11::Json("second"));

    // An empty list and a cleared flag are kept as they are.
    table.registerFunction("open", [](const json11::Json&, cString&) { return json11::Json(); }, {}, false);
    EXPECT_TRUE(table.getFunctions().at(cString("open")).urlPatterns.empty());
}

TEST(cJavascriptInterfaceTest, UnregisteringRemovesOnceAndDestroysTheEntry) {
    cJavascriptInterface table;
    auto captured = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = captured;
    table.registerFunction(
        "applyFavorite", [captured](const json11::Json&, cString&) { return json11::Json(*captured); }, {}, false);
    captured.reset();
    ASSERT_FALSE(watch.expired());  // the entry owns its callable

    EXPECT_EQ(table.unregisterFunction("applyFavorite"), 1u);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(table.unregisterFunction("applyFavorite"), 0u);
    EXPECT_EQ(table.unregisterFunction("neverRegistered"), 0u);
    EXPECT_TRUE(table.getFunctions().empty());
}

}  // namespace
