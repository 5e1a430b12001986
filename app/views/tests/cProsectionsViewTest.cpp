/*
 * Drives the anatomy view, above all its prosections page, inside a test window: browsing,
 * searching, loading a prosection, its pin buttons and the tabs. The fixture puts pin, undo and
 * dataset managers into the store before a test creates the view. The view then follows the
 * dataset manager's signals, which a test raises either through a real activation or by firing
 * them itself. Real loading runs on another thread and reports through the main thread's queue, so
 * such tests call pump until the expected state appears. Teardown ends an active prosection and
 * removes the view before the managers go.
 */
#include "app/views/cAnatomyView.h"
#include "app/views/cIndexView.h"
#include "app/views/cKVRMorphidexTreeView.h"
#include "app/views/cMorphidexList.h"
#include "app/views/cMorphidexListView.h"
#include "app/views/cProsectionTableItem.h"
#include "app/views/cProsectionsTableListDataSource.h"
#include "app/views/cProsectionsView.h"

#include "app/bookmarks/cDirectoryTableItem.h"
#include "app/views/testing/ColourPopupTestSupport.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/testing/cQuietApplicationInterface.h"
#include "app/views/tests/ProsectionsTestSupport.h"

#include "state/cStateServices.h"
#include "state/cUndoManager.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cProsectionPinsTableListDataSource.h"
#include "volume/cApplicationInterface.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/loadMorphidex.h"

#include "ui/layout/cCardLayoutManager.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cProgressPanel.h"
#include "ui/widgets/cSearchField.h"

#include "core/cApplication.h"
#include "core/cNativeApplication.h"
#include "core/cProgress.h"
#include "core/text/LocalizedString.h"
#include "system/cThreadedProgress.h"
#include "core/threads/MainThread.h"

#include "host/window/focus.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lumivor::ProsectionsViewMode;
using Mode = ProsectionsViewMode;

constexpr int kEscapeKey = 0x1B;

// The least that cApplication needs to be created: an exit status. It exists so that
// cApplication::instance() has something to answer.
class cWorkerRecordsApplication : public zemCore::cApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

