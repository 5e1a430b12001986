/*
 * Keeps the datasets and prosection series, and moves the application from one active dataset or
 * prosection to another. A loaded dataset is switched to at once; one that is not is loaded in a
 * threaded action, with no dataset active meanwhile, and switched to when the action finishes. A
 * prosection goes through an optional shared state, then a threaded load, and ends in
 * finishProsectionLoad or abandonProsectionChange, while one flag turns away further requests.
 * Plane transform and view width are mirrored between the application and the active dataset, and
 * comparing values on the way back ends the echo.
 */
#include "volume/cDatasetManager.h"

#include "volume/cApplicationInterface.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cStateInterface.h"

#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "core/math/Quaternion.h"
#include "core/text/LocalizedString.h"
#include "core/text/cStringTokenizer.h"
#include "core/threads/MainThread.h"
#include "core/threads/cThreadBoundary.h"
#include "io/cResourceInputStreamProducer.h"
#include "render/dx11/resetDeviceContext.h"
#include "system/JsonFile.h"
#include "system/cConcreteProgress.h"
#include "system/cSubProgress.h"
#include "system/cThreadedProgressAction.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "volume/c3DImage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Lumivor {

namespace {

constexpr std::int32_t ManagerNoDatasetsText = 327;
constexpr std::int32_t ManagerSubstitutionQuestionText = 781;
constexpr std::int32_t ManagerLoadingDatasetText = 863;
constexpr std::int32_t ManagerFatalSeverity = 3;
constexpr zemUI::QuestionOptionSet ManagerYesNoOptions = 2;
constexpr zemUI::QuestionMessageType ManagerQuestionMessage = 4;
constexpr zemUI::UserOption ManagerYesOption = 1;
constexpr float ManagerTranslationTolerance = 0.01f;
// Every part of a shared state.
constexpr std::int32_t ManagerAllStateParts = 511;

// Splits an identifier at its dots, so that "a.b.c" gives a, b and c; matchDataset compares two
// identifiers segment by segment.
std::vector<zemCore::cString> managerSegmentsOf(const zemCore::cString& identifier) {
    std::vector<zemCore::cString> segments;
    zemCore::cStringTokenizer tokens(identifier, zemCore::cString(u"."), false);
    while (tokens.hasMoreTokens()) segments.push_back(tokens.nextToken());
    return segments;
}

// Each axis is compared on its own: x of 10.000 and 10.005 count as the same plane position,
// 10.000 and 10.020 do not. The rotations must be equivalent as well.
bool managerSamePlanes(const zemVolumeApp::cVolumeAppDataset::Transform& a,
                       const zemVolumeApp::cVolumeAppDataset::Transform& b) {
    return std::fabs(a.getTranslation().x - b.getTranslation().x) <= ManagerTranslationTolerance &&
           std::fabs(a.getTranslation().y - b.getTranslation().y) <= ManagerTranslationTolerance &&
           std::fabs(a.getTranslation().z - b.getTranslation().z) <= ManagerTranslationTolerance &&
           zemMath::Quaternion::isEquivalent(a.getRotation(), b.getRotation());
}

}  // namespace

// Joins the application's plane and width events for the whole life of the manager; a dataset's
// own events are joined in switchSteps, only while it is active.
cDatasetManager::cDatasetManager() {
    readStructureIdentifierMap();
    auto& application = getApplicationInterface();
    mApplication = installedApplication();
    application.planeTransformChanged.addListener(
        listenerIdentity(), [this](const zemVolumeApp::cVolumeAppDataset::Transform& t) { onPlaneTransformProperty(t); });
    application.viewWidthChanged.addListener(listenerIdentity(), [this](float width) { onViewWidthProperty(width); });
}

