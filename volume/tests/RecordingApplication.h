/*
 * Gives dataset tests a scripted application whose states, dataset switches and state retrievals
 * add lines to one shared log, so a test can check the order of events across objects. The states
 * it makes all pass through remember, which hands them that log and keeps them for inspection.
 * Completions given to apply and retrieveState are held until the test runs them, while
 * askQuestion answers at once from a list filled beforehand. Nothing here takes a lock, so calls
 * must come from one thread at a time. The scoped class at the end ties the installation to a
 * local variable's lifetime.
 */
#pragma once

#include "volume/cApplicationInterface.h"
#include "volume/cDatasetReference.h"
#include "volume/cLumivorDataset.h"
#include "volume/cStateInterface.h"

#include "host/text/Json.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidexStateModel.h"
#include "core/cProgress.h"
#include "ui/overlay/cOptionPaneOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// An application interface whose states record what is done to them into
// one shared log and complete their applications only when the test says;
// installed for one test's duration.
namespace LumivorTest {

// Shares ownership of the log, so a state that outlives its application can still write to it.
// Setting a dataset reference adds no log line and shows only in the two dataset fields.
class cRecordingState : public Lumivor::cStateInterface {
public:
    cRecordingState(std::string name, json11::Json made, std::shared_ptr<std::vector<std::string>> sharedLog)
        : label(std::move(name)), json(std::move(made)), log(std::move(sharedLog)) {}

    void setDatasetReference(const zemImaging::cDatasetReference& reference) override {
        datasetIdentifier = reference.getIdentifier().utf8();
        datasetVersion = reference.getVersion().toString(2).utf8();
    }
    std::int32_t getStateType() const override { return stateType; }
    void captureFromApplication() override { log->push_back(label + " capture"); }
    // A state labelled "json" logs "json apply with dataset" or "json apply without dataset". The
    // completion must be callable, because complete() invokes it without a check.
    void apply(bool includeDatasetPart, std::function<void()> completion) override {
        log->push_back(label + (includeDatasetPart ? " apply with dataset" : " apply without dataset"));
        pending.push_back(std::move(completion));
    }
    void setStructureState(const std::shared_ptr<zemMorphidex::cMorphidexStateModel>& model) override {
        log->push_back(label + " structures");
        structures = model;
    }

    // Runs the completions of the applications so far.
    void complete() {
        // The list is moved out before the loop because a completion may call apply again. Its
        // push_back then lands in the emptied member and waits for the next complete(), instead of
        // invalidating the iteration.
        auto completions = std::move(pending);
        pending.clear();
        for (auto& completion : completions) completion();
    }

    std::string label;
    std::int32_t stateType = 0;
    json11::Json json;
    std::shared_ptr<std::vector<std::string>> log;
    std::string datasetIdentifier;
    std::string datasetVersion;
    std::shared_ptr<zemMorphidex::cMorphidexStateModel> structures;
    // Completions in the order of the apply calls; complete() runs each one once.
    std::vector<std::function<void()>> pending;
};

class cRecordingApplication : public Lumivor::cApplicationInterface {
public:
    std::shared_ptr<Lumivor::cStateInterface> makeState(const json11::Json& description) override {
        // Returns before remember, so a refused request leaves nothing in states.
        if (!makesStates) return nullptr;
        return remember(description.is_null() ? "empty" : "json", description);
    }
    std::shared_ptr<Lumivor::cStateInterface> initialStateOf(Lumivor::cLumivorDataset& dataset) override {
        // The cast is unchecked: a dataset's default state must be a cRecordingState, as the ones
        // made here are. A dataset without one yields a state with null JSON, still labelled
        // "initial". This method does not look at makesStates.
        return remember("initial", dataset.getDefaultState() ? std::static_pointer_cast<cRecordingState>(dataset.getDefaultState())->json : json11::Json());
    }
    std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() override { return termDatabase; }
    bool getUnloadDatasetOnSwitch() override { return unloadDatasetOnSwitch; }
    bool hasCommandLineOption(const zemCore::cString& name) override { return options.count(name.utf8()) > 0; }

