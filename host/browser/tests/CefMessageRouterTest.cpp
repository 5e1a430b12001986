/*
 * Checks how page queries travel from a frame through the message router to its handlers, and how
 * answers or cancellations come back. The fixture opens one browser on a page with a sub-frame,
 * and each test adds handlers on the browser thread before it asks. Both handlers write to one
 * shared log, so the order in which they were asked can be compared. A handler keeps the callback
 * instead of answering, which lets the test choose when, and from which thread, the answer comes.
 */
#include "host/browser/CefMessageRouter.h"

#include "host/browser/tests/BrowserTestSupport.h"
#include "host/testing/BrowserApplications.h"

#include <gtest/gtest.h>

#include <thread>


namespace browserTesting {
namespace {

using State = host::cFakePageQuery::State;

// Takes the queries whose request it is named in; records every call.
class cTestHandler final : public CefMessageRouterBrowserSide::Handler {
public:
    cTestHandler(std::string name, std::vector<std::string>& log, std::mutex& lock)
        : mName(std::move(name)), mLog(log), mLock(lock) {}

    // Claims a query by finding its own name in the request. For "for later" the handler "sooner"
    // logs the question and returns false, so the router goes on to "later", which keeps the
    // callback and returns true.
    bool OnQuery(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, std::int64_t, const CefString& request, bool,
                 CefRefPtr<CefMessageRouterBrowserSide::Callback> callback) override {
        std::lock_guard held(mLock);
        mLog.push_back(mName + " asked");
        if (request.ToString().find(mName) == std::string::npos)
            return false;
        kept = callback;
        return true;
    }
    // Leaves the kept callback in place, so that a test can still answer a query that has been
    // cancelled.
    void OnQueryCanceled(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, std::int64_t) override {
        std::lock_guard held(mLock);
        mLog.push_back(mName + " cancelled");
    }

    // The callback of the last query taken; answered by the test.
    CefRefPtr<CefMessageRouterBrowserSide::Callback> kept;

private:
    const std::string mName;
    std::vector<std::string>& mLog;
    std::mutex& mLock;
};

class CefMessageRouterTest : public testing::Test {
protected:
    void SetUp() override {
        // The sub-frame gives the tests a second frame to ask from, one that can navigate while
        // the main page stays.
        library.engine->addPage("https://lesson.test/", host::sFakePage{"L", {"https://embed.test/"}, 200, ERR_NONE,
                                                                         ERR_NONE, ""});
        library.engine->addPage("https://embed.test/", host::sFakePage{"E", {}, 200, ERR_NONE, ERR_NONE, ""});
        library.engine->addPage("https://other.test/", host::sFakePage{"O", {}, 200, ERR_NONE, ERR_NONE, ""});
        library.engine->setRendererEntry(runRendererEntry);
        client->router = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
        browser = openBrowser(library, client, "https://lesson.test/");
        ASSERT_TRUE(browser);
    }
    // Removes both handlers even where a test added only one. The settle matters: the task uses
    // this fixture, and the handlers are destroyed soon after it returns.
    void TearDown() override {
        // The handlers go before the router that points to them.
        CefPostTask(TID_UI, [this] {
            client->router->RemoveHandler(&later);
            client->router->RemoveHandler(&sooner);
        });
        library.settle(1);
    }

    // Changes the router on the browser thread and waits, so the handler is in place before the
    // next query is asked.
    void add(cTestHandler& handler, bool first) {
        CefPostTask(TID_UI, [this, &handler, first] { client->router->AddHandler(&handler, first); });
        library.settle(1);
    }
    std::vector<std::string> log() {
        std::lock_guard held(lock);
        return calls;
    }
    // Returns the query after giving it time to reach a handler; it may still be pending, since a
    // handler that takes it does not answer by itself.
    std::shared_ptr<host::cFakePageQuery> ask(const std::string& frameUrl, const std::string& request) {
        auto query = library.engine->query(browser->GetIdentifier(), frameUrl, request);
        library.settle(4);
        return query;
    }

