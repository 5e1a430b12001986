#include "html/cCEFMessageHandler.h"

#include "html/tests/HTMLPaneTestSupport.h"

#include "host/testing/BrowserApplications.h"

#include "core/threads/MainThread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace htmlTesting {
namespace {

using State = host::cFakePageQuery::State;

// Pages ask the pane's functions through the bridge, each from a frame of
// its own address: the lesson page and the plain-http frame it embeds.
TEST(cCEFMessageHandlerTest, PagesGetTheBridgesAnswers) {
    cPaneWindow window;
    window.engine->addPage("https://lesson.test/", host::sFakePage{"Lesson", {"http://embed.test/"}, 200, ERR_NONE,
                                                                    ERR_NONE, ""});
    window.engine->addPage("http://embed.test/", host::sFakePage{"Embed", {}, 200, ERR_NONE, ERR_NONE, ""});
    window.engine->setRendererEntry(browserTesting::runRendererEntry);
    auto pane = window.addPane();
    bool allOnMainThread = true;
    const auto onMain = [&] { allOnMainThread = allOnMainThread && zemCore::isMainThread(); };
    pane->registerFunction(
        "getName", [&](const json11::Json&, zemCore::cString&) { onMain(); return json11::Json("Lumivor"); }, {},
        false);
    pane->registerFunction(
        "echo", [&](const json11::Json& args, zemCore::cString&) { onMain(); return args; }, {}, false);
    pane->registerFunction(
        "fails", [&](const json11::Json&, zemCore::cString& error) {
            onMain();
            error = zemCore::cString("no such bookmark");
            return json11::Json("ignored");
        },
        {}, false);
    pane->registerFunction(
        "throws", [&](const json11::Json&, zemCore::cString&) -> json11::Json {
            onMain();
            throw std::runtime_error("no bookmarks file");
        },
        {}, false);
    pane->registerFunction(
        "", [&](const json11::Json&, zemCore::cString&) { onMain(); return json11::Json("empty name"); }, {}, false);
    pane->registerFunction(
        "secure", [&](const json11::Json&, zemCore::cString&) { onMain(); return json11::Json(true); }, {}, true);
    pane->registerFunction(
        "lessonOnly", [&](const json11::Json&, zemCore::cString&) { onMain(); return json11::Json(1); },
        {zemCore::cString("lesson.test")}, false);
    pane->loadURL(uri("https://lesson.test/"));
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getPeer()->isPageLoaded(); }));
    window.settle();

    struct sCase {
        const char* frame;
        const char* request;
        State state;
        int code;
        const char* text;
    };
    const sCase cases[] = {
        {"https://lesson.test/", R"({"name":"getName"})", State::Succeeded, 0, R"("Lumivor")"},
        {"https://lesson.test/", R"({"name":"echo","args":{"b":[1,2]}})", State::Succeeded, 0, R"({"b": [1, 2]})"},
        // A null result resolves the page's promise with null.
        {"https://lesson.test/", R"({"name":"echo"})", State::Succeeded, 0, "null"},
        {"https://lesson.test/", R"({"name":"fails"})", State::Failed, 0, "no such bookmark"},
        // Caught at the bridge: the call fails, the next ones are answered.
        {"https://lesson.test/", R"({"name":"throws"})", State::Failed, 0,
         R"(The page function "throws" called by https://lesson.test/ failed: no bookmarks file)"},
        {"https://lesson.test/", R"({"name":"unknown"})", State::Failed, -1, "The query has been canceled"},
        {"https://lesson.test/", R"({"name":5})", State::Succeeded, 0, R"("empty name")"},
        {"https://lesson.test/", "not json", State::Failed, -1, "The query has been canceled"},
        {"https://lesson.test/", R"({"name":"lessonOnly"})", State::Succeeded, 0, "1"},
        {"https://lesson.test/", R"({"name":"secure"})", State::Succeeded, 0, "true"},
        // The embedded frame is judged by its own address.
        {"http://embed.test/", R"({"name":"lessonOnly"})", State::Failed, -1, "The query has been canceled"},
        {"http://embed.test/", R"({"name":"secure"})", State::Failed, -1, "The query has been canceled"},
        {"http://embed.test/", R"({"name":"getName"})", State::Succeeded, 0, R"("Lumivor")"},
    };
    const lumivorTesting::cScopedEventLog log;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.frame) + " " + testCase.request);
        const auto query = window.engine->query(window.onlyBrowser(), testCase.frame, testCase.request);
        ASSERT_TRUE(window.pumpUntil([&] { return query->state() != State::Pending; }));
        EXPECT_EQ(query->state(), testCase.state);
        EXPECT_EQ(query->errorCode(), testCase.code);
        EXPECT_EQ(query->text(), testCase.text);
    }
    EXPECT_TRUE(allOnMainThread);
    std::vector<std::string> logged;
    for (const auto& entry : log.entries()) logged.push_back(entry.text);
    EXPECT_EQ(logged, std::vector<std::string>{
                          R"(The page function "throws" called by https://lesson.test/ failed: no bookmarks file)"});
}

TEST(cCEFMessageHandlerTest, QueryAfterThePaneIsGoneIsNotTaken) {
    auto pane = std::make_shared<zemUI::cHTMLPane>(true);
    auto peer = std::make_shared<zemUI::cNativeHTMLPane>(pane);
    zemUI::cCEFMessageHandler handler(peer);
    peer.reset();
    EXPECT_FALSE(handler.OnQuery(nullptr, nullptr, 1, R"({"name":"getName"})", false, nullptr));
}

}  // namespace
}  // namespace htmlTesting
