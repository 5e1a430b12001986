#include "app/core/cApplicationStateServices.h"
#include "app/core/cInitializerDesktop.h"
#include "app/core/cLumivorDesktop.h"
#include "app/core/cUIManager.h"
#include "app/core/cAboutWindow.h"
#include "app/core/cLumivorApplicationInterface.h"
#include "app/core/tests/DesktopTestSupport.h"

#include "app/core/testing/cViewsTestDataset.h"

#include "state/cUndoManager.h"

#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"

#include "core/cProgress.h"
#include "core/cUndoable.h"

#include "host/process/threads.h"
#include "host/time/clock.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windows.h"

#include "testing/SampleDataTestSupport.h"

#include "platform/win32/views/cNativeGraphicsView3D.h"

#include "platform/win32/installNativePeers.h"

#include "ui/input/cGestureEventProducer.h"
#include "ui/testing/RecordingPeers.h"

#include "system/PreferenceLocations.h"
#include "system/cThreadedProgress.h"
#include "system/cPreferences.h"

#include "system/cPreferencesJSON.h"
#include "system/cThreadedProgress.h"

#include "io/SpecialFolder.h"
#include "io/cFile.h"

#include "core/text/LocalizedString.h"

#include <any>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

namespace Lumivor {
namespace {

using namespace LumivorDesktopTest;

// The main window with its UI manager and lesson view, as the start-up
// builds it.
void buildMainWindow(cLumivorDesktop& application) {
    installStateServices(std::make_shared<cApplicationStateServices>(cPropertyStore::instance()));
    auto initializer = std::make_shared<cInitializerDesktop>(application);
    initializer->createUndoAndMenus();
    initializer->createMainWindow();
}

TEST(cLumivorDesktopTest, TakesItsNamesFromTheIdentity) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        auto& application = world.application();
        std::ostringstream failures;
        if (application.name() != cString(u"Quillmere 6") || application.company() != cString(u"Korvane"))
            failures << "names " << application.name().toStdString() << "; ";
        if (application.getIdentifier() != cString(u"net.korvane.Quillmere")) failures << "identifier; ";
        if (application.allowsMultipleInstances()) failures << "several instances allowed; ";
        if (application.getProductVersion().toString(0) != cString(u"6.0")) failures << "product version; ";
        const std::string folder = zemUtilities::getUserPreferences()->file().getPath().toString().toStdString();
        if (folder.find("Korvane/Quillmere 6") == std::string::npos) failures << "folder " << folder << "; ";
        return failures.str();
    });
}

