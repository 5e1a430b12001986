#include "core/cApplication.h"

#include "core/detail/cSingletonSlot.h"

#include "testing/StringTestSupport.h"
#include "testing/MainLoopTestSupport.h"

#include "host/files/folders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zemCore::CompletionEvent;
using zemCore::cApplication;
using zemCore::cExceptionBase;
using zemCore::cString;
using zemCore::ExitStatus;
using zemCore::detail::cSingletonSlot;
using namespace lumivorTesting;

namespace {

// An application apart from the singleton, whose wake-ups are only counted.
class cLocalApplication : public cTestApplication {
public:
    void notifyMainThread() override { ++notifications; }
    int notifications = 0;
};

cExceptionBase noFailure() {
    return cExceptionBase(cString());
}

// One completion heard: its status and message.
struct sHeard {
    std::string who;
    ExitStatus status;
    std::string message;
    bool operator==(const sHeard&) const = default;
};

void PrintTo(const sHeard& heard, std::ostream* out) {
    *out << heard.who << "(" << heard.status << ", \"" << heard.message << "\")";
}

class cWorkerRecordTest : public testing::Test {
protected:
    // An event with one function listener that records under `who`.
    std::unique_ptr<CompletionEvent> listenedEvent(const std::string& who) {
        auto event = std::make_unique<CompletionEvent>();
        event->addListener(1, [this, who](ExitStatus status, cExceptionBase& exception) {
            heard.push_back({who, status, exception.message.toStdString()});
        });
        return event;
    }

    cLocalApplication application;
    std::vector<sHeard> heard;
};

TEST_F(cWorkerRecordTest, NormalEndWithoutListenersQueuesNothingAndWakesNobody) {
    application.postWorkerRecord(CompletionEvent(), 1, noFailure());
    EXPECT_EQ(application.notifications, 0);
    EXPECT_NO_THROW(application.runWorkerRecords());
}

TEST_F(cWorkerRecordTest, RecordsQueuedBeforeOneWakeRunOldestFirst) {
    application.postWorkerRecord(*listenedEvent("first"), 1, noFailure());
    application.postWorkerRecord(*listenedEvent("second"), 2, cExceptionBase(cString("disk full")));
    EXPECT_EQ(application.notifications, 2);
    application.runWorkerRecords();
    EXPECT_EQ(heard, (std::vector<sHeard>{{"first", 1, ""}, {"second", 2, "disk full"}}));
    application.runWorkerRecords();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(cWorkerRecordTest, FailureNobodyListensToIsRethrownAndLaterRecordsWait) {
    application.postWorkerRecord(CompletionEvent(), 2, cExceptionBase(cString("worker failed")));
    application.postWorkerRecord(*listenedEvent("after"), 1, noFailure());
    try {
        application.runWorkerRecords();
        ADD_FAILURE() << "the failure was not rethrown";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "worker failed");
    }
    EXPECT_TRUE(heard.empty());
    application.runWorkerRecords();
    EXPECT_EQ(heard, (std::vector<sHeard>{{"after", 1, ""}}));
}

TEST_F(cWorkerRecordTest, ListenerFailureLeavesAndKeepsTheRestQueued) {
    CompletionEvent failing;
    failing.addListener(1, [](ExitStatus, cExceptionBase&) { throw cExceptionBase(cString("listener failed")); });
    application.postWorkerRecord(failing, 1, noFailure());
    application.postWorkerRecord(*listenedEvent("behind"), 1, noFailure());
    EXPECT_THROW(application.runWorkerRecords(), cExceptionBase);
    EXPECT_TRUE(heard.empty());
    application.runWorkerRecords();
    EXPECT_EQ(heard, (std::vector<sHeard>{{"behind", 1, ""}}));
}

struct sConnectionListener {
    std::vector<std::string>* order;
    void completed(ExitStatus, cExceptionBase&) { order->push_back("connection"); }
};

TEST_F(cWorkerRecordTest, RecordKeepsCopiesOfTheListenersInFiringOrder) {
    std::vector<std::string> order;
    sConnectionListener connection{&order};
    CompletionEvent event;
    event.addListener(7, [&](ExitStatus, cExceptionBase&) { order.push_back("function"); });
    event.connect(&connection, &sConnectionListener::completed);
    application.postWorkerRecord(event, 1, noFailure());
    // The thread's own event may change once the record is queued.
    event.removeListener(7);
    event.disconnect(&connection, &sConnectionListener::completed);
    application.runWorkerRecords();
    EXPECT_EQ(order, (std::vector<std::string>{"connection", "function"}));
}

TEST_F(cWorkerRecordTest, ListenerMayQueueFurtherRecordsWhileRecordsRun) {
    CompletionEvent chaining;
    chaining.addListener(1, [&](ExitStatus, cExceptionBase&) {
        heard.push_back({"chaining", 1, ""});
        application.postWorkerRecord(*listenedEvent("chained"), 1, noFailure());
    });
    application.postWorkerRecord(chaining, 1, noFailure());
    application.runWorkerRecords();
    EXPECT_EQ(heard, (std::vector<sHeard>{{"chaining", 1, ""}, {"chained", 1, ""}}));
}

TEST(cApplicationTest, DestroyingTheApplicationDropsQueuedRecordsUnrun) {
    auto application = std::make_unique<cLocalApplication>();
    auto token = std::make_shared<int>(0);
    CompletionEvent event;
    event.addListener(1, [token](ExitStatus, cExceptionBase&) { ++*token; });
    application->postWorkerRecord(event, 1, noFailure());
    event.removeListener(1);
    ASSERT_EQ(token.use_count(), 2);
    application.reset();
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(*token, 0);
}

TEST(cApplicationTest, StoredExceptionIsTheFirstOne) {
    // Process-wide and kept for good: an earlier test may have stored one.
    cApplication::setLastException(cExceptionBase(cString("first failure")));
    const auto stored = cApplication::getLastException();
    ASSERT_TRUE(stored.has_value());
    cApplication::setLastException(cExceptionBase(cString("later failure")));
    const auto after = cApplication::getLastException();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->message, stored->message);
    EXPECT_NE(after->message, "later failure");
}

