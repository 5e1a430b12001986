/*
 * Runs the program's start-up on a worker thread and finishes it on the main thread. start creates
 * the thread, whose run method goes through runStartup; its exit status or exception then reaches
 * threadFinished, which either completes the start through afterStart or exits the application.
 * The steps hand their results on through the property store, the application object and the
 * installed services, so their order is part of the contract. The virtual steps are empty here and
 * are called at fixed points between the others. Failures travel in two ways, as an exit status or
 * as an exception that is thrown again on the main thread.
 */
#include "app/core/cInitializer.h"

#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/PreferenceOverrides.h"
#include "app/core/PreferencesV5Migration.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cLumivor.h"
#include "app/core/cLumivorApplicationInterface.h"
#include "app/core/cLumivorError.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"

#include "scenes/cScenesObjectFactory.h"

#include "volume/cApplicationInterface.h"
#include "volume/cDatasetManager.h"
#include "volume/cDatasetObjectFactory.h"

#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexView.h"
#include "termdb/loadMorphidex.h"

#include "ui/cUIApplication.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "canvas/cFont.h"

#include "net/cFileDownloader.h"

#include "system/PreferenceLocations.h"
#include "system/cFutureAction.h"
#include "system/cPreferences.h"
#include "system/cPreferencesJSON.h"

#include "io/SpecialFolder.h"
#include "io/cFile.h"
#include "io/cURI.h"

#include "core/cError.h"
#include "core/text/LocalizedString.h"
#include "core/threads/cThread.h"

#include <optional>
#include <string>

