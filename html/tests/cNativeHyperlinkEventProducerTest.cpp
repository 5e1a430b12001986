/*
 * Checks how link and load events raised on a worker thread reach a component's listeners and how
 * their answers come back. Each test adds listeners to the producer, raises events through the
 * native half inside fromWorker, and then compares the answer and the rows in heard. The main
 * thread has to keep pumping meanwhile, because the listeners run there while the worker waits for
 * the answer.
 */
#include "html/cNativeHyperlinkEventProducer.h"

#include "testing/MainLoopTestSupport.h"

#include "core/threads/MainThread.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace {

zemIO::cURI address(const char* text) {
    return zemIO::cURI(zemCore::cString(text), true);
}

// The producer's native half as the browser client uses it, from a thread
// that is not the main thread.
class cNativeHyperlinkEventProducerTest : public testing::Test {
protected:
    // Runs the call on a worker and pumps the main thread until its result is there. Waiting in
    // get() straight away would block the main thread that the call needs for its listeners.
    // Result has to be named by the caller, as it cannot be deduced from a lambda.
    template <typename Result>
    Result fromWorker(std::function<Result()> call) {
        std::packaged_task<Result()> task(std::move(call));
        auto result = task.get_future();
        lumivorTesting::cWorkerThread worker([&] { task(); });
        // A wait of zero seconds only asks whether the result is ready, so the pumping is never
        // held up.
        EXPECT_TRUE(lumivorTesting::pumpUntil(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return result.get();
    }

    // Declared before native, which is built from it. The native half does not keep the component
    // alive: once this pointer is reset, its listeners are no longer reached.
    std::shared_ptr<zemUI::cHyperlinkEventProducer> producer = std::make_shared<zemUI::cHyperlinkEventProducer>();
    zemUI::cNativeHyperlinkEventProducer native{producer};
    std::vector<std::string> heard;
};

// With nobody to ask, the neutral answers come back: action 0, and an empty address that means no
// replacement.
TEST_F(cNativeHyperlinkEventProducerTest, NoListenerAnswersNothing) {
    EXPECT_EQ(fromWorker<int>([&] { return native.fireLinkAction(0, address("https://a.test/"), nullptr); }), 0);
    EXPECT_TRUE(fromWorker<zemIO::cURI>([&] { return native.fireLoadError(address("https://a.test/"), 0); }).isEmpty());
}

// The listeners answer 0, 1 and 2 in turn. 0 means not taken, so the asking goes on; 1 ends it and
// becomes the result, and the third listener is never heard.
TEST_F(cNativeHyperlinkEventProducerTest, FirstActionStopsTheAskingOnTheMainThread) {
    for (int answer : {0, 1, 2})
        producer->linkActionEvent.addListener(static_cast<std::uint64_t>(answer + 1),
                                              [&, answer](const zemUI::cHyperlinkEvent& event, int& action) {
                                                  EXPECT_TRUE(zemCore::isMainThread());
                                                  heard.push_back(std::to_string(answer));
                                                  action = answer;
                                              });
    EXPECT_EQ(fromWorker<int>([&] { return native.fireLinkAction(0, address("https://a.test/"), nullptr); }), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"0", "1"}));
}

// The flag is set by a finished load (type 1) and cleared by leaving the page (type 2), but only
// if no listener takes that event over.
TEST_F(cNativeHyperlinkEventProducerTest, PageLoadedFollowsTheEvents) {
    producer->linkEvent.addListener(1, [&](const zemUI::cHyperlinkEvent& event) {
        // The flag is read inside the listener, which records its value at the moment of the event
        // and not after it.
        heard.push_back("told " + std::to_string(event.getType()) + " loaded " + std::to_string(native.isPageLoaded()));
    });
    fromWorker<bool>([&] {
        native.fireLinkEvent(1, address("https://a.test/"), nullptr);
        return true;
    });
    // Set before the listeners hear of the finished load.
    EXPECT_EQ(heard, (std::vector<std::string>{"told 1 loaded 1"}));
    EXPECT_EQ(fromWorker<int>([&] { return native.fireLinkAction(2, address("https://a.test/"), nullptr); }), 0);
    EXPECT_FALSE(native.isPageLoaded()) << "an untaken page-leaving event clears it";

    // Set again by hand because the event above cleared it; otherwise the last check could not
    // show that it was left alone.
    native.setPageLoaded(true);
    producer->linkActionEvent.addListener(2, [](const zemUI::cHyperlinkEvent&, int& action) { action = 1; });
    EXPECT_EQ(fromWorker<int>([&] { return native.fireLinkAction(2, address("https://a.test/"), nullptr); }), 1);
    EXPECT_TRUE(native.isPageLoaded()) << "a page-leaving event taken over leaves it";
}