// The anatomy view 560 x 800 at the left of the 1280 x 800 frame, over a
// dataset manager (KVRProperty::DatasetManager) that holds the two series of
// the fixture, with a pin manager (44), an undo manager (41) over the state
// services and the main thread's queue that carries the loading thread's calls.
class cProsectionsViewTest : public LumivorTest::cColourControlsFixture {
protected:
    // The order follows the dependencies: thread and application objects, then the interface and
    // the state services, then the managers, then the layout. No view is made here, so a test can
    // still change the store before it calls showAnatomy.
    void SetUp() override {
        cColourControlsFixture::SetUp();
        // Marks the test's own thread as the main thread, the one on which pump later handles the
        // calls from loading threads.
        zemCore::recordMainThread();
        if (!zemCore::cNativeApplicationBase::getInstance()) {
            zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
                std::vector<zemCore::cString>{zemCore::cString(u"lumivor_tests")}));
            // Remembers that the instance is this fixture's own. One that was there before is used
            // as it is and left in place by TearDown.
            mOwnNative = true;
        }
        // The factory is given when there is no instance yet, and the next call to instance() has
        // to produce one through it. TearDown does not take it back.
        if (!zemCore::cApplication::instance())
            zemCore::cApplication::setFactory([] { return std::make_unique<cWorkerRecordsApplication>(); });
        ASSERT_NE(zemCore::cApplication::instance(), nullptr);
        Lumivor::installApplicationInterface(std::make_shared<LumivorTest::cQuietApplicationInterface>());
        Lumivor::installStateServices(std::make_shared<Lumivor::cApplicationStateServices>(store()));
        datasets = std::make_shared<Lumivor::cDatasetManager>();
        series = std::make_unique<LumivorTest::cProsectionSeriesFixture>(*datasets);
        pins = std::make_shared<zemVolumeApp::cPinManager>();
        store().setValue(Lumivor::KVRProperty::PinManager, pins);
        undo = std::make_shared<Lumivor::cUndoManager>();
        // Recording has to be on for the pin buttons' steps to reach the history that the undo
        // test reads.
        undo->resumeRecording();
        store().setValue(Lumivor::KVRProperty::UndoManager, undo);
        store().setValue(Lumivor::KVRProperty::DatasetManager, datasets);
        // A layout manager that takes explicit bounds, so the anatomy view can stand at a fixed
        // place and size in the frame.
        layout = std::make_shared<zemUI::cCustomLayoutManager>();
        frame->setLayoutManager(layout);
    }

    // Takes everything down against the order of SetUp: first the view, while its managers still
    // exist, then the store's entries, then the managers, the services and the native application.
    void TearDown() override {
        if (anatomy) {
            if (datasets->getActiveProsection()) {
                datasets->activateProsection(nullptr, nullptr, true, 0);
                // The condition is true at once, so this runs one round: it handles the messages
                // the deactivation has queued while the view is still there to receive them.
                pump([] { return true; });
            }
            frame->removeComponent(anatomy);
            anatomy.reset();
        }
        store().remove(Lumivor::KVRProperty::DatasetManager);
        store().remove(Lumivor::KVRProperty::UndoManager);
        store().remove(Lumivor::KVRProperty::PinManager);
        undo.reset();
        pins.reset();
        // The series fixture was built on the dataset manager, so it goes first.
        series.reset();
        datasets.reset();
        Lumivor::installStateServices(nullptr);
        Lumivor::installApplicationInterface(nullptr);
        if (mOwnNative) zemCore::cNativeApplicationBase::setInstance(nullptr);
        cColourControlsFixture::TearDown();
    }

    // Creates a new view on each call and lays it out before returning. The store has to hold the
    // managers by then, and a test that calls this twice has to remove the first view itself,
    // because TearDown knows the last one only.
    std::shared_ptr<Lumivor::cAnatomyView> showAnatomy() {
        anatomy = std::make_shared<Lumivor::cAnatomyView>();
        // The view takes the frame's height without its insets: with 30 above and 10 below it
        // would be 800 - 30 - 10 = 760 high.
        const zemUI::Inset<int>& insets = frame->getEffectiveInsets();
        layout->addComponent(anatomy, {insets.left, insets.top, 560, 800 - insets.top - insets.bottom},
                             zemUI::cContainer::kAppend);
        display.runUntilIdle();
        return anatomy;
    }

    // Opens the page through its tab, the fourth, which is there because the fixture's manager
    // already holds series. The checks do not stop the function, which returns a value, so a
    // caller has to test the result before using it.
    std::shared_ptr<Lumivor::cProsectionsView> showProsections() {
        showAnatomy();
        const auto view = anatomy->getProsectionsView();
        EXPECT_TRUE(view);
        if (view) click(*anatomy->getTabButtons().at(3));
        return view;
    }

    // Runs the main thread's messages (window messages, boundary calls,
    // worker records) until done answers true, within a guard.
    bool pump(const std::function<bool()>& done) {
        // The cast relies on the native application being a cNativeApplication, which is what
        // SetUp installs when it finds none.
        auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
        // The guard turns a load that never finishes into a failed expectation after 20 seconds
        // instead of a test that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        host::MSG message;
        while (true) {
            while (host::peekMessage(message, host::PM_REMOVE)) native.handleMessage(message);
            display.runUntilIdle();
            // The condition is asked after the queue is empty and the display idle, and before the
            // deadline. So at least one full round runs, and a state reached in the last round
            // still counts.
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            // The loop polls and does not block, so it gives up its time slice to let the loading
            // thread get on.
            std::this_thread::yield();
        }
    }

    // Taps the list's row as a user does: the row item's tap.
    static void tapRow(const Lumivor::cProsectionsView& view, std::size_t row) {
        const auto item = view.getProsectionsList()->itemForIndexPath(zemUI::IndexPath(row));
        // A failed assertion leaves this helper but not the test that called it; the expectations
        // after the call then report the missing change.
        ASSERT_TRUE(item);
        item->clearKeyboardFocus();
    }

    // Names each row by the class of item the list made for it, which shows that a series, a
    // directory and a prosection each get their own kind of row.
    static std::vector<std::string> rowKinds(const Lumivor::cProsectionsView& view) {
        std::vector<std::string> kinds;
        for (std::int64_t row = 0; row < view.getProsectionsList()->numberOfRows(); ++row) {
            const auto item = view.getProsectionsList()->itemForIndexPath(zemUI::IndexPath(static_cast<std::uint64_t>(row)));
            kinds.push_back(std::dynamic_pointer_cast<Lumivor::cProsectionSeriesTableItem>(item)   ? "series"
                            : std::dynamic_pointer_cast<Lumivor::cDirectoryTableItem>(item)      ? "directory"
                            : std::dynamic_pointer_cast<Lumivor::cProsectionTableItem>(item)     ? "prosection"
                                                                                                   : "?");
        }
        return kinds;
    }

    // Taps a prosection of the browse list and waits until it has loaded.
    void open(Lumivor::cProsectionsView& view, const char* path, std::size_t row) {
        view.getDataSource()->setPath(zemIO::cPath(zemCore::cString(path)));
        tapRow(view, row);
        EXPECT_EQ(view.getMode(), Mode::Loading);
        EXPECT_TRUE(pump([&] { return view.getMode() == Mode::Prosection; })) << "the prosection loaded";
    }

    std::shared_ptr<Lumivor::cDatasetManager> datasets;
    std::unique_ptr<LumivorTest::cProsectionSeriesFixture> series;
    std::shared_ptr<zemVolumeApp::cPinManager> pins;
    std::shared_ptr<Lumivor::cUndoManager> undo;
    std::shared_ptr<zemUI::cCustomLayoutManager> layout;
    std::shared_ptr<Lumivor::cAnatomyView> anatomy;

