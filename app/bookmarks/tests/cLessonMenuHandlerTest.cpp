#include "app/bookmarks/cLessonMenuHandler.h"
#include "app/bookmarks/testing/LessonViewTestSupport.h"
#include "app/core/testing/cRecordingApplicationParts.h"

#include "ui/cUIApplication.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/menus/cMenuItem.h"
#include "ui/widgets/cImageButton.h"
#include "ui/windows/cFrame.h"

#include "system/cUtilityApplication.h"

#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace LumivorTest {
namespace {

using zemCore::cString;

// The menu manager's "Open Lesson" item, found through the seam under its
// key; any other key has no item.
class cOpenLessonParts : public cRecordingApplicationParts {
public:
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(Lumivor::cMenuManager&, const cString& key) override {
        asked.push_back(key.utf8());
        return key == cString("Open Lesson") ? item : nullptr;
    }
    std::shared_ptr<zemUI::cMenuItem> item = std::make_shared<zemUI::cMenuItem>(zemUI::MenuItemKind::Plain);
    std::vector<std::string> asked;
};

// An open dialog that logs its filters and owner and chooses the file it
// was given, or is cancelled.
class cOpeningPeer : public zemUI::cFileChooserPeer {
public:
    cOpeningPeer(std::weak_ptr<zemUI::cFileChooser> chooser, std::optional<zemIO::cFile> choice, std::string& log)
        : mChooser(std::move(chooser)), mChoice(std::move(choice)), mLog(log) {}

    zemCore::ExitStatus runOpenDialog(zemUI::cWindow* owner) override {
        const auto chooser = mChooser.lock();
        for (const auto& filter : chooser->getFilters()) {
            mLog += std::string(filter->getDescription().utf8()) + ":";
            for (const auto& extension : filter->getExtensions()) mLog += std::string(" ") + extension.utf8();
        }
        mLog += owner ? " over a window" : " over none";
        if (!mChoice) return zemUI::kUserOptionCancel;
        chooser->replaceSelectedFiles({*mChoice});
        return zemUI::kUserOptionOK;
    }
    zemCore::ExitStatus runSaveDialog(zemUI::cWindow*, const zemIO::cUNCPath&) override { return 3; }
    zemCore::ExitStatus runFolderDialog(const cString&, zemUI::cWindow*) override { return 3; }
    int getSelectedFilterIndex() const override { return 0; }

private:
    std::weak_ptr<zemUI::cFileChooser> mChooser;
    std::optional<zemIO::cFile> mChoice;
    std::string& mLog;
};

class cLessonMenuHandlerTest : public cLessonViewFixture {
protected:
    void SetUp() override {
        cLessonViewFixture::SetUp();
        Lumivor::installApplicationParts(parts);
    }
    void TearDown() override {
        zemUI::installFileChooserPeerMaker(nullptr);
        cLessonViewFixture::TearDown();
        Lumivor::installApplicationParts(nullptr);
    }

    // The next dialogs choose the file, or are cancelled without one.
    void answerDialogs(std::optional<zemIO::cFile> choice) {
        zemUI::installFileChooserPeerMaker([this, choice](std::weak_ptr<zemUI::cFileChooser> chooser) {
            return std::make_shared<cOpeningPeer>(std::move(chooser), choice, dialogLog);
        });
    }