// Links from the command line go to the lesson view: "-url" in any case
// takes the rest of the line; a link of another scheme is dropped.
TEST(cLumivorDesktopTest, OpensLinksOfTheCommandLineInTheLessonView) {
    const struct {
        std::vector<const char*> arguments;
        std::vector<std::string> opened;
    } rows[]{{{"-URL", "x-kvr:a", "b"}, {"x-kvr:ab"}},
             {{"-url", "https://www.korvane.example/a%20b"}, {"https://www.korvane.example/a%20b"}},
             {{"-url", "file:///etc/passwd"}, {}},
             {{"-url", "javascript:alert(1)"}, {}},
             {{"x-kvr:c", "-url"}, {}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        runDesktopCase({}, [&](sDesktopWorld& world) -> std::string {
            zemUITest::cRecordingPeerScope peers;
            auto& application = world.application();
            application.initialize();
            buildMainWindow(application);
            std::vector<cString> arguments;
            for (const char* argument : row.arguments) arguments.emplace_back(argument);
            application.processOptions(arguments, false);
            if (world.parts->opened == row.opened) return "";
            std::string opened;
            for (const auto& link : world.parts->opened) opened += link + "; ";
            return "opened " + opened;
        });
    }
}

// A bookmark pack named on the command line is imported only when the user
// agrees.
TEST(cLumivorDesktopTest, ImportsABookmarkPackOfTheCommandLineOnlyOnYes) {
    for (const zemUI::UserOption answer : {zemUI::kUserOptionYes, zemUI::kUserOptionNo}) {
        SCOPED_TRACE(answer);
        runDesktopCase({}, [&](sDesktopWorld& world) -> std::string {
            zemUITest::cRecordingPeerScope peers;
            auto& application = world.application();
            application.initialize();
            buildMainWindow(application);
            world.dialog.script.push_back({answer});
            application.processOptions({cString(u"/packs/PACK.KBM")}, false);
            const auto asked = world.dialog.asked();
            const std::string question = zemCore::getLocalizedString(1005)
                                             .replaceAll(cString(u"<FILENAME>"), cString(u"PACK.KBM"))
                                             .toStdString();
            if (asked.size() != 1 || asked[0].message != question || !asked[0].owned || asked[0].optionSet != 2)
                return "not asked over the main window";
            const bool imported = world.parts->imported == std::vector<std::string>{"PACK.KBM"};
            return imported == (answer == zemUI::kUserOptionYes) ? "" : "imported " + std::to_string(imported);
        });
    }
}

// The updater's settings: the feed address of a non-empty `updateURL`, the
// forced check and automatic checks unless updates are disabled.
TEST(cLumivorDesktopTest, SetsTheUpdaterFromTheOptionAndTheProperties) {
    const struct {
        std::vector<const char*> options;
        bool force;
        std::optional<bool> disabled;
        const char* feed;
        bool automatic;
    } rows[]{{{"-updateURL", ""}, false, std::nullopt, "", true},
             {{"-updateURL", "https://updates.example/feed.xml"}, true, false,
              "https://updates.example/feed.xml", true},
             {{}, false, true, "", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.feed);
        runDesktopCase(row.options, [&](sDesktopWorld& world) -> std::string {
            zemUITest::cRecordingPeerScope peers;
            auto& application = world.application();
            application.initialize();
            cPropertyStore& store = cPropertyStore::instance();
            store.setValue(KVRProperty::ForceUpdateCheck, row.force);
            if (row.disabled) store.setValue(KVRProperty::DisableUpdates, *row.disabled);
            application.startInitializer(nullptr);
            std::ostringstream failures;
            if (application.getUpdateURL().toString().toStdString() != row.feed)
                failures << "feed " << application.getUpdateURL().toString().toStdString() << "; ";
            if (application.getForceUpdateCheck() != row.force) failures << "forced; ";
            if (application.getAutomaticUpdateChecks() != row.automatic) failures << "automatic; ";
            // Followed: enabling updates later turns the checks back on.
            store.setValue(KVRProperty::DisableUpdates, false);
            if (!application.getAutomaticUpdateChecks()) failures << "not followed; ";
            return failures.str();
        });
    }
}

// A start whose options cannot be used ends with a message and a failure
// status instead of the process dying.
TEST(cLumivorDesktopTest, AStartWithAnInvalidOptionValueShowsItAndFails) {
    runDesktopCase({"-background-color", "#12345"}, [](sDesktopWorld& world) -> std::string {
        auto& application = world.application();
        const std::int32_t status = application.start();
        if (status != 2) return "status " + std::to_string(status);
        const auto asked = world.dialog.asked();
        if (asked.size() != 1 || asked[0].message != "Invalid color string: #12345" || asked[0].messageType != 1)
            return "no error pane";
        return "";
    });
}

// Each manager is published once, however often it is handed over; the
// UI manager is the state coordinator too.
TEST(cLumivorDesktopTest, PublishesEachManagerOnlyWhenItChangesAndExitsWithTheStatus) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        auto& application = world.application();
        cPropertyStore& store = cPropertyStore::instance();
        std::map<KVRProperty, int> published;
        for (const KVRProperty property : {KVRProperty::MenuManager, KVRProperty::ToolbarManager, KVRProperty::UIManager,
                                           KVRProperty::StateCoordinator, KVRProperty::UndoManager})
            store.getEvent(property).addHandler([&published, property](KVRProperty, std::any) { ++published[property]; });
        const auto menus = world.parts->makeMenuManager();
        const auto toolbar = world.parts->makeToolbarManager();
        installStateServices(std::make_shared<cApplicationStateServices>(store));
        const auto undo = std::make_shared<cUndoManager>();
        for (int round = 0; round < 2; ++round) {
            application.setMenuManager(menus);
            application.setToolbarManager(toolbar);
            application.setUndoManager(undo);
        }
        std::ostringstream failures;
        for (const KVRProperty property : {KVRProperty::MenuManager, KVRProperty::ToolbarManager, KVRProperty::UndoManager})
            if (published[property] != 1) failures << "property " << static_cast<int>(property) << " " << published[property] << "; ";
        if (application.getMenuManager() != menus || application.getUndoManager() != undo) failures << "not kept; ";

        bool requested = false;
        application.exitRequested.addHandler([&requested] { requested = true; });
        application.exit(2);
        if (!requested || application.exitStatus() != 2) failures << "exit; ";
        return failures.str();
    });
}