private:
    bool mOwnNative = false;
};

// Goes down two levels by tapping and back up by the button. Title, path, rows and the button's
// state have to agree at each stop.
TEST_F(cProsectionsViewTest, BrowsesSeriesAndDirectoriesWithTheBackButtonAndTitle) {
    const auto view = showProsections();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getMode(), Mode::Browse);
    EXPECT_EQ(rowKinds(*view), (std::vector<std::string>{"series", "series"}));
    EXPECT_EQ(view->getTitleLabel()->getText(), zemCore::cString(u"Prosections"));
    EXPECT_TRUE(view->getBackButton()->isVisible()) << "shown at first";
    // Before the first move the button is visible but disabled; once the list has come back to the
    // root it is hidden too, as the last step below expects.
    EXPECT_FALSE(view->getBackButton()->isEnabled());

    struct sStep {
        std::function<void()> act;
        const char* path;
        const char* title;
        std::vector<std::string> kinds;
    };
    // The steps build on one another and cannot be reordered: row 0 is Thorax at the root and
    // Heart inside "/0/", and each click on the back button drops one component of the path.
    const sStep steps[] = {
        {[&] { tapRow(*view, 0); }, "/0/", "Thorax", {"directory", "directory", "prosection"}},
        {[&] { tapRow(*view, 0); }, "/0/Heart/", "Heart", {"directory", "prosection", "prosection"}},
        {[&] { click(*view->getBackButton()); }, "/0/", "Thorax", {"directory", "directory", "prosection"}},
        {[&] { click(*view->getBackButton()); }, "/", "Prosections", {"series", "series"}},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.path);
        step.act();
        EXPECT_EQ(view->getDataSource()->getPath().toString(), zemCore::cString(step.path));
        EXPECT_EQ(view->getTitleLabel()->getText(), zemCore::cString(step.title));
        EXPECT_EQ(rowKinds(*view), step.kinds);
        const bool root = std::string(step.path) == "/";
        EXPECT_EQ(view->getBackButton()->isVisible(), !root);
        EXPECT_EQ(view->getBackButton()->isEnabled(), !root);
    }
    // A path that names no series reads as the root.
    view->getDataSource()->setPath(zemIO::cPath(zemCore::cString("/7/")));
    EXPECT_EQ(view->getTitleLabel()->getText(), zemCore::cString(u"Prosections"));
    // The title falls back to that of the root but the list does not: index 7 is past the two
    // series, so there are no rows.
    EXPECT_EQ(view->getProsectionsList()->numberOfRows(), 0);
}