// Each listener here would leave a trace if it were called: action 1, a "link" row or a
// replacement address. The results 0, empty and a single "all 3" row show that only allLinkEvent
// still fires.
TEST_F(cNativeHyperlinkEventProducerTest, DisabledEventsGiveOnlyTheAllLinkEvent) {
    producer->setLinkEventsEnabled(false);
    producer->linkActionEvent.addListener(1, [&](const zemUI::cHyperlinkEvent&, int& action) { action = 1; });
    producer->linkEvent.addListener(1, [&](const zemUI::cHyperlinkEvent&) { heard.push_back("link"); });
    producer->allLinkEvent.addListener(1, [&](const zemUI::cHyperlinkEvent& event) {
        heard.push_back("all " + std::to_string(event.getType()));
        EXPECT_TRUE(event.getSecondURI().isEmpty());
    });
    producer->loadErrorEvent.addListener(1, [](const zemIO::cURI&, int, zemIO::cURI& replacement) {
        replacement = address("https://b.test/");
    });
    EXPECT_EQ(fromWorker<int>([&] { return native.fireLinkAction(0, address("https://a.test/"), nullptr); }), 0);
    fromWorker<bool>([&] {
        native.fireLinkEvent(3, address("https://a.test/"), nullptr);
        return true;
    });
    EXPECT_TRUE(fromWorker<zemIO::cURI>([&] { return native.fireLoadError(address("https://a.test/"), 0); }).isEmpty());
    EXPECT_EQ(heard, (std::vector<std::string>{"all 3"}));
}

// The first listener leaves the replacement empty, so the second is asked. Its address ends the
// search and "third" never appears. The error type, here 1, reaches the listener unchanged.
TEST_F(cNativeHyperlinkEventProducerTest, EmptyReplacementGoesToTheNextListener) {
    producer->loadErrorEvent.addListener(1, [&](const zemIO::cURI&, int type, zemIO::cURI&) {
        heard.push_back("first " + std::to_string(type));
    });
    producer->loadErrorEvent.addListener(2, [&](const zemIO::cURI&, int, zemIO::cURI& replacement) {
        heard.push_back("second");
        replacement = address("https://b.test/offline");
    });
    producer->loadErrorEvent.addListener(3, [&](const zemIO::cURI&, int, zemIO::cURI&) { heard.push_back("third"); });
    const auto replacement =
        fromWorker<zemIO::cURI>([&] { return native.fireLoadError(address("https://a.test/"), 1); });
    EXPECT_EQ(replacement.toString(), zemCore::cString("https://b.test/offline"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second"}));
}

TEST_F(cNativeHyperlinkEventProducerTest, GoneComponentAnswersNothing) {
    producer->linkActionEvent.addListener(1, [](const zemUI::cHyperlinkEvent&, int& action) { action = 1; });
    // The listener would answer 1, so the 0 below shows that it went with its component and that a
    // late event from the browser's side is answered without it.
    producer.reset();
    EXPECT_EQ(fromWorker<int>([&] { return native.fireLinkAction(0, address("https://a.test/"), nullptr); }), 0);
    EXPECT_TRUE(fromWorker<zemIO::cURI>([&] { return native.fireLoadError(address("https://a.test/"), 0); }).isEmpty());
}

}  // namespace