// The listeners hold a bare pointer to this object, so they must be removed before it goes.
cDatasetManager::~cDatasetManager() {
    if (mActiveDataset) {
        mActiveDataset->planeTransformChanged.removeListener(listenerIdentity());
        mActiveDataset->viewWidthChanged.removeListener(listenerIdentity());
    }
    // The application joined at construction, which need not be the one
    // installed now, nor be installed at all.
    if (const auto application = mApplication.lock()) {
        application->planeTransformChanged.removeListener(listenerIdentity());
        application->viewWidthChanged.removeListener(listenerIdentity());
    }
}

// The object's address serves as the key for adding and removing its listeners; it is unique as
// long as the manager lives, and the same key is used on several events.
std::uint64_t cDatasetManager::listenerIdentity() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

// Fills the map from a JSON object whose member names are numbers and whose values are arrays of
// numbers. Anything but an object leaves the map as it is, and a member that is not an array is
// skipped.
void cDatasetManager::readStructureIdentifierMap() {
    const json11::Json map = zemUtilities::readJsonStream(zemIO::openResourceStream(
        zemCore::cString(u"v5-structure-to-v6-structure-map.json"), zemCore::cLocale::current()));
    if (!map.is_object()) return;
    for (const auto& [name, values] : map.object_items()) {
        // The name has to begin with a number: std::stoi throws otherwise, and as the constructor
        // calls this method, the manager would not be built.
        const auto key = static_cast<std::uint16_t>(std::stoi(name));
        if (!values.is_array()) continue;
        for (const json11::Json& value : values.array_items())
            mStructureIdentifierMap.emplace(key, static_cast<std::uint16_t>(value.int_value()));
    }
}

// Returns 1 after reporting an error when there are no datasets, 0 otherwise. A failure thrown by
// a dataset's load passes to the caller, before the application is told that the datasets are
// loaded.
int cDatasetManager::loadDatasets(std::shared_ptr<zemCore::cProgress> progress) {
    auto& application = getApplicationInterface();
    if (mDatasets.empty()) {
        report(makeError(ManagerFatalSeverity,
                         zemCore::getLocalizedString(ManagerNoDatasetsText)
                             .replaceAll(zemCore::cString(u"<SUPPORT_EMAIL>"), zemCore::cString(LUMIVOR_SUPPORT_EMAIL)),
                         false),
               false);
        return 1;
    }
    // The list is not empty here, so index 0 exists. Datasets left out now are loaded by
    // setActiveDataset when they are asked for, or just below if they hold prosections.
    const std::size_t count = application.getLoadAllDatasetsOnStartup() ? mDatasets.size() : 1;
    // The progress still open is split evenly: at 0.2 with four datasets, each gets (1.0 - 0.2) /
    // 4 = 0.2. Without a progress the step stays null and is passed on as such.
    std::shared_ptr<zemUtilities::cSubProgress> step;
    if (progress)
        step = std::make_shared<zemUtilities::cSubProgress>(
            progress, (1.0f - progress->progress()) / static_cast<float>(count), true);
    for (std::size_t i = 0; i < count; ++i) {
        mDatasets[i]->load(step);
        if (step) {
            step->setProgress(1.0f);
            step->nextStep();
        }
    }
    collectProsectionSeries();
    application.setDatasetActivity(0);
    application.setDatasetsLoaded(true);
    return 0;
}

// Turns each dataset with prosections into an entry of the series list. Such a dataset may not be
// loaded yet when startup loaded just the first one, so it is loaded here, with a progress of its
// own that nobody watches.
void cDatasetManager::collectProsectionSeries() {
    for (const auto& dataset : mDatasets) {
        if (!dataset->hasProsections()) continue;
        if (dataset->getLoadState() == DatasetLoadState::NotLoaded)
            dataset->load(std::make_shared<zemUtilities::cConcreteProgress>(zemCore::cString(), 1));
        mProsectionSeries.push_back(dataset->getProsectionSeries());
    }
    // Erased after the loop, since erasing inside it would invalidate its iterators. From here on
    // findDataset no longer sees these datasets; their series are reached through
    // findProsectionSeries.
    std::erase_if(mDatasets, [](const auto& dataset) { return dataset->hasProsections(); });
    if (!mProsectionSeries.empty()) prosectionSeriesLoaded.fire();
}