TEST_F(cProsectionsViewTest, SearchesByToggleLeavesByEscapeAndOpensADirectoryOfTheResults) {
    const auto view = showProsections();
    ASSERT_TRUE(view);
    const auto& field = view->getSearchField();
    // Two ways out of the search, run one after the other on the same view, so the second pass
    // also shows that the first left the page ready for a new search.
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape);
        click(*view->getSearchToggle());
        EXPECT_EQ(view->getMode(), Mode::Search);
        EXPECT_EQ(view->getHeaderCards()->getSelectedCard(), 1u);
        // Compared by native handle, as the field is a window of its own. Escape is sent below as
        // a key press and not to the field by name, so the focus decides who gets it.
        EXPECT_EQ(host::getFocus(), field->getNativeHandle()) << "the field has the focus";
        field->setText(zemCore::cString(u"heart"));
        // Four matches over both series: the Heart directory and the prosections heart, valves and
        // palm.
        EXPECT_EQ(view->getProsectionsList()->numberOfRows(), 4);
        if (byEscape) {
            display.keyDown(kEscapeKey);
            display.keyUp(kEscapeKey);
            display.runUntilIdle();
        } else {
            click(*view->getSearchToggle());
        }
        EXPECT_EQ(view->getMode(), Mode::Browse);
        EXPECT_EQ(view->getHeaderCards()->getSelectedCard(), 0u);
        EXPECT_FALSE(view->getSearchToggle()->isSelected());
        // Leaving has to empty the field as well as switch the mode, or the old text would still
        // be there when the search opens again.
        EXPECT_TRUE(field->getText().isEmpty());
        EXPECT_EQ(view->getProsectionsList()->numberOfRows(), 2) << "the series again";
    }

    click(*view->getSearchToggle());
    field->setText(zemCore::cString(u"vessel"));
    ASSERT_EQ(rowKinds(*view), std::vector<std::string>{"directory"});
    // The row item is kept beyond the change of list, because its text is asked for once more
    // after the search has ended.
    const auto row = std::dynamic_pointer_cast<Lumivor::cDirectoryTableItem>(
        view->getProsectionsList()->itemForIndexPath(zemUI::IndexPath(0)));
    ASSERT_TRUE(row);
    // Results come from several series at once, so a directory among them carries the name of its
    // series in brackets.
    EXPECT_EQ(view->getDirectoryRowText(row), zemCore::cString(u"Vessels (Thorax)"));
    // Tapping a directory among the results ends the search and goes to the directory in one step:
    // mode, path and search text change together.
    tapRow(*view, 0);
    EXPECT_EQ(view->getMode(), Mode::Browse);
    EXPECT_EQ(view->getDataSource()->getPath().toString(), zemCore::cString(u"/0/Heart/Vessels/"));
    EXPECT_TRUE(view->getDataSource()->getSearchText().isEmpty());
    EXPECT_EQ(rowKinds(*view), std::vector<std::string>{"prosection"}) << "its direct contents";
    EXPECT_EQ(view->getTitleLabel()->getText(), zemCore::cString(u"Vessels"));
    EXPECT_TRUE(view->getDirectoryRowText(row).isEmpty()) << "outside search the row's own name";
}

// The load runs on the dataset manager's loading thread, which reports its
// progress from there: the panel gets it on the main thread.
TEST_F(cProsectionsViewTest, FollowsLoadingAndReturnsToTheModeThatWasLeft) {
    // The search is opened first so that the mode to return to differs from the default, Browse. A
    // view that forgot it would be caught at the end.
    const auto view = showProsections();
    ASSERT_TRUE(view);
    click(*view->getSearchToggle());
    view->getSearchField()->setText(zemCore::cString(u"heart"));
    ASSERT_EQ(view->getMode(), Mode::Search);

    // Row 0 is the Heart directory, since directories come before prosections.
    tapRow(*view, 1);  // the Heart prosection
    const auto heart = series->prosection(0, "heart");
    // No pump lies between the tap and this check: the view turns to loading within the tap
    // itself, before the loading thread has reported anything.
    EXPECT_EQ(view->getMode(), Mode::Loading);
    EXPECT_EQ(view->getViewCards()->getSelectedCard(), 1u);
    EXPECT_EQ(view->getContentCards()->getSelectedCard(), 1u) << "the progress";
    EXPECT_EQ(view->getHeaderRow()->getProsection(), heart);
    ASSERT_TRUE(pump([&] { return view->getMode() == Mode::Prosection; }));
    ASSERT_TRUE(view->getProgressPanel()->getProgress()) << "the loading thread's progress";
    EXPECT_EQ(view->getProgressPanel()->getProgress()->progress(), 1.0f);
    EXPECT_EQ(view->getContentCards()->getSelectedCard(), 0u) << "the pins";
    EXPECT_EQ(view->getPinsList()->numberOfRows(), 2);
    EXPECT_TRUE(view->getBookmarkButton()->isVisible());

    // Another prosection chosen elsewhere: loading again, with it in the
    // header; the mode to return to stays search.
    const auto lung = series->prosection(0, "lung");
    // Activated through the manager and not through the list, so the view learns of it by signal.
    // The expectations after it hold without pumping too.
    datasets->activateProsection(series->series[0], lung, true, 0);
    EXPECT_EQ(view->getMode(), Mode::Loading);
    EXPECT_EQ(view->getHeaderRow()->getProsection(), lung);
    ASSERT_TRUE(pump([&] { return view->getMode() == Mode::Prosection; }));
    EXPECT_FALSE(view->getBookmarkButton()->isVisible()) << "no shared state of its own";
    // Loading and Prosection are not remembered as modes to return to; otherwise the second load
    // would have replaced Search.
    EXPECT_EQ(view->getRememberedBrowseMode(), Mode::Search);

    click(*view->getCloseButton());
    // Closing takes effect through the queue, so the test waits for the manager to have no active
    // prosection before it looks at the view.
    EXPECT_TRUE(pump([&] { return !datasets->getActiveProsection(); }));
    EXPECT_EQ(view->getMode(), Mode::Search);
    EXPECT_EQ(view->getViewCards()->getSelectedCard(), 0u);
    EXPECT_EQ(view->getPinsList()->numberOfRows(), 0);
}

