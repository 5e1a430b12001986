/*
 * Runs cLumivor without a real user interface and checks what it writes, publishes and reports.
 * Each fixture test installs a command line with startWith before it makes an application, because
 * initialize takes its options from there. Results are then read from the property store, from the
 * list of written property ids, from the calls the recording parts keep, and from the errors and
 * arguments the test subclass collects. The native application and the parts are process-wide, so
 * the fixture replaces them before a test and clears them after it.
 */
#include "app/core/cLumivor.h"

#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/core/testing/cQuietApplicationInterface.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "scenes/cScenesObjectFactory.h"
#include "scenes/cXRStateController.h"
#include "scenes/pins/cPinManager.h"

#include "volume/cApplicationInterface.h"
#include "volume/cDatasetManager.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cLumivorDataset.h"

#include "ui/overlay/cQuestionOptions.h"

#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cLocale.h"
#include "core/cNativeApplication.h"
#include "core/math/Color3.h"
#include "core/testing/LocaleTestSupport.h"
#include "core/threads/MainThread.h"

#include "system/LogOutputs.h"

#include "io/cUNCPath.h"

#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Lumivor {
namespace {

using zemCore::cString;

// A distinct pointer of a class the core only knows by name; never used.
template <typename T>
std::shared_ptr<T> standIn() {
    auto token = std::make_shared<std::max_align_t>();
    // The aliasing constructor shares ownership of the token, so releasing the last pointer frees
    // the token and never runs T's destructor. T can therefore stay an incomplete type, but the
    // result must not be dereferenced.
    return std::shared_ptr<T>(token, static_cast<T*>(static_cast<void*>(token.get())));
}

// The hooks the UI and desktop classes define, and a record of every error
// that reaches reportError, from any thread.
class cTestLumivor : public cLumivor {
public:
    bool confirmAgreement() override { return true; }
    void setWindowsDisplayable(bool) override {}
    void setWindowsShown(bool) override {}
    std::int32_t exitStatus() const override { return 0; }

    // Records the message and the calling thread first, since the error is moved away afterwards,
    // then passes it to the base class. The thread id shows whether a report was delivered
    // directly or through another thread.
    void reportError(std::shared_ptr<zemCore::cError> error) override {
        {
            // The inner block ends the lock before the base class is called, since a further
            // report from there on the same thread would wait forever on this non-recursive mutex.
            std::lock_guard held(mLock);
            reported.push_back({error->message(), std::this_thread::get_id()});
        }
        cLumivor::reportError(std::move(error));
    }
    // Consumes the argument after "-take" as its value.
    void handleArgument(std::vector<cString>::const_iterator& position,
                        std::vector<cString>::const_iterator end) override {
        // The argument is recorded before position moves, so a consumed value never shows up in
        // the list. Because position is a reference, the caller goes on from wherever it is left:
        // for -take that is the value, and the caller's own step then reaches the next argument.
        handled.push_back(*position);
        // -rest leaves position on end itself, so the calling loop must notice that before
        // stepping. A trailing -take has no value and stays where it is.
        if (*position == cString(u"-rest")) position = end;
        else if (*position == cString(u"-take") && position + 1 != end) ++position;
    }

    struct sReport {
        cString message;
        std::thread::id thread;
    };
    std::vector<sReport> reports() {
        std::lock_guard held(mLock);
        return reported;
    }
    std::vector<cString> handled;

private:
    std::mutex mLock;
    std::vector<sReport> reported;
};

class cLumivorTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        zemTest::cLocaleFixture::SetUp();
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(nullptr);
        installApplicationParts(mParts);
        // Every write into the store, in order.
        for (int id = 0; id <= 70; ++id)
            mScope.store().getEvent(KVRProperty(id)).addHandler([this](KVRProperty property, std::any) {
                // Stores the property's id, not its value, so the expected lists below are
                // KVRProperty numbers. Ids above 70 have no handler and would not appear.
                writes.push_back(static_cast<int>(property));
            });
    }
    void TearDown() override {
        installApplicationParts(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
        zemTest::cLocaleFixture::TearDown();
    }

    // The process's arguments, the program first.
    static void startWith(std::vector<cString> arguments) {
        // With {"-debug"} the installed list is {"lumivor", "-debug"}; without the name in front,
        // the first option would stand in the program's place.
        arguments.insert(arguments.begin(), cString(u"lumivor"));
        zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(arguments));
    }

    LumivorTest::cScopedPropertyStore mScope;
    cPropertyStore& store = mScope.store();
    std::shared_ptr<LumivorTest::cRecordingApplicationParts> mParts =
        std::make_shared<LumivorTest::cRecordingApplicationParts>();
    std::vector<int> writes;
};

