#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/testing/FavoritesTestSupport.h"
#include "app/bookmarks/testing/PackTestSupport.h"

#include "state/cState.h"
#include "system/PreferenceLocations.h"
#include "system/cPreferencesJSON.h"
#include "system/cThreadedProgressAction.h"
#include "system/cUtilityApplication.h"
#include "io/SpecialFolder.h"
#include "core/cApplication.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/text/JsonText.h"
#include "core/threads/MainThread.h"

#include "host/time/clock.h"

#include "testing/loopback/cLoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lumivor::cFavoritesManager;
using LumivorTest::packJson;
using LumivorTest::stateJson;
using zemIO::cPath;
using namespace std::chrono_literals;

// The application of these tests: it takes the action's completion to the
// main thread (runWorkerRecords, here the test's thread) and holds the
// command-line options.
class cPackTestApplication : public zemCore::cApplication, public zemUtilities::cUtilityApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

// A clock moved by hand that says when a wait has begun watching it.
class cWatchedClock final : public host::cClock {
public:
    TimePoint now() const override { return mClock.now(); }
    std::shared_ptr<void> watchMoves(std::function<void()> listener) const override {
        auto handle = mClock.watchMoves(std::move(listener));
        ++watchers;
        return handle;
    }
    void advance(Duration step) { mClock.advance(step); }

    mutable std::atomic<int> watchers{0};

private:
    host::cManualClock mClock;
};

// One served pack of one bookmark, with the SHA-256 of its bytes.
struct sServedPack {
    std::string url;
    std::string hash;
};

class cConfiguredPacksTest : public LumivorTest::cFavoritesFixture {
protected:
    void SetUp() override {
        LumivorTest::cFavoritesFixture::SetUp();
        mPreviousPreferences = zemUtilities::getPreferences(zemIO::SpecialFolder::None);
        ASSERT_TRUE(server().isRunning());
    }

    void TearDown() override {
        zemCore::cErrorProducer::setShowSuppressedErrors(false);
        zemUtilities::setPreferences(zemIO::SpecialFolder::None, mPreviousPreferences);
        LumivorTest::cFavoritesFixture::TearDown();
    }

    static zemTest::cLoopbackServer& server() { return zemTest::cLoopbackServer::instance(); }

    static cPackTestApplication& application() {
        return dynamic_cast<cPackTestApplication&>(*zemCore::cApplication::instance());
    }

    // A pack of one bookmark served under the name; a tag in the address
    // lets the test count the server's requests for it.
    static sServedPack serve(const std::string& name, const std::string& bookmark, const std::string& tag) {
        const std::string bytes = LumivorTest::zipBytes(
            {{"bookmarks-v6.json", packJson({stateJson(name + "-1", bookmark)}, R"({"favorites": [")" + name + "-1\"]}")}});
        server().writeFile("packs/" + name + ".kbm",
                           std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        return {server().url("/files/packs/" + name + ".kbm?tag=" + tag), LumivorTest::sha256Base64(bytes)};
    }

    // The preferences' "bookmarks": {url, identifier, name, hash} each.
    static void configure(const std::vector<std::vector<std::string>>& packs, bool withKey = true) {
        json11::Json::object values;
        if (withKey) {
            json11::Json::array list;
            for (const auto& pack : packs)
                list.push_back(json11::Json::object{
                    {"url", pack[0]}, {"identifier", pack[1]}, {"name", pack[2]}, {"hash", pack[3]}});
            values["bookmarks"] = std::move(list);
        }
        zemUtilities::setPreferences(zemIO::SpecialFolder::None,
                                     std::make_shared<zemUtilities::cPreferencesJSON>(json11::Json(values)));
    }

    // A root folder that holds an installed pack, with one bookmark.
    void installed(const char* name, const char* identifier, const std::string& hash, const char* bookmark) {
        manager->addDirectory(cPath("/"), name);
        const auto folder = manager->getTree()->getDirectory(cPath(std::string("/") + name + "/"));
        folder->data["packIdentifier"] = identifier;
        folder->data["packHash"] = hash;
        manager->addFavorite(named(bookmark), cPath(std::string("/") + name + "/"), cFavoritesManager::npos);
    }