// A progress raised on another thread reaches the panel before that thread
// goes on; its later changes follow on the main thread.
TEST_F(cProsectionsViewTest, HandsAWorkersProgressToThePanelOnTheMainThread) {
    // The signals are fired by hand without a real load, so the test decides when the progress
    // appears and how far it gets.
    const auto view = showProsections();
    ASSERT_TRUE(view);
    const auto lung = series->prosection(0, "lung");
    datasets->prosectionWillChange.fire(lung, nullptr);
    ASSERT_EQ(view->getMode(), Mode::Loading);
    auto progress = std::make_shared<zemCore::cProgress>();
    // Written by the worker and read in the condition on the main thread, hence atomic.
    std::atomic<bool> handedOver = false;
    // The fire returns once the main thread has taken the progress over, so the main thread has to
    // pump while the worker runs; joining first would leave both waiting. Setting 0.5 after the
    // hand-over tests that later changes arrive as well.
    std::thread worker([&] {
        lung->loadStarted.fire(progress);
        handedOver = true;
        progress->setProgress(0.5f);
    });
    const bool reached = pump([&] {
        const auto shown = view->getProgressPanel()->getProgress();
        return handedOver && shown && shown->progress() == 0.5f;
    });
    // Joined before any check is made: destroying a thread that is still joinable would end the
    // whole program.
    worker.join();
    EXPECT_TRUE(reached);
    // The panel does not hold the worker's progress itself but a cThreadedProgress around it,
    // whose source has to be the very object the worker raised.
    EXPECT_EQ(std::dynamic_pointer_cast<zemUI::cThreadedProgress>(view->getProgressPanel()->getProgress())->source(),
              progress);
    // The end of a change with no prosection brings the view back to the mode it had left, here
    // Browse.
    datasets->prosectionChanged.fire(nullptr);
    EXPECT_EQ(view->getMode(), Mode::Browse);
}