// An index past the end appends, because the iterator may not go beyond end().
void cDatasetManager::insertDataset(std::shared_ptr<cLumivorDataset> dataset, std::size_t index) {
    mDatasets.insert(mDatasets.begin() + static_cast<std::ptrdiff_t>(std::min(index, mDatasets.size())),
                     std::move(dataset));
}

// A value that is not an array gives an empty list, as json11 then returns no items.
std::vector<zemImaging::cNetworkDatasetReference> cDatasetManager::readDatasetReferences(const json11::Json& list) {
    std::vector<zemImaging::cNetworkDatasetReference> references;
    for (const json11::Json& element : list.array_items()) references.emplace_back(element);
    return references;
}

std::shared_ptr<cLumivorDataset> cDatasetManager::findDataset(const zemCore::cString& identifier,
                                                              bool allowPartial) const {
    int segments = 0;
    return matchDataset(identifier, allowPartial, segments);
}

// Looks for the whole identifier first, ignoring case, and only then for the dataset sharing the
// most leading segments. With "a.b.c.d" wanted, "a.b.x" matches at depths 0 and 1, so
// matchedSegments becomes 2. The count is written only by the partial search, so callers must
// initialise it.
std::shared_ptr<cLumivorDataset> cDatasetManager::matchDataset(const zemCore::cString& identifier, bool allowPartial,
                                                               int& matchedSegments) const {
    if (identifier.isEmpty()) return nullptr;
    for (const auto& dataset : mDatasets)
        if (dataset->getReference().getIdentifier().equalsIgnoreCase(identifier)) return dataset;
    if (!allowPartial) return nullptr;
    const std::vector<zemCore::cString> wanted = managerSegmentsOf(identifier);
    std::shared_ptr<cLumivorDataset> best;
    int bestDepth = -1;
    for (const auto& dataset : mDatasets) {
        const std::vector<zemCore::cString> own = managerSegmentsOf(dataset->getReference().getIdentifier());
        for (std::size_t depth = 0; depth < wanted.size() && depth < own.size(); ++depth) {
            if (!own[depth].equalsIgnoreCase(wanted[depth])) break;
            const int level = static_cast<int>(depth);
            // On equal depth the earlier dataset in the list stays, except that the active one
            // takes precedence, which avoids a needless switch.
            if (level > bestDepth || (level == bestDepth && dataset == mActiveDataset)) {
                best = dataset;
                bestDepth = level;
            }
        }
    }
    // Depths count from 0, hence the 1 added; without any match -1 becomes 0 and the result is
    // null.
    matchedSegments = bestDepth + 1;
    return best;
}

void cDatasetManager::setActiveDataset(std::shared_ptr<cLumivorDataset> dataset) {
    // The current dataset is the main thread's: another thread judges the
    // request only there, after any switch in progress.
    if (!zemCore::isMainThread()) {
        mBoundary.send([this, dataset] { setActiveDataset(dataset); });
        return;
    }
    // Asking for the active dataset again fires no events at all.
    if (dataset == mActiveDataset) return;
    // Below Loaded rather than NotLoaded: a dataset whose load for a switch
    // failed stays part-loaded, and asking for it again loads it again.
    if (dataset && dataset->getLoadState() < DatasetLoadState::Loaded) {
        loadAndActivate(std::move(dataset));
        return;
    }
    // Copied before the switch, because switchSteps overwrites mActiveDataset and switchEnded must
    // still name where the switch started.
    const std::shared_ptr<cLumivorDataset> origin = mActiveDataset;
    switchBegan.fire(dataset, origin);
    try {
        switchTo(std::move(dataset));
    } catch (...) {
        // A switch that threw may have stopped before or after the active dataset was replaced, so
        // listeners get the one that is active now, not the one requested.
        switchEnded.fire(mActiveDataset, origin);
        throw;
    }
    switchEnded.fire(mActiveDataset, origin);
}