    // Declared first and so destroyed last: the browser and client references are dropped before
    // the library ends, and so are the handlers and their log, which is why TearDown must detach
    // them.
    cScopedBrowserLibrary library;
    CefRefPtr<cRecordingClient> client{new cRecordingClient()};
    CefRefPtr<CefBrowser> browser;
    std::mutex lock;
    std::vector<std::string> calls;
    cTestHandler sooner{"sooner", calls, lock};
    cTestHandler later{"later", calls, lock};
};

TEST_F(CefMessageRouterTest, HandlersAddedFirstAreAskedFirst) {
    add(later, false);
    // Added second but with first set, so it goes ahead of the handler already there.
    add(sooner, true);
    const auto takenBySooner = ask("https://lesson.test/", "for sooner");
    EXPECT_EQ(log(), (std::vector<std::string>{"sooner asked"}));
    const auto takenByLater = ask("https://embed.test/", "for later");
    EXPECT_EQ(log(), (std::vector<std::string>{"sooner asked", "sooner asked", "later asked"}));
    EXPECT_EQ(takenBySooner->state(), State::Pending);
    EXPECT_EQ(takenByLater->state(), State::Pending);
}

TEST_F(CefMessageRouterTest, QueryNobodyTakesFailsAsCancelled) {
    add(sooner, false);
    const auto query = ask("https://lesson.test/", "for nobody");
    ASSERT_TRUE(query->waitSettled(kGuard));
    EXPECT_EQ(query->state(), State::Failed);
    EXPECT_EQ(query->errorCode(), -1);
    EXPECT_EQ(query->text(), "The query has been canceled");
}

TEST_F(CefMessageRouterTest, LaterAnswerFromAnotherThreadReachesThePageOnce) {
    add(sooner, false);
    const auto query = ask("https://embed.test/", "for sooner");
    ASSERT_TRUE(sooner.kept);
    std::thread([callback = sooner.kept] {
        callback->Success("42");
        callback->Success("43");
        callback->Failure(0, "too late");
    }).join();
    ASSERT_TRUE(query->waitSettled(kGuard));
    // Gives the second and third answers time to arrive; counting at once could miss a duplicate.
    library.settle(4);
    EXPECT_EQ(query->state(), State::Succeeded);
    EXPECT_EQ(query->text(), "42");
    EXPECT_EQ(query->answers(), 1);
}

TEST_F(CefMessageRouterTest, NavigationCancelsThePendingQueryOfItsFrame) {
    add(sooner, false);
    const auto query = ask("https://embed.test/", "for sooner");
    ASSERT_TRUE(sooner.kept);
    ASSERT_TRUE(await(library.engine->followLink(browser->GetIdentifier(), "https://embed.test/",
                                                 "https://other.test/")));
    library.settle();
    EXPECT_EQ(log(), (std::vector<std::string>{"sooner asked", "sooner cancelled"}));
    // The frame's document is gone, so this answer must go nowhere: the old query stays Pending
    // with no answers.
    sooner.kept->Success("late");
    library.settle(4);
    EXPECT_EQ(query->state(), State::Pending);
    EXPECT_EQ(query->answers(), 0);
}

TEST_F(CefMessageRouterTest, EndOfTheRenderProcessCancelsAndLeavesNoBridge) {
    add(sooner, false);
    ask("https://lesson.test/", "for sooner");
    ASSERT_TRUE(await(library.engine->endRenderProcess(browser->GetIdentifier(), TS_PROCESS_CRASHED)));
    EXPECT_EQ(log(), (std::vector<std::string>{"sooner asked", "sooner cancelled"}));
    // The crashed page has no bridge left, so the new query is not even sent.
    EXPECT_EQ(ask("https://lesson.test/", "for sooner")->state(), State::NotSent);
}

}  // namespace
}  // namespace browserTesting