    // The properties set through the interface fire their events on every
    // change, as the property store does; each set is counted.
    Transform getPlaneTransform() override { return planeTransform; }
    // The field is written before the event fires, so a listener that calls the getter sees the
    // new value. There is no comparison with the old value: setting the same transform twice
    // counts 2 and fires twice.
    void setPlaneTransform(const Transform& transform) override {
        ++planeTransformSets;
        planeTransform = transform;
        planeTransformChanged.fire(planeTransform);
    }
    float getViewWidth() override { return viewWidth; }
    // Same order as for the transform. Setting 300 on a fresh object, which already holds 300,
    // still counts 1 and fires once.
    void setViewWidth(float width) override {
        ++viewWidthSets;
        viewWidth = width;
        viewWidthChanged.fire(width);
    }
    void setCurrentDataset(std::shared_ptr<Lumivor::cLumivorDataset> dataset) override {
        // The name must be read before the move below, which leaves the parameter empty. A null
        // dataset is logged as "current none".
        log->push_back("current " + (dataset ? std::string(dataset->getName().utf8()) : std::string("none")));
        currentDataset = std::move(dataset);
    }
    bool getLoadAllDatasetsOnStartup() override { return loadAllDatasetsOnStartup; }
    void beginDatasetSwitch() override { log->push_back("switch begins"); }
    void endDatasetSwitch() override { log->push_back("switch ends"); }
    // Answers with the next scripted option, ticking a verification box
    // when told to; the activity marker at the time is recorded with it.
    void askQuestion(std::shared_ptr<zemUI::cOptionPaneOptions> question) override {
        questions.push_back(question);
        questionActivities.push_back(datasetActivity);
        // The hook runs before the answer is picked, so it can inspect the question or still add
        // the answer to it.
        if (onQuestion) onQuestion(*question);
        // Answers are used up from the front: with 2 and 1 scripted, the first question gets 2,
        // the second 1 and later ones 0.
        const zemUI::UserOption option = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        // Set before the handler runs, since the handler may read the box. Questions without a
        // verification text are left alone.
        if (!question->getVerificationText().isEmpty()) question->setVerificationChecked(tickVerification);
        // Runs before askQuestion returns. A handler that asks a further question therefore nests,
        // and gets the next answer because this one is already removed.
        question->getCompletionHandler()(option);
    }
    void setDatasetActivity(std::int32_t activity) override { datasetActivity = activity; }
    bool getDatasetsLoaded() override { return datasetsLoaded; }
    void setDatasetsLoaded(bool loaded) override { datasetsLoaded = loaded; }
    std::shared_ptr<zemCore::cProgress> getStartupProgress() override { return startupProgress; }
    void setStartupProgress(std::shared_ptr<zemCore::cProgress> progress) override {
        startupProgress = std::move(progress);
        // Copies from the member because the parameter was moved from. A null progress is listed
        // too, so a test can see when it was cleared.
        startupProgressShown.push_back(startupProgress);
        if (onStartupProgress) onStartupProgress(startupProgress);
    }
    void refreshStartupWindow() override { ++startupRefreshes; }
    std::shared_ptr<zemUI::cWindow> getMainWindow() override { return nullptr; }
    bool isShareLink(const zemIO::cURI& address) override {
        // With start position 0, rfind can match only at the very beginning, which makes this a
        // case-sensitive prefix test. The prefix further along in an address does not count.
        return std::string(address.toString().utf8()).rfind("https://share.example/", 0) == 0;
    }
    // Kept until the test completes it.
    void retrieveState(const zemIO::cURI& address, std::int32_t partMask,
                       std::function<void(std::shared_ptr<Lumivor::cStateInterface>)> done) override {
        log->push_back("retrieve " + std::string(address.toString().utf8()) + " " + std::to_string(partMask));
        // Entries stay in the list after the test has called them, so an index keeps naming the
        // same retrieval.
        retrievals.push_back(std::move(done));
    }
    zemUtilities::cThreadedProgressAction::WindowMaker actionWindowMaker() override {
        // The lambda holds a plain this pointer, so the application must outlive the maker. The
        // window it returns is null; only the title is kept.
        return [this](const zemCore::cString& title, std::shared_ptr<zemUI::cThreadedProgress>) {
            actionTitles.push_back(title.utf8());
            return std::shared_ptr<zemUtilities::cThreadedProgressAction::cProgressWindow>();
        };
    }

    std::shared_ptr<cRecordingState> remember(const std::string& label, const json11::Json& json) {
        auto state = std::make_shared<cRecordingState>(label, json, log);
        // The second owner lets a test examine a state after the code under test has dropped it.
        states.push_back(state);
        return state;
    }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<cRecordingState>> states;
    // False: makeState makes none, as an application without states does.
    bool makesStates = true;
    std::shared_ptr<zemMorphidex::cMorphidex> termDatabase;
    bool unloadDatasetOnSwitch = false;
    std::set<std::string> options;
    Transform planeTransform;
    int planeTransformSets = 0;
    float viewWidth = 300.0f;
    int viewWidthSets = 0;
    std::shared_ptr<Lumivor::cLumivorDataset> currentDataset;
    bool loadAllDatasetsOnStartup = false;
    std::vector<std::shared_ptr<zemUI::cOptionPaneOptions>> questions;
    std::vector<zemUI::UserOption> answers;
    // Runs parallel to questions: entry i is the activity when question i was asked, or -1 if none
    // had been set by then.
    std::vector<std::int32_t> questionActivities;
    std::function<void(zemUI::cOptionPaneOptions&)> onQuestion;
    bool tickVerification = false;
    std::int32_t datasetActivity = -1;
    bool datasetsLoaded = false;
    std::shared_ptr<zemCore::cProgress> startupProgress;
    std::vector<std::shared_ptr<zemCore::cProgress>> startupProgressShown;
    std::function<void(const std::shared_ptr<zemCore::cProgress>&)> onStartupProgress;
    int startupRefreshes = 0;
    std::vector<std::string> actionTitles;
    std::vector<std::function<void(std::shared_ptr<Lumivor::cStateInterface>)>> retrievals;
};

// Installs a recording application and removes it again.
class cScopedRecordingApplication {
public:
    cScopedRecordingApplication() : application(std::make_shared<cRecordingApplication>()) {
        Lumivor::installApplicationInterface(application);
    }
    // Installs null, not whatever was installed before, so two of these must not overlap: the end
    // of the inner one would leave the outer without an application.
    ~cScopedRecordingApplication() { Lumivor::installApplicationInterface(nullptr); }
    // A copy's destructor would remove the application while the original is still in scope.
    cScopedRecordingApplication(const cScopedRecordingApplication&) = delete;
    cScopedRecordingApplication& operator=(const cScopedRecordingApplication&) = delete;

    std::shared_ptr<cRecordingApplication> application;
};

}  // namespace LumivorTest
