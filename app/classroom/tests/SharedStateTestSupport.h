#pragma once

#include "app/classroom/cSharedStateDialog.h"
#include "app/classroom/cSharedStateManagerDesktop.h"
#include "app/bookmarks/SharedStateLinks.h"
#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "ui/testing/RecordingPeers.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "system/PreferenceLocations.h"
#include "system/cTimer.h"
#include "core/cApplication.h"
#include "core/cNativeApplication.h"
#include "core/testing/MessagePump.h"
#include "core/threads/MainThread.h"
#include "testing/loopback/cLoopbackServer.h"
#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace LumivorTest {

using namespace std::chrono_literals;

// The links the test installation gives and recognises.
inline constexpr const char* kTestSharePrefix = "https://www.lumivor.test/share/";
inline constexpr const char* kStateType = "application/vnd.korvane.lumivor-state+json";

// The application singleton that carries the workers' completions and the
// boundary calls to the main thread exists at most once per process, made
// by whoever asks first: the environment installs its factory before the
// first test (a test that makes its own application in a child process
// installs another first) and destroys it after the last.
class cSharedStateEnvironment : public testing::Environment {
public:
    void SetUp() override {
        zemCore::cApplication::setFactory([] { return std::make_unique<cTestApplication>(); });
    }
    void TearDown() override { zemCore::cApplication::destroyInstance(); }

private:
    class cTestApplication : public zemCore::cApplication {
    public:
        std::int32_t exitStatus() const override { return 0; }
    };
};

inline testing::Environment* const sharedStateEnvironment =
    testing::AddGlobalTestEnvironment(new cSharedStateEnvironment);

inline zemCore::cApplication* ensureTestApplication() {
    return zemCore::cApplication::instance();
}

// The shared-state manager of a test installation whose web service is the
// loopback server's: a main thread with its message queue and timers on a
// clock the test moves, recording peers for the dialogs, the favorites
// fixture's stores, and the share dialog the manager made, whose modal loop
// the test answers (whileModal). No test sleeps: real waits end as soon as
// what they wait for happens, within a guard.
class cSharedStateFixture : public cFavoritesFixture {
protected:
    void SetUp() override {
        cFavoritesFixture::SetUp();
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
            std::vector<zemCore::cString>{zemCore::cString(u"lumivor_tests")}));
        ASSERT_NE(ensureTestApplication(), nullptr);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        host::setMessageClock(clock);

        auto& server = zemTest::cLoopbackServer::instance();
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(zemTest::resetWebService(kTestSharePrefix));
        mKeptSettings = Lumivor::getShareSettings();
        const auto preferences = zemUtilities::getUserPreferences();
        preferences->setPreference(zemCore::cString(u"sharedStateServiceAddress"), zemCore::cString(server.url("/")));
        preferences->setPreference(zemCore::cString(u"sharedStateSiteAddress"),
                                   zemCore::cString(u"https://www.lumivor.test/"));
        preferences->setPreference(zemCore::cString(u"sharedStateSearchRedirectHost"),
                                   zemCore::cString(u"www.search.test"));
        store().setValue(Lumivor::KVRProperty::FavoritesManager, manager);

        sharing = Lumivor::makeSharedStateManagerDesktop();
        dialog = std::dynamic_pointer_cast<Lumivor::cSharedStateDialog>(sharing->getDialog());
        ASSERT_NE(dialog, nullptr);
    }

    void TearDown() override {
        dialog.reset();
        sharing.reset();
        Lumivor::installShareSettings(mKeptSettings);
        host::setMessageClock(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
        cFavoritesFixture::TearDown();
    }

    // The body answers the dialog's next modal loops; the dialog's end
    // ends the loop.
    void whileModal(std::function<void()> body) {
        dynamic_cast<zemUITest::cRecordingModalFramePeer&>(*dialog->getPeer()).loopBody = std::move(body);
    }
    int modalLoops() const {
        int loops = 0;
        for (const auto& line : *mPeers.factory->log)
            if (line.ends_with("loop")) ++loops;
        return loops;
    }

    // Runs the main thread's messages until `done`; false when the guard
    // passed first.
    static bool pumpUntil(const std::function<bool()>& done) {
        return zemCoreTest::pumpMessagesUntil(done, 20s);
    }
    // Waits, without handling it, until a message is queued: a finished
    // worker announces itself so, after its exit status is set.
    static bool waitForMessage() {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        host::MSG message;
        while (!host::peekMessage(message, host::PM_NOREMOVE)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            host::waitMessage(2ms);
        }
        return true;
    }
    // Moves the message clock and handles what became due.
    void advance(std::chrono::milliseconds step) {
        clock->advance(step);
        auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) native.handleMessage(message);
    }

    // Until the service has logged this many requests, or until its request
    // of the index saw its connection closed; false when the guard passed
    // first. The main thread's messages are handled meanwhile: a worker may
    // wait for the main thread between two requests.
    static bool waitForRequests(std::size_t count) {
        return pumpUntilService([count](const auto& log) { return log.size() >= count; });
    }
    static bool waitForClosed(std::size_t index) {
        return pumpUntilService([index](const auto& log) { return log.size() > index && log[index].closed; });
    }
    static bool pumpUntilService(const std::function<bool(const std::vector<zemTest::sWebServiceRequest>&)>& done) {
        return pumpUntil([&done] { return done(zemTest::webServiceLog()); });
    }

    static std::string text(const std::shared_ptr<zemUI::cLabel>& label) { return label->getText().utf8(); }
    std::string message() const { return dialog->getMessage().utf8(); }
    static std::string link(const std::shared_ptr<Lumivor::cState>& state) { return state->getLink().toString().utf8(); }

    // A state document of the version with a name, as the service keeps it.
    static std::string stateDocument(const char* version, const char* name) {
        return std::string("{\"identifier\":\"A1B2\",\"version\":\"") + version + "\",\"name\":\"" + name +
               "\",\"state\":{}}";
    }

    zemUITest::cRecordingPeerScope mPeers;
    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    std::shared_ptr<Lumivor::cSharedStateManagerDesktop> sharing;
    std::shared_ptr<Lumivor::cSharedStateDialog> dialog;

private:
    Lumivor::sShareSettings mKeptSettings;
};

}  // namespace LumivorTest