    // Each root folder: name, "#" when locked, its bookmarks.
    std::string rootText() const {
        std::string text;
        for (const auto& folder : manager->getTree()->root->directories)
            text += std::string(text.empty() ? "" : " ") + folder->name.utf8() + (folder->editable ? "" : "#") + "[" +
                    names(folder->objects) + "]";
        return text;
    }

    // The start-up's two steps, then the action released on the main thread
    // (here the test's); false when it did not end within a generous guard.
    bool start() {
        manager->checkConfiguredPacks();
        manager->installConfiguredPacks();
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (zemUtilities::cThreadedProgressAction::isRunning() && std::chrono::steady_clock::now() < deadline) {
            if (auto* running = zemCore::cApplication::instance()) running->runWorkerRecords();
            std::this_thread::yield();
        }
        return !zemUtilities::cThreadedProgressAction::isRunning();
    }

private:
    std::shared_ptr<zemUtilities::cPreferences> mPreviousPreferences;
};

TEST_F(cConfiguredPacksTest, InstallsRemovesAndOrdersThePacksTheyList) {
    const std::string tag = zemTest::freshTag("packs");
    const sServedPack atlas = serve("atlas", "Amygdala", tag);
    const sServedPack lobes = serve("lobes", "Cerebellum", tag);
    const std::string oldHash = LumivorTest::sha256Base64("an older atlas");
    // The same digest with a line break and no padding still matches.
    std::string brokenHash = atlas.hash;
    brokenHash.insert(10, "\n");
    brokenHash.erase(brokenHash.find('='));

    struct sRow {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::vector<std::string>> packs;
        bool listed;
        bool allowEdit;
        std::string root;
        std::vector<std::string> errors;
        int requests;
    };
    const auto userAtlas = [this] {
        manager->addDirectory(cPath("/"), "Mine");
        manager->addDirectory(cPath("/"), "Atlas");
        manager->addFavorite(named("Own"), cPath("/Atlas/"), cFavoritesManager::npos);
    };
    const auto installedAtlas = [this, oldHash] {
        manager->addDirectory(cPath("/"), "Mine");
        installed("Atlas", "atlas", oldHash, "Hippocampus");
    };
    const sRow rows[] = {
        {"without the key every installed pack goes",
         [this] {
             installed("Atlas", "atlas", "x", "Hippocampus");
             manager->addDirectory(cPath("/"), "Mine");
         },
         {}, false, false, "Mine[]", {}, 0},
        {"a new pack takes its name from the user's folder and goes first", userAtlas,
         {{atlas.url, "atlas", "Atlas", brokenHash}, {lobes.url, "lobes", "Lobes", lobes.hash}}, true, false,
         "Atlas#[Amygdala] Lobes#[Cerebellum] Mine[] Atlas-User[Own]", {"", ""}, 2},
        {"an unchanged pack is renamed, locked and moved, not downloaded",
         [this, hash = atlas.hash] {
             manager->addDirectory(cPath("/"), "Mine");
             installed("Old name", "atlas", hash, "Hippocampus");
         },
         {{atlas.url, "atlas", "Atlas", atlas.hash}}, true, false, "Atlas#[Hippocampus] Mine[]", {""}, 0},
        {"a changed pack replaces its old folder", installedAtlas, {{atlas.url, "atlas", "Atlas", atlas.hash}}, true,
         false, "Atlas#[Amygdala] Mine[]", {""}, 1},
        {"a changed pack whose file fails its hash keeps the old version", installedAtlas,
         {{atlas.url, "atlas", "Atlas", lobes.hash}}, true, false, "Atlas#[Hippocampus] Mine[]",
         {"Invalid KBM hash."}, 1},
        {"a changed pack whose download fails keeps the old version", installedAtlas,
         {{server().url("/files/packs/missing.kbm?tag=" + tag), "atlas", "Atlas", atlas.hash}}, true, false,
         "Atlas#[Hippocampus] Mine[]", {"generic error"}, 1},
        {"a new pack that fails its hash is not installed", {}, {{atlas.url, "atlas", "Atlas", lobes.hash}}, true,
         false, "", {"Invalid KBM hash."}, 1},
        {"a file that is no archive is not installed",
         [] {
             const std::string text = "not a zip archive";
             server().writeFile("packs/text.kbm", std::span(reinterpret_cast<const unsigned char*>(text.data()),
                                                            text.size()));
         },
         {{server().url("/files/packs/text.kbm?tag=" + tag), "text", "Text",
           LumivorTest::sha256Base64("not a zip archive")}},
         true, false, "", {"Invalid KBM file"}, 1},
        {"with allow-locked-bookmark-edit the folders stay editable", installedAtlas,
         {{atlas.url, "atlas", "Atlas", atlas.hash}}, true, true, "Atlas[Amygdala] Mine[]", {""}, 1},
    };
    // The action's completion reaches the main thread through the
    // application, which a process makes only once: the rows run in a child
    // process of their own, which says what differed.
    const auto runRows = [&]() -> std::string {
        zemCore::cApplication::setFactory([] { return std::make_unique<cPackTestApplication>(); });
        zemCore::cErrorProducer::setShowSuppressedErrors(true);
        std::string failures;
        for (const sRow& row : rows) {
            manager = std::make_shared<cFavoritesManager>();
            errors.clear();
            std::vector<zemCore::cString> arguments{zemCore::cString("lumivor")};
            if (row.allowEdit) arguments.emplace_back("-allow-locked-bookmark-edit");
            application().parseOptions(arguments, 1, true);
            const int requestsBefore = zemTest::requestCount(tag);
            if (row.prepare) row.prepare();
            configure(row.packs, row.listed);

            std::string outcome = start() ? "" : "the action did not end; ";
            outcome += rootText() + " |";
            std::string expected = row.root + " |";
            for (std::size_t index = 0; index < manager->getPackRecords().size(); ++index) {
                const auto& record = manager->getPackRecords()[index];
                outcome += " " + std::string(record.error.utf8());
                // An error reaches the log as a suppressed error naming the
                // pack, its address and the error.
                const bool reported = std::any_of(errors.begin(), errors.end(), [&](const auto& error) {
                    const std::string text = error->message().utf8();
                    return error->isSuppressed() && text.find(record.name.utf8()) != std::string::npos &&
                           text.find(record.url.toString().utf8()) != std::string::npos &&
                           text.find(record.error.utf8()) != std::string::npos;
                });
                if (!record.error.isEmpty() && !reported) outcome += " (not reported)";
            }
            for (const std::string& error : row.errors) expected += " " + error;
            outcome += " | " + std::to_string(zemTest::requestCount(tag) - requestsBefore) + " requests, batch " +
                       std::to_string(manager->getBatchDepth());
            expected += " | " + std::to_string(row.requests) + " requests, batch 0";
            if (outcome != expected)
                failures += std::string(row.what) + ": " + outcome + " instead of " + expected + "\n";
        }
        return failures;
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failures = runRows();
            std::fputs(failures.c_str(), stderr);
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(cConfiguredPacksTest, InstallationGoesOnWithoutThePacksAfterThirtySeconds) {
    zemCore::cErrorProducer::setShowSuppressedErrors(true);
    const auto clock = std::make_shared<cWatchedClock>();
    manager->setClock(clock);
    manager->addDirectory(cPath("/"), "Mine");
    installed("Atlas", "atlas", "x", "Hippocampus");
    // No check ran: nothing will ever hand the packs over.
    std::packaged_task<void()> install([this] { manager->installConfiguredPacks(); });
    std::future<void> done = install.get_future();
    std::thread installer(std::move(install));
    const auto guard = std::chrono::steady_clock::now() + 20s;
    while (clock->watchers == 0 && std::chrono::steady_clock::now() < guard) std::this_thread::yield();
    ASSERT_EQ(clock->watchers, 1);

    clock->advance(29s);
    EXPECT_EQ(done.wait_for(0s), std::future_status::timeout);
    clock->advance(1s);
    EXPECT_EQ(done.wait_for(20s), std::future_status::ready);
    installer.join();
    // The installed pack stays, locked, and the wait is logged.
    EXPECT_EQ(rootText(), "Mine[] Atlas#[Hippocampus]");
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const auto& error) {
        return std::string(error->message().utf8()).find("did not arrive in time") != std::string::npos;
    }));
}

