/*
 * Checks how an error record travels from a producer to its listeners: first the suppression test,
 * then the producer's filter, then the process-wide event, and last the producer's own event. The
 * fixture listens on both events and logs a name and the record for each call, so one delivered
 * report normally leaves the pair "global", "own". The global event and the flag that shows
 * suppressed errors outlive a single test, so whatever a test adds there has to be taken back.
 * Further tests cover the record factory, throwing listeners and reports from several threads.
 */
#include "core/cErrorProducer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using zemCore::cError;
using zemCore::cErrorProducer;
using zemCore::cString;

namespace {

// Records, in order, which event saw which record. The global handler joins
// the way the application's does (addHandler) and leaves after each test,
// which also puts the process-wide flag back.
class cErrorProducerTest : public testing::Test {
protected:
    void SetUp() override {
        // addHandler returns the id under which the handler was added, and TearDown needs it to
        // remove that handler again. addListener below takes an id chosen by the caller instead.
        mGlobalHandler = cErrorProducer::globalErrorEvent().addHandler([this](std::shared_ptr<cError> error) {
            mSeen.push_back("global");
            mRecords.push_back(error);
        });
        mProducer.errorEvent.addListener(1, [this](std::shared_ptr<cError> error) {
            mSeen.push_back("own");
            mRecords.push_back(error);
        });
    }

    // The global handler captures this fixture. If it stayed in the process-wide event, a report
    // in a later test would call into a destroyed object.
    void TearDown() override {
        cErrorProducer::globalErrorEvent().removeListener(mGlobalHandler);
        cErrorProducer::setShowSuppressedErrors(false);
    }

