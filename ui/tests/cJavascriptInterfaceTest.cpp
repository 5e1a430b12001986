/*
 * Checks a table of functions that web pages may call: how entries are stored, replaced and
 * removed, and which page address is let through to a call. The first tests read the table through
 * getFunctions and run the stored callables directly, so addresses play no part there. The later
 * ones go through canCall and callFunction with a page address, which must agree with each other.
 * Every test builds its own table, so no registration carries over.
 */
#include "ui/cJavascriptInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemUI::cJavascriptInterface;

// Keeps the table's own iteration order, so comparing the result checks the sorting as well as the
// names.
std::vector<std::string> names(const cJavascriptInterface& table) {
    std::vector<std::string> result;
    for (const auto& [name, entry] : table.getFunctions()) result.push_back(name.toStdString());
    return result;
}

// Runs the callable straight from its entry, with null arguments and no page: neither urlPatterns
// nor secureOnly is consulted. Any error text the callable sets is dropped.
json11::Json answer(const cJavascriptInterface& table, const char* name) {
    cString error;
    return table.getFunctions().at(cString(name)).function(json11::Json(), error);
}

TEST(cJavascriptInterfaceTest, NamesAreCaseSensitiveAndOrderedByCodeUnit) {
    cJavascriptInterface table;
    // Each registration answers with its own number, so an answer shows which entry a name led to.
    const auto returns = [](int value) {
        return [value](const json11::Json&, cString&) { return json11::Json(value); };
    };
    // These two names differ only in the case of one letter. A table that ignored case would keep
    // one entry, and 2 would have replaced 1.
    table.registerFunction("getFavorites", returns(1), {}, false);
    table.registerFunction("GetFavorites", returns(2), {}, false);
    // Registered last but expected in the middle ('G' is 0x47, 'a' 0x61, 'g' 0x67), so neither
    // registration order nor a case-blind order passes.
    table.registerFunction("applyFavorite", returns(3), {}, false);

    // Upper-case letters sort before lower-case ones.
    EXPECT_EQ(names(table), (std::vector<std::string>{"GetFavorites", "applyFavorite", "getFavorites"}));
    EXPECT_EQ(answer(table, "getFavorites"), json11::Json(1));
    EXPECT_EQ(answer(table, "GetFavorites"), json11::Json(2));
}

TEST(cJavascriptInterfaceTest, RegisteringAgainReplacesTheWholeEntry) {
    cJavascriptInterface table;
    // The two registrations differ in callable, patterns and flag, so anything merged or left over
    // from the first one shows below.
    table.registerFunction(
        "getProductName", [](const json11::Json&, cString&) { return json11::Json("first"); },
        {cString("https://a.example/*"), cString("https://b.example/*")}, true);
    table.registerFunction(
        "getProductName", [](const json11::Json&, cString&) { return json11::Json("second"); },
        {cString("file:///*")}, false);

    // An ASSERT, because the lines below look the entry up and make sense only if there is exactly
    // one.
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
    // Once the test lets go of its own pointer, only the callable's captured copy keeps the number
    // alive, so the weak pointer tells whether the callable still exists.
    auto captured = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = captured;
    table.registerFunction(
        "applyFavorite", [captured](const json11::Json&, cString&) { return json11::Json(*captured); }, {}, false);
    captured.reset();
    ASSERT_FALSE(watch.expired());  // the entry owns its callable

    // The result counts the removed entries: 1 here, then 0 for the same name. The callable must
    // be gone when the call returns, not only when the table is destroyed.
    EXPECT_EQ(table.unregisterFunction("applyFavorite"), 1u);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(table.unregisterFunction("applyFavorite"), 0u);
    EXPECT_EQ(table.unregisterFunction("neverRegistered"), 0u);
    EXPECT_TRUE(table.getFunctions().empty());
}

}  // namespace