// One press changes two pins but must leave a single entry in the history, with the label of that
// action. Without a pin set it must leave none.
TEST_F(cProsectionsViewTest, EachPinButtonIsOneLabelledUndoStepAndNothingWithoutPins) {
    const auto view = showProsections();
    ASSERT_TRUE(view);
    const auto lung = series->prosection(0, "lung");
    // The lung prosection serves as the case without a pin set. The history is cleared after the
    // signal, so that what the presses add can be told apart.
    datasets->prosectionWillChange.fire(lung, nullptr);
    undo->clear();
    view->hideProsectionPins();
    view->showProsectionPinLabels();
    EXPECT_TRUE(undo->getHistory().empty()) << "no pin set";
    datasets->prosectionChanged.fire(nullptr);

    const auto heart = series->prosection(0, "heart");
    // Both signals are needed: the first puts the view into loading, the second makes the heart
    // prosection the current one.
    datasets->prosectionWillChange.fire(heart, nullptr);
    datasets->prosectionChanged.fire(heart);
    pins->registerPinSet(heart->getPinSet(), zemVolumeApp::PinSetType::Prosection);
    std::vector<std::shared_ptr<zemVolumeApp::cPin>> pinsOfHeart;
    heart->getPinSet()->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { pinsOfHeart.push_back(pin); });
    ASSERT_EQ(pinsOfHeart.size(), 2u);
    int refreshes = 0;
    view->getPinsDataSource()->contentChanged.addListener(1, [&] { ++refreshes; });
    struct sStep {
        std::function<void()> press;
        const char16_t* label;
        bool visible;
        int labelVisible;  // -1: as it was
    };
    // The steps run in sequence and labels and pins are tracked apart. Hiding the pins in the
    // fourth step leaves the labels hidden as the third set them, while showing the labels in the
    // fifth brings the hidden pins back too.
    const sStep steps[] = {
        {[&] { view->hideProsectionPins(); }, u"Undo All Pins Hidden", false, -1},
        {[&] { view->showProsectionPins(); }, u"Undo All Pins Shown", true, -1},
        {[&] { view->hideProsectionPinLabels(); }, u"Undo All Pin Labels Hidden", true, 0},
        {[&] { view->hideProsectionPins(); }, u"Undo All Pins Hidden", false, 0},
        {[&] { view->showProsectionPinLabels(); }, u"Undo All Pin Labels Shown", true, 1},
    };
    int step = 0;
    for (const sStep& s : steps) {
        SCOPED_TRACE(step);
        // Cleared before each press, so a size of 1 afterwards means exactly one entry for it.
        undo->clear();
        s.press();
        EXPECT_EQ(undo->getHistory().size(), 1u);
        EXPECT_EQ(undo->getUndoLabel(), zemCore::cString(s.label));
        // The increment moves the step number on and gives the expected total in one: after the
        // third press there must have been three refreshes, one for each.
        EXPECT_EQ(refreshes, ++step);
        for (const auto& pin : pinsOfHeart) {
            EXPECT_EQ(pin->isVisible(), s.visible);
            if (s.labelVisible >= 0) EXPECT_EQ(pin->isTextVisible(), s.labelVisible == 1);
        }
    }
    // The test registered the pin set itself, so it removes it again before the prosection ends.
    pins->unregisterPinSet(zemVolumeApp::PinSetType::Prosection);
    datasets->prosectionChanged.fire(nullptr);
}

TEST_F(cProsectionsViewTest, TabsSelectTheirPagesAndStaySelected) {
    showAnatomy();
    const auto& tabs = anatomy->getTabButtons();
    ASSERT_EQ(tabs.size(), 4u) << "the series were there";
    for (const auto& tab : tabs) EXPECT_EQ(tab->getBounds().height, 90);
    EXPECT_TRUE(tabs[0]->isSelected());
    EXPECT_EQ(anatomy->getContentCards()->getSelectedCard(), 0u);
    click(*tabs[2]);
    EXPECT_FALSE(tabs[0]->isSelected());
    EXPECT_TRUE(tabs[2]->isSelected());
    EXPECT_EQ(anatomy->getContentCards()->getSelectedCard(), 2u);
    EXPECT_TRUE(anatomy->getSystemsTree()->isVisible());
    // A second click on a toggle button would normally switch it off; a tab has to stay selected,
    // or no page would be marked.
    click(*tabs[2]);
    EXPECT_TRUE(tabs[2]->isSelected()) << "clicked again";
    EXPECT_EQ(anatomy->getContentCards()->getSelectedCard(), 2u);
    // The view took the series from the manager in the store when it was made, without a signal
    // being fired.
    EXPECT_EQ(anatomy->getProsectionsView()->getDataSource()->getProsectionSeries(), series->series);
}

