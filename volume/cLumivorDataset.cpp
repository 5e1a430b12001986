/*
 * Opens a dataset from its JSON description and takes it through its load states, up to the
 * applied initial state. load follows one of two paths: a prosection series, or volumes and then
 * models. Each step is announced through setLoadState, whose ordered states whenLoadState compares
 * to decide whether a caller has to wait. State changes and listener registration share one lock,
 * so no change falls between a listener's test and its registration.
 */
#include "volume/cLumivorDataset.h"

#include "volume/cApplicationInterface.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cStateInterface.h"

#include "core/cExceptionBase.h"
#include "core/text/LocalizedString.h"
#include "io/cContentKey.h"
#include "io/cFile.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cUNCPath.h"
#include "system/JsonFile.h"
#include "system/cConcreteProgress.h"
#include "system/cSubProgress.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidexStateModel.h"

#include <string>
#include <utility>

namespace Lumivor {

namespace {

constexpr std::int32_t LumivorLoadingText = 621;
constexpr std::int32_t LumivorLoadingVolumesText = 864;
constexpr std::int32_t LumivorLoadingModelsText = 865;
constexpr std::int32_t LumivorIndexingModelsText = 866;
constexpr std::int32_t LumivorDoneText = 830;

zemCore::cVersion lumivorDatasetVersionOf(const json11::Json& description) {
    const json11::Json& value = description["datasetVersion"];
    if (value.is_null()) return zemCore::cVersion(zemCore::cString(u"1.0"));
    // A string is taken as it is, since dump would put quotes around it; a JSON number such as 2
    // becomes the text "2".
    return zemCore::cVersion(zemCore::cString(value.is_string() ? value.string_value() : value.dump()));
}

}  // namespace

// Null means there is nothing to open: an empty path, no such file, or a null description. A
// description that is there but cannot be used throws instead, with the file's path added to the
// message. The dataset reads its files relative to the folder of the description.
std::unique_ptr<cLumivorDataset> cLumivorDataset::open(const zemIO::cUNCPath& descriptionFile) {
    if (descriptionFile.isEmpty()) return nullptr;
    const zemIO::cFile file(descriptionFile);
    if (!file.exists()) return nullptr;
    const json11::Json description = zemUtilities::readJsonFile(file);
    if (description.is_null()) return nullptr;
    try {
        return std::make_unique<cLumivorDataset>(
            description, zemIO::makeFileInputStreamProducer(descriptionFile.getParent()));
    } catch (const zemCore::cExceptionBase& error) {
        throw zemCore::cExceptionBase(error.message + u" (" + descriptionFile.toString() + u")");
    }
}

cLumivorDataset::cLumivorDataset(const json11::Json& description, std::shared_ptr<zemIO::cInputStreamProducer> producer)
    : cVolumeAppDataset(description, std::move(producer)), mDatasetVersion(lumivorDatasetVersionOf(description)) {
    const json11::Json& defaultState = description["defaultState"];
    if (defaultState.is_null()) return;
    // An application that makes no states leaves the dataset without a
    // default state, as a description without one would.
    mDefaultState = getApplicationInterface().makeState(defaultState);
    if (mDefaultState) mDefaultState->setDatasetReference(getReference());
}

cLumivorDataset::~cLumivorDataset() = default;

bool cLumivorDataset::isLoaded() const {
    // Read once, so that both comparisons judge the same value even if the state changes in
    // between.
    const DatasetLoadState state = mLoadState;
    return state == DatasetLoadState::Loaded || state == DatasetLoadState::InitialStateApplied;
}

// Listeners run while the lock is held, so they see the changes one at a time and in order.
// Setting the present state again fires nothing.
void cLumivorDataset::setLoadState(DatasetLoadState state) {
    auto held = lockLoadEvents();
    if (state == mLoadState) return;
    mLoadState = state;
    loadStateChanged.fire(state);
}

// Calls back once: with false right away if the state is already reached, else with true when it
// is. The comparison relies on the order of the enum, and a state may be skipped: a prosection
// dataset goes from Loading to Loaded, which also answers a caller waiting for VolumesLoaded.
void cLumivorDataset::whenLoadState(DatasetLoadState wanted, std::function<void(bool)> callback) {
    {
        auto held = lockLoadEvents();
        if (mLoadState < wanted) {
            // The cell's address is the listener's identifier, unique while
            // the listener lives, which is as long as it needs to be.
            auto cell = std::make_shared<std::uint64_t>(0);
            *cell = reinterpret_cast<std::uintptr_t>(cell.get());
            loadStateChanged.addListener(*cell, [this, wanted, cell,
                                                 callback = std::move(callback)](DatasetLoadState state) {
                if (state < wanted) return;
                loadStateChanged.removeListener(*cell);
                callback(true);
            });
            return;
        }
    }
    // The callback was moved away only in the branch that returned, so it is still whole here. It
    // runs after the lock is released, while the call with true runs inside setLoadState's lock.
    callback(false);
}

void cLumivorDataset::setLoadText(std::int32_t textId, const char16_t* tail) {
    mLoadProgress->setText(getName() + u" - " + zemCore::getLocalizedString(textId) + tail);
}

void cLumivorDataset::load(std::shared_ptr<zemCore::cProgress> progress) {
    // A progress of its own stands in when none is given, so setLoadText and the sub-steps can use
    // mLoadProgress without a test. It must be set before the first setLoadText.
    mLoadProgress = progress ? std::move(progress)
                             : std::make_shared<zemUtilities::cConcreteProgress>(zemCore::cString(), 1);
    setLoadState(DatasetLoadState::Loading);
    setLoadText(LumivorLoadingText, u"...");
    auto step = std::make_shared<zemUtilities::cSubProgress>(mLoadProgress, 0.1f, false);
    if (hasProsections()) {
        loadProsectionSeries();
        setLoadState(DatasetLoadState::Loaded);
        return;
    }
    loadVolumesAndModels(step);
}

void cLumivorDataset::loadProsectionSeries() {
    // Has to come before getKeySalt is read below.
    loadKeySalt();
    const zemImaging::cDatasetReference reference = getReference();
    zemVolumeApp::sProsectionSeriesSource source{reference.getIdentifier(),
                                                 reference.getVersion(),
                                                 getName(),
                                                 getDescription(),
                                                 getThumbnail(),
                                                 getProsectionPaths(),
                                                 getFilePath(0, 0),
                                                 getJson()};
    mProsectionSeries = zemVolumeApp::getDatasetObjectFactory().makeProsectionSeries(source);
    // The factory may make no series; load still ends in Loaded.
    if (!mProsectionSeries) return;
    mProsectionSeries->bindPinStructures(getApplicationInterface().getTermDatabase());
    const auto salt = getKeySalt();
    const auto key = getContentKey();
    // The series gets a key only when both the salt and the content key are there.
    if (salt.size() > 0 && key) {
        const std::vector<std::uint8_t> bytes = key->getKeyBytes();
        mProsectionSeries->setEncryptionKey(zemCore::cString(std::string(bytes.begin(), bytes.end())), salt);
    }
}

// The state models and the key salt are set up before any volume or model is read. An exception on
// the way leaves the state at the last one announced, for example Loading when a volume file holds
// no volume.
void cLumivorDataset::loadVolumesAndModels(const std::shared_ptr<zemUtilities::cSubProgress>& stepProgress) {
    auto& step = *stepProgress;
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> noObjectModel;
    initStateModels(getApplicationInterface().getTermDatabase(), noObjectModel, false);
    loadKeySalt();
    step.setProgress(1.0f);
    step.nextStep();

    setLoadText(LumivorLoadingVolumesText, u"");
    // The models step sets no span of its own; with it staying at 0.4, the four steps add up to
    // 0.1 + 0.4 + 0.4 + 0.1 = 1.0.
    step.setSpan(0.4f);
    if (!loadVolumes(stepProgress))
        throw zemCore::cExceptionBase(u"Volume file '" + getMissingVolumeLocation().toString() +
                                      u"' holds no volume.");
    step.setProgress(1.0f);
    step.nextStep();
    // Announced before the models are read, so that callers waiting for volumes alone can go on.
    setLoadState(DatasetLoadState::VolumesLoaded);

    setLoadText(LumivorLoadingModelsText, u"");
    loadModels(stepProgress);
    step.setProgress(1.0f);
    step.nextStep();

    step.setSpan(0.1f);
    setLoadText(LumivorIndexingModelsText, u"");
    buildModelPartitions();

    setLoadText(LumivorDoneText, u"");
    step.setProgress(1.0f);
    // Loaded and its announcement are one step for whenLoaded.
    auto held = lockLoadEvents();
    // setLoadState takes the same lock again on this thread, so lockLoadEvents has to stay
    // re-entrant.
    setLoadState(DatasetLoadState::Loaded);
    loaded.fire(*this);
}

void cLumivorDataset::rememberState() {
    // A null description asks for a fresh state, which is then filled from the application. If
    // none is made, applyInitialState falls back to the initial state.
    mRememberedState = getApplicationInterface().makeState(json11::Json());
    if (mRememberedState) mRememberedState->captureFromApplication();
}

void cLumivorDataset::setApplyInitialState(bool enabled) {
    mInitialStateEnabled = enabled;
}

void cLumivorDataset::applyInitialState(bool useRemembered) {
    // Switching the initial state off holds for one call: the flag is set back here, and the load
    // state does not move on to InitialStateApplied.
    if (!mInitialStateEnabled) {
        mInitialStateEnabled = true;
        return;
    }
    // The state changes only when apply calls back, so the dataset must still exist then.
    auto onApplied = [this] { setLoadState(DatasetLoadState::InitialStateApplied); };
    if (mRememberedState && useRemembered) {
        mRememberedState->apply(false, onApplied);
        return;
    }
    auto& application = getApplicationInterface();
    const std::shared_ptr<cStateInterface> initial = application.initialStateOf(*this);
    if (application.hasCommandLineOption(zemCore::cString(u"empty-initial-state"))) {
        // Hiding everything is done on a clone; the dataset's own state model keeps its
        // visibility.
        const auto hidden = getStateModel()->clone();
        hidden->getObjectStateModel()->setAllVisible(false);
        initial->setStructureState(hidden);
    }
    initial->apply(true, onApplied);
}

void cLumivorDataset::releaseOnSwitch() {
    if (getApplicationInterface().getUnloadDatasetOnSwitch()) {
        unloadModels();
        releaseVolumes();
        // Announced last, so that listeners find the models and volumes already released.
        setLoadState(DatasetLoadState::NotLoaded);
    } else if (mLoadState > DatasetLoadState::VolumesLoaded) {
        // InitialStateApplied falls back to Loaded, so the next applyInitialState is announced as
        // a change again. A dataset already at Loaded fires nothing, and one still loading is left
        // alone.
        setLoadState(DatasetLoadState::Loaded);
    }
}

}  // namespace Lumivor