namespace {

using zemUI::sJavascriptFunction;

// The calling page's address against a function's registration.
TEST(cJavascriptInterfaceTest, PagesAreAdmittedByTheirAddress) {
    // Its own folder: other runs of the tests may share the temporary one.
    const std::string root = testing::TempDir() + "jsinterface-allow-" +
                             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    std::filesystem::remove_all(root);
    // Creates the root as well, along with the allowed folder and one below it.
    std::filesystem::create_directories(root + "/lessons/sub");
    std::filesystem::create_directories(root + "/beside");
    // The link lies inside the allowed folder but leads out of it, so comparing the path's text
    // alone would wrongly admit pages behind it.
    std::filesystem::create_directory_symlink(root + "/beside", root + "/lessons/link");
    const cString lessons(root + "/lessons");
    // With a root that starts with a slash this gives three slashes in a row: an empty host, then
    // the absolute path.
    const auto fileUri = [&](const std::string& rest) { return "file://" + root + rest; };

    // A way to register "f", with a label for the failure trace. The callable comes in as a
    // parameter so that each case can count its own calls.
    struct sRegistration {
        const char* name;
        std::function<void(cJavascriptInterface&, const sJavascriptFunction::Function&)> add;
    };
    const sRegistration everyPage{"empty list", [](auto& table, const auto& f) { table.registerFunction("f", f, {}, false); }};
    // The pattern list is empty here too, so the scheme alone decides: https passes in either case
    // of letters, http does not.
    const sRegistration secure{"secure only", [](auto& table, const auto& f) { table.registerFunction("f", f, {}, true); }};
    // The dot belongs to the pattern: a.b.d.test matches, the star covering "a.b", while d.test
    // has nothing before its end and is refused.
    const sRegistration subdomains{"*.d.test", [](auto& table, const auto& f) {
                                       table.registerFunction("f", f, {cString("*.d.test")}, false);
                                   }};
    // Without the dot the pattern is a bare ending, so bad.test matches as "ba" followed by
    // "d.test".
    const sRegistration endings{"*d.test", [](auto& table, const auto& f) {
                                    table.registerFunction("f", f, {cString("*d.test")}, false);
                                }};
    const sRegistration plain{"plain", [](auto& table, const auto& f) {
                                  table.registerFunction("f", f, {cString("Lessons.Test")}, false);
                              }};
    // A star by itself admits no web page; opening a function to every page takes the empty list.
    const sRegistration lone{"lone *", [](auto& table, const auto& f) {
                                 table.registerFunction("f", f, {cString("*")}, false);
                             }};
    // Two ways in: a file page must lie under the folder, and a web page must match a listed https
    // origin.
    const sRegistration userData{"user data", [&](auto& table, const auto& f) {
                                     table.registerUserDataFunction("f", f, lessons, {cString("lessons.test")});
                                 }};
    // A port written in the list becomes part of the origin, so 8443 is admitted and the default
    // port is not.
    const sRegistration userDataPort{"user data, port 8443", [&](auto& table, const auto& f) {
                                         table.registerUserDataFunction("f", f, lessons, {cString("lessons.test:8443")});
                                     }};
    // Here empty means nobody, the opposite of the empty list in registerFunction: with neither
    // folder nor origins, file and web pages are both refused.
    const sRegistration userDataNoFolder{"user data, no folder", [](auto& table, const auto& f) {
                                             table.registerUserDataFunction("f", f, cString(), {});
                                         }};
    // Holds its registration by reference, so the registrations above must outlive the list of
    // cases.
    struct sCase {
        const sRegistration& registration;
        std::string uri;
        bool allowed;
    };
    // File pages are judged by where their path leads: missing.html need not exist, while
    // "/lessons/../beside" and the link both end outside the folder and are refused.
    const std::vector<sCase> cases{
        {everyPage, "file:///home/u/a.html", true},
        {everyPage, "about:blank", true},
        {everyPage, "http://any.test/", true},
        {secure, "https://any.test/", true},
        {secure, "HTTPS://any.test/", true},
        {secure, "http://any.test/", false},
        {subdomains, "https://a.b.d.test/", true},
        {subdomains, "https://d.test/", false},
        {endings, "https://d.test/", true},
        {endings, "https://bad.test/", true},
        {plain, "https://lessons.test/", true},
        {plain, "https://user@LESSONS.test:8443/x", true},
        {plain, "https://www.lessons.test/", false},
        {plain, "about:blank", false},
        {lone, "https://any.test/", false},
        {userData, fileUri("/lessons/sub/index.html"), true},
        {userData, fileUri("/lessons/missing.html"), true},
        {userData, fileUri("/beside/index.html"), false},
        {userData, fileUri("/lessons/../beside/index.html"), false},
        {userData, fileUri("/lessons/link/index.html"), false},
        {userData, "https://lessons.test/", true},
        // The origin: scheme, host and port, 443 when none is written.
        {userData, "https://lessons.test:443/", true},
        {userData, "https://lessons.test:8443/", false},
        {userData, "https://user@lessons.test:8443/", false},
        {userData, "https://lessons.test:x/", false},
        {userDataPort, "https://lessons.test:8443/", true},
        {userDataPort, "https://lessons.test/", false},
        {userData, "http://lessons.test/", false},
        {userData, "https://other.test/", false},
        {userDataNoFolder, fileUri("/lessons/index.html"), false},
        {userDataNoFolder, "https://lessons.test/", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.registration.name) + ": " + testCase.uri);
        cJavascriptInterface table;
        int calls = 0;
        // Echoes its arguments, so getting "x" back proves that arguments and result both pass
        // through callFunction.
        testCase.registration.add(table, [&](const json11::Json& args, cString&) {
            ++calls;
            return args;
        });
        const zemIO::cURI uri(cString(testCase.uri), true);
        EXPECT_EQ(table.canCall(cString("f"), uri), testCase.allowed);
        // Starts with a text so that clearing the error would be noticed as well as setting it.
        cString error("untouched");
        const auto result = table.callFunction(cString("f"), json11::Json("x"), uri, error);
        // A refused call yields the number 0, not null, without running the callable or touching
        // the error.
        EXPECT_EQ(result, testCase.allowed ? json11::Json("x") : json11::Json(0));
        EXPECT_EQ(calls, testCase.allowed ? 1 : 0);
        EXPECT_EQ(error, cString("untouched"));
        // An unregistered name is refused even for a page that "f" admits.
        EXPECT_FALSE(table.canCall(cString("g"), uri));
    }
    // Removes the symbolic link itself, without following it. Failed EXPECT checks do not leave
    // the loop, so they do not skip this step.
    std::filesystem::remove_all(root);
}

