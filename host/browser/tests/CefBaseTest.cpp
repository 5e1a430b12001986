/*
 * Checks the library's base services: shared reference counts, command-line parsing, tasks for the
 * browser thread and the refusals of initialisation. The first two work on objects of their own,
 * without a running library. The task and initialisation tests first call in while nothing runs,
 * then open a cScopedBrowserLibrary for the rest of their scope. What browser-thread tasks record
 * is read by the test thread under the same mutex.
 */
#include "host/browser/CefApp.h"

#include "host/browser/tests/BrowserTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>


namespace browserTesting {
namespace {

// Reports its destruction to a counter outside itself, because the object cannot be asked once it
// is gone; the counter must outlive the last reference.
class cCounted final : public virtual CefBaseRefCounted {
public:
    explicit cCounted(std::atomic<int>& deletions) : mDeletions(deletions) {}
    ~cCounted() override { ++mDeletions; }

private:
    std::atomic<int>& mDeletions;
    IMPLEMENT_REFCOUNTING(cCounted);
};

TEST(CefRefCountTest, ThreadsSharingReferencesDeleteOnceAtTheLast) {
    std::atomic<int> deletions = 0;
    CefRefPtr<cCounted> object(new cCounted(deletions));
    EXPECT_TRUE(object->HasOneRef());
    std::vector<std::thread> threads;
    // Each lambda holds its own copy of the reference, so eight threads make 8 * 2000 = 16000
    // copies and releases on one count. A lost update would show as a wrong count after the joins
    // or as an early deletion.
    for (int thread = 0; thread < 8; ++thread)
        threads.emplace_back([object] {
            for (int round = 0; round < 2000; ++round) {
                CefRefPtr<cCounted> copy = object;
                EXPECT_TRUE(copy->HasAtLeastOneRef());
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(object->HasOneRef());
    EXPECT_EQ(deletions, 0);
    object.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(CefCommandLineTest, SwitchesAndArgumentsRoundTrip) {
    struct sCase {
        std::vector<std::string> argv;
        std::vector<std::pair<std::string, std::string>> switches;  // name, value
        std::vector<std::string> argvBack;
    };
    // GetArgv gives a normal form: program, switches with two dashes, then "--" and the arguments.
    // So "file.kbm" moves behind "--value=a=b", which is split at its first '=' into "value" and
    // "a=b".
    const std::vector<sCase> cases{
        {{"lumivor"}, {}, {"lumivor"}},
        {{"lumivor", "--type=renderer", "-lang=de"}, {{"type", "renderer"}, {"lang", "de"}},
         {"lumivor", "--type=renderer", "--lang=de"}},
        {{"lumivor", "--flag", "file.kbm", "--value=a=b"}, {{"flag", ""}, {"value", "a=b"}},
         {"lumivor", "--flag", "--value=a=b", "--", "file.kbm"}},
        // After a lone "--" a switch-like text is an argument.
        {{"lumivor", "--", "--type=renderer"}, {}, {"lumivor", "--", "--type=renderer"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.argv.size() > 1 ? testCase.argv[1] : testCase.argv[0]);
        auto commandLine = CefCommandLine::CreateCommandLine();
        commandLine->InitFromArgv(testCase.argv);
        for (const auto& [name, value] : testCase.switches) {
            EXPECT_TRUE(commandLine->HasSwitch(name)) << name;
            EXPECT_EQ(commandLine->GetSwitchValue(name).ToString(), value);
        }
        // Bites only in cases without switches: in the last one "--type=renderer" follows "--" and
        // must not count as the switch "type".
        EXPECT_FALSE(commandLine->HasSwitch("type") && testCase.switches.empty());
        EXPECT_EQ(commandLine->GetArgv(), testCase.argvBack);
        // Parsing the normal form again must reproduce it, so the "--" in it may not double or
        // shift anything.
        auto again = CefCommandLine::CreateCommandLine();
        again->InitFromArgv(commandLine->GetArgv());
        EXPECT_EQ(again->GetArgv(), testCase.argvBack);
    }
    auto appended = CefCommandLine::CreateCommandLine();
    appended->InitFromArgv(std::vector<std::string>{"lumivor"});
    appended->AppendSwitch("enable-system-flash");
    appended->AppendSwitchWithValue("lang", "ja");
    EXPECT_EQ(appended->GetArgv(), (std::vector<std::string>{"lumivor", "--enable-system-flash", "--lang=ja"}));
}

TEST(CefPostTaskTest, TasksRunInOrderOnTheBrowserThreadOnly) {
    EXPECT_FALSE(CefPostTask(TID_UI, [] {})) << "no library running";
    cScopedBrowserLibrary library;
    ASSERT_TRUE(library.started);
    EXPECT_FALSE(CefCurrentlyOn(TID_UI));

    std::mutex lock;
    std::vector<int> order;
    std::vector<bool> onBrowserThread;
    std::vector<std::thread> posters;
    // Each poster's own tasks keep their order; interleaving between posters is free.
    for (int poster = 0; poster < 3; ++poster)
        posters.emplace_back([&, poster] {
            // The value encodes poster and place: poster 2 with index 7 gives 207, and 207 / 100
            // is 2 again. The task keeps it by value because index may have moved on when it runs.
            for (int index = 0; index < 50; ++index)
                EXPECT_TRUE(CefPostTask(TID_UI, [&, value = poster * 100 + index] {
                    std::lock_guard held(lock);
                    order.push_back(value);
                    onBrowserThread.push_back(CefCurrentlyOn(TID_UI));
                }));
        });
    // After the joins the 150 values are queued, so the marker 1000 posted next must come out
    // last.
    for (auto& poster : posters)
        poster.join();
    // A task posted from the browser thread runs after the one that posted it.
    EXPECT_TRUE(CefPostTask(TID_UI, [&] {
        CefPostTask(TID_UI, [&] {
            std::lock_guard held(lock);
            order.push_back(1000);
        });
    }));
    library.settle(2);

    std::lock_guard held(lock);
    ASSERT_EQ(order.size(), 151u);
    EXPECT_EQ(order.back(), 1000);
    for (int poster = 0; poster < 3; ++poster) {
        int last = -1;
        for (int value : order)
            if (value / 100 == poster && value < 1000) {
                EXPECT_GT(value, last);
                last = value;
            }
    }
    // The marker task does not record its thread, hence 150 entries here against 151 values.
    EXPECT_EQ(std::count(onBrowserThread.begin(), onBrowserThread.end(), true), 150);
}

TEST(CefInitializeTest, RefusesWithoutEngineOrTwice) {
    // Without an engine the first call is refused; setting one later leaves the running library as
    // the reason for the second refusal.
    CefSettings settings;
    EXPECT_FALSE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
    cScopedBrowserLibrary library;
    ASSERT_TRUE(library.started);
    settings.engine = std::make_shared<host::cFakeBrowserEngine>();
    EXPECT_FALSE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
    // The browser process is no sub-process.
    EXPECT_EQ(CefExecuteProcess(CefMainArgs(), nullptr, nullptr), -1);
}

}  // namespace
}  // namespace browserTesting
