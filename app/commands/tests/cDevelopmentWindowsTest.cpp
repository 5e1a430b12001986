/*
 * Drives the developer object's scene graph and pins windows end to end on a headless display, and
 * checks the scene list, the refresh timer, the layouts, the graph export and the saved pins.
 * SetUp installs the theme, native peers, recording parts and application objects. A test then
 * sets the parts and calls start(), which registers a new UI manager in the store before it makes
 * the developer object. Display time moves when a test advances it, while the export runs on a
 * thread of its own and needs turnMainLoop() to make progress. TearDown hides the windows first
 * and then releases the objects in reverse order of dependence.
 */
#include "app/commands/cDevelopment.h"

#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/views/tests/PinManagerTestSupport.h"

#include "platform/win32/installNativePeers.h"
#include "scenes/c3DScene.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"
#include "scenes/testing/SampleDataset.h"
#include "ui/cNativePeerFactory.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlDropDown.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/table/TreePaneNode.h"
#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/overlay/table/cTableTreeDataSource.h"
#include "ui/testing/ScopedDesktopRegistry.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "scene/export/cMermaidNodeExporter.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "system/cThreadedProgressAction.h"
#include "system/cTimer.h"
#include "host/gdi/snapshots.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "core/cApplication.h"
#include "core/cNativeApplication.h"
#include "host/window/messages.h"
#include "core/threads/MainThread.h"

#include "host/testing/cScratchFolder.h"
#include "testing/SampleDataTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemMath::Rectangle;

// The world transform is the default one whatever the scene holds, so the tests need no transform
// set up.
class cInspectorScene3D : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

// The recording parts, whose prosection area may have no view.
class cInspectorParts : public LumivorTest::cRecordingApplicationParts {
public:
    // The flag is read on each call, so a test has to set it before the scene list is built. A
    // null result stands for an area without a view.
    std::shared_ptr<zemUI::cGraphicsView3D> getProsectionSceneView(zemUI::cComponent& area) override {
        return withProsectionView ? cRecordingApplicationParts::getProsectionSceneView(area) : nullptr;
    }
    bool withProsectionView = true;
};

// Takes the export's completion to the main thread (the test's thread).
class cExportApplication : public zemCore::cApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

// The file dialogs: each answers the path, none cancels.
class cChosenPathPeer : public zemUI::cFileChooserPeer {
public:
    // An empty choice makes both the open and the save dialog answer Cancel and leaves the
    // chooser's selection untouched.
    cChosenPathPeer(std::weak_ptr<zemUI::cFileChooser> chooser, std::optional<std::string> choice)
        : mChooser(std::move(chooser)), mChoice(std::move(choice)) {}
    zemCore::ExitStatus runOpenDialog(zemUI::cWindow*) override {
        if (!mChoice) return zemUI::kUserOptionCancel;
        // The chooser is held weakly and locked without a test, so it must be alive while its
        // dialog runs. Opening replaces the selection, whereas saving below adds to it.
        mChooser.lock()->replaceSelectedFiles({zemIO::cFile(zemIO::cUNCPath(cString(*mChoice)))});
        return zemUI::kUserOptionOK;
    }
    zemCore::ExitStatus runSaveDialog(zemUI::cWindow*, const zemIO::cUNCPath&) override {
        if (!mChoice) return zemUI::kUserOptionCancel;
        mChooser.lock()->addSelectedFile(zemIO::cFile(zemIO::cUNCPath(cString(*mChoice))));
        return zemUI::kUserOptionOK;
    }
    // Folder dialogs are cancelled even when a path was given, so this peer cannot drive a command
    // that asks for a folder.
    zemCore::ExitStatus runFolderDialog(const cString&, zemUI::cWindow*) override { return zemUI::kUserOptionCancel; }
    int getSelectedFilterIndex() const override { return 0; }

private:
    std::weak_ptr<zemUI::cFileChooser> mChooser;
    std::optional<std::string> mChoice;
};