TEST_F(cLumivorTest, ConstructionAndInitializeWriteAndPublishInOrder) {
    startWith({});
    cTestLumivor application;
    // Compares order as well as content: 7 follows 16, so the list is not in numeric order.
    // Reordering the constructor's writes breaks this even when the final values agree.
    EXPECT_EQ(writes, (std::vector<int>{1, 4, 5, 6, 13, 14, 15, 16, 7, 18, 22, 63}));
    // any_cast throws std::bad_any_cast on another type, so the slot must hold a float, not an int
    // or double of the same value.
    EXPECT_EQ(std::any_cast<float>(store.valueSlot(KVRProperty::SliceWidth)), 300.0f);
    EXPECT_EQ(store.getIntNumber(KVRProperty::HoveredStructure)->getValue(), 0);
    writes.clear();

    EXPECT_EQ(application.initialize(), 1);
    // The defaults, then the managers; no option was given.
    EXPECT_EQ(writes, (std::vector<int>{64, 66, 62, 63, 22, 23, 25, 26, 24, 67, 68, 49, 50, 51, 52, 54, 55, 56, 57,
                                        59, 60, 61, 58, 33, 35, 30, 27, 44, 36, 43}));
    EXPECT_EQ(mParts->calls, (std::vector<std::string>{"makePlaneManager", "makeSharedStateManager",
                                                       "makeFavoritesManager", "makeClassroomManager",
                                                       "makePinManager", "makeSynchronizedStateClient"}));
    EXPECT_EQ(mParts->synchronizationMask, 95);
    EXPECT_EQ(mParts->synchronizationBytes, std::vector<std::uint8_t>{3});
    EXPECT_EQ(store.getFavoritesManager(KVRProperty::FavoritesManager), application.getFavoritesManager());
    EXPECT_EQ(store.getClassroomManager(KVRProperty::ClassroomManager), application.getClassroomManager());
    EXPECT_NE(store.getPinManager(KVRProperty::PinManager), nullptr);
    EXPECT_NE(store.getSynchronizedStateClient(KVRProperty::SynchronizedStateClient), nullptr);
    EXPECT_NE(store.getXRStateController(KVRProperty::XRStateController), nullptr);
}

TEST_F(cLumivorTest, ErrorsReportedOnAnyThreadReachReportErrorUntilTheApplicationGoes) {
    startWith({});
    std::thread::id worker;
    {
        cTestLumivor application;
        application.initialize();
        // The report is made on a second thread and join waits for it, so both worker and the
        // record are complete when the main thread reads them.
        std::thread thread([&] {
            worker = std::this_thread::get_id();
            zemCore::cErrorProducer::reportGlobally(std::make_shared<zemCore::cError>(2, cString(u"worker failure")));
        });
        thread.join();
        const auto reports = application.reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].message, cString(u"worker failure"));
        // Equal ids mean reportError ran on the reporting thread itself and was not queued for the
        // main thread. An override must therefore cope with concurrent calls.
        EXPECT_EQ(reports[0].thread, worker);
    }
    // Gone with the application: a later report reaches nobody's dead object.
    zemCore::cErrorProducer::reportGlobally(std::make_shared<zemCore::cError>(2, cString(u"after")));
}

// One command line with the property to look at afterwards. expected holds a Color3<float>, a
// cString or a bool; another type would end in the bool branch of the test and throw
// std::bad_any_cast.
struct sOptionCase {
    const char* what;
    std::vector<const char*> arguments;
    KVRProperty property;
    std::any expected;
};