// Puts the application's begin and end calls around the steps. datasetReady fires only after the
// end call, so its listeners run outside the switch, and it does not fire for a switch to none.
void cDatasetManager::switchTo(std::shared_ptr<cLumivorDataset> dataset) {
    auto& application = getApplicationInterface();
    application.beginDatasetSwitch();
    // The layout change ends however the switch does.
    const std::shared_ptr<cLumivorDataset> old = mActiveDataset;
    try {
        switchSteps(dataset);
    } catch (...) {
        application.endDatasetSwitch();
        throw;
    }
    application.endDatasetSwitch();
    if (dataset) datasetReady.fire(dataset, old);
}

// Takes leave of the old dataset while it is still the active one, then makes the new one active
// and connects it. A null dataset leaves the application without a current one.
void cDatasetManager::switchSteps(const std::shared_ptr<cLumivorDataset>& dataset) {
    auto& application = getApplicationInterface();
    const std::shared_ptr<cLumivorDataset> old = mActiveDataset;
    if (old) {
        datasetWillChange.fire(dataset, old);
        old->rememberState();
        // The old dataset must stop reporting before the new one takes over, or its later changes
        // would still move the application's planes and view width.
        old->planeTransformChanged.removeListener(listenerIdentity());
        old->viewWidthChanged.removeListener(listenerIdentity());
    }
    // Set before the application is touched: the application's plane event is handed to
    // mActiveDataset, which must be the new dataset by then.
    mActiveDataset = dataset;
    if (!dataset) {
        application.setCurrentDataset(nullptr);
        datasetChanged.fire(nullptr, old);
        return;
    }
    application.setCurrentDataset(dataset);
    // The planes start unrotated at the centre of the first colour volume, or at a default vector
    // when the dataset has no such volume.
    const auto volume = dataset->getColorVolume(0);
    const zemMath::Vector3<float> centre = volume ? volume->getCenter() : zemMath::Vector3<float>();
    zemVolumeApp::cVolumeAppDataset::Transform planes(centre, zemMath::Quaternion());
    planes.setTolerance(0.0f);
    application.setPlaneTransform(planes);
    // Joined after the planes were set above, so that setting them does not come back through
    // these listeners.
    dataset->planeTransformChanged.addListener(
        listenerIdentity(),
        [this](const zemVolumeApp::cVolumeAppDataset::Transform& transform,
               const zemVolumeApp::cVolumeAppDataset::Transform& previous) {
            onDatasetPlaneTransform(transform, previous);
        });
    dataset->viewWidthChanged.addListener(listenerIdentity(),
                                          [this](float width, float previous) { onDatasetViewWidth(width, previous); });
    datasetChanged.fire(dataset, old);
    // Comes after datasetChanged, so the listeners know the new dataset before its initial state
    // is applied.
    if (dataset->isLoaded()) dataset->applyInitialState(true);
}