// The developer object over a UI manager of the recording parts' areas
// (with a 3D scene of its own) and the product pin manager, on the native
// peers of the headless display, whose clock the tests move by hand.
class cInspectorWindowsTest : public LumivorTest::cPinManagerFixture {
protected:
    // The base fixture goes first because the store is filled here. The current theme is read
    // before it is replaced, so that TearDown can put it back.
    void SetUp() override {
        cPinManagerFixture::SetUp();
        zemCore::recordMainThread();
        mSavedTheme = zemUI::getCurrentTheme();
        zemUI::setCurrentTheme(&mTheme);
        zemUI::installNativePeers();
        // Each application passes as a UI application here, so the timers do not depend on which
        // kind of application the test process has.
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        zemUI::cMonitorDescriptor::refreshMonitors();
        Lumivor::installApplicationParts(parts);
        store().setValue(Lumivor::KVRProperty::LessonIndex, cString(u"https://lessons.example/start.html"));
        store().setValue(Lumivor::KVRProperty::TableLayout, true);
        parts->scene3D = std::make_shared<cInspectorScene3D>();
        // An instance that already exists is left alone. The flag remembers that this fixture made
        // one, so that TearDown clears its own and not somebody else's.
        if (!zemCore::cNativeApplicationBase::getInstance()) {
            zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
                std::vector<zemCore::cString>{zemCore::cString(u"lumivor_tests")}));
            mOwnNative = true;
        }
        // The factory has to be in place before instance() is asked again below. TearDown does not
        // undo this step, so the null check also keeps later tests in the process from setting it
        // a second time.
        if (!zemCore::cApplication::instance())
            zemCore::cApplication::setFactory([] { return std::make_unique<cExportApplication>(); });
        ASSERT_NE(zemCore::cApplication::instance(), nullptr);
    }

    // The order matters: windows are hidden while the developer object and the peers still exist,
    // the store entries go before the objects they name, and the installed hooks are cleared last,
    // before the base fixture ends.
    void TearDown() override {
        // The developer object is null when a test stopped before start() or released it itself,
        // and a window is null when it was never shown. Both cases are skipped.
        for (const auto& window : {development ? development->getPinsWindow() : nullptr,
                                   development ? development->getSceneGraphWindow() : nullptr})
            if (window) window->setDisplayable(false);
        // Work queued by hiding the windows runs now, while the developer object it may refer to
        // is still alive.
        display.runUntilIdle();
        development.reset();
        // The undo manager follows the UI manager for as long as it lives.
        store().remove(Lumivor::KVRProperty::UndoManager);
        undo.reset();
        // A test that already released the manager has removed these two entries too, so there is
        // nothing left to take out.
        if (manager) {
            store().remove(Lumivor::KVRProperty::UIManager);
            store().remove(Lumivor::KVRProperty::StateCoordinator);
        }
        manager.reset();
        Lumivor::installApplicationParts(nullptr);
        zemUI::installFileChooserPeerMaker(nullptr);
        zemUI::installTaskDialog(nullptr);
        zemUI::installNativePeerFactory(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemUI::setCurrentTheme(mSavedTheme);
        // The saved theme is back before this point because the fixture's own theme is a member
        // and dies with the fixture, while the current theme is a plain pointer.
        if (mOwnNative) zemCore::cNativeApplicationBase::setInstance(nullptr);
        cPinManagerFixture::TearDown();
    }

    // Has to run after the parts are configured. A second call in one test needs the previous
    // developer object, manager and store entries released first, as the snapshot test does.
    void start() {
        // The last argument accepts a callback and drops it, so work handed to it does not run in
        // these tests.
        manager = std::make_shared<Lumivor::cUIManager>(zemUI::cFrame::create(cString(u"main")), nullptr,
                                                        [](std::function<void()>) {});
        // The same manager is stored under two keys; this one holds it as a pointer to its
        // coordinator base, so the conversion is spelled out. Both entries precede the developer
        // object made below.
        store().setValue(Lumivor::KVRProperty::StateCoordinator,
                         std::shared_ptr<Lumivor::cApplicationStateCoordinator>(manager));
        store().setValue(Lumivor::KVRProperty::UIManager, manager);
        development = std::make_shared<Lumivor::cDevelopment>();
    }

    // Valid after start() only, as it asks the manager for the area. The tests use keys 2, 3 and
    // 4, in the order axial, coronal, sagittal.
    std::shared_ptr<zemVolumeApp::cCrossSectionScene> crossSection(std::int32_t key) const {
        return parts->getCrossSectionView(*manager->getCrossSectionArea(key))->getScene();
    }

    void checkSceneList(bool withProsection);

    // Runs the main thread's messages (the boundary calls and worker records
    // of the export's thread among them) and the display's loop once.
    void turnMainLoop() {
        // The cast relies on the instance being a cNativeApplication, which is the type SetUp
        // installs when there is none.
        auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
        // Peeking does not wait: an empty queue ends the loop at once, so a caller can poll for a
        // file between turns without being blocked.
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) native.handleMessage(message);
        display.runUntilIdle();
    }

    // The expected text comes from a second exporter set up here. The comparison is exact, so
    // these colours must equal those of the export command; the grey is 127/255, about 0.498, and
    // not 0.5.
    static std::string mermaid(const std::shared_ptr<zemGraphics::cNode>& root) {
        zemGraphics::cMermaidNodeExporter exporter;
        exporter.setEnabledColor({0.0f, 0.0f, 1.0f, 1.0f});
        exporter.setDisabledColor({127.0f / 255.0f, 127.0f / 255.0f, 127.0f / 255.0f, 1.0f});
        return exporter.exportNodeTree(root).toStdString();
    }

    // The tree's top rows and theirs opened.
    static void openTwoLevels(zemUI::cOverlayControlTableTreePane& pane) {
        // The pane gives its root as const, but realising and expanding rows need a mutable node.
        // A null root ends this helper and not the calling test, which goes on to its row checks.
        auto* root = const_cast<zemUI::TreePaneNode*>(pane.getRootNode());
        ASSERT_NE(root, nullptr);
        // Children are realised before they are walked, level by level. A row is expanded only if
        // realising it gave it a child, so leaves stay as they are.
        pane.realiseChildren(root, false);
        for (auto child = root->getFirstChild(); child; child = child->getNextSibling()) {
            pane.realiseChildren(child.get(), false);
            if (child->getFirstChild()) pane.expand(child.get(), false, false);
            for (auto grand = child->getFirstChild(); grand; grand = grand->getNextSibling()) {
                pane.realiseChildren(grand.get(), false);
                if (grand->getFirstChild()) pane.expand(grand.get(), false, false);
            }
        }
    }

    // Without the variable the picture is still taken, so a window that cannot be captured fails
    // the test on any machine; it is just not written to disk.
    static void keep(const zemUI::cFrame& window, const std::string& name) {
        const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
        if (!folder) {
            EXPECT_TRUE(host::takeSnapshot(window.getNativeHandle()).has_value()) << name;
            return;
        }
        EXPECT_TRUE(host::writeSnapshotPng(window.getNativeHandle(), std::filesystem::path(folder) / name)) << name;
    }

    // One 1920 by 1080 monitor at 96 dpi. It is declared before the manager and the developer
    // object, so it is destroyed after them.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    std::shared_ptr<cInspectorParts> parts = std::make_shared<cInspectorParts>();
    std::shared_ptr<Lumivor::cUIManager> manager;
    std::shared_ptr<Lumivor::cDevelopment> development;

    // Installed by address as the current theme, so it must not be destroyed before TearDown
    // restores the saved one.
    zemUI::cOverlayControlWindowsTheme mTheme;

