/*
 * Starts a helper program as separate processes and checks what a second start does while a first
 * one runs. The fixture puts the runtime folder, the configuration and a FIFO into one scratch
 * folder and names them in the environment, which has to be set before a process is started. The
 * processes report through the FIFO, and the tests read its lines back in order, while a registry
 * object of the fixture looks into the file below the same configuration folder. Except where a
 * test posts the notice itself, it waits for the first start to be ready, lets a second start end,
 * and then reads what arrived.
 */
#include "host/testing/cScopedEnvironment.h"
#include "host/testing/cScratchFolder.h"

#include "host/process/process.h"
#include "host/window/messages.h"
#include "host/window/remoteWindows.h"
#include "host/system/registry.h"
#include "host/testing/LineFifo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The program's instances as processes of their own (tests/helpers/
// instanceHelper), on one user's runtime folder and registry in a scratch
// folder: a first start that keeps a minimised window, and second starts
// that hand their arguments over to it and end.
namespace {

using namespace std::chrono_literals;

// Generous guards against hanging, not timings.
constexpr auto kGuard = 60s;

class cSingleInstanceProcessTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mFolder.isValid());
        ASSERT_TRUE(mFifo.isValid());
        std::filesystem::create_directory(mFolder / "config");
        mEnvironment.set("XDG_RUNTIME_DIR", mFolder.path().c_str());
        mEnvironment.set("XDG_CONFIG_HOME", (mFolder / "config").c_str());
        mEnvironment.set("LUMIVOR_INSTANCE_FIFO", mFifo.path().c_str());
        mEnvironment.set("LUMIVOR_INSTANCE_MODE", "");
    }
    void TearDown() override {
        // An ASSERT that fails leaves the test body early, but TearDown still runs, so the first
        // instance does not outlive its test. mFirst is null when it was never started.
        if (mFirst) mFirst->terminate();
    }

    // The first start, once it says it is ready.
    void startFirst(const char* mode = "") {
        // The mode is in the environment only while the first instance is being started. It is
        // emptied again at once, so that second starts made later do not run in the first one's
        // mode.
        mEnvironment.set("LUMIVOR_INSTANCE_MODE", mode);
        mFirst = host::startProcess({LUMIVOR_INSTANCE_HELPER, {}, {}});
        mEnvironment.set("LUMIVOR_INSTANCE_MODE", "");
        ASSERT_NE(mFirst, nullptr);
        // Both lines are taken out of the FIFO here. A "browser started" that a test finds later
        // can therefore only come from another start.
        ASSERT_EQ(mFifo.readLine(kGuard), std::optional<std::string>("browser started"));
        ASSERT_EQ(mFifo.readLine(kGuard), std::optional<std::string>("ready"));
    }

    std::shared_ptr<host::cProcess> startSecond(std::vector<std::string> arguments) {
        auto process = host::startProcess({LUMIVOR_INSTANCE_HELPER, std::move(arguments), {}});
        EXPECT_NE(process, nullptr);
        return process;
    }

    // Gives -1000 for a process that did not start or had to be terminated, a number that no real
    // exit status takes. An end by a signal fails the test as well, and the signal is named.
    static int exitCodeOf(const std::shared_ptr<host::cProcess>& process) {
        if (!process) return -1000;
        const auto end = process->waitFor(kGuard);
        if (!end) {
            process->terminate();
            ADD_FAILURE() << "the second start did not end";
            return -1000;
        }
        EXPECT_TRUE(end->exited) << "signal " << end->signal;
        return end->code;
    }

    // The lines up to and including the first that starts with `last`.
    std::vector<std::string> linesThrough(const std::string& last) {
        // The guard counts for each line, not for the whole wait. The earlier lines are kept
        // because a test may want to know what was, or was not, reported before the last one.
        std::vector<std::string> lines;
        while (const auto line = mFifo.readLine(kGuard)) {
            lines.push_back(*line);
            if (line->starts_with(last)) return lines;
        }
        ADD_FAILURE() << "no line " << last;
        return lines;
    }

    // The data is the bare UTF-16 text, two bytes a unit and no terminating NUL: "5000" is stored
    // as 8 bytes.
    void writeText(const std::u16string& key, const std::u16string& name, const std::u16string& text) {
        ASSERT_EQ(mRegistry.createKey(host::RegistryRoot::CurrentUser, key), host::RegistryResult::Success);
        mRegistry.setValue(host::RegistryRoot::CurrentUser, key, name, host::REG_SZ,
                           std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size() * 2));
    }

    bool keyExists(const char16_t* key) const {
        return mRegistry.keyExists(host::RegistryRoot::CurrentUser, key);
    }

    // The helper's own path is the first value, with or without arguments: {"-url", "x"} gives
    // "event 1|<path>|-url|x", and {} gives "event 1|<path>".
    static std::string event(const std::vector<std::string>& texts) {
        std::string line = "event 1|" + std::string(LUMIVOR_INSTANCE_HELPER);
        for (const auto& text : texts) line += "|" + text;
        return line;
    }

    // Has to stay before mFifo and mRegistry, whose initialisers use it. Members are built in this
    // order and destroyed in reverse, so the folder also outlives both.
    lumivorTesting::cScratchFolder mFolder;
    host::testing::cLineFifo mFifo{mFolder / "lines"};
    cScopedEnvironment mEnvironment;
    host::cRegistry mRegistry{mFolder / "config/lumivor/registry.json"};
    std::shared_ptr<host::cProcess> mFirst;
};