class cFirstPassTest : public cLumivorTest, public testing::WithParamInterface<sOptionCase> {};

// The value as it stands after the defaults and the first pass.
TEST_P(cFirstPassTest, SetsTheProperty) {
    std::vector<cString> arguments;
    for (const char* argument : GetParam().arguments) arguments.emplace_back(argument);
    startWith(arguments);
    cTestLumivor application;
    application.initialize();
    const std::any& value = store.valueSlot(GetParam().property);
    // The pointer form of any_cast gives null on a type mismatch and so selects the comparison.
    // The stored value is then read with the throwing form, so a property of the wrong type fails
    // too.
    if (const auto* color = std::any_cast<zemMath::Color3<float>>(&GetParam().expected))
        EXPECT_EQ(std::any_cast<zemMath::Color3<float>>(value), *color);
    else if (const auto* text = std::any_cast<cString>(&GetParam().expected))
        EXPECT_EQ(std::any_cast<cString>(value), *text);
    else
        EXPECT_EQ(std::any_cast<bool>(value), std::any_cast<bool>(GetParam().expected));
}

// For "#00FF80" the pairs 00, FF and 80 are 0, 255 and 128, giving 0, 1 and 128/255, about 0.502.
// In the eight-digit row the last pair, 40, is dropped. Tests are named by index, Case0 to Case7,
// because GoogleTest names cannot hold the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(Cases, cFirstPassTest, testing::Values(
    sOptionCase{"RGB", {"-background-color", "#00FF80"}, KVRProperty::BackgroundColor,
                zemMath::Color3<float>(0, 1, 128 / 255.0f)},
    sOptionCase{"RGBA, alpha ignored", {"-background-color", "#00ff8040"}, KVRProperty::BackgroundColor,
                zemMath::Color3<float>(0, 1, 128 / 255.0f)},
    sOptionCase{"no colour: the default", {}, KVRProperty::BackgroundColor, zemMath::Color3<float>(0, 0, 0)},
    sOptionCase{"debug", {"-debug"}, KVRProperty::DebugOptions, true},
    sOptionCase{"disable-thumbnails", {"-disable-thumbnails"}, KVRProperty::ThumbnailsEnabled, false},
    sOptionCase{"xr-lite-support", {"-xr-lite-support"}, KVRProperty::XRLiteSupport, true},
    sOptionCase{"no xr-lite-support", {"-debug"}, KVRProperty::XRLiteSupport, false},
    sOptionCase{"lesson-index", {"-lesson-index", "file:///lessons/start.html"}, KVRProperty::LessonIndex,
                cString(u"file:///lessons/start.html")}),
    [](const testing::TestParamInfo<sOptionCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(cLumivorTest, InvalidBackgroundColorThrowsWithTheWholeText) {
    // In turn: no leading #, three digits, five digits, a letter that is not hexadecimal, and nine
    // digits. The accepted forms above have six or eight digits after the #.
    for (const char* value : {"00FF80", "#0F8", "#00FF8", "#00GG80", "#00FF80401"}) {
        SCOPED_TRACE(value);
        startWith({cString(u"-background-color"), cString(value)});
        cTestLumivor application;
        try {
            application.initialize();
            ADD_FAILURE() << "taken";
        } catch (const zemCore::cExceptionBase& exception) {
            EXPECT_EQ(exception.message, cString(u"Invalid color string: ") + cString(value));
        }
    }
}

TEST_F(cLumivorTest, LocaleIsTheNamedOneElseTheDefaultSetExplicitly) {
    // A language that neither command line names, so an initialize that left the locale alone
    // would be seen as ja.
    setCurrentCode(u"ja");
    startWith({});
    {
        cTestLumivor application;
        application.initialize();
        // The system's language again (English in this fixture), not the one set before.
        EXPECT_EQ(zemCore::cLocale::current().getCode(), cString(u"en"));
    }
    startWith({cString(u"-locale"), cString(u"pt-BR")});
    cTestLumivor application;
    application.initialize();
    EXPECT_EQ(zemCore::cLocale::current().getCode(), cString(u"pt-BR"));
}

TEST_F(cLumivorTest, LaterPassHandsEveryArgumentOnAfterWhatTheHandlerConsumed) {
    startWith({});
    cTestLumivor application;
    const auto pass = [&](std::vector<cString> arguments) {
        application.handled.clear();
        EXPECT_FALSE(application.processOptions(arguments, false));
        return application.handled;
    };
    // -take moves position to "value", so the next argument handed on is "b" and three of the four
    // are recorded.
    EXPECT_EQ(pass({cString("a"), cString("-take"), cString("value"), cString("b")}),
              (std::vector<cString>{cString("a"), cString("-take"), cString("b")}));
    EXPECT_EQ(pass({cString("a"), cString("-rest"), cString("b"), cString("c")}),
              (std::vector<cString>{cString("a"), cString("-rest")}));
    EXPECT_EQ(pass({cString("-take")}), std::vector<cString>{cString("-take")});
    EXPECT_TRUE(pass({}).empty());
}

TEST_F(cLumivorTest, ToolManagerAndDevelopmentPublishOnlyAChangeTheCoordinatorEveryTime) {
    startWith({});
    cTestLumivor application;
    writes.clear();
    const auto tools = standIn<cToolManager>();
    application.setToolManager(tools);
    application.setToolManager(tools);
    const auto development = standIn<cDevelopment>();
    application.setDevelopment(development);
    application.setDevelopment(development);
    EXPECT_EQ(application.getDevelopment(), development);
    const auto coordinator = standIn<cApplicationStateCoordinator>();
    application.setStateCoordinator(coordinator);
    application.setStateCoordinator(coordinator);
    // Six calls make four writes: 39 and 10 once each, since the second call brings the pointer
    // already held, and 34 twice.
    EXPECT_EQ(writes, (std::vector<int>{39, 10, 34, 34}));
    EXPECT_EQ(store.getToolManager(KVRProperty::ToolManager), tools);
}

TEST_F(cLumivorTest, ActiveDatasetGoesToThePinManagerAndLoadedModelsAreAnnounced) {
    startWith({cString(u"-enableAutoHighlight")});
    cTestLumivor application;
    application.initialize();
    int modelsLoaded = 0;
    application.modelsLoadedEvent.addHandler([&] { ++modelsLoaded; });
    installApplicationInterface(std::make_shared<LumivorTest::cQuietApplicationInterface>());
    zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeApp::cScenesObjectFactory>());
    auto manager = std::make_shared<cDatasetManager>();
    // Setting the manager has three effects checked here: it is published, a model manager is made
    // with the auto-highlight option, and the application starts listening to datasetChanged.
    application.setDatasetManager(manager);
    EXPECT_TRUE(mParts->autoHighlight);
    EXPECT_EQ(store.getDatasetManager(KVRProperty::DatasetManager), manager);
    EXPECT_EQ(mParts->calls.back(), "makeModelManager");
    EXPECT_NE(store.getModelManager(KVRProperty::ModelManager), nullptr);

    const auto pins = store.getPinManager(KVRProperty::PinManager);
    auto dataset = std::make_shared<cLumivorDataset>(json11::Json::object{}, nullptr);
    dataset->createDatasetPins();
    dataset->setLoadState(DatasetLoadState::Loaded);
    manager->datasetChanged.fire(dataset, nullptr);
    EXPECT_EQ(pins->getDataset(), dataset);
    EXPECT_EQ(modelsLoaded, 1);

    // With no new dataset the pin manager lets go of the old one, and nothing is announced: the
    // count stays at 1.
    manager->datasetChanged.fire(nullptr, dataset);
    EXPECT_EQ(pins->getDataset(), nullptr);
    EXPECT_EQ(modelsLoaded, 1);
    zemVolumeApp::installDatasetObjectFactory(nullptr);
    installApplicationInterface(nullptr);
}