private:
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
    bool mOwnNative = false;
};

// The scene list: the 3D scene with the dissection view's camera, the
// prosection view's scene only where there is one, and the three
// cross-sections with their scenes' cameras; the drop-down lists them.
void cInspectorWindowsTest::checkSceneList(bool withProsection) {
    // Set before the window is shown, because the list is built from what the parts answer then.
    parts->withProsectionView = withProsection;
    start();
    development->showSceneGraphWindow();
    const auto& views = development->getSceneViews();
    std::vector<std::string> names;
    for (const auto& view : views) names.push_back(view->name.toStdString());
    std::vector<std::string> expected{"3D Scene", "Axial Cross Section", "Coronal Cross Section",
                                      "Sagittal Cross Section"};
    // The insertion point is one past the start, which puts the prosection scene second and moves
    // the cross-sections from indices 1 to 3 to indices 2 to 4.
    if (withProsection) expected.insert(expected.begin() + 1, "Prosection Scene");
    // A wrong list ends the helper here, so the indexing below stays inside the list.
    ASSERT_EQ(names, expected);
    EXPECT_EQ(development->getSceneDropDown()->getItems().size(), expected.size());

    EXPECT_EQ(views[0]->root, parts->scene3D->getRootNode());
    EXPECT_EQ(views[0]->camera, parts->getModelSceneView(*manager->getDissectionArea())->camera());
    if (withProsection) {
        const auto prosection = parts->getProsectionSceneView(*manager->getProsectionArea());
        EXPECT_EQ(views[1]->root, prosection->getSceneRoot());
        EXPECT_EQ(views[1]->camera, prosection->camera());
    }
    const std::size_t first = withProsection ? 2 : 1;
    // Keys start at 2, so with a prosection scene key 4 is checked at index 2 + 4 - 2 = 4, and
    // without one at index 1 + 4 - 2 = 3.
    for (std::int32_t key = 2; key <= 4; ++key) {
        EXPECT_EQ(views[first + key - 2]->root, crossSection(key)->getRootNode());
        EXPECT_EQ(views[first + key - 2]->camera, crossSection(key)->getCamera());
    }
}