namespace Lumivor {

namespace {

using zemCore::cString;

// Identifiers of the localized status texts shown with the progress, and of the message for a
// start without datasets.
constexpr std::int32_t checkingGraphicsText = 391;
constexpr std::int32_t loadingPreferencesText = 386;
constexpr std::int32_t initializingInterfaceText = 389;
constexpr std::int32_t initializingDatasetsText = 987;
constexpr std::int32_t noDatasetsText = 327;

// The object's address serves as the listener key, so adding and removing must both use the same
// initializer.
std::uint64_t listenerOwner(const cInitializer* initializer) {
    return reinterpret_cast<std::uintptr_t>(initializer);
}

// The built-in views, read only from the program's own data.
struct sBuiltInView {
    const char16_t* name;
    KVRProperty property;
};
// Pairs each document with the property its view is published under. loadTermDatabase goes through
// them in this order and stops at the first that fails.
constexpr sBuiltInView builtInViews[] = {{u"regions.json", KVRProperty::RegionsView},
                                         {u"systems.json", KVRProperty::SystemsView},
                                         {u"layers.json", KVRProperty::LayersView}};

// The server's body as JSON; none when it is not valid JSON.
std::optional<json11::Json> parseBody(const zemNetworking::cFileDownloader& downloader) {
    const auto data = downloader.getData();
    if (!data) return std::nullopt;
    // Built from pointer and length, because a downloaded body need not end in a zero byte.
    const std::string text(reinterpret_cast<const char*>(data->data()), static_cast<std::size_t>(data->size()));
    std::string error;
    json11::Json document = json11::Json::parse(text, error);
    // json11 reports a parse failure through the error text, not through the returned value, which
    // would just be a null document.
    if (!error.empty()) return std::nullopt;
    return document;
}

}  // namespace

cInitializer::cInitializer(cLumivor& application) : mApplication(application) {
    auto font = std::make_shared<zemGraphics::cFont>();
    font->setSize(14);
    // Published on construction, so the font is in the store before start is called and before any
    // worker thread exists.
    cPropertyStore::instance().setValue(KVRProperty::LabelFont, font);
}

cInitializer::~cInitializer() {
    // The threads' completion goes through copies of the listeners, which
    // hold only a weak reference; the threads themselves go with this object.
    if (mStartupThread) mStartupThread->completionEvent.removeListener(listenerOwner(this));
    if (mOtherThread) mOtherThread->completionEvent.removeListener(listenerOwner(this));
}

void cInitializer::start(InitializerMode mode) {
    if (mode == InitializerMode::Deferred) {
        // The deferred call holds only a weak reference: if the initializer is gone by the time
        // the message loop runs, nothing is started.
        std::weak_ptr<cInitializer> weak = weak_from_this();
        // Start-up goes on only once the message loop runs.
        zemUtilities::performLater([weak] {
            if (const auto self = weak.lock()) self->start(InitializerMode::Startup);
        });
        return;
    }
    // Set before the thread starts, since runStartup reads it there and afterStart reads it later
    // on the main thread.
    mMode = mode;
    bool flag = false;
    startEvent.fire(mode, flag);
    const std::shared_ptr<cInitializer> self = shared_from_this();
    // The thread shares ownership of this object as its runnable while this object keeps the
    // thread, so the two hold each other until threadFinished lets the thread go.
    auto thread = std::make_shared<zemCore::cThread>(self, true, cString(u"cInitializer"));
    std::weak_ptr<cInitializer> weak = self;
    // Added before the thread starts, so that even a run that ends at once is noticed. The weak
    // reference keeps the listener from adding another owner to the cycle.
    thread->completionEvent.addListener(listenerOwner(this),
                                        [weak](zemCore::ExitStatus status, zemCore::cExceptionBase& failure) {
                                            if (const auto alive = weak.lock()) alive->threadFinished(status, failure);
                                        });
    const bool startup = mode == InitializerMode::Startup;
    (startup ? mStartupThread : mOtherThread) = thread;
    if (startup) {
        // The thread is made known to the UI application before it runs. An application that is
        // not a cUIApplication simply gets no start-up task.
        if (auto* ui = dynamic_cast<zemUI::cUIApplication*>(&mApplication)) ui->setStartupTask(thread);
    }
    thread->start();
}

void cInitializer::createMainWindow() {}
void cInitializer::createDatasetManager() {}
void cInitializer::createUndoAndMenus() {}
void cInitializer::createToolbar() {}
void cInitializer::toolManagerCreated() {}

void cInitializer::run() {
    // An exception from runStartup skips this assignment; it reaches threadFinished as the failure
    // instead of as a status.
    setExitStatus(runStartup());
}

zemCore::ExitStatus cInitializer::runStartup() {
    // A thread of any other mode does no work and counts as completed, and afterStart likewise
    // does nothing for it.
    if (mMode != InitializerMode::Startup) return completed;

    const auto user = zemUtilities::getUserPreferences();
    // The start's saves (the datasets' load marker, managed preferences)
    // are written beside it: each waits for the disk twice.
    struct sSavesBeside {
        zemUtilities::cPreferencesJSON* store;
        // Switches the mode back on every way out, including early returns and exceptions. The raw
        // pointer stays valid because the shared pointer it comes from is declared earlier and so
        // destroyed later.
        ~sSavesBeside() {
            if (store) store->setSavesBeside(false);
        }
    } const beside{dynamic_cast<zemUtilities::cPreferencesJSON*>(user.get())};
    if (beside.store) beside.store->setSavesBeside(true);
    // The three sources are applied before the agreement is confirmed and before any step below
    // reads a setting.
    if (const auto start = zemUtilities::getPreferences(zemIO::SpecialFolder::Start)) applyManagedPreferences(*start, 0);
    if (user) applyManagedPreferences(*user, 4);
    const zemIO::cUNCPath programFolderFile(zemIO::getSpecialFolder(zemIO::SpecialFolder::Application),
                                            zemIO::cUNCPath(zemUtilities::getPreferencesFileName()));
    if (zemIO::cFile(programFolderFile).exists()) {
        if (const auto program = zemUtilities::getPreferences(zemIO::SpecialFolder::Application))
            applyManagedPreferences(*program, 6);
    }

    // Comes before the start-up window and all loading, so a user who declines sees neither. The
    // separate status lets threadFinished tell this from a failure.
    if (!mApplication.confirmAgreement()) return agreementDeclined;
    mApplication.showStartupWindow();

    cPropertyStore& store = cPropertyStore::instance();
    cApplicationParts& parts = getApplicationParts();
    // The registry lists the classrooms of the key that signs the request:
    // without a stored key there is nothing to ask for.
    if (store.getBool(KVRProperty::DeveloperToolsShown) && user &&
        !user->getString(cString(u"classrooms/accessKey"), cString()).isEmpty()) {
        if (const auto classrooms = mApplication.getClassroomManager()) parts.requestClassroomList(*classrooms);
    }

    // The fixed steps up to the dataset load add 0.05, 0.05 within loadTermDatabase, 0.05, 0.1 and
    // 0.1, which is 0.35 in all; loadDatasets receives the application's own start-up progress.
    advanceProgress(0.05f, zemCore::getLocalizedString(checkingGraphicsText));
    if (!loadTermDatabase()) return failed;
    advanceProgress(0.05f, zemCore::getLocalizedString(loadingPreferencesText));
    loadUserPreferences();

    mApplication.setToolManager(std::make_shared<cToolManager>());
    // The tool manager is already set on the application here, so an override can use it.
    toolManagerCreated();
    // The datasets and states ask for the application through these, and
    // make their scene objects through the scenes' factory; the bookmarks'
    // states are read through them too, so they come before the bookmarks.
    installApplicationInterface(std::make_shared<cLumivorApplicationInterface>(mApplication));
    zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeApp::cScenesObjectFactory>());
    installStateServices(std::make_shared<cApplicationStateServices>(store));
    if (const auto favorites = mApplication.getFavoritesManager()) parts.loadFavorites(*favorites);
    zemUI::selectSystemTheme();
    // Runs after the interface, the object factory and the state services are installed, and must
    // have set the manager by the time it is fetched for loading below.
    createDatasetManager();
    advanceProgress(0.1f, zemCore::getLocalizedString(initializingInterfaceText));
    createUndoAndMenus();
    createToolbar();
    advanceProgress(0.1f, zemCore::getLocalizedString(initializingDatasetsText));