// A pack server that holds its answer holds the start no longer than the
// limit, the check and the download together; the pack is installed when
// its download ends after all, locked as at the start.
TEST_F(cConfiguredPacksTest, AHeldDownloadHoldsTheStartThirtySecondsAndThePackFollows) {
    ASSERT_TRUE(zemCore::isMainThread());
    zemCore::cErrorProducer::setShowSuppressedErrors(true);
    const auto clock = std::make_shared<cWatchedClock>();
    manager->setClock(clock);
    const std::string gate = zemTest::freshTag("held-pack");
    const std::string tag = zemTest::freshTag("held");
    const sServedPack held = serve("held", "Amygdala", tag);
    ASSERT_TRUE(zemTest::setFault("/files/packs/held.kbm", {.gate = gate}));
    configure({{held.url, "held", "Held", held.hash}});
    manager->checkConfiguredPacks();
    std::packaged_task<void()> install([this] { manager->installConfiguredPacks(); });
    std::future<void> done = install.get_future();
    std::thread installer(std::move(install));
    const auto guard = std::chrono::steady_clock::now() + 20s;
    while (clock->watchers == 0 && std::chrono::steady_clock::now() < guard) std::this_thread::yield();
    EXPECT_EQ(clock->watchers, 1);
    // The download is under way, held by the server, before time passes.
    while (zemTest::requestsInFlight(tag) < 1 && std::chrono::steady_clock::now() < guard) std::this_thread::yield();
    EXPECT_EQ(zemTest::requestsInFlight(tag), 1);
    clock->advance(29s);
    EXPECT_EQ(done.wait_for(0s), std::future_status::timeout);
    clock->advance(1s);
    const bool wentOn = done.wait_for(20s) == std::future_status::ready;
    EXPECT_TRUE(wentOn) << "the start waited for the held download";
    if (wentOn) EXPECT_EQ(rootText(), "");
    EXPECT_TRUE(zemTest::openGate(gate));
    installer.join();
    EXPECT_TRUE(zemTest::clearFault("/files/packs/held.kbm"));

    // The action's end, on the main thread (here the test's), installs it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (zemUtilities::cThreadedProgressAction::isRunning() && std::chrono::steady_clock::now() < deadline) {
        if (auto* running = zemCore::cApplication::instance()) running->runWorkerRecords();
        std::this_thread::yield();
    }
    ASSERT_FALSE(zemUtilities::cThreadedProgressAction::isRunning()) << "the held download did not end";
    EXPECT_EQ(rootText(), "Held#[Amygdala]");
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const auto& error) {
        return std::string(error->message().utf8()).find("did not arrive in time") != std::string::npos;
    }));
}