TEST_F(cInspectorWindowsTest, WithoutAProsectionViewTheSceneListHasFourEntries) { checkSceneList(false); }

TEST_F(cInspectorWindowsTest, AProsectionViewAddsItsSceneSecond) { checkSceneList(true); }

// Shown again, the window keeps one displayable listener; the refresh timer
// fires the data source's refresh every 2000 ms while it is shown and stops
// when it is no longer displayable; the refresh button reloads.
TEST_F(cInspectorWindowsTest, TheSceneGraphRefreshesEveryTwoSecondsWhileShown) {
    start();
    development->showSceneGraphWindow();
    EXPECT_NO_THROW(development->showSceneGraphWindow()) << "one displayable listener, not two";
    const auto& window = development->getSceneGraphWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getTitle(), cString(u"Scene Graph"));
    const auto& source = development->getSceneGraphInspector().dataSource;
    int refreshed = 0;
    int reloaded = 0;
    // The listeners capture the local counters by reference, which is why both are removed at the
    // end of the test, before TearDown runs more display work.
    source->contentChanged.addListener(1, [&] { ++refreshed; });
    source->reloaded.addListener(1, [&] { ++reloaded; });
    display.runUntilIdle();
    // Showing the window may already have changed the content, so counting starts once the display
    // is idle.
    refreshed = 0;
    // The steps straddle the period: 1990 ms is just short of it, 2010 ms is past the first
    // firing, and 4010 ms is past the second but short of a third.
    display.advance(std::chrono::milliseconds(1990));
    EXPECT_EQ(refreshed, 0);
    display.advance(std::chrono::milliseconds(20));
    EXPECT_EQ(refreshed, 1);
    display.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(reloaded, 0) << "the timer keeps the tree";

    window->setDisplayable(false);
    display.runUntilIdle();
    EXPECT_FALSE(development->getRefreshTimer()->isRunning());
    // Three whole periods pass, so a timer still running would have raised the count.
    display.advance(std::chrono::milliseconds(6000));
    EXPECT_EQ(refreshed, 2);

    development->showSceneGraphWindow();
    // Showing the window again starts the timer again, and 2010 ms holds one firing, which takes
    // the count from 2 to 3.
    display.advance(std::chrono::milliseconds(2010));
    EXPECT_EQ(refreshed, 3);

    // The action is fired directly, without a mouse click. Unlike the timer, it is expected to
    // raise the reload event.
    development->getSceneGraphInspector().refreshButton->actionPerformed.fire();
    EXPECT_EQ(reloaded, 1);
    source->contentChanged.removeListener(1);
    source->reloaded.removeListener(1);
}