// Covers a view that exists before any series do, once in English and once in another language, as
// the trees separate names differently in the two.
TEST_F(cProsectionsViewTest, TheProsectionsTabComesWithTheDatasetsLoadedAndTreesFollowTheLanguage) {
    for (const char16_t* code : {u"en", u"pt-BR"}) {
        SCOPED_TRACE(zemCore::cString(code).toStdString());
        // Both the language and the empty manager have to be in place before the view is created,
        // since the trees' separator is checked right after.
        setCurrentCode(code);
        const auto empty = std::make_shared<Lumivor::cDatasetManager>();
        store().setValue(Lumivor::KVRProperty::DatasetManager, empty);
        showAnatomy();
        EXPECT_EQ(anatomy->getTabButtons().size(), 3u) << "no series yet";
        // Multi-line trees put the English name on a line of its own.
        const zemCore::cString separator(std::string("en") == zemCore::cString(code).toStdString() ? u" - " : u"\r\n");
        EXPECT_EQ(anatomy->getRegionsTree()->getLanguageSeparator(), separator);
        EXPECT_EQ(anatomy->getSystemsTree()->getLanguageSeparator(), separator);
        // The manager still has no series when the signal fires, so it is the signal and not the
        // content that brings the fourth tab.
        empty->prosectionSeriesLoaded.fire();
        ASSERT_EQ(anatomy->getTabButtons().size(), 4u);
        EXPECT_EQ(anatomy->getTabButtons()[3]->getText(), zemCore::getLocalizedString(945));
        EXPECT_TRUE(anatomy->getProsectionsView()->getDataSource()->getProsectionSeries().empty());
        // Loading may be announced more than once; a second signal must not add a fifth tab.
        empty->prosectionSeriesLoaded.fire();
        EXPECT_EQ(anatomy->getTabButtons().size(), 4u) << "once";
        // Each pass makes a view of its own, so this one leaves the frame before the next is
        // added.
        frame->removeComponent(anatomy);
        anatomy.reset();
        // Puts the fixture's manager back in the store, so the local, empty one does not stay
        // there after its pass.
        store().setValue(Lumivor::KVRProperty::DatasetManager, datasets);
    }
    // The language would otherwise stay Portuguese after the test.
    setCurrentCode(u"en");
}

// For the eye (LUMIVOR_SNAPSHOTS): the index page over the small sample
// dataset, the series, a search, a loaded prosection with its pins and one
// loading.
TEST_F(cProsectionsViewTest, Snapshots) {
    store().setValue(Lumivor::KVRProperty::PinsEnabled, true);
    showAnatomy();
    std::ifstream file(std::string(LUMIVOR_SAMPLE_DATA_SMALL) +
                       "/datasets/org.lumivor.sample.colin27/structure-map.json");
    std::ostringstream text;
    text << file.rdbuf();
    // The document's keys are structure ids written as text, because JSON has no numeric keys, so
    // they go through stoi; the values are object ids.
    std::map<std::uint16_t, std::uint16_t> map;
    const json11::Json document = zemImagingTest::parseFixtureJson(text.str());
    for (const auto& [structure, object] : document.object_items())
        map.emplace(static_cast<std::uint16_t>(std::stoi(structure)), static_cast<std::uint16_t>(object.int_value()));
    auto model = std::make_shared<zemMorphidex::cMorphidexStateModel>();
    model->setMorphidex(zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument));
    auto objects = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
    model->setObjectStateModel(objects);
    model->setStructureIdMap(map);
    // The objects are added inside one batch, and the list is given the model only when it is
    // complete.
    objects->beginBatch();
    for (const auto& [structure, object] : map) objects->setAdded(object, true);
    objects->endBatch();
    objects->setAllVisible(true);
    anatomy->getIndexView()->getListView()->getList()->setStateModel(model);
    display.runUntilIdle();
    keep(*frame, "anatomy-index.png");

    const auto& view = anatomy->getProsectionsView();
    click(*anatomy->getTabButtons().at(3));
    keep(*frame, "prosections-browse.png");
    click(*view->getSearchToggle());
    view->getSearchField()->setText(zemCore::cString(u"heart"));
    display.runUntilIdle();
    keep(*frame, "prosections-search.png");

    // As in the loading test, row 1 is the first prosection, after the Heart directory.
    tapRow(*view, 1);
    ASSERT_TRUE(pump([&] { return view->getMode() == Mode::Prosection; }));
    keep(*frame, "prosection-card.png");

    const auto lung = series->prosection(0, "lung");
    // The loaded prosection is ended first. The loading page is then set up by signals alone, so
    // no real load moves the progress on and the picture shows it at 0.4.
    datasets->activateProsection(nullptr, nullptr, true, 0);
    datasets->prosectionWillChange.fire(lung, nullptr);
    auto progress = std::make_shared<zemCore::cProgress>();
    // Fired on the main thread itself, so no worker has to be pumped for here.
    lung->loadStarted.fire(progress);
    progress->setText(zemCore::cString(u"Loading Prosection Left Lung... "));
    progress->setProgress(0.4f);
    display.runUntilIdle();
    keep(*frame, "prosection-loading.png");
    // Ends the loading state that was set up by hand, as no real load is there to end it.
    datasets->prosectionChanged.fire(nullptr);
}

}  // namespace