// A function learns which page asks while its call runs, and only then;
// a function that throws leaves no page behind either.
TEST(cJavascriptInterfaceTest, TheCallingPageIsKnownDuringTheCallOnly) {
    cJavascriptInterface table;
    std::string seen;
    // The callable is given only arguments and an error text, so it holds the table by reference
    // to ask for the page.
    table.registerFunction(
        cString("who"),
        [&](const json11::Json&, cString&) {
            // Copied as text during the call, because the table's page is empty again once the
            // call is over.
            seen = table.getCallingPage().toString().toStdString();
            return json11::Json();
        },
        {}, false);
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    table.registerFunction(
        cString("throws"), [](const json11::Json&, cString&) -> json11::Json { throw std::runtime_error("failed"); },
        {}, false);
    const zemIO::cURI page(cString("https://lessons.test/index.html"), true);
    cString error;
    table.callFunction(cString("who"), json11::Json(), page, error);
    EXPECT_EQ(seen, "https://lessons.test/index.html");
    EXPECT_TRUE(table.getCallingPage().isEmpty());
    // The exception passes through callFunction to its caller, so the page has to be cleared on
    // that way out too, not just after a normal return.
    EXPECT_THROW(table.callFunction(cString("throws"), json11::Json(), page, error), std::runtime_error);
    EXPECT_TRUE(table.getCallingPage().isEmpty());
}

}  // namespace
