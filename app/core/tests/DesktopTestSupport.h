#pragma once

#include "app/core/cLumivorDesktop.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cQuietApplicationInterface.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "volume/cApplicationInterface.h"

#include "ui/menus/cMenuItem.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOptionPaneOptions.h"

#include "system/cTimer.h"

#include "io/cFile.h"
#include "io/cURI.h"

#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/cNativeApplication.h"
#include "core/testing/MessagePump.h"
#include "core/text/cString.h"
#include "core/threads/MainThread.h"

#include "host/window/messages.h"

#include "host/testing/cScopedEnvironment.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The desktop application as the program makes it, one per process: each
// case runs in a child process of its own, started afresh, with a scratch
// user folder, the recording parts, a native application that keeps the
// link scheme's registration to itself, main-thread timers and a task
// dialog that answers as the case says and records what it was asked.
namespace LumivorDesktopTest {

using namespace std::chrono_literals;
using zemCore::cString;

// The link scheme's registration, kept here rather than in the user's
// desktop files.
class cSchemeNativeApplication : public zemCore::cNativeApplication {
public:
    using zemCore::cNativeApplication::cNativeApplication;
    bool isURLSchemeRegisteredHere(const cString& scheme) override { return registered.count(scheme.toStdString()) > 0; }
    void registerURLScheme(const cString& scheme, const cString& description) override {
        registered.insert(scheme.toStdString());
        registrations.push_back(scheme.toStdString() + " " + description.toStdString());
    }
    std::set<std::string> registered;
    std::vector<std::string> registrations;
};

// The recording parts with the addresses opened, the packs imported and a
// real "Set Default App" item.
class cDesktopParts : public LumivorTest::cRecordingApplicationParts {
public:
    void openURL(Lumivor::cLessonView&, const zemIO::cURI& address) override {
        opened.push_back(address.toString().toStdString());
    }
    void importBookmarkPack(Lumivor::cFavoritesManager&, const zemIO::cFile& pack,
                            const std::shared_ptr<zemUI::cWindow>&) override {
        imported.push_back(pack.getName().toStdString());
    }
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(Lumivor::cMenuManager&, const cString& key) override {
        return key == cString(u"Set Default App") ? setDefaultApp : nullptr;
    }

    std::vector<std::string> opened;
    std::vector<std::string> imported;
    std::shared_ptr<zemUI::cMenuItem> setDefaultApp =
        std::make_shared<zemUI::cMenuItem>(cString(u"Set Default App"), zemUI::MenuItemKind::Plain);
};

// What one question looked like when it was shown.
struct sAsked {
    std::string message;
    std::string title;
    int optionSet = 0;
    int messageType = 0;
    bool owned = false;
    bool checked = false;
    bool onMainThread = false;
};

// Answers the questions in turn from the script (OK when it has run out),
// ticking the check box when the script says so; a question with a
// completion hears its answer at once.
class cAnsweringTaskDialog {
public:
    struct sAnswer {
        zemUI::UserOption answer;
        bool check = false;
    };

    cAnsweringTaskDialog() { reinstall(); }
    // Again after the native peers installed the system's.
    void reinstall() {
        zemUI::installTaskDialog([this](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
            sAsked asked{options->getMessage().toStdString(), options->getTitle().toStdString(),
                         options->getOptionSet(), options->getMessageType(), options->getOwner() != nullptr,
                         options->isVerificationChecked(), zemCore::isMainThread()};
            sAnswer answer{zemUI::kUserOptionOK, options->isVerificationChecked()};
            {
                std::lock_guard held(mLock);
                questions.push_back(asked);
                if (!script.empty()) {
                    answer = script.front();
                    script.pop_front();
                }
            }
            options->setVerificationChecked(answer.check);
            if (const auto handler = options->getCompletionHandler()) {
                handler(answer.answer);
                return zemUI::kUserOptionNone;
            }
            return answer.answer;
        });
    }
    ~cAnsweringTaskDialog() { zemUI::installTaskDialog(nullptr); }

    std::vector<sAsked> asked() {
        std::lock_guard held(mLock);
        return questions;
    }

    std::deque<sAnswer> script;

private:
    std::mutex mLock;
    std::vector<sAsked> questions;
};

// The case's world inside its child process; the desktop application is
// made by the program's factory when first asked for.
struct sDesktopWorld {
    explicit sDesktopWorld(const std::vector<const char*>& options) {
        environment.set("XDG_CONFIG_HOME", folder.path().c_str());
        environment.set("XDG_DATA_HOME", folder.path().c_str());
        zemCore::recordMainThread();
        std::vector<cString> arguments{cString(u"lumivor")};
        for (const char* option : options) arguments.emplace_back(option);
        auto made = std::make_unique<cSchemeNativeApplication>(arguments);
        native = made.get();
        zemCore::cNativeApplicationBase::setInstance(std::move(made));
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        Lumivor::installApplicationParts(parts);
        Lumivor::installApplicationInterface(std::make_shared<LumivorTest::cQuietApplicationInterface>());
    }

    Lumivor::cLumivorDesktop& application() {
        return dynamic_cast<Lumivor::cLumivorDesktop&>(*zemCore::cApplication::instance());
    }

    // First: whatever asks for the application from here on gets the
    // program's.
    struct sFactory {
        sFactory() { zemCore::cApplication::setFactory(&Lumivor::cLumivorDesktop::makeApplication); }
    } factory;
    lumivorTesting::cScratchFolder folder;
    cScopedEnvironment environment;
    cSchemeNativeApplication* native = nullptr;
    LumivorTest::cScopedPropertyStore store;
    std::shared_ptr<cDesktopParts> parts = std::make_shared<cDesktopParts>();
    cAnsweringTaskDialog dialog;
};

// Handles the main thread's messages until done answers true; false when
// the guard passed first.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = 20s) {
    return zemCoreTest::pumpMessagesUntil(done, guard);
}

// Runs the body in a fresh child process with the world of its options;
// the body answers what differed from what it expected, and the case
// fails with that text unless it is empty.
inline void runDesktopCase(const std::vector<const char*>& options,
                           const std::function<std::string(sDesktopWorld&)>& body) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string outcome;
            try {
                sDesktopWorld world(options);
                outcome = body(world);
            } catch (const zemCore::cExceptionBase& failure) {
                outcome = "threw " + failure.message.toStdString();
            } catch (const std::exception& failure) {
                outcome = std::string("threw ") + failure.what();
            }
            std::fprintf(stderr, "%s\n", outcome.c_str());
            std::fflush(stderr);
            std::_Exit(outcome.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace LumivorDesktopTest