TEST_F(cInspectorWindowsTest, TheLayoutsPlaceTheTableAboveTheButtonsAtTheBottomRight) {
    start();
    development->showPinsWindow();
    development->showSceneGraphWindow();
    const auto& pins = development->getPinsInspector();
    // The table takes 600 - 30 = 570 in height: a 20 pixel button row and a gap of 10 above it.
    // The button ends flush with the corner at 580 + 20 = 600.
    pins.container->setBounds({0, 0, 600, 600});
    EXPECT_EQ(pins.pane->getBounds(), Rectangle<int>(0, 0, 600, 570));
    EXPECT_EQ(pins.refreshButton->getBounds(), Rectangle<int>(580, 580, 20, 20));
    EXPECT_EQ(development->getPinsWindow()->getTitle(), cString(u"Pins"));

    const auto& graph = development->getSceneGraphInspector();
    // From the top: a drop-down of 30, a gap of 10, then the table from 40 to 480, where the
    // button row begins. The export button sits 10 left of the refresh button, at 680 - 10 - 20 =
    // 650.
    graph.container->setBounds({0, 0, 700, 500});
    EXPECT_EQ(development->getSceneDropDown()->getBounds(), Rectangle<int>(0, 0, 700, 30));
    EXPECT_EQ(graph.refreshButton->getBounds(), Rectangle<int>(680, 480, 20, 20));
    EXPECT_EQ(development->getExportButton()->getBounds(), Rectangle<int>(650, 480, 20, 20));
    EXPECT_EQ(graph.pane->getBounds(), Rectangle<int>(0, 40, 700, 440));
}

// The export writes the entry the drop-down shows, as the graph was when
// the export started, while models join the 3D scene's graph on the main
// thread.
TEST_F(cInspectorWindowsTest, TheExportWritesTheShownGraphAsItWasWhenItStarted) {
    lumivorTesting::cScratchFolder folder;
    std::vector<std::string> shown;
    // Any message box is recorded and answered at once, so an error of the export shows up in the
    // checks below and does not wait for a user.
    zemUI::installTaskDialog([&shown](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
        shown.push_back(options->getTitle().toStdString() + ": " + options->getMessage().toStdString());
        return zemUI::kUserOptionOK;
    });
    // Without the prosection scene, entry 1 is the axial cross-section, which the check for
    // "transverse" at the end of the loop counts on.
    parts->withProsectionView = false;
    start();
    development->showSceneGraphWindow();
    display.runUntilIdle();

    for (const std::uint64_t entry : {std::uint64_t(0), std::uint64_t(1)}) {
        SCOPED_TRACE(entry);
        development->getSceneDropDown()->setSelectedIndex(entry);
        const auto root = development->getSceneViews()[entry]->root;
        // Taken before the export starts and before any model joins, so it is the state the file
        // has to match.
        const std::string expected = mermaid(root);
        const std::string path = folder / ("export-" + std::to_string(entry) + ".txt");
        // The maker refers to this round's path, so it is replaced in the next round and again
        // after the loop, before another dialog is opened.
        zemUI::installFileChooserPeerMaker([&path](std::weak_ptr<zemUI::cFileChooser> chooser) {
            return std::make_shared<cChosenPathPeer>(std::move(chooser), path);
        });
        development->exportSceneGraph();
        EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown[0]);
        const auto live = parts->scene3D->getRootNode();
        // The export thread runs in real time, not on the display's clock, so the limit uses the
        // steady clock. A stuck export fails the existence check below after 30 seconds and does
        // not hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int joined = 0;
        while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) {
            // The nodes always join the 3D scene's graph. For entry 0 that is the graph being
            // exported, so a late read of it would put "model 0" and its followers into the file.
            live->addNode(zemGraphics::cSeparator::create(cString::format("model %d", joined++)));
            // Calls the export makes to the main thread are served here; without this turn the
            // loop would wait for a file whose export cannot finish.
            turnMainLoop();
        }
        display.runUntilIdle();
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(zemUtilities::cThreadedProgressAction::isRunning());
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
        // Guards the comparison itself: two empty or wrong texts could also be equal, so the
        // expected text must name the scene that was selected.
        EXPECT_NE(expected.find(entry == 0 ? "3DScene" : "transverse"), std::string::npos) << expected;
    }

    zemUI::installFileChooserPeerMaker([](std::weak_ptr<zemUI::cFileChooser> chooser) {
        return std::make_shared<cChosenPathPeer>(std::move(chooser), std::nullopt);
    });
    development->exportSceneGraph();
    EXPECT_FALSE(zemUtilities::cThreadedProgressAction::isRunning()) << "a cancelled dialog exports nothing";
}