    const auto datasets = mApplication.getDatasetManager();
    // Without a dataset manager nothing can load: the same failure as a
    // manager that loaded nothing.
    const int loaded = datasets ? datasets->loadDatasets(mApplication.getStartupProgress()) : 1;
    // 0 means loaded. 2 ends the start without the message about missing datasets, while any other
    // value, such as the 1 used for a missing manager, reports it first.
    if (loaded == 2) return failed;
    if (loaded != 0) {
        reportNoDatasets();
        return failed;
    }

    // A step of 0 leaves the progress where it is and changes only the text.
    advanceProgress(0.0f, zemCore::getLocalizedString(initializingInterfaceText));
    createMainWindow();
    if (const auto favorites = mApplication.getFavoritesManager()) parts.makeFavoritesReady(*favorites);
    // Placed after the main window step, since it does nothing while there is no state
    // coordinator.
    applyBackfaceCulling();
    // Adding a full 1 fills the progress from wherever it stands, because it stops at 1; the empty
    // text keeps the last status.
    advanceProgress(1.0f, cString());
    return completed;
}

void cInitializer::reportNoDatasets() {
    report(std::make_shared<cLumivorError>(3,
                                           zemCore::getLocalizedString(noDatasetsText)
                                               .replaceAll(cString(u"<SUPPORT_EMAIL>"), cString(LUMIVOR_SUPPORT_EMAIL)),
                                           cString()),
           false);
}

void cInitializer::applyBackfaceCulling() {
    const auto user = zemUtilities::getUserPreferences();
    bool culling = user && user->getBool(cString(u"enableBackfaceCulling"), false);
    const cString option(u"enableBackfaceCulling");
    // The command-line option wins over the preference in both directions: with the preference on
    // and the option given as 0, culling is off, and only the exact text 1 turns it on.
    if (mApplication.hasOption(option)) culling = mApplication.option(option) == cString(u"1");
    if (const auto coordinator = stateCoordinator())
        coordinator->setBackfaceCulling(culling);
}

void cInitializer::advanceProgress(float step, const cString& text) {
    // A negative step changes only the text, just as an empty text changes only the progress.
    if (step >= 0.0f) setProgress(progress() + step);
    if (!text.isEmpty()) setText(text);
}

