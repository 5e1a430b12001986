#include "app/core/cLumivor.h"

#include "app/core/ClassroomAccessKey.h"
#include "app/core/DefaultProperties.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cInitializer.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"

#include "scenes/cXRStateController.h"
#include "scenes/pins/cPinManager.h"

#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"

#include "ui/overlay/cQuestionOptions.h"

#include "net/NetworkSwitches.h"

#include "system/LogOutputs.h"
#include "system/PreferenceLocations.h"

#include "io/cNEEncryptionKey.h"
#include "io/SpecialFolder.h"
#include "io/cUNCPath.h"

#include "core/Number.h"
#include "core/SystemInformation.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "core/cProgress.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/text/LocalizedString.h"
#include "core/threads/cThreadBoundary.h"
#include "core/threads/sleepMilliseconds.h"

#include <algorithm>
#include <optional>

namespace Lumivor {

namespace {

std::uint64_t listenerOwner(const cLumivor* application) {
    return reinterpret_cast<std::uintptr_t>(application);
}

// The value of a hexadecimal digit; none for any other character.
std::optional<int> hexDigit(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA"; the alpha pair is not used.
zemMath::Color3<float> parseBackgroundColor(const zemCore::cString& text) {
    const std::u16string_view units(text.wideChars(), static_cast<std::size_t>(text.length()));
    const zemCore::cExceptionBase invalid(zemCore::cString(u"Invalid color string: ") + text);
    if ((units.size() != 7 && units.size() != 9) || units[0] != u'#') throw invalid;
    float channels[3];
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const std::optional<int> high = hexDigit(units[1 + 2 * channel]);
        const std::optional<int> low = hexDigit(units[2 + 2 * channel]);
        // The pairs are the colour's bytes: anything but hexadecimal digits
        // would give a colour the user did not ask for.
        if (!high || !low) throw invalid;
        channels[channel] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return zemMath::Color3<float>(channels[0], channels[1], channels[2]);
}

}  // namespace

cLumivor::cLumivor() : mBoundary(std::make_shared<zemCore::cThreadBoundary>()) {
    cPropertyStore& store = cPropertyStore::instance();
    store.setValue(KVRProperty::HoveredStructure, std::make_shared<zemCore::Number<int>>(0));
    store.setValue(KVRProperty::ShowCrossSectionNumbers, false);
    store.setValue(KVRProperty::CrossSectionAxesShown, true);
    store.setValue(KVRProperty::SliceWidth, 300.0f);
    store.setValue(KVRProperty::LabelBackgroundColor, zemMath::Color4<float>(0.4f, 0.4f, 0.4f, 0.8f));
    store.setValue(KVRProperty::LabelBorderColor, zemMath::Color4<float>(0.1f, 0.1f, 0.1f, 0.8f));
    store.setValue(KVRProperty::ShowLabels, true);
    store.setValue(KVRProperty::LabelsAlwaysShown, false);
    store.setValue(KVRProperty::XRLiteSupport, false);
    store.setValue(KVRProperty::StateApplyFlag, true);
    store.setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(0.0f, 0.0f, 0.0f));
    store.setValue(KVRProperty::ThumbnailsEnabled, true);
}

cLumivor::~cLumivor() {
    // Both events outlive this object: the error event is the process's, the
    // dataset manager lives on in the property store.
    zemCore::cErrorProducer::globalErrorEvent().removeListener(listenerOwner(this));
    if (mDatasetManager) mDatasetManager->datasetChanged.removeListener(listenerOwner(this));
}

bool cLumivor::allowsMultipleInstances() const {
    return false;
}

cLumivor* cLumivor::getInstance() {
    return dynamic_cast<cLumivor*>(zemCore::cApplication::instance());
}

std::shared_ptr<zemCore::cProgress> cLumivor::getStartupProgress() {
    return mStartupProgress;
}

void cLumivor::setStartupProgress(std::shared_ptr<zemCore::cProgress> progress) {
    mStartupProgress = std::move(progress);
}

int cLumivor::initialize() {
    zemUtilities::setPreferencesFileName(zemCore::cString(u"preferences-v6.json"));
    // The application's own store, where the datasets, the certificate their
    // manifests are signed for and the configured bookmark packs are read,
    // is the user's: otherwise it would be an empty one in memory.
    if (const auto user = zemUtilities::getUserPreferences())
        zemUtilities::setPreferences(zemIO::SpecialFolder::None, user);
    const std::vector<zemCore::cString> arguments = this->arguments();
    // The first argument is the program itself.
    parseOptions(arguments, 1, true);
    applyDefaultProperties();
    processOptions(arguments, true);
    if (hasOption(zemCore::cString(u"console"))) zemUtilities::setConsoleEnabled(true, false);
    if (hasOption(zemCore::cString(u"debug-log"))) {
        // The value names a folder; without its closing separator the log
        // would take the folder's own name as its file.
        zemCore::cString folder = option(zemCore::cString(u"debug-log"));
        if (!folder.isEmpty() && !folder.endsWith(zemCore::cString(u"/")) && !folder.endsWith(zemCore::cString(u"\\")))
            folder += zemCore::cString(u"/");
        zemUtilities::installFileLog(zemIO::cUNCPath(folder));
    }
    zemCore::cErrorProducer::globalErrorEvent().addListener(
        listenerOwner(this), [this](std::shared_ptr<zemCore::cError> error) { reportError(std::move(error)); });

    cApplicationParts& parts = getApplicationParts();
    cPropertyStore& store = cPropertyStore::instance();
    mPlaneManager = parts.makePlaneManager();
    store.setValue(KVRProperty::PlaneManager, mPlaneManager);
    mSharedStateManager = parts.makeSharedStateManager();
    store.setValue(KVRProperty::SharedStateManager, mSharedStateManager);
    mFavoritesManager = parts.makeFavoritesManager();
    store.setValue(KVRProperty::FavoritesManager, mFavoritesManager);
    mClassroomManager = parts.makeClassroomManager();
    store.setValue(KVRProperty::ClassroomManager, mClassroomManager);
    mPinManager = parts.makePinManager();
    store.setValue(KVRProperty::PinManager, mPinManager);
    // Only the store holds these two.
    store.setValue(KVRProperty::SynchronizedStateClient, parts.makeSynchronizedStateClient(95, {3}));
    store.setValue(KVRProperty::XRStateController, std::make_shared<cXRStateController>());
    return 1;
}

int cLumivor::startInitializer(std::shared_ptr<cInitializer> initializer) {
    mInitializer = std::move(initializer);
    if (!mInitializer) return 3;
    if (hasOption(zemCore::cString(u"develop"))) setDevelopment(getApplicationParts().makeDevelopment());
    try {
        mInitializer->start(InitializerMode::Deferred);
    } catch (const zemCore::cExceptionBase& failure) {
        reportError(std::make_shared<zemCore::cError>(2, failure.message));
        return 3;
    }
    return 1;
}

bool cLumivor::processOptions(const std::vector<zemCore::cString>& arguments, bool firstPass) {
    if (firstPass) {
        applyFirstPassOptions();
        return false;
    }
    for (auto position = arguments.cbegin(); position != arguments.cend();) {
        handleArgument(position, arguments.cend());
        if (position == arguments.cend()) break;
        ++position;
    }
    return false;
}

void cLumivor::applyFirstPassOptions() {
    using zemCore::cString;
    cPropertyStore& store = cPropertyStore::instance();
    if (hasOption(cString(u"debug"))) store.setValue(KVRProperty::DebugOptions, true);
    if (hasOption(cString(u"lesson-index"))) store.setValue(KVRProperty::LessonIndex, option(cString(u"lesson-index")));
    if (hasOption(cString(u"verbose"))) zemCore::cErrorProducer::setShowSuppressedErrors(true);
    // Without the option the default locale is set all the same, so that
    // nothing set before start-up stays.
    zemCore::cLocale::setCurrent(hasOption(cString(u"locale")) ? zemCore::cLocale(option(cString(u"locale")))
                                                               : zemCore::cLocale());
    if (hasOption(cString(u"verbose-network"))) zemNetworking::setVerboseNetwork(true);
    if (hasOption(cString(u"ignore-proxy"))) zemNetworking::setIgnoreProxy(true);
    if (hasOption(cString(u"background-color")))
        store.setValue(KVRProperty::BackgroundColor, parseBackgroundColor(option(cString(u"background-color"))));
    if (hasOption(cString(u"disable-thumbnails"))) store.setValue(KVRProperty::ThumbnailsEnabled, false);
    if (hasOption(cString(u"xr-lite-support"))) store.setValue(KVRProperty::XRLiteSupport, true);
    if (hasOption(cString(u"wait-for-debugger"))) {
        // Asked for by whoever starts the program under a debugger: no limit.
        while (!zemCore::isDebuggerPresent()) zemCore::sleepMilliseconds(1000);
    }
}

void cLumivor::handleArgument(std::vector<zemCore::cString>::const_iterator&,
                              std::vector<zemCore::cString>::const_iterator) {}

void cLumivor::setDatasetManager(std::shared_ptr<cDatasetManager> manager) {
    if (mDatasetManager) mDatasetManager->datasetChanged.removeListener(listenerOwner(this));
    mDatasetManager = std::move(manager);
    cPropertyStore& store = cPropertyStore::instance();
    store.setValue(KVRProperty::DatasetManager, mDatasetManager);
    store.setValue(KVRProperty::ModelManager,
                   getApplicationParts().makeModelManager(hasOption(zemCore::cString(u"enableAutoHighlight"))));
    if (!mDatasetManager) return;
    mDatasetManager->datasetChanged.addListener(
        listenerOwner(this),
        [this](std::shared_ptr<cLumivorDataset> dataset, std::shared_ptr<cLumivorDataset>) {
            onActiveDatasetChanged(dataset);
        });
}

void cLumivor::onActiveDatasetChanged(const std::shared_ptr<cLumivorDataset>& dataset) {
    if (mPinManager) mPinManager->setDataset(dataset);
    if (!dataset) return;
    // The dataset manager loads a dataset before it makes it current, so
    // the models are normally there and the event fires at once; otherwise
    // it fires on the main thread once the load has read them.
    std::weak_ptr<zemCore::cThreadBoundary> boundary = mBoundary;
    dataset->whenLoadState(DatasetLoadState::Loaded, [this, boundary](bool) {
        if (const auto alive = boundary.lock()) alive->post([this] { modelsLoadedEvent.fire(); });
    });
}

void cLumivor::startupCompleted() {
    startupCompletedEvent.fire();
}

std::shared_ptr<zemUI::cQuestion> cLumivor::getCurrentQuestion() {
    return nullptr;
}

void cLumivor::showAboutWindow() {}
void cLumivor::closeStartupWindow() {}
void cLumivor::showStartupWindow() {}
void cLumivor::hideStartupWindow() {}
void cLumivor::repaintStartupWindow() {}

zemUI::UserOption cLumivor::showQuestion(std::shared_ptr<zemUI::cQuestionOptions>) {
    return zemUI::kUserOptionCancel;
}

zemUI::UserOption cLumivor::ask(zemUI::cQuestionOptions& options) {
    const std::shared_ptr<zemUI::cQuestionOptions> shown = options.clone();
    const zemUI::UserOption answer = showQuestion(shown);
    options.setVerificationChecked(shown->isVerificationChecked());
    return answer;
}

int cLumivor::query() {
    return 0;
}

void cLumivor::exit(int) {}

bool cLumivor::canStart(int) {
    return true;
}

void cLumivor::reportError(std::shared_ptr<zemCore::cError> error) {
    zemUtilities::writeLogEntry(error);
}

void cLumivor::log(std::int32_t level, const zemCore::cString& text) {
    zemCore::cApplication::log(level, text);
    // Levels and severities share their scale (0 information to 3 fatal).
    zemUtilities::writeLogEntry(std::make_shared<zemCore::cError>(std::clamp(level, 0, 3), text));
}

void cLumivor::setStateCoordinator(std::shared_ptr<cApplicationStateCoordinator> coordinator) {
    mStateCoordinator = std::move(coordinator);
    cPropertyStore::instance().setValue(KVRProperty::StateCoordinator, mStateCoordinator);
}

void cLumivor::setUndoManager(std::shared_ptr<cUndoManager> undo) {
    if (undo == mUndoManager) return;
    mUndoManager = std::move(undo);
    cPropertyStore::instance().setValue(KVRProperty::UndoManager, mUndoManager);
}

void cLumivor::setMenuManager(std::shared_ptr<cMenuManager> menus) {
    if (menus == mMenuManager) return;
    mMenuManager = std::move(menus);
    cPropertyStore::instance().setValue(KVRProperty::MenuManager, mMenuManager);
}

void cLumivor::setToolbarManager(std::shared_ptr<cToolbarManager> toolbar) {
    if (toolbar == mToolbarManager) return;
    mToolbarManager = std::move(toolbar);
    cPropertyStore::instance().setValue(KVRProperty::ToolbarManager, mToolbarManager);
}

void cLumivor::setUIManager(std::shared_ptr<cUIManager> manager) {
    if (manager == mUIManager) return;
    mUIManager = std::move(manager);
    // The coordinator first: those who follow the UI manager reach its scene
    // through the coordinator.
    setStateCoordinator(mUIManager);
    cPropertyStore::instance().setValue(KVRProperty::UIManager, mUIManager);
}

void cLumivor::setDevelopment(std::shared_ptr<cDevelopment> development) {
    if (development == mDevelopment) return;
    mDevelopment = std::move(development);
    cPropertyStore::instance().setValue(KVRProperty::Development, mDevelopment);
}

void cLumivor::setToolManager(std::shared_ptr<cToolManager> toolManager) {
    if (toolManager == mToolManager) return;
    mToolManager = std::move(toolManager);
    cPropertyStore::instance().setValue(KVRProperty::ToolManager, mToolManager);
}

zemCore::cString cLumivor::getProductDisplayName() const {
    return zemCore::getLocalizedString(418);
}

zemCore::cString cLumivor::decryptAccessKey(const zemCore::cString& text) const {
    return Lumivor::decryptAccessKey(text, makeAccessKeyCipherKey().get());
}

}  // namespace Lumivor