TEST_F(cSingleInstanceProcessTest, ALinkReachesTheRunningInstanceWhoseWindowComesForward) {
    startFirst();
    // The blank inside the link shows that an argument arrives as one value and is not split on
    // the way.
    EXPECT_EQ(exitCodeOf(startSecond({"-url", "x-kvr://open/a b"})), 0);
    const auto lines = linesThrough("event");
    EXPECT_EQ(lines.back(), event({"-url", "x-kvr://open/a b"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "activated"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "restored"), lines.end()) << "the minimised window";
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "browser started"), lines.end()) << "a second start has no browser";
    EXPECT_FALSE(keyExists(u"Software\\Korvane\\ApplicationParams"));
    EXPECT_FALSE(keyExists(u"Software\\Korvane")) << "made by the hand-over, gone with it";
}

TEST_F(cSingleInstanceProcessTest, AStartWithoutArgumentsStillHandsItsPathOverAndAKeyMadeMeanwhileStays) {
    startFirst("subkey");
    EXPECT_EQ(exitCodeOf(startSecond({})), 0);
    EXPECT_EQ(linesThrough("event").back(), event({}));
    EXPECT_FALSE(keyExists(u"Software\\Korvane\\ApplicationParams"));
    // Nothing in the test body writes this key, so it comes from the helper. It lies under the
    // same parent as the hand-over's key, so here the parent has to survive the clean-up that
    // removes it in the test above.
    EXPECT_TRUE(keyExists(u"Software\\Korvane\\Settings"));
}

TEST_F(cSingleInstanceProcessTest, TwoSecondStartsAtOnceArriveWhole) {
    startFirst();
    // Both are started before either is waited for, so that their hand-overs can overlap.
    const auto one = startSecond({"-url", "x-kvr://one"});
    const auto two = startSecond({"-url", "x-kvr://two"});
    EXPECT_EQ(exitCodeOf(one), 0);
    EXPECT_EQ(exitCodeOf(two), 0);
    // Either may arrive first, hence a set. It also catches one event delivered twice: the set
    // would then hold one text instead of two.
    std::set<std::string> events;
    for (int index = 0; index < 2; ++index) events.insert(linesThrough("event").back());
    EXPECT_EQ(events, (std::set<std::string>{event({"-url", "x-kvr://one"}), event({"-url", "x-kvr://two"})}));
}

// A count beyond 1,000 is read as 1,000 (missing values read as empty
// texts): the test writes the key and posts the notice itself, as a second
// start would.
TEST_F(cSingleInstanceProcessTest, AtMostAThousandHandedValuesAreRead) {
    startFirst();
    const std::u16string key = u"Software\\Korvane\\ApplicationParams";
    // Only value "0" exists, so 1 to 999 have to come out as empty texts.
    writeText(key, u"NumberOfParams", u"5000");
    writeText(key, u"0", u"first");
    const host::UINT probe = host::registerWindowMessage(u"Instance Helper");
    bool posted = false;
    // Returning true goes on to the next window, false ends the search. The instance's window is
    // known by its answer, which is the number of the probe message itself; a window that gives no
    // answer within 5,000 milliseconds is passed over.
    host::enumOtherProcessesWindows([&](const host::sRemoteWindow& window) {
        host::LRESULT answer = 0;
        if (host::sendRemoteMessageTimeout(window, probe, 0, 0, host::SMTO_ABORTIFHUNG, 5000, &answer) == 0 ||
            answer != static_cast<host::LRESULT>(probe))
            return true;
        posted = host::postRemoteMessage(window, host::registerWindowMessage(u"Instance HelperInstanceOpened"), 0, 0);
        return false;
    });
    ASSERT_TRUE(posted);
    const std::string line = linesThrough("event").back();
    EXPECT_TRUE(line.starts_with("event 1|first|")) << line.substr(0, 40);
    // One '|' stands before each value, so 1,000 values make 1,000 of them. Here "first" takes the
    // place that the helper's path has in event().
    EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 1000);
    EXPECT_FALSE(keyExists(u"Software\\Korvane\\ApplicationParams"));
}

TEST_F(cSingleInstanceProcessTest, AnInstanceThatDoesNotAnswerGetsNothingAndTheSecondStartFails) {
    // This instance still reports "ready" but leaves second starts without an answer. The second
    // start has to say so by its exit code and a log line, and must not leave its arguments in the
    // registry.
    startFirst("hang");
    EXPECT_EQ(exitCodeOf(startSecond({"-url", "x-kvr://lost"})), 1);
    EXPECT_EQ(linesThrough("log").back(), "log 1 No running instance answered; the arguments were not handed over.");
    EXPECT_FALSE(keyExists(u"Software\\Korvane\\ApplicationParams"));
}

}  // namespace