// The input switches of the command line are set at start-up.
TEST(cLumivorDesktopTest, SetsThePenAndMouseGestureSwitchesAtStartUp) {
    runDesktopCase({"-disable-pen", "-ignore-mouse-gesture"}, [](sDesktopWorld& world) -> std::string {
        if (zemUI::cGestureEventProducer::isPenInputDisabled() || zemUI::isIgnoreMouseGesture()) return "set before";
        world.application().initialize();
        if (!zemUI::cGestureEventProducer::isPenInputDisabled()) return "pen input not disabled";
        return zemUI::isIgnoreMouseGesture() ? "" : "mouse gestures not ignored";
    });
}

// The whole start of the program with no dataset to load: the agreement
// (none in the program folder) passes, the start-up window shows the
// sequence's progress, and the start ends with the error pane and a
// failure status.
TEST(cLumivorDesktopTest, AStartWithoutDatasetsShowsTheErrorAndFails) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        zemUITest::cRecordingPeerScope peers;
        auto& application = world.application();
        if (application.start() != 1) return "not started";
        const auto window = application.getStartupWindow();
        if (!window || window->isHideOnDeactivate()) return "no start-up window that stays";
        bool exited = false;
        application.exitRequested.addHandler([&exited] { exited = true; });
        if (!LumivorDesktopTest::pumpUntil([&] { return exited; }, std::chrono::seconds(60))) return "no exit";
        std::ostringstream failures;
        if (application.exitStatus() != 2) failures << "status " << application.exitStatus() << "; ";
        const std::string noDatasets = zemCore::getLocalizedString(327)
                                           .replaceAll(cString(u"<SUPPORT_EMAIL>"), cString(LUMIVOR_TEST_SUPPORT_EMAIL))
                                           .toStdString();
        const auto asked = world.dialog.asked();
        if (asked.empty() || asked.back().message != noDatasets || asked.back().messageType != 1)
            failures << "no error pane; ";
        if (window->getThreadedProgress()->progress() < 0.35f) failures << "progress " << window->getThreadedProgress()->progress() << "; ";
        if (window->isVisible()) failures << "the start-up window stayed over the error; ";
        return failures.str();
    });
}

// The whole start of the program from a scratch profile with the sample
// dataset installed and its server out of reach: it ends with the dataset
// open in the shown main window and the start-up window gone.
TEST(cLumivorDesktopTest, AStartWithTheSampleDatasetReachesTheShownMainWindow) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        // The program's own peers: its windows on the headless display.
        host::cHeadlessDisplay display;
        zemUI::installNativePeers();
        world.dialog.reinstall();
        const std::filesystem::path samples = zemTest::sampleDataFile("datasets");
        const std::string identifier = "org.lumivor.sample.colin27";
        auto& application = world.application();
        // The user's store, named as the start names it: the datasets and
        // the certificate are read from there.
        zemUtilities::setPreferencesFileName(cString(u"preferences-v6.json"));
        const auto preferences =
            std::dynamic_pointer_cast<zemUtilities::cPreferencesJSON>(zemUtilities::getUserPreferences());
        if (!preferences) return "no preferences";
        std::ifstream certificate(samples / "certificate.txt");
        const std::string key{std::istreambuf_iterator<char>(certificate), std::istreambuf_iterator<char>()};
        preferences->setPreference(cString(u"secureDocumentCertificateKey"), cString(key.c_str()));
        // Nothing listens on the discard port: the manifest check fails at once.
        preferences->setJSON(cString(u"datasets"),
                             json11::Json::array{json11::Json::object{{"id", identifier}, {"baseUrl", "http://127.0.0.1:9/"}}});
        const std::filesystem::path root(
            zemIO::getSpecialFolder(zemIO::SpecialFolder::ApplicationProgramData).toString().toStdString());
        std::filesystem::create_directories(root);
        std::filesystem::copy(samples / identifier, root / identifier, std::filesystem::copy_options::recursive);

        if (application.start() != 1) return "not started";
        bool exited = false;
        application.exitRequested.addHandler([&exited] { exited = true; });
        const auto shown = [&] {
            // The display's clock moves only when told: timers and pauses
            // on the message clock go on as the loop turns.
            display.clock().advance(std::chrono::milliseconds(5));
            const auto main = application.getMainWindow();
            return exited || (main && main->isVisible() && main->isDisplayable());
        };
        if (!LumivorDesktopTest::pumpUntil(shown, std::chrono::seconds(120))) return "the start did not end";
        std::ostringstream failures;
        if (exited) failures << "exited with " << application.exitStatus() << "; ";
        // Nothing was asked but the link scheme at the end.
        const auto asked = world.dialog.asked();
        if (asked.size() != 1 || asked[0].message != zemCore::getLocalizedString(982).toStdString())
            for (const auto& question : asked) failures << "asked " << question.message << "; ";
        const auto datasets = application.getDatasetManager();
        if (!datasets || !datasets->getActiveDataset() ||
            datasets->getActiveDataset()->getReference().getIdentifier().toStdString() != identifier)
            failures << "the sample dataset is not open; ";
        if (application.getStartupWindow()->isVisible()) failures << "the start-up window stayed; ";
        if (cPropertyStore::instance().getBool(KVRProperty::FirstTimeUser)) failures << "still a first-time user; ";
        // The start saved beside itself: its saves land, and the file reads
        // whole with the load finished.
        if (!preferences->waitForSaves(std::chrono::seconds(30))) failures << "the start's saves were not written; ";
        zemUtilities::cPreferencesJSON stored(preferences->file());
        if (!stored.load() || !stored.getBool(cString(u"datasetsLoaded"), false))
            failures << "the file does not hold the finished load; ";
        // The start-up thread made components only; the windows belong to
        // the main thread, which keeps them.
        const host::ThreadId mainThread = host::currentThreadId();
        for (const auto& window : {std::shared_ptr<zemUI::cWindow>(application.getMainWindow()),
                                   std::shared_ptr<zemUI::cWindow>(application.getStartupWindow())})
            if (!window->getNativeHandle() || host::getWindowThreadId(window->getNativeHandle()) != mainThread)
                failures << "a window of another thread; ";
        return failures.str();
    });
}