    std::shared_ptr<cOpenLessonParts> parts = std::make_shared<cOpenLessonParts>();
    std::string dialogLog;
};

// The item of KVRProperty::MenuManager's menu manager opens a local HTML file
// in the pane: a cancelled dialog leaves the page, a chosen ".htm" file is
// shown away from home. A later menu manager takes the command over, and none
// is run once the view is gone.
TEST_F(cLessonMenuHandlerTest, OpenLessonShowsTheChosenFile) {
    const auto menus = std::make_shared<int>(0);
    const auto menuManager = std::shared_ptr<Lumivor::cMenuManager>(menus, reinterpret_cast<Lumivor::cMenuManager*>(menus.get()));
    store().setValue(Lumivor::KVRProperty::MenuManager, menuManager);
    makeView();
    EXPECT_EQ(parts->asked, (std::vector<std::string>{"Open Lesson"}));

    answerDialogs(std::nullopt);
    parts->item->triggered.fire(*parts->item);
    settle();
    EXPECT_EQ(dialogLog, "HTML Files: htm html over none");
    EXPECT_EQ(shown(), kHome);
    EXPECT_TRUE(view->isAtHome());

    writeFile(lessons / "anatomy.htm", "<html><body>Anatomy</body></html>\n");
    const zemIO::cFile chosen(cString((lessons / "anatomy.htm").c_str()));
    addPage(chosen.toURI().toString().utf8());
    answerDialogs(chosen);
    parts->item->triggered.fire(*parts->item);
    settle();
    EXPECT_EQ(shown(), std::string(chosen.toURI().toString().utf8()));
    EXPECT_FALSE(view->isAtHome());
    EXPECT_TRUE(view->getNavigationPanel()->getHomeButton()->isEnabled());

    // Another menu manager: the old item no longer opens anything.
    const auto later = std::make_shared<cOpenLessonParts>();
    const auto oldItem = parts->item;
    parts->item = later->item;
    store().setValue(Lumivor::KVRProperty::MenuManager,
                     std::shared_ptr<Lumivor::cMenuManager>(menus, reinterpret_cast<Lumivor::cMenuManager*>(menus.get())));
    dialogLog.clear();
    oldItem->triggered.fire(*oldItem);
    EXPECT_TRUE(dialogLog.empty());
    parts->item->triggered.fire(*parts->item);
    EXPECT_FALSE(dialogLog.empty());

    // Once the view is gone the command does nothing, and its handler
    // left the item.
    layout->removeConstraint(view);
    root->removeComponent(view);
    settle();
    view.reset();
    dialogLog.clear();
    parts->item->triggered.fire(*parts->item);
    EXPECT_TRUE(dialogLog.empty());
    auto gone = std::make_shared<Lumivor::cLessonView>(uri(kHome), fallback);
    const auto handler = std::make_shared<Lumivor::cLessonMenuHandler>(gone);
    gone.reset();
    parts->item->triggered.fire(*parts->item);
    EXPECT_TRUE(dialogLog.empty());
}

// The product's application: a user interface with a main window, and the
// command line's options.
class cLessonTestApplication : public zemUI::cUIApplication, public zemUtilities::cUtilityApplication {};

// The options of the command line and the main window need the product's
// application, which a process makes once: the checks run in a child of
// their own, which makes it before the view's window and browser.
class cLessonOptionsSetup : public cLessonViewFixture {
public:
    void TestBody() override {}
    using cLessonViewFixture::SetUp;
    using cLessonViewFixture::TearDown;
    using cLessonViewFixture::engine;
    using cLessonViewFixture::fallback;
    using cLessonViewFixture::makeView;
    using cLessonViewFixture::pane;
    using cLessonViewFixture::root;
    using cLessonViewFixture::settle;
    using cLessonViewFixture::kHome;
    using cLessonViewFixture::uri;
};

// The clearing flags are assigned in the options' order (both give 15),
// verbose navigation follows its option; the pane takes the window's scale
// factor when it shows, and the main window's new one with a plain reload.
TEST(cLessonViewOptionsTest, OptionsAndScaleFactorsSetUpThePane) {
    const auto run = []() -> std::string {
        zemCore::cApplication::setFactory([] { return std::make_unique<cLessonTestApplication>(); });
        auto* application = dynamic_cast<cLessonTestApplication*>(zemCore::cApplication::instance());
        if (application == nullptr) return "the product's application was not made\n";
        cLessonOptionsSetup setup;
        setup.SetUp();
        if (testing::Test::HasFatalFailure()) return "no window\n";
        auto& engine = setup.engine;
        auto& root = setup.root;
        const auto pane = [&setup] { return setup.pane(); };
        std::string failures;
        const struct {
            std::vector<const char*> options;
            int flags;
            bool verbose;
        } rows[] = {
            {{}, 0, false},
            {{"-clear-http-auth"}, 4, false},
            {{"-clear-all-html-user-data"}, 15, false},
            {{"-clear-all-html-user-data", "-clear-http-auth"}, 15, false},
            {{"-verbose-html-navigation"}, 0, true},
        };
        for (const auto& row : rows) {
            std::vector<cString> arguments{cString("lumivor")};
            for (const char* option : row.options) arguments.emplace_back(option);
            application->parseOptions(arguments, 1, true);
            const auto lesson = std::make_shared<Lumivor::cLessonView>(cLessonOptionsSetup::uri(cLessonOptionsSetup::kHome),
                                                                       setup.fallback);
            lesson->ensurePeer();
            const int flags = lesson->getHTMLPane()->getUserDataClearingFlags();
            const bool verbose = lesson->getHTMLPane()->isVerboseNavigation();
            if (flags != row.flags || verbose != row.verbose)
                failures += std::to_string(row.options.size()) + " options: flags " + std::to_string(flags) +
                            (verbose ? " verbose" : " quiet") + "\n";
        }
        application->parseOptions({cString("lumivor")}, 1, true);

        const auto mainWindow = std::make_shared<zemUI::cFrame>(cString("Lumivor"));
        application->setMainWindow(mainWindow, false);
        setup.makeView();
        if (pane()->getScaleFactor() != root->getScaleFactor())
            failures += "scale factor " + std::to_string(pane()->getScaleFactor()) + " when shown\n";
        const std::size_t reloads = engine->reloads().size();
        mainWindow->scaleFactorChanged.fire(2.0f);
        setup.settle();
        if (pane()->getScaleFactor() != 2.0f) failures += "scale factor " + std::to_string(pane()->getScaleFactor()) + "\n";
        if (engine->reloads().size() != reloads + 1 ||
            !(engine->reloads().back() == host::sFakeReload{cLessonOptionsSetup::kHome, false}))
            failures += "no plain reload of the page\n";
        setup.TearDown();
        application->setMainWindow(nullptr, false);
        return failures;
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failures = run();
            std::fputs(failures.c_str(), stderr);
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace LumivorTest