// "Save Pins" writes the user's 3D pins, and only those, to the file "Open
// Pins" recorded, in the form the dataset's reader reads.
TEST_F(cInspectorWindowsTest, SavePinsWritesTheUsersPinsToTheRecordedFile) {
    lumivorTesting::cScratchFolder folder;
    const std::string path = folder / "user-pins.json";
    // The open dialog gets a path at which no file exists yet, and the check after openPins()
    // shows that choosing it does not create one.
    zemUI::installFileChooserPeerMaker([&path](std::weak_ptr<zemUI::cFileChooser> chooser) {
        return std::make_shared<cChosenPathPeer>(std::move(chooser), path);
    });
    start();
    addUserPin(4, "Metatarsus");
    addUserPin(9, "Third metatarsal");
    development->openPins();
    EXPECT_FALSE(std::filesystem::exists(path));
    development->savePins();
    std::ifstream in(path, std::ios::binary);
    std::string error;
    const json11::Json document = json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(document["version"].string_value(), "1.0");
    const auto& saved = document["pins"].array_items();
    // Exactly two pins, in the order they were added, show that the pins which are not the user's
    // are left out.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["structureId"].int_value(), 4);
    EXPECT_EQ(saved[1]["structureId"].int_value(), 9);
    EXPECT_EQ(saved[1]["label"]["name"].string_value(), "Third metatarsal");
}

// The two windows as a user sees them, in the light and the dark app mode:
// the sample dataset's 3D scene and the pin manager's pins (the dataset's
// pin and two of the user's), two levels open; with LUMIVOR_SNAPSHOTS set,
// written there as "scene-graph-window.png" and "pins-window.png" (light)
// and "...-dark.png".
TEST_F(cInspectorWindowsTest, BothWindowsInTheLightAndTheDarkAppMode) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    // The UI manager is made twice here: no undo manager follows it.
    store().remove(Lumivor::KVRProperty::UndoManager);
    undo.reset();
    const auto sample = zemVolumeAppTest::loadSampleDataset(zemTest::SampleSet::Small);
    ASSERT_TRUE(sample);
    parts->scene3D->setDataset(sample);
    addUserPin(4, "Metatarsus");
    addUserPin(9, "Third metatarsal");
    // The light or dark setting is written to this scoped registry, so the test does not depend on
    // the setting of the machine it runs on.
    zemUITest::cScopedDesktopRegistry registry;
    zemUI::cOverlayControlWindowsDarkTheme darkTheme;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        registry.setAppsUseLightTheme(!dark);
        // The setting is forgotten after the registry changes, so that a value read earlier does
        // not decide the look of this round.
        zemUI::forgetAppsUseLightTheme();
        if (dark) zemUI::setCurrentTheme(&darkTheme);
        // Each round builds a new manager and new windows, so they are made under the theme chosen
        // just above.
        start();
        development->showSceneGraphWindow();
        development->showPinsWindow();
        display.runUntilIdle();
        for (const auto* inspector : {&development->getSceneGraphInspector(), &development->getPinsInspector()}) {
            openTwoLevels(*inspector->pane);
            EXPECT_GT(inspector->pane->numberOfRows(), 10);
            EXPECT_EQ(inspector->pane->getBounds().width, inspector->container->getBounds().width);
            // The table's lower edge may touch the button row but not overlap it.
            EXPECT_LE(inspector->pane->getBounds().y + inspector->pane->getBounds().height,
                      inspector->refreshButton->getBounds().y);
            // The repaint is asked for after the rows were opened, and the idle run below carries
            // it out before the pictures are taken.
            inspector->view->repaint();
        }
        display.runUntilIdle();
        const std::string suffix = dark ? "-dark.png" : ".png";
        keep(*development->getSceneGraphWindow(), "scene-graph-window" + suffix);
        keep(*development->getPinsWindow(), "pins-window" + suffix);
        // Follows TearDown's order, since the next round's start() registers a new manager. After
        // the last round TearDown finds both objects null and skips them.
        for (const auto& window : {development->getPinsWindow(), development->getSceneGraphWindow()})
            window->setDisplayable(false);
        display.runUntilIdle();
        development.reset();
        store().remove(Lumivor::KVRProperty::UIManager);
        store().remove(Lumivor::KVRProperty::StateCoordinator);
        manager.reset();
    }
    // The dark theme is a local of this test, so the current theme must stop pointing at it before
    // the test returns.
    zemUI::setCurrentTheme(&mTheme);
}

}  // namespace