// Something to undo from the start-up.
class cStartupEdit : public zemUtilities::cUndoable {
public:
    cStartupEdit() : zemUtilities::cUndoable(nullptr) {}
    bool isSignificant() const override { return true; }
    bool isStandalone() const override { return true; }
    cString getRedoLabel() const override { return cString(u"Redo"); }
    cString getUndoLabel() const override { return cString(u"Undo"); }
};

// The main thread's end of a completed run: the first dataset opened with
// the start-up window telling so, the windows shown, the start-up window
// gone, the link prompt, and half a second later on the message clock an
// empty undo history.
TEST(cLumivorDesktopTest, TheEndOfAStartOpensTheFirstDatasetAndShowsTheMainWindow) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        zemUITest::cRecordingPeerScope peers;
        const auto clock = std::make_shared<host::cManualClock>();
        host::setMessageClock(clock);
        auto& application = world.application();
        application.initialize();
        application.startInitializer(nullptr);
        auto progress = std::make_shared<zemCore::cProgress>();
        std::vector<std::string> texts;
        progress->textEvent.addHandler([&texts](const cString& text) { texts.push_back(text.toStdString()); });
        application.setStartupProgress(progress);
        application.showStartupWindow();
        buildMainWindow(application);
        // The application's own answers, as the start installs them.
        installApplicationInterface(std::make_shared<cLumivorApplicationInterface>(application));

        LumivorTest::cViewsTestDataset files;
        auto datasets = std::make_shared<cDatasetManager>();
        datasets->insertDataset(files.dataset, 0);
        application.setDatasetManager(datasets);
        const auto undo = application.getUndoManager();
        undo->resumeRecording();
        undo->addUndoable(std::make_shared<cStartupEdit>());

        auto initializer = std::make_shared<cInitializerDesktop>(application);
        std::ostringstream failures;
        if (!initializer->afterStart()) return "not completed";
        const std::vector<std::string> expected{
            zemCore::getLocalizedString(387).toStdString(),
            zemCore::getLocalizedString(1038).replaceAll(cString(u"<DATASET_NAME>"), files.dataset->getName()).toStdString()};
        if (texts != expected) failures << "texts " << texts.size() << "; ";
        if (datasets->getActiveDataset() != files.dataset) failures << "not the active dataset; ";
        const auto main = application.getMainWindow();
        if (!main->isDisplayable() || !main->isVisible()) failures << "main window not shown; ";
        if (application.getStartupWindow()->isVisible()) failures << "start-up window left; ";
        if (world.dialog.asked().size() != 1 || world.dialog.asked()[0].message != zemCore::getLocalizedString(982).toStdString())
            failures << "no link prompt; ";

        if (!undo->canUndo()) failures << "the history went at once; ";
        clock->advance(std::chrono::milliseconds(499));
        LumivorDesktopTest::pumpUntil([] { return false; }, std::chrono::milliseconds(20));
        if (!undo->canUndo()) failures << "the history went early; ";
        clock->advance(std::chrono::milliseconds(1));
        if (!LumivorDesktopTest::pumpUntil([&] { return !undo->canUndo(); })) failures << "the history stayed; ";
        host::setMessageClock(nullptr);
        return failures.str();
    });
}

}  // namespace
}  // namespace Lumivor
