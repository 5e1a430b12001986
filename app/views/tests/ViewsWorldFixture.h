#pragma once

#include "app/views/cKVRPinManager.h"
#include "app/core/testing/cViewsTestDataset.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"

#include "state/cStateServices.h"
#include "state/cUndoManager.h"
#include "scenes/pins/cPin.h"
#include "ui/testing/RecordingPeers.h"
#include "system/cTimer.h"
#include "core/cNativeApplication.h"
#include "core/testing/LocaleTestSupport.h"
#include "core/threads/MainThread.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <chrono>
#include <memory>
#include <vector>

namespace LumivorTest {

// What the fixtures of the views' areas share: the process-wide installs a
// view finds (the native application, the manual message clock, the UI
// application check, the state services over the test application's store),
// made by startWorld and taken back by endWorld, and the managers a fixture
// publishes there. Main thread only.
class cViewsWorldFixture : public zemTest::cLocaleFixture {
protected:
    // English, this thread the main one, the installs and the application;
    // nothing is published yet.
    void startWorld() {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
            std::vector<zemCore::cString>{zemCore::cString(u"lumivor_tests")}));
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        application = std::make_unique<cViewsTestApplication>();
        Lumivor::installStateServices(std::make_shared<Lumivor::cApplicationStateServices>(store()));
    }
    // Once the fixture's own views are gone: the root and its messages, the
    // pin and undo managers, the dataset and every install, then the locale.
    void endWorld() {
        root.reset();
        handlePendingMessages();
        pins.reset();
        store().remove(Lumivor::KVRProperty::PinManager);
        store().remove(Lumivor::KVRProperty::UndoManager);
        undo.reset();
        data.reset();
        Lumivor::installStateServices(nullptr);
        application.reset();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
        zemVolumeApp::cPin::setLabelLanguage(2);
        cLocaleFixture::TearDown();
    }

    Lumivor::cPropertyStore& store() { return application->store(); }

    // Main-thread timers due on the manual clock.
    void advance(std::chrono::milliseconds step) {
        clock->advance(step);
        handlePendingMessages();
    }
    static void handlePendingMessages() {
        auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) native.handleMessage(message);
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    zemUITest::cRecordingPeerScope peers;
    std::shared_ptr<zemUITest::cTestContainer> root = std::make_shared<zemUITest::cTestContainer>("root", true);
    std::unique_ptr<cViewsTestApplication> application;
    std::unique_ptr<cViewsTestDataset> data;
    std::shared_ptr<Lumivor::cToolManager> tools;
    std::shared_ptr<Lumivor::cUndoManager> undo;
    std::shared_ptr<Lumivor::cKVRPinManager> pins;
};

}  // namespace LumivorTest