    cErrorProducer mProducer;
    std::vector<std::string> mSeen;
    std::vector<std::shared_ptr<cError>> mRecords;

private:
    // Id returned by addHandler in SetUp, kept for the removal in TearDown.
    std::uint8_t mGlobalHandler = 0;
};

using Seen = std::vector<std::string>;

TEST_F(cErrorProducerTest, GlobalEventHearsTheRecordBeforeTheProducersOwn) {
    auto error = std::make_shared<cError>(2, cString("disk full"));
    mProducer.report(error, false);
    EXPECT_EQ(mSeen, (Seen{"global", "own"}));
    ASSERT_EQ(mRecords.size(), 2u);
    // Comparing the pointers shows that both events were handed the very record that was reported,
    // not a copy of it.
    EXPECT_EQ(mRecords[0], error);
    EXPECT_EQ(mRecords[1], error);
}

TEST_F(cErrorProducerTest, ListenersShareOneRecord) {
    // This handler rewrites the message, and the producer's own listener, called after it, reads
    // the result: "lost" becomes "lost (seen)". That works only if the global event comes first
    // and both share one record.
    const auto handler = cErrorProducer::globalErrorEvent().addHandler(
        [](std::shared_ptr<cError> error) { error->setMessage(error->message() + " (seen)"); });
    std::string heard;
    mProducer.errorEvent.addListener(2, [&](std::shared_ptr<cError> error) { heard = error->message().toStdString(); });
    mProducer.reportError(cString("lost"));
    // The fixture knows only its own handler, so a test that adds another one must remove it
    // itself.
    cErrorProducer::globalErrorEvent().removeListener(handler);
    EXPECT_EQ(heard, "lost (seen)");
}

// One row of the suppression table. A record counts as suppressed if markedBefore or suppress is
// true, and it then fires only if show is true. MarkedRecord (true, false, false) stays silent,
// while MarkedRecordShown (true, false, true) fires.
struct sSuppressionCase {
    const char* name;
    bool markedBefore;  // the record carries the flag before the report
    bool suppress;      // the report's own argument
    bool show;          // the process-wide flag
    bool fires;
};

class cErrorProducerSuppressionTest : public cErrorProducerTest,
                                      public testing::WithParamInterface<sSuppressionCase> {};

TEST_P(cErrorProducerSuppressionTest, SuppressedRecordsFireOnlyWhenShown) {
    const auto& c = GetParam();
    cErrorProducer::setShowSuppressedErrors(c.show);
    bool filterAsked = false;
    // The assignment yields true, so the filter notes that it was asked and lets the report
    // through in one expression.
    mProducer.errorFilter = [&](std::shared_ptr<cError>, bool) { return filterAsked = true; };
    auto error = std::make_shared<cError>(1, cString("warning"));
    error->setSuppressed(c.markedBefore);

    mProducer.report(error, c.suppress);

    // The argument can set the mark but not clear it: a record marked beforehand stays marked when
    // reported with false. The mark is also set on records that do not fire.
    EXPECT_EQ(error->isSuppressed(), c.markedBefore || c.suppress);
    EXPECT_EQ(mSeen, (c.fires ? Seen{"global", "own"} : Seen{}));
    // The filter is asked only for what passed the suppression test.
    EXPECT_EQ(filterAsked, c.fires);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters and digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, cErrorProducerSuppressionTest,
    testing::Values(sSuppressionCase{"Plain", false, false, false, true},
                    sSuppressionCase{"SuppressArgument", false, true, false, false},
                    sSuppressionCase{"MarkedRecord", true, false, false, false},
                    sSuppressionCase{"SuppressArgumentShown", false, true, true, true},
                    sSuppressionCase{"MarkedRecordShown", true, false, true, true},
                    sSuppressionCase{"PlainShown", false, false, true, true}),
    [](const testing::TestParamInfo<sSuppressionCase>& info) { return std::string(info.param.name); });

TEST_F(cErrorProducerTest, SuppressedWarningFiresOnlyWithTheVerboseFlag) {
    mProducer.reportWarning(cString("slow disk"), true);
    EXPECT_TRUE(mSeen.empty());

    cErrorProducer::setShowSuppressedErrors(true);
    mProducer.reportWarning(cString("slow disk"), true);
    EXPECT_EQ(mSeen, (Seen{"global", "own"}));
    // Both records come from the second call. The first one is dropped for good and is not
    // delivered later when the flag is switched on.
    ASSERT_EQ(mRecords.size(), 2u);
    EXPECT_EQ(mRecords[0]->severity(), 1);
    EXPECT_TRUE(mRecords[0]->isSuppressed());
}

TEST_F(cErrorProducerTest, FilterSeesRecordAndArgumentAndCanStopTheReport) {
    std::vector<bool> suppressArguments;
    mProducer.errorFilter = [&](std::shared_ptr<cError> error, bool suppress) {
        suppressArguments.push_back(suppress);
        // Returning false stops the report before either event fires, so "drop me" leaves mSeen
        // empty.
        return error->message() != cString("drop me");
    };
    // The first report below is suppressed. Without this flag it would end at the suppression test
    // and the filter would never see its argument.
    cErrorProducer::setShowSuppressedErrors(true);

    mProducer.report(std::make_shared<cError>(2, cString("drop me")), true);
    EXPECT_TRUE(mSeen.empty());
    mProducer.report(std::make_shared<cError>(2, cString("keep me")), false);
    EXPECT_EQ(mSeen, (Seen{"global", "own"}));
    EXPECT_EQ(suppressArguments, (std::vector<bool>{true, false}));
}

TEST_F(cErrorProducerTest, ReportGloballyFiresOnlyTheGlobalEventWithoutFilter) {
    // This filter refuses everything, so the "global" entry below shows that reportGlobally, a
    // static call without a producer, does not ask it.
    mProducer.errorFilter = [](std::shared_ptr<cError>, bool) { return false; };

    cErrorProducer::reportGlobally(std::make_shared<cError>(2, cString("Invalid keys")));
    EXPECT_EQ(mSeen, (Seen{"global"}));

    auto suppressed = std::make_shared<cError>(0, cString("quiet"));
    // reportGlobally takes no suppress argument, so the mark on the record alone decides whether
    // the process-wide flag is needed.
    suppressed->setSuppressed(true);
    cErrorProducer::reportGlobally(suppressed);
    EXPECT_EQ(mSeen, (Seen{"global"}));
    cErrorProducer::setShowSuppressedErrors(true);
    cErrorProducer::reportGlobally(suppressed);
    EXPECT_EQ(mSeen, (Seen{"global", "global"}));
}

TEST_F(cErrorProducerTest, ShortcutsReportTheirSeverity) {
    mProducer.reportInformation(cString("i"));
    mProducer.reportWarning(cString("w"));
    mProducer.reportError(cString("e"));
    // Three reports with two listeners each give six entries. Report i sits at 2 * i and 2 * i +
    // 1, so the warning (i = 1) is found at 2 and 3.
    ASSERT_EQ(mRecords.size(), 6u);
    const std::int32_t severities[] = {0, 1, 2};
    const char* messages[] = {"i", "w", "e"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(messages[i]);
        const auto& record = mRecords[2 * i];
        EXPECT_EQ(record, mRecords[2 * i + 1]);
        EXPECT_EQ(record->severity(), severities[i]);
        EXPECT_EQ(record->message().toStdString(), messages[i]);
        EXPECT_FALSE(record->isSuppressed());
    }
}

TEST_F(cErrorProducerTest, MakeErrorFallsBackToAPlainRecord) {
    struct sFactoryCase {
        const char* name;
        bool setFactory;
        bool suppressed;
    };
    const sFactoryCase cases[] = {{"NoFactory", false, false}, {"FactoryGivesNull", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int factoryCalls = 0;
        mProducer.errorFactory = nullptr;
        // The second row installs a factory that gives null. It must be called once, and makeError
        // must then build the plain record itself instead of returning null.
        if (c.setFactory)
            mProducer.errorFactory = [&](std::int32_t, const cString&) {
                ++factoryCalls;
                return std::shared_ptr<cError>();
            };
        const auto error = mProducer.makeError(3, cString("fatal"), c.suppressed);
        ASSERT_NE(error, nullptr);
        const cError& made = *error;
        // typeid on the reference gives the dynamic type, so a record of a derived class would
        // fail here even though it is a cError.
        EXPECT_EQ(typeid(made), typeid(cError));
        EXPECT_EQ(error->severity(), 3);
        EXPECT_EQ(error->message().toStdString(), "fatal");
        EXPECT_EQ(error->code(), -1);
        EXPECT_TRUE(error->detail().isEmpty());
        // The fallback record takes its mark from makeError's last argument, which is true in the
        // second row.
        EXPECT_EQ(error->isSuppressed(), c.suppressed);
        EXPECT_EQ(factoryCalls, c.setFactory ? 1 : 0);
    }
}

TEST_F(cErrorProducerTest, MakeErrorTakesTheFactorysRecordAndSetsItsFlag) {
    // Inherits the constructors of cError. The three-argument one used below fills the detail,
    // which makes the factory's record easy to tell from a plain one.
    class cRichError : public cError {
    public:
        using cError::cError;
    };
    std::shared_ptr<cError> made;
    mProducer.errorFactory = [&](std::int32_t severity, const cString& message) {
        made = std::make_shared<cRichError>(severity, message, cString("more"));
        // The opposite of what makeError is asked for below, so the final false shows that
        // makeError overwrites the factory's choice.
        made->setSuppressed(true);
        return made;
    };
    const auto error = mProducer.makeError(1, cString("rich"), false);
    EXPECT_EQ(error, made);
    EXPECT_EQ(error->severity(), 1);
    EXPECT_EQ(error->detail().toStdString(), "more");
    EXPECT_FALSE(error->isSuppressed());

    // reportError gets its record from the same factory. Each factory call reassigns made, so the
    // comparison below is with the newest record and not with the one from makeError.
    mProducer.reportError(cString("reported"));
    ASSERT_EQ(mRecords.size(), 2u);
    EXPECT_EQ(mRecords[0], made);
}

TEST_F(cErrorProducerTest, ListenerExceptionReachesTheReporterAndSkipsTheRest) {
    // Added after the fixture's handler, which has therefore already logged "global" when this one
    // throws. The exception leaves reportError before the producer's own event fires, so "own" is
    // missing.
    const auto handler = cErrorProducer::globalErrorEvent().addHandler(
        [](std::shared_ptr<cError>) { throw std::runtime_error("listener failed"); });
    EXPECT_THROW(mProducer.reportError(cString("e")), std::runtime_error);
    // Left in place, this handler would throw into every later report of the process.
    cErrorProducer::globalErrorEvent().removeListener(handler);
    EXPECT_EQ(mSeen, (Seen{"global"}));
}

TEST_F(cErrorProducerTest, OtherProducersDoNotHearTheReport) {
    cErrorProducer other;
    int otherCalls = 0;
    // Uses the same id as the fixture's listener without a clash, because each producer has its
    // own errorEvent. Only the global event is shared.
    other.errorEvent.addListener(1, [&](std::shared_ptr<cError>) { ++otherCalls; });
    mProducer.reportError(cString("mine"));
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(mSeen, (Seen{"global", "own"}));
}

// Worker and network threads report at once; the global event hears each
// report once, one at a time (the thread sanitizer run checks the event's
// own bookkeeping).
TEST_F(cErrorProducerTest, ReportsOfSeveralThreadsReachTheGlobalEventOneAtATime) {
    constexpr int kThreads = 4;
    constexpr int kReports = 200;
    // Plain ints without a lock of their own: they stay correct only because the event runs its
    // handlers one at a time. A second thread entering between the increment and the decrement of
    // inside would see 2 and count an overlap.
    int inside = 0;
    int overlaps = 0;
    int heard = 0;
    const auto handler = cErrorProducer::globalErrorEvent().addHandler([&](std::shared_ptr<cError>) {
        if (++inside > 1) ++overlaps;
        ++heard;
        --inside;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            cErrorProducer producer;
            for (int i = 0; i < kReports; ++i) producer.reportInformation(cString("busy"));
        });
    // All reports have ended once the threads are joined, so the handler can be removed and the
    // counters read without a race. The expected total is 4 * 200 = 800.
    for (std::thread& thread : threads) thread.join();
    cErrorProducer::globalErrorEvent().removeListener(handler);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(heard, kThreads * kReports);
}

// Owners join and leave the global event on one thread while another
// reports: every change of its listeners is serialised with the firings
// (ThreadSanitizer saw the listener list read and written at once).
TEST(cGlobalErrorEventTest, ListenersJoinAndLeaveWhileAnotherThreadReports) {
    std::atomic<bool> done{false};
    std::thread reporter([&] {
        cErrorProducer producer;
        while (!done) producer.reportInformation(cString("busy"));
    });
    for (int round = 0; round < 500; ++round) {
        cErrorProducer::globalErrorEvent().addListener(7, [](std::shared_ptr<cError>) {});
        // Only this thread adds and removes id 7, so the event must have a listener at this point
        // whatever the reporter is doing. The check does not return early, which matters because
        // leaving with reporter still joinable would end the process.
        EXPECT_TRUE(cErrorProducer::globalErrorEvent().hasListeners());
        cErrorProducer::globalErrorEvent().removeListener(7);
    }
    // Must come before join(), since the reporter loops until it sees this flag.
    done = true;
    reporter.join();
}

}  // namespace