// Announces the switch, deactivates the current dataset, and starts the load. It returns while the
// load is still running; finishDatasetLoad then does the second switch and ends the announced one.
void cDatasetManager::loadAndActivate(std::shared_ptr<cLumivorDataset> dataset) {
    if (dataset == mPendingDataset || dataset == mActiveDataset) return;
    // Checked before anything is marked or announced, so a refused request leaves the active
    // dataset as it is.
    if (zemUtilities::cThreadedProgressAction::isRunning())
        throw zemCore::cExceptionBase(zemCore::cString(u"Threaded Progress Action already running"));
    // Pending from here, so that asking for it again while the switch to
    // none below runs changes nothing.
    mPendingDataset = dataset;
    mLoadOrigin = mActiveDataset;
    switchBegan.fire(dataset, mLoadOrigin);
    try {
        if (mActiveDataset) {
            // The old dataset is released and deactivated before the load begins, not after it. If
            // the load then fails, no dataset is active.
            mActiveDataset->releaseOnSwitch();
            switchTo(nullptr);
            zemGraphics::resetDeviceContext();
        }
        // Listeners have run since the caller looked at the load state, so it is read again; a
        // dataset that is loaded by now needs no threaded action.
        if (dataset->getLoadState() >= DatasetLoadState::Loaded) {
            switchTo(dataset);
            mPendingDataset = nullptr;
            endLoadSwitch();
            return;
        }
        const zemCore::cString title = zemCore::getLocalizedString(ManagerLoadingDatasetText)
                                           .replaceAll(zemCore::cString(u"<NAME>"), dataset->getName());
        // The work captures the dataset by shared pointer, which keeps it alive during the load.
        // The completion captures this object bare, so the manager has to outlive the action.
        zemUtilities::cThreadedProgressAction::start(
            [dataset](std::shared_ptr<zemCore::cProgress> progress) {
                dataset->load(std::move(progress));
                return zemUtilities::cThreadedProgressAction::Status();
            },
            title, getApplicationInterface().actionWindowMaker(),
            [this](zemUtilities::cThreadedProgressAction::Status status) { finishDatasetLoad(status); });
    } catch (...) {
        // Without this the dataset would stay pending, and each later request for it would be
        // ignored by the first check.
        mPendingDataset = nullptr;
        endLoadSwitch();
        throw;
    }
}

// Closes the switch that loadAndActivate announced. The origin is moved out before the event
// fires, since a listener may start another load, which sets mLoadOrigin anew.
void cDatasetManager::endLoadSwitch() {
    const std::shared_ptr<cLumivorDataset> origin = std::move(mLoadOrigin);
    mLoadOrigin = nullptr;
    switchEnded.fire(mActiveDataset, origin);
}

void cDatasetManager::finishDatasetLoad(const zemUtilities::cThreadedProgressAction::Status& status) {
    const std::shared_ptr<cLumivorDataset> dataset = std::move(mPendingDataset);
    mPendingDataset = nullptr;
    // The dataset's load state decides about success, not the status, which only supplies the
    // message text.
    if (dataset->getLoadState() < DatasetLoadState::Loaded) {
        // Cleared, so that asking for the same dataset again tries again.
        endLoadSwitch();
        reportError(dataset->getName() + u": " + status.message);
        return;
    }
    try {
        switchTo(dataset);
    } catch (...) {
        endLoadSwitch();
        throw;
    }
    endLoadSwitch();
}

// Mode 0 accepts only a match of the whole identifier; other modes also take a partial one, and
// mode 2 has it confirmed first. The callback gets null when nothing matches or the answer is no.
// It may run before this method returns or later, once the user has answered.
void cDatasetManager::selectDatasetForState(const zemCore::cString& identifier, int mode,
                                            std::function<void(std::shared_ptr<cLumivorDataset>)> done) {
    int segments = 0;
    std::shared_ptr<cLumivorDataset> found = matchDataset(identifier, mode != 0, segments);
    if (mode == 2 && found && found->getReference().getIdentifier() != identifier) {
        confirmDatasetSubstitution(identifier, found, segments, [found, done = std::move(done)](bool yes) {
            done(yes ? found : nullptr);
        });
        return;
    }
    done(found);
}