TEST_F(cConfiguredPacksTest, ADownloadThatCannotStartHandsOverAtOnce) {
    // From a thread of its own and without a main loop, the action cannot
    // be started; the installation must not wait for it. The test's thread
    // is the main thread (the first to ask is recorded as it).
    ASSERT_TRUE(zemCore::isMainThread());
    zemCore::cErrorProducer::setShowSuppressedErrors(true);
    manager->setClock(std::make_shared<cWatchedClock>());
    const sServedPack atlas = serve("atlas", "Amygdala", zemTest::freshTag("unstarted"));
    configure({{atlas.url, "atlas", "Atlas", atlas.hash}});
    std::thread checker([this] { manager->checkConfiguredPacks(); });
    checker.join();
    std::packaged_task<void()> install([this] { manager->installConfiguredPacks(); });
    std::future<void> done = install.get_future();
    std::thread installer(std::move(install));
    EXPECT_EQ(done.wait_for(10s), std::future_status::ready);
    installer.join();
    EXPECT_EQ(rootText(), "");
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const auto& error) {
        return std::string(error->message().utf8()).find("are not downloaded") != std::string::npos;
    }));
}

TEST_F(cConfiguredPacksTest, CompleteStartupInstallsThenTellsItIsComplete) {
    configure({}, false);
    installed("Atlas", "atlas", "x", "Hippocampus");
    int completed = 0;
    manager->startupCompleted.addListener(1, [&] {
        ++completed;
        EXPECT_EQ(rootText(), "");
        EXPECT_TRUE(manager->isStartupComplete());
    });
    manager->checkConfiguredPacks();
    EXPECT_FALSE(manager->isStartupComplete());
    manager->completeStartup();
    EXPECT_EQ(completed, 1);
}

}  // namespace
