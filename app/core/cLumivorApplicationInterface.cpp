/*
 * Answers what the dataset code asks by passing requests on: values to the property store,
 * activity, progress and questions to the application object, states to cState and share links to
 * the application parts. Setting the plane transform or the view width only writes to the store;
 * the store's listeners, connected in the constructor, then fire the matching event. Values are
 * read through the pointer form of any_cast, which yields null instead of throwing when a property
 * holds nothing or another type, so the getters have a default to fall back on.
 */
#include "app/core/cLumivorApplicationInterface.h"

#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cLumivor.h"
#include "app/core/cLumivorUI.h"
#include "app/core/cPropertyStore.h"

#include "state/cState.h"

#include "volume/cLumivorDataset.h"

#include "ui/cUIApplication.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/windows/cWindow.h"

#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"

#include "core/cExceptionBase.h"

#include <any>

namespace Lumivor {

namespace {

using zemCore::cString;

// Shared by getDatasetsLoaded and setDatasetsLoaded. With a changed spelling, a false stored
// earlier would no longer be found and the reading would fall back to true.
const char16_t* const datasetsLoadedPreference = u"datasetsLoaded";

}  // namespace

cLumivorApplicationInterface::cLumivorApplicationInterface(cLumivor& application) : mApplication(application) {
    // The events follow the properties, whoever sets them.
    cPropertyStore& store = cPropertyStore::instance();
    // The match is by exact type: a value that is empty or of another type fires nothing. The
    // width below likewise needs a float; a double of 1.5 would be passed over.
    store.connect(KVRProperty::ModelTransform, this, [this](KVRProperty, const std::any& value) {
        if (const auto* transform = std::any_cast<Transform>(&value)) planeTransformChanged.fire(*transform);
    });
    store.connect(KVRProperty::SliceWidth, this, [this](KVRProperty, const std::any& value) {
        if (const auto* width = std::any_cast<float>(&value)) viewWidthChanged.fire(*width);
    });
}

cLumivorApplicationInterface::~cLumivorApplicationInterface() {
    // The listeners capture this object, so they have to go before it does; the key is the same
    // pointer they were connected with.
    cPropertyStore::instance().removeListeners(this);
}

std::shared_ptr<cStateInterface> cLumivorApplicationInterface::makeState(const json11::Json& description) {
    // Only a JSON null gives the default-constructed state; an empty object is not null and goes
    // to constructFromJson.
    if (description.is_null()) return std::make_shared<cState>();
    return cState::constructFromJson(description);
}

std::shared_ptr<cStateInterface> cLumivorApplicationInterface::initialStateOf(cLumivorDataset& dataset) {
    return cState::createDefault(dataset);
}

std::shared_ptr<zemMorphidex::cMorphidex> cLumivorApplicationInterface::getTermDatabase() {
    return cPropertyStore::instance().getMorphidex(KVRProperty::TermDatabase);
}

bool cLumivorApplicationInterface::getUnloadDatasetOnSwitch() {
    return cPropertyStore::instance().getBool(KVRProperty::unloadDatasetOnSwitch);
}

bool cLumivorApplicationInterface::hasCommandLineOption(const cString& name) {
    return mApplication.hasOption(name);
}

cApplicationInterface::Transform cLumivorApplicationInterface::getPlaneTransform() {
    const std::any& value = cPropertyStore::instance().valueSlot(KVRProperty::ModelTransform);
    const auto* transform = std::any_cast<Transform>(&value);
    return transform ? *transform : Transform();
}

void cLumivorApplicationInterface::setPlaneTransform(const Transform& transform) {
    // Fires nothing itself: the listener from the constructor does, so a write by other code has
    // the same effect as this call.
    cPropertyStore::instance().setValue(KVRProperty::ModelTransform, transform);
}

float cLumivorApplicationInterface::getViewWidth() {
    const std::any& value = cPropertyStore::instance().valueSlot(KVRProperty::SliceWidth);
    const auto* width = std::any_cast<float>(&value);
    // Zero also stands for a property that holds no float, so a caller cannot tell an unset width
    // from a width of zero.
    return width ? *width : 0.0f;
}

void cLumivorApplicationInterface::setViewWidth(float width) {
    cPropertyStore::instance().setValue(KVRProperty::SliceWidth, width);
}

void cLumivorApplicationInterface::setCurrentDataset(std::shared_ptr<cLumivorDataset> dataset) {
    cPropertyStore::instance().setValue(KVRProperty::ActiveDataset, std::move(dataset));
}

bool cLumivorApplicationInterface::getLoadAllDatasetsOnStartup() {
    return cPropertyStore::instance().getBool(KVRProperty::loadAllDatasetsOnStartup);
}

void cLumivorApplicationInterface::beginDatasetSwitch() {
    // Asked for on each call and not kept here; without a coordinator, this call and
    // endDatasetSwitch do nothing.
    if (const auto coordinator = stateCoordinator())
        coordinator->beginLayoutChange();
}

void cLumivorApplicationInterface::endDatasetSwitch() {
    if (const auto coordinator = stateCoordinator())
        coordinator->endLayoutChange();
}

void cLumivorApplicationInterface::askQuestion(std::shared_ptr<zemUI::cOptionPaneOptions> question) {
    // The answer goes to the question's completion handler.
    mApplication.showQuestion(std::move(question));
}

void cLumivorApplicationInterface::setDatasetActivity(std::int32_t activity) {
    mApplication.setActivityState(activity);
}

bool cLumivorApplicationInterface::getDatasetsLoaded() {
    const auto preferences = zemUtilities::getUserPreferences();
    // True without preferences and before the first write; only a stored false gives false.
    return !preferences || preferences->getBool(cString(datasetsLoadedPreference), true);
}

void cLumivorApplicationInterface::setDatasetsLoaded(bool loaded) {
    if (const auto preferences = zemUtilities::getUserPreferences()) {
        preferences->setPreference(cString(datasetsLoadedPreference), loaded);
        // Written out at once, so that the flag does not wait for a later save.
        preferences->save();
    }
}

std::shared_ptr<zemCore::cProgress> cLumivorApplicationInterface::getStartupProgress() {
    return mApplication.getStartupProgress();
}

void cLumivorApplicationInterface::setStartupProgress(std::shared_ptr<zemCore::cProgress> progress) {
    mApplication.setStartupProgress(std::move(progress));
}

void cLumivorApplicationInterface::refreshStartupWindow() {
    if (auto* ui = dynamic_cast<cLumivorUI*>(&mApplication)) ui->refreshStartupWindow();
}

std::shared_ptr<zemUI::cWindow> cLumivorApplicationInterface::getMainWindow() {
    // The main window belongs to the user interface class, not to cLumivor; an application that is
    // not of that class gives null.
    const auto* ui = dynamic_cast<zemUI::cUIApplication*>(&mApplication);
    return ui ? ui->getMainWindow() : nullptr;
}

bool cLumivorApplicationInterface::isShareLink(const zemIO::cURI& address) {
    return getApplicationParts().isShareLink(address);
}

void cLumivorApplicationInterface::retrieveState(const zemIO::cURI& address, std::int32_t partMask,
                                                 std::function<void(std::shared_ptr<cStateInterface>)> done) {
    auto* parts = findApplicationParts();
    const auto manager = parts ? parts->getSharedStateManager(cPropertyStore::instance()) : nullptr;
    if (!manager) {
        // The handler runs inside this call here, with null for no state, so a caller must be
        // ready for it before retrieveState returns.
        if (done) done(nullptr);
        return;
    }
    // The mask keeps its bits in the conversion: -1 becomes the unsigned value with every bit set.
    parts->openSharedState(*manager, address, static_cast<unsigned>(partMask), std::move(done));
}

zemUtilities::cThreadedProgressAction::WindowMaker cLumivorApplicationInterface::actionWindowMaker() {
    return {};
}

}  // namespace Lumivor