// Take "a.b.c.d" as wanted. A found "a.b.x" shares two segments and is refused unasked; "a.b.c"
// shares three and is the beginning of the wanted text, so it is accepted unasked; "a.b.c.x"
// shares three but differs after them, so the user is asked.
void cDatasetManager::confirmDatasetSubstitution(const zemCore::cString& identifier,
                                                 const std::shared_ptr<cLumivorDataset>& found, int segments,
                                                 std::function<void(bool)> answer) {
    if (segments < 3) {
        answer(false);
        return;
    }
    const zemCore::cString foundIdentifier = found->getReference().getIdentifier();
    if (identifier.startsWith(foundIdentifier)) {
        answer(true);
        return;
    }
    const zemCore::cString message =
        zemCore::getLocalizedString(ManagerSubstitutionQuestionText)
            .replaceAll(zemCore::cString(u"<LOADING_DATASET_IDENTIFIER>"), identifier)
            .replaceAll(zemCore::cString(u"<LOADED_DATASET_NAME>"), found->getName())
            .replaceAll(zemCore::cString(u"<LOADED_DATASET_IDENTIFIER>"), foundIdentifier);
    // Any option other than yes counts as no.
    getApplicationInterface().askQuestion(std::make_shared<zemUI::cOptionPaneOptions>(
        nullptr, message, zemCore::cString(), ManagerYesNoOptions, ManagerQuestionMessage,
        [answer = std::move(answer)](zemUI::UserOption option) { answer(option == ManagerYesOption); }));
}

// Application to dataset: the dataset may report the change back, and onDatasetPlaneTransform
// stops it there.
void cDatasetManager::onPlaneTransformProperty(const zemVolumeApp::cVolumeAppDataset::Transform& transform) {
    if (mActiveDataset) mActiveDataset->setPlaneTransform(transform);
}

void cDatasetManager::onViewWidthProperty(float width) {
    if (mActiveDataset) mActiveDataset->setViewWidthMM(width);
}

void cDatasetManager::onDatasetPlaneTransform(const zemVolumeApp::cVolumeAppDataset::Transform& transform,
                                              const zemVolumeApp::cVolumeAppDataset::Transform&) {
    auto& application = getApplicationInterface();
    // Ends the round trip between application and dataset. The tolerance matters, as a transform
    // that comes back slightly rounded would otherwise be set again.
    if (managerSamePlanes(transform, application.getPlaneTransform())) return;
    application.setPlaneTransform(transform);
}

void cDatasetManager::onDatasetViewWidth(float width, float) {
    auto& application = getApplicationInterface();
    // Widths are compared exactly, unlike the planes: the same value coming back is dropped, any
    // other is passed on.
    if (application.getViewWidth() == width) return;
    application.setViewWidth(width);
}

std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> cDatasetManager::findProsectionSeries(
    const zemCore::cString& identifier) const {
    for (const auto& series : mProsectionSeries)
        if (series->getIdentifier() == identifier) return series;
    return nullptr;
}

// Null deactivates the current prosection. A request for the active one, or one made while a
// change is running, is ignored without an event. The change may go on after this method returns,
// and the flag stays set until it is finished or abandoned.
void cDatasetManager::activateProsection(std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> series,
                                         Prosection prosection, bool allowSharedState, int mode) {
    if (prosection == mActiveProsection || mProsectionChangeInProgress) return;
    const auto holder = std::find_if(mProsectionSeries.begin(), mProsectionSeries.end(), [&](const auto& candidate) {
        return prosection && candidate->holdsProsection(*prosection);
    });
    // Refused before anything is announced: the listeners of a change (undo
    // groups it) see none that does not happen.
    if (prosection && holder == mProsectionSeries.end())
        throw zemCore::cExceptionBase(zemCore::cString(u"Can't activate prosection that is not present in the series"));
    mProsectionChangeInProgress = true;
    // The series given by the caller is visible only to the listeners of the next event;
    // afterwards the series found to hold the prosection replaces it, or null.
    mActiveProsectionSeries = std::move(series);
    prosectionWillChange.fire(prosection, mActiveProsection);
    // The old prosection is switched off before the new one is loaded, so the active dataset has
    // none in between.
    if (mActiveProsection) {
        mActiveProsection->setActive(false);
        mActiveProsection = nullptr;
        mActiveProsectionSeries = nullptr;
        if (mActiveDataset) mActiveDataset->setActiveProsection(nullptr);
    }
    if (!prosection) {
        mActiveProsectionSeries = nullptr;
        // Cleared before the event, so that a listener may activate another prosection from within
        // it.
        mProsectionChangeInProgress = false;
        prosectionChanged.fire(nullptr);
        return;
    }
    mActiveProsectionSeries = *holder;

    auto& application = getApplicationInterface();
    const zemIO::cURI sharedState = prosection->getDatasetSharedState();
    if (allowSharedState && !sharedState.isEmpty() && application.isShareLink(sharedState)) {
        application.retrieveState(sharedState, ManagerAllStateParts,
                                  [this, prosection, mode](std::shared_ptr<cStateInterface> state) {
                                      // No state means the change cannot go on; abandoning it also
                                      // clears the flag, without which later requests would be
                                      // ignored.
                                      if (!state) {
                                          abandonProsectionChange(prosection);
                                          return;
                                      }
                                      continueProsectionActivation(prosection, state, mode);
                                  });
        return;
    }
    continueProsectionActivation(prosection, nullptr, mode);
}