// An application of the core only, not of the product's class.
class cOtherApplication : public zemCore::cApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

// The application is made once per process, so each class is tried in a
// child process of its own.
TEST(cLumivorInstanceDeathTest, InstanceIsTheApplicationOnlyWhenItIsOfThisClass) {
    // Holds factories, not objects, so that each application is constructed inside the child
    // process and the parent never makes one here.
    const struct {
        const char* what;
        std::function<std::unique_ptr<zemCore::cApplication>()> factory;
        bool ours;
    } rows[]{{"the product's", [] { return std::make_unique<cTestLumivor>(); }, true},
             {"another class", [] { return std::make_unique<cOtherApplication>(); }, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The child's verdict travels only in its exit status, 0 for right and 1 for wrong.
        // std::_Exit ends it without running destructors or exit handlers. The empty pattern
        // accepts whatever the child printed to stderr.
        EXPECT_EXIT(
            {
                zemCore::cApplication::setFactory(row.factory);
                zemCore::cApplication* made = zemCore::cApplication::instance();
                cLumivor* ours = cLumivor::getInstance();
                const bool right = made != nullptr && (row.ours ? static_cast<zemCore::cApplication*>(ours) == made
                                                                : ours == nullptr);
                std::_Exit(right ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST_F(cLumivorTest, DebugLogGoesIntoTheNamedFolder) {
    lumivorTesting::cScratchFolder folder;
    startWith({cString(u"-debug-log"), cString(folder.path())});
    cTestLumivor application;
    application.initialize();
    const auto log = zemUtilities::getFileLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->logFile().getPath().toString(), cString(folder / "ZEMLog.log"));
    // What the program logs (a refused link, say) and the errors it reports
    // are both in the file.
    application.log(1, cString(u"A link of another scheme is not opened: ftp://x"));
    application.reportError(std::make_shared<zemCore::cError>(2, cString(u"The share failed.")));
    // Read while the application and its log are still alive, so each line has to reach the file
    // when it is logged, not at close.
    std::ifstream file(folder / "ZEMLog.log");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("A link of another scheme is not opened: ftp://x\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("The share failed.\r\n"), std::string::npos) << text;
    // An empty location takes no line: later tests write nowhere.
    zemUtilities::installFileLog(zemIO::cUNCPath());
}

// Shows the question by ticking the check box of what it is given.
class cTickingLumivor : public cTestLumivor {
public:
    zemUI::UserOption showQuestion(std::shared_ptr<zemUI::cQuestionOptions> options) override {
        shown = options;
        options->setVerificationChecked(true);
        return zemUI::kUserOptionYes;
    }
    std::shared_ptr<zemUI::cQuestionOptions> shown;
};

TEST_F(cLumivorTest, AskShowsACloneAndCopiesItsCheckBoxBack) {
    startWith({});
    cTickingLumivor application;
    zemUI::cQuestionOptions options(cString(u"Question?"), cString(u"Title"), 2, 4);
    EXPECT_EQ(application.ask(options), zemUI::kUserOptionYes);
    EXPECT_NE(application.shown.get(), &options);
    EXPECT_EQ(application.shown->getMessage(), cString(u"Question?"));
    // The tick was set on the clone, so it can be here only if ask copied it back.
    EXPECT_TRUE(options.isVerificationChecked());
}

TEST_F(cLumivorTest, AskAnswersCancelWithoutShowingAndKeepsTheCheckBox) {
    startWith({});
    // cTestLumivor does not override showQuestion, query or canStart, so the answers below are the
    // core's own.
    cTestLumivor application;
    zemUI::cQuestionOptions options(cString(u"Question?"), cString(u"Title"), 2, 4);
    options.setVerificationText(cString(u"Don't ask again"));
    options.setVerificationChecked(true);
    EXPECT_EQ(application.ask(options), 3);
    EXPECT_TRUE(options.isVerificationChecked());
    EXPECT_EQ(application.query(), 0);
    EXPECT_TRUE(application.canStart(0));
    EXPECT_EQ(application.getCurrentQuestion(), nullptr);
}

}  // namespace
}  // namespace Lumivor