// Works in two stages: the database is assembled from documents supplied by the lambda and
// published, then each view is built on top of it. If a view fails, the database and the views
// made before it stay in the store, but the start ends as failed.
bool cInitializer::loadTermDatabase() {
    advanceProgress(0.05f, cString());
    // A failure to fetch a required file from the server is not a broken
    // database: it ends the start-up with the server's address.
    std::optional<zemCore::cExceptionBase> fetchFailure;
    const cString termsName(u"MorphidexTerms.json");
    const cString optionalName(u"layer.json");
    std::shared_ptr<zemMorphidex::cMorphidex> database;
    try {
        database = zemMorphidex::loadMorphidex([&](const cString& name) -> json11::Json {
            // The terms come with the program only.
            if (name == termsName) return zemMorphidex::readBuiltInMorphidexDocument(name);
            try {
                return loadTermDatabaseFile(name, name != optionalName);
            } catch (const zemCore::cExceptionBase& failure) {
                // Kept aside so that the outer handler can tell a failed fetch from a faulty
                // database, even if the loader passes on a different exception.
                fetchFailure = failure;
                throw;
            }
        });
    } catch (const zemCore::cExceptionBase& failure) {
        // Leaves this method as an exception, so it ends the run without a status and is thrown
        // again by threadFinished. Any other failure is reported here and becomes the failed
        // status.
        if (fetchFailure) throw *fetchFailure;
        reportError(failure.message);
        return false;
    }
    cPropertyStore& store = cPropertyStore::instance();
    // The store shares ownership of the database, and the loop below passes the same pointer to
    // the views.
    store.setValue(KVRProperty::TermDatabase, database);
    for (const sBuiltInView& view : builtInViews) {
        try {
            std::shared_ptr<zemMorphidex::cMorphidexView> made = zemMorphidex::cMorphidex::loadView(
                database, zemMorphidex::readBuiltInMorphidexDocument(cString(view.name)));
            store.setValue(view.property, made);
        } catch (const zemCore::cExceptionBase& failure) {
            reportError(cString(view.name) + cString(u": ") + failure.message);
            return false;
        }
    }
    return true;
}

// With the option given and the server answering 404, a required document throws, while the
// optional "layer.json" falls through to the built-in one. Without the option no request is made.
json11::Json cInitializer::loadTermDatabaseFile(const cString& name, bool required) {
    const cString option(u"morphidex-url");
    if (mApplication.hasOption(option)) {
        const zemIO::cURI address(zemIO::cURI(mApplication.option(option), true), name, true);
        zemNetworking::cFileDownloader downloader(address, mDownloadTimeout);
        downloader.run();
        const auto response = downloader.getResponse();
        // A 200 answer whose body is not JSON is treated like a missing file, so an HTML error
        // page does not pass for a document.
        if (response && response->getStatusNumber() == 200) {
            if (auto document = parseBody(downloader)) return *document;
        }
        if (required)
            throw zemCore::cExceptionBase(cString(u"Required morphidex file not found (") + address.toString() +
                                          cString(u")"));
    }
    return zemMorphidex::readBuiltInMorphidexDocument(name);
}

// The migration runs before the first-time flag is read, so the flag is taken from the preferences
// as they stand afterwards. Without user preferences, or without a stored value, the user counts
// as new.
void cInitializer::loadUserPreferences() {
    const auto user = zemUtilities::getUserPreferences();
    if (!mOlderPreferencesSuppressed && user) {
        const zemIO::cFile older(zemIO::cUNCPath(user->file().getPath(), zemIO::cUNCPath(cString(u"PreferencesV5.xml"))));
        if (older.exists()) migratePreferencesV5(older, user);
    }
    cPropertyStore::instance().setValue(KVRProperty::FirstTimeUser,
                                        user ? user->getBool(cString(u"first time user"), true) : true);
}

// Runs for either thread, so both slots are checked and only finished ones are released. This
// comes before the throw below; otherwise a failed run would leave the thread and this object
// holding each other.
void cInitializer::threadFinished(zemCore::ExitStatus status, const zemCore::cExceptionBase& failure) {
    // A thread keeps its runnable, this initializer, for as long as it
    // lives: a finished one goes, so that the two do not keep each other.
    for (auto* thread : {&mStartupThread, &mOtherThread})
        if (*thread && (*thread)->state() == zemCore::ThreadState::Finished) thread->reset();
    // A failure counts as present only if it has a message. Throwing here carries the worker's
    // exception over to the main thread and skips both afterStart and the exit.
    if (!failure.message.isEmpty()) throw zemCore::cExceptionBase(failure);
    if (status == completed && afterStart()) return;
    // Declining the agreement is the user's choice; every other end is a
    // failed start and leaves with a failure status.
    mApplication.exit(status == agreementDeclined ? 1 : 2);
}

bool cInitializer::afterStart() {
    if (mMode != InitializerMode::Startup) return true;
    // Handled before the first-time flag is cleared, so the options are still processed with the
    // value that loadUserPreferences published.
    mApplication.processOptions(mApplication.arguments(), false);
    cPropertyStore::instance().setValue(KVRProperty::FirstTimeUser, false);
    if (const auto user = zemUtilities::getUserPreferences()) {
        // Written only after a completed start-up, so a user whose first start failed or was
        // declined is still a first-time user on the next one. The store and the preference are
        // updated together to keep them in agreement.
        user->setPreference(cString(u"first time user"), false);
        user->save();
    }
    return true;
}

}  // namespace Lumivor