// Loads at once when there is no state or its type is 0; otherwise the load waits for the state's
// next type change.
void cDatasetManager::continueProsectionActivation(const Prosection& prosection,
                                                   const std::shared_ptr<cStateInterface>& state, int mode) {
    mActiveProsection = prosection;
    if (!state || state->getStateType() == 0) {
        startProsectionLoad(prosection, mode);
        return;
    }
    // The cell's address identifies the handler, which removes itself.
    auto cell = std::make_shared<std::uint64_t>(0);
    *cell = reinterpret_cast<std::uintptr_t>(cell.get());
    // The state holds the handler, so a shared pointer to the state inside it would make the two
    // keep each other alive. The cell is shared on purpose: its address stays taken, and thus
    // unique, as long as the handler exists.
    std::weak_ptr<cStateInterface> weakState = state;
    state->stateTypeChanged.addListener(*cell, [this, prosection, mode, cell, weakState](std::int32_t) {
        if (const auto waited = weakState.lock()) waited->stateTypeChanged.removeListener(*cell);
        startProsectionLoad(prosection, mode);
    });
}

// Runs the load in a threaded action and reduces its result to an exit status, 1 for loaded and 2
// for not, which the completion turns back into a yes or no.
void cDatasetManager::startProsectionLoad(const Prosection& prosection, int mode) {
    using Action = zemUtilities::cThreadedProgressAction;
    try {
        Action::start(
            [prosection, mode](std::shared_ptr<zemCore::cProgress> progress) {
                progress->setText(u"Loading Prosection " + prosection->getName() + u"... ");
                const bool loaded = prosection->load(progress, mode == 1);
                progress->setProgress(1.0f);
                Action::Status status;
                status.exitStatus = loaded ? 1 : 2;
                return status;
            },
            [this, prosection](Action::Status status) { finishProsectionLoad(prosection, status.exitStatus == 1); });
    } catch (const zemCore::cExceptionBase& refused) {
        // The action can refuse to start, for instance because one is already running. The change
        // was announced by then, so it is withdrawn before the warning appears.
        abandonProsectionChange(prosection);
        reportWarning(refused.message);
    }
}

void cDatasetManager::finishProsectionLoad(const Prosection& prosection, bool loaded) {
    if (!loaded) {
        abandonProsectionChange(prosection);
        return;
    }
    // Both the prosection and the dataset are up to date before prosectionChanged fires, and the
    // flag is cleared so that listeners can ask for the next change.
    prosection->setActive(true);
    if (mActiveDataset) mActiveDataset->setActiveProsection(prosection);
    mProsectionChangeInProgress = false;
    prosectionChanged.fire(prosection);
}

// Ends a change that failed on its way. Listeners already heard that this prosection was coming,
// so a second pair of events takes them from it back to none; the prosection active before the
// change is not restored.
void cDatasetManager::abandonProsectionChange(const Prosection& prosection) {
    mActiveProsection = nullptr;
    mProsectionChangeInProgress = false;
    prosectionWillChange.fire(nullptr, prosection);
    prosectionChanged.fire(nullptr);
}

}  // namespace Lumivor