TEST(cApplicationTest, VersionIsReadFromTheExecutableOnce) {
    cLocalApplication application;
    auto& native = testNativeApplication();
    const int readsBefore = native.versionReads;
    // The version resource holds the project version and build number 0.
    EXPECT_EQ(application.version().toString(0), LUMIVOR_PRODUCT_VERSION ".0");
    EXPECT_EQ(application.version().toString(0), LUMIVOR_PRODUCT_VERSION ".0");
    EXPECT_EQ(native.versionReads - readsBefore, 1);
}

TEST(cApplicationTest, TextsDefaultsAndNativeAnswers) {
    cLocalApplication application;
    EXPECT_TRUE(application.name().isEmpty());
    EXPECT_TRUE(application.company().isEmpty());
    EXPECT_EQ(application.eventSourceName(), "Korvane");
    EXPECT_TRUE(application.allowsMultipleInstances());
    EXPECT_EQ(application.start(), 1);
    EXPECT_EQ(application.run(), 1);

    application.setName("Atlas");
    application.setCompany("Korvane Labs");
    EXPECT_EQ(application.name(), "Atlas");
    EXPECT_EQ(application.company(), "Korvane Labs");

    EXPECT_EQ(application.arguments(), testArguments());
    EXPECT_EQ(application.applicationDirectory(), cString(host::executableDirectory().value_or("") + "/"));
    EXPECT_FALSE(application.applicationDirectory().isEmpty());
}

TEST(cApplicationTest, SingletonIsTheFactorysObject) {
    cApplication* application = cApplication::instance();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(cApplication::instance(), application);
    EXPECT_EQ(application->name(), "Lumivor Tests");
    EXPECT_EQ(application->company(), "Lumivor Test Company");
}

struct sLogCase {
    int level;
    host::EventLogLevel expected;
};

class cApplicationLogTest : public testing::TestWithParam<sLogCase> {};

TEST_P(cApplicationLogTest, LevelsBecomeEventKinds) {
    cScopedEventLog log;
    testApplication().log(GetParam().level, cString("Übersicht geladen"));
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].source, "Korvane");
    EXPECT_EQ(entries[0].level, GetParam().expected);
    EXPECT_EQ(entries[0].text, "Übersicht geladen");
}

INSTANTIATE_TEST_SUITE_P(Levels, cApplicationLogTest,
                         testing::Values(sLogCase{0, host::EventLogLevel::Information},
                                         sLogCase{1, host::EventLogLevel::Warning},
                                         sLogCase{2, host::EventLogLevel::Error},
                                         sLogCase{3, host::EventLogLevel::Error},
                                         sLogCase{4, host::EventLogLevel::Information},
                                         sLogCase{-1, host::EventLogLevel::Information}));

TEST(cApplicationTest, LogFormatsItsTextAndDefaultsToInformation) {
    cScopedEventLog log;
    testApplication().log(2, u"%d files in %s", 3, u"box");
    testApplication().log(u"%s ready", u"Atlas");
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "3 files in box");
    EXPECT_EQ(entries[0].level, host::EventLogLevel::Error);
    EXPECT_EQ(entries[1].text, "Atlas ready");
    EXPECT_EQ(entries[1].level, host::EventLogLevel::Information);
}

TEST(cApplicationTest, NothingIsLoggedWithoutAnEventSourceName) {
    cScopedEventLog log;
    testApplication().setEventSourceName(cString());
    testApplication().log(2, cString("lost"));
    testApplication().setEventSourceName("Korvane");
    EXPECT_TRUE(log.entries().empty());
}

TEST(cSingletonSlotTest, FactoryRunsOnceAndANestedCallGetsNull) {
    cSingletonSlot<int> slot;
    int calls = 0;
    const int* nested = &calls;
    slot.setFactory([&] {
        ++calls;
        nested = slot.get();
        return std::make_unique<int>(7);
    });
    int* made = slot.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*made, 7);
    EXPECT_EQ(nested, nullptr);
    EXPECT_EQ(slot.get(), made);
    EXPECT_EQ(calls, 1);
}

TEST(cSingletonSlotTest, NothingIsMadeDuringOrAfterDestruction) {
    struct sAsksOnDestruction {
        cSingletonSlot<sAsksOnDestruction>* slot = nullptr;
        bool* sawNull = nullptr;
        ~sAsksOnDestruction() { *sawNull = slot->get() == nullptr; }
    };
    cSingletonSlot<sAsksOnDestruction> slot;
    int calls = 0;
    bool sawNull = false;
    slot.setFactory([&] {
        ++calls;
        auto made = std::make_unique<sAsksOnDestruction>();
        made->slot = &slot;
        made->sawNull = &sawNull;
        return made;
    });
    ASSERT_NE(slot.get(), nullptr);
    slot.destroy();
    EXPECT_TRUE(sawNull);
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(calls, 1);
}

}  // namespace
