/*
 * Builds a small working application around a state, so that tests can check both what a state
 * does to it and what a capture reads from it. The environment writes datasets to a scratch
 * folder, installs the recording services, the application interface and the object factory, and
 * only then creates the dataset manager and loads. A pose or width set through the services is
 * logged, stored and passed through a sink to the application's change events. The application
 * interface shares the same services object, but writes its fields directly when a change comes
 * from its side, which keeps those changes out of the log.
 */
#pragma once

#include "state/cState.h"
#include "state/cStateServices.h"
#include "state/cViewState.h"

#include "state/cUndoManager.h"

#include "scenes/c3DScene.h"
#include "scenes/cCrossSectionView.h"
#include "scenes/cPlane.h"
#include "scenes/cScenesObjectFactory.h"
#include "ui/menus/cMenuItem.h"
#include "scene/nodes/cCamera.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/testing/cSceneTestDataset.h"
#include "volume/cApplicationInterface.h"
#include "volume/cDatasetManager.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cLumivorDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "volume/testing/VolumeFileWriter.h"
#include "termdb/cMorphidex.h"
#include "core/text/cString.h"
#include "host/testing/cScratchFolder.h"

#include <any>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace LumivorStateTest {

// Log entries are compared as text, so the format matters: %g keeps six significant digits and
// drops trailing zeros, giving "300" for 300.0f and "0.1" for 0.1f. Its longest results, such as
// "-1.17549e-38", fit the buffer easily.
inline std::string text(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The vector (1, 2.5, 0) reads "1,2.5,0", without spaces.
inline std::string text(const zemMath::Vector3<float>& v) { return text(v.x) + "," + text(v.y) + "," + text(v.z); }

// The dissection area as undo sees it: its two events and what undo sets.
class cRecordingDissectionArea : public Lumivor::cDissectionAreaInterface {
public:
    // The rotation is left out of the entry, so two calls that differ only in it log the same
    // text. A position of (0, 0, 5) with a focal distance of 5 gives "camera 0,0,5 focal 5".
    void setCamera(const zemMath::Vector3<float>& position, const zemMath::Quaternion&, float focalDistance) override {
        log.push_back("camera " + text(position) + " focal " + text(focalDistance));
    }
    // The suffix appears only for an animated move, so a jump to the origin logs just "pivot
    // 0,0,0".
    void setPivotPoint(const zemMath::Vector3<float>& point, bool animate) override {
        log.push_back("pivot " + text(point) + (animate ? " animated" : ""));
    }
    // Separate from the log of the services: the order of calls between the two cannot be read
    // from either.
    std::vector<std::string> log;
};

// A cross-section area holding a real view of the axis.
class cTestCrossSectionArea : public Lumivor::cCrossSectionAreaInterface {
public:
    explicit cTestCrossSectionArea(std::int32_t axis)
        : view(std::make_shared<zemVolumeApp::cCrossSectionView>(axis, 0, nullptr, zemCore::cString())) {}
    // Hands out the same view at each call, so a test and the code it runs work on one shared
    // object.
    std::shared_ptr<zemVolumeApp::cCrossSectionView> getView() override { return view; }
    std::shared_ptr<zemVolumeApp::cCrossSectionView> view;
};

// The state coordinator's 3D scene, without a head-mounted display.
class cTest3DScene : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

// The application's services as the state sees them, over real planes, a
// real pin manager and dataset manager: every coordinator and UI-manager call
// and every property set goes into the log in order, and what the setters
// store the getters give back, so that a capture reads what an application
// set.
class cRecordingStateServices : public Lumivor::cStateServices {
public:
    // The planes go in by axis number, 0 to 2, because getPlane uses the kind it is given as the
    // index into this list.
    cRecordingStateServices() {
        for (std::int32_t axis = 0; axis < 3; ++axis)
            planes.push_back(std::make_shared<zemVolumeApp::cPlane>(axis, zemVolumeApp::planeColorForAxis(axis),
                                                                    zemVolumeApp::axisNameForAxis(axis),
                                                                    zemCore::cString()));
    }

    std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() override { return termDatabase; }
    // The cast throws std::bad_any_cast unless the field holds exactly a Transform, which matters
    // to a test that assigns the field itself.
    Transform getCrossSectionPose() override { return std::any_cast<Transform>(pose); }
    // The entry shows only the translation, so a pure rotation logs the same text as the pose
    // before it. The pose is stored before the sink runs, so whatever the sink reaches already
    // reads the new pose through the getter.
    void setCrossSectionPose(const Transform& transform) override {
        log.push_back("property 3 " + text(transform.getTranslation()));
        pose = transform;
        if (poseSink) poseSink(transform);
    }
    float getCrossSectionViewWidth() override { return std::any_cast<float>(viewWidth); }
    // Follows the order of the pose setter: log, store, then sink. A width of 250 logs "property 6
    // 250".
    void setCrossSectionViewWidth(float width) override {
        log.push_back("property 6 " + text(width));
        viewWidth = width;
        if (viewWidthSink) viewWidthSink(width);
    }
    std::shared_ptr<Lumivor::cLumivorDataset> getCurrentDataset() override { return currentDataset; }
    bool getViewStateEnabled() override { return viewStateEnabled; }
    std::shared_ptr<Lumivor::cDatasetManager> getDatasetManager() override { return datasetManager; }
    std::shared_ptr<zemVolumeApp::cPinManager> getPinManager() override { return pinManager; }
    bool getUserPinsEnabled() override { return userPinsEnabled; }
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes() override { return planes; }
    // Kinds outside 0 to 2 give null; the range is tested before the cast, which would turn -1
    // into a huge index.
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(std::int32_t kind) override {
        return kind >= 0 && kind < 3 ? planes[static_cast<std::size_t>(kind)] : nullptr;
    }

    // Begin and end are only logged, not counted or matched, so a test that cares about their
    // pairing has to check it in the log.
    void beginUpdate() override { log.push_back("begin update"); }
    void endUpdate() override { log.push_back("end update"); }
    // An axis that was not set reads as 0, because the map's operator[] inserts a zero entry for
    // it.
    float getAxisValue(std::int32_t axis) override { return axisValues[axis]; }
    void setAxisValue(std::int32_t axis, float width) override {
        log.push_back("axis " + std::to_string(axis) + " " + text(width));
        axisValues[axis] = width;
    }
    float getSkinOpacity() override { return skinOpacity; }
    void setSkinOpacity(float opacity) override {
        log.push_back("opacity " + text(opacity));
        skinOpacity = opacity;
    }
    Lumivor::sStateCamera get3DCamera() override { return camera; }
    // Only the position is logged, while the whole camera is stored for get3DCamera.
    void set3DCamera(const Lumivor::sStateCamera& value) override {
        log.push_back("camera " + text(value.position));
        camera = value;
    }
    zemMath::Vector3<float> getCenterOfRotation() override { return center; }
    void setCenterOfRotation(const zemMath::Vector3<float>& value) override {
        log.push_back("centre " + text(value));
        center = value;
    }
    // Leaves a log entry and nothing else: the stored cameras and the view state stay as they
    // were.
    void resetProsectionView(bool resetScene) override {
        log.push_back(std::string("reset prosection view ") + (resetScene ? "true" : "false"));
    }
    void resetModelTransforms(bool notify) override {
        log.push_back(std::string("reset model transforms ") + (notify ? "true" : "false"));
    }
    // The entry comes first, so a refused arrangement still shows in the log, while viewState
    // keeps its earlier value. The JSON dump keeps its quotes, so the classic mode with a coronal
    // main view logs as: view "classic:coronal".
    void applyViewState(const Lumivor::cViewState& state) override {
        log.push_back("view " + state.toJson().dump());
        if (refuseViewState) throw zemCore::cExceptionBase(u"View layout refused");
        viewState = state;
    }
    Lumivor::cViewState getViewState() override { return viewState; }
    Lumivor::sStateCamera getProsectionCamera() override { return prosectionCamera; }
    void setProsectionCamera(const Lumivor::sStateCamera& value) override {
        log.push_back("prosection camera " + text(value.position));
        prosectionCamera = value;
    }
    // Records that a thumbnail was asked for and gives no image.
    std::shared_ptr<zemImaging::cImage> makeThumbnail() override {
        log.push_back("thumbnail");
        return nullptr;
    }

    std::shared_ptr<Lumivor::cDissectionAreaInterface> getDissectionArea() override { return dissectionArea; }
    // The limit is the number of areas a test has put in, so with the list empty, as it starts,
    // each axis gives null.
    std::shared_ptr<Lumivor::cCrossSectionAreaInterface> getCrossSectionArea(std::int32_t axis) override {
        return axis >= 0 && axis < static_cast<std::int32_t>(crossSectionAreas.size())
                   ? crossSectionAreas[static_cast<std::size_t>(axis)]
                   : nullptr;
    }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() override { return scene; }
    // Looks up with find, since operator[] would add an empty entry for an unknown key, and
    // hasValue would then report a menu manager.
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(const zemCore::cString& key) override {
        const auto found = menuItems.find(key.toStdString());
        return found == menuItems.end() ? nullptr : found->second;
    }
    std::shared_ptr<Lumivor::cUndoManager> getUndoManager() override { return undoManager; }
    // At once for a property with a value, as the property store does.
    void addPropertyListener(std::uint64_t owner, Lumivor::StateProperty property,
                             std::function<void()> function) override {
        // The list keeps its own copy and has it before the first call, so the function may
        // already remove its owner's listeners from within that call.
        propertyListeners.push_back({owner, property, function});
        if (hasValue(property)) function();
    }
    void removePropertyListeners(std::uint64_t owner) override {
        // Takes out all entries of the owner, whatever their property; an unknown owner changes
        // nothing.
        std::erase_if(propertyListeners, [owner](const sPropertyListener& listener) { return listener.owner == owner; });
    }
    // Calls the listeners without asking hasValue, so they also hear of a value that has become
    // null, such as the current dataset being cleared.
    void propertyChanged(Lumivor::StateProperty property) {
        // Iterates over a copy because a listener may add or remove listeners, which would
        // invalidate iterators into the live list. One removed during the round is therefore still
        // called in it.
        const auto listeners = propertyListeners;
        for (const auto& listener : listeners)
            if (listener.property == property) listener.function();
    }
    // Two properties are judged by what a test has supplied: the menu manager counts as present
    // once there is a menu item, the UI manager once there is a dissection area.
    bool hasValue(Lumivor::StateProperty property) const {
        switch (property) {
            case Lumivor::StateProperty::CurrentDataset: return currentDataset != nullptr;
            case Lumivor::StateProperty::DatasetManager: return datasetManager != nullptr;
            case Lumivor::StateProperty::MenuManager: return !menuItems.empty();
            case Lumivor::StateProperty::UIManager: return dissectionArea != nullptr;
            case Lumivor::StateProperty::PinManager: return pinManager != nullptr;
        }
        // Reached only by a number that is none of the enumerators above.
        return false;
    }

    std::vector<std::string> log;
    std::shared_ptr<zemMorphidex::cMorphidex> termDatabase;
    std::any pose = Transform();
    // The f suffix is needed: with a double in here, getCrossSectionViewWidth would throw
    // std::bad_any_cast.
    std::any viewWidth = 300.0f;
    std::shared_ptr<Lumivor::cLumivorDataset> currentDataset;
    bool viewStateEnabled = true;
    std::shared_ptr<Lumivor::cDatasetManager> datasetManager;
    std::shared_ptr<zemVolumeApp::cPinManager> pinManager = std::make_shared<zemVolumeApp::cPinManager>();
    bool userPinsEnabled = true;
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> planes;
    std::map<std::int32_t, float> axisValues;
    float skinOpacity = 1.0f;
    Lumivor::sStateCamera camera;
    zemMath::Vector3<float> center;
    // When true, applyViewState throws after logging, which lets a test follow a state through a
    // failure halfway.
    bool refuseViewState = false;
    // What a capture reads until applyViewState succeeds or a test assigns another: the classic
    // mode with no main view.
    Lumivor::cViewState viewState{Lumivor::ViewMode::Classic};
    Lumivor::sStateCamera prosectionCamera;
    // Where the application's property store takes KVRProperty::ModelTransform
    // and KVRProperty::SliceWidth: the dataset manager, which moves the current
    // dataset's planes.
    std::function<void(const Transform&)> poseSink;
    // Empty until cStateTestEnvironment fills it. The setters test their sinks first, since
    // calling an empty std::function throws.
    std::function<void(float)> viewWidthSink;

    // One owner may hold several entries, even for the same property, and is then called once for
    // each.
    struct sPropertyListener {
        std::uint64_t owner;
        Lumivor::StateProperty property;
        std::function<void()> function;
    };
    std::vector<sPropertyListener> propertyListeners;
    // Null until a test provides one. Assigning it notifies nobody; listeners registered earlier
    // hear of it only through propertyChanged with UIManager.
    std::shared_ptr<cRecordingDissectionArea> dissectionArea;
    std::vector<std::shared_ptr<cTestCrossSectionArea>> crossSectionAreas;
    std::shared_ptr<zemVolumeApp::c3DScene> scene;
    std::map<std::string, std::shared_ptr<zemUI::cMenuItem>> menuItems;
    std::shared_ptr<Lumivor::cUndoManager> undoManager;
};

// The application interface the dataset manager and the datasets join: real
// states, the current dataset passed on as KVRProperty::ActiveDataset and to
// the pin manager, no questions, no windows.
class cStateTestApplication : public Lumivor::cApplicationInterface {
public:
    explicit cStateTestApplication(std::shared_ptr<cRecordingStateServices> recording)
        : services(std::move(recording)) {}

    // Named after the document's "name", which is all a dataset's default
    // state needs here.
    std::shared_ptr<Lumivor::cStateInterface> makeState(const json11::Json& description) override {
        auto state = std::make_shared<Lumivor::cState>();
        // json11 gives an empty string for a missing or non-text "name", so such a description
        // yields a state with an empty name, not an error.
        state->setName(zemCore::cString(description["name"].string_value()));
        return state;
    }
    std::shared_ptr<Lumivor::cStateInterface> initialStateOf(Lumivor::cLumivorDataset& dataset) override {
        return Lumivor::cState::createDefault(dataset);
    }
    std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() override { return services->termDatabase; }
    bool getUnloadDatasetOnSwitch() override { return unloadOnSwitch; }
    bool hasCommandLineOption(const zemCore::cString&) override { return false; }
    Transform getPlaneTransform() override { return services->getCrossSectionPose(); }
    // Writes the field and not setCrossSectionPose, which would log the change as the state's own
    // and, through the environment's sink, fire the event a second time. The field is set first so
    // that handlers read the new pose.
    void setPlaneTransform(const Transform& transform) override {
        services->pose = transform;
        planeTransformChanged.fire(transform);
    }
    float getViewWidth() override { return services->getCrossSectionViewWidth(); }
    // Bypasses the services' setter for the same reasons as the transform above.
    void setViewWidth(float width) override {
        services->viewWidth = width;
        viewWidthChanged.fire(width);
    }
    // The listeners run last, when the services and the pin manager already hold the new dataset,
    // so a listener that reads either does not meet the one just left. The pin manager must not be
    // null here.
    void setCurrentDataset(std::shared_ptr<Lumivor::cLumivorDataset> dataset) override {
        services->currentDataset = dataset;
        services->pinManager->setDataset(dataset);
        services->propertyChanged(Lumivor::StateProperty::CurrentDataset);
    }
    bool getLoadAllDatasetsOnStartup() override { return false; }
    void beginDatasetSwitch() override {}
    void endDatasetSwitch() override {}
    // The question is dropped and no option is chosen, so code that continues only on an answer
    // stops here.
    void askQuestion(std::shared_ptr<zemUI::cOptionPaneOptions>) override {}
    void setDatasetActivity(std::int32_t) override {}
    bool getDatasetsLoaded() override { return true; }
    void setDatasetsLoaded(bool) override {}
    std::shared_ptr<zemCore::cProgress> getStartupProgress() override { return nullptr; }
    void setStartupProgress(std::shared_ptr<zemCore::cProgress>) override {}
    void refreshStartupWindow() override {}
    std::shared_ptr<zemUI::cWindow> getMainWindow() override { return nullptr; }
    bool isShareLink(const zemIO::cURI&) override { return false; }
    // Answers before it returns, with a null state, so the caller's continuation runs inside this
    // call and has to cope with null.
    void retrieveState(const zemIO::cURI&, std::int32_t,
                       std::function<void(std::shared_ptr<Lumivor::cStateInterface>)> done) override {
        done(nullptr);
    }
    // The maker returned gives a null window, so actions run under it have no progress window to
    // show.
    zemUtilities::cThreadedProgressAction::WindowMaker actionWindowMaker() override {
        return [](const zemCore::cString&, std::shared_ptr<zemUI::cThreadedProgress>) {
            return std::shared_ptr<zemUtilities::cThreadedProgressAction::cProgressWindow>();
        };
    }

    // The same object the environment installs as the state services, so what a test sets there
    // shows here at once.
    std::shared_ptr<cRecordingStateServices> services;
    // The dataset left is unloaded, as below 12 GB of memory.
    bool unloadOnSwitch = false;
};

// Writes a small dataset into the folder as the application finds one: a
// 16^3 colour volume and mask, two cube models (object 1 for structures 12
// and 13, object 2 for structure 40; structure 77 maps to object 5, which
// has no model), a colour table, and three dataset pins
// (on 12 with its label hidden, two on 40 with their labels shown).
inline void writeStateTestDataset(const std::filesystem::path& folder, const std::string& identifier) {
    using namespace zemImagingTest;
    std::vector<std::int16_t> colours(16 * 16 * 16, 100);
    writeFixtureFile(folder / "color.vol", signed16VolumeFile(colours, 16, 16, 16));
    // The mask is a version 2 file of 16 by 16 by 16. The loop below appends eight word pairs
    // whose second words run 1, 2, 0, 1, 2, 0, 1, 2, so the values 1 and 2 of the two models both
    // occur, along with 0.
    sHeaderFields mask;
    mask.version = 2;
    mask.size[0] = mask.size[1] = mask.size[2] = 16;
    Bytes maskFile = typedHeader(mask);
    for (std::uint16_t label = 1; label <= 8; ++label) appendWords(maskFile, {0, static_cast<std::uint16_t>(label % 3)}, true);
    writeFixtureFile(folder / "labels.vol", maskFile);
    writeFixtureFile(folder / "models/m0001.iv", zemVolumeAppTest::cSceneTestDataset::cubeModelText(4.0f));
    writeFixtureFile(folder / "models/m0002.iv", zemVolumeAppTest::cSceneTestDataset::cubeModelText(12.0f));
    writeFixtureFile(folder / "models/models.json", std::string("{}"));
    writeFixtureFile(folder / "map.json", std::string(R"({"12": 1, "13": 1, "40": 2, "77": 5})"));
    writeFixtureFile(folder / "colors.json", std::string(R"([{"1": [10, 20, 30, 255]}, {"2": [40, 50, 60, 255]}])"));
    writeFixtureFile(folder / "pins.json", std::string(R"({"version": "1.0", "pins": [
        {"pinId": "P-12", "structureId": 12, "label": {"visible": false}},
        {"pinId": "P-40", "structureId": 40, "label": {"visible": true}},
        {"pinId": "P-40B", "structureId": 40, "label": {"visible": true}}]})"));
    // The file names here must match those written above. The identifier is pasted in twice
    // without escaping, as identifier and as name, so it must not contain a quote or a backslash.
    writeFixtureFile(folder / "lumivor-dataset.json",
                     R"({"identifier": ")" + identifier + R"(", "name": ")" + identifier + R"(", "version": "1.0",
                         "colorVolumes": ["color.vol"], "maskVolume": "labels.vol", "models": "models/models.json",
                         "structureIdentifiableObjectIdMap": "map.json", "colorTable": "colors.json",
                         "pins": "pins.json"})");
}

// A prosection dataset of one series ("org.series", version 2.1) holding the
// prosections "heart" (one triangle, two pins) and "lung".
inline void writeProsectionDataset(const std::filesystem::path& folder) {
    using namespace zemImagingTest;
    // OBJ faces count vertices from 1, so the last line joins the three corners (0,0,0), (10,0,0)
    // and (0,10,0).
    const std::string triangle = "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n";
    writeFixtureFile(folder / "heart/heart.obj", triangle);
    writeFixtureFile(folder / "heart/heart.json", std::string(R"({"identifier": "heart", "name": "Heart",
        "model": {"name": "heart.obj"}, "pins": "heart-pins.json"})"));
    // The pins use structures 12 and 40, which the other test datasets also pin and the
    // environment's term database names.
    writeFixtureFile(folder / "heart/heart-pins.json", std::string(R"({"version": "1.0", "pins": [
        {"pinId": "H-1", "structureId": 12, "label": {"visible": true}},
        {"pinId": "H-2", "structureId": 40, "label": {"visible": true}}]})"));
    writeFixtureFile(folder / "lung/lung.obj", triangle);
    // Has no "pins" member, so the series covers a prosection without pins next to one with two.
    writeFixtureFile(folder / "lung/lung.json", std::string(R"({"identifier": "lung", "name": "Lung",
        "model": {"name": "lung.obj"}})"));
    writeFixtureFile(folder / "lumivor-dataset.json", std::string(R"({"identifier": "org.series", "name": "Series",
        "version": "2.1", "prosections": ["heart/heart.json", "lung/lung.json"]})"));
}

// Takes the folder, not the file: one of the writers above must already have put its
// lumivor-dataset.json there.
inline std::shared_ptr<Lumivor::cLumivorDataset> openDataset(const std::filesystem::path& folder) {
    return std::shared_ptr<Lumivor::cLumivorDataset>(
        Lumivor::cLumivorDataset::open(zemIO::cUNCPath(zemCore::cString((folder / "lumivor-dataset.json").string()))));
}

// The services, the application interface and the real object factory
// installed for one test, with a dataset manager over two datasets ("a.one"
// or the identifier given, loaded and current, and "b.two", not loaded) and
// the prosection series.
class cStateTestEnvironment {
public:
    // The order matters: the files exist before they are opened, and the services, the application
    // interface and the factory are installed before the manager and the datasets that rely on
    // them are made.
    explicit cStateTestEnvironment(const std::string& firstIdentifier = "a.one") {
        writeStateTestDataset(scratch / "one", firstIdentifier);
        writeStateTestDataset(scratch / "two", "b.two");
        writeProsectionDataset(scratch / "series");
        // The identifiers are the four structures of map.json, so each mapped structure has a
        // name, including 77, whose object has no model.
        services->termDatabase = zemMorphidex::cMorphidex::create(zemImagingTest::parseFixtureJson(
            R"([{"id": 12, "name": "Femur"}, {"id": 13, "name": "Patella"}, {"id": 40, "name": "Tibia"},
                {"id": 77, "name": "Fibula"}])"));
        Lumivor::installStateServices(services);
        Lumivor::installApplicationInterface(application);
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeApp::cScenesObjectFactory>());
        manager = std::make_shared<Lumivor::cDatasetManager>();
        // Assigned without a notification; a listener added later for the dataset manager is
        // called at once, because hasValue then finds it.
        services->datasetManager = manager;
        one = openDataset(scratch / "one");
        two = openDataset(scratch / "two");
        manager->insertDataset(one, 0);
        manager->insertDataset(two, 1);
        manager->insertDataset(openDataset(scratch / "series"), 2);
        manager->loadDatasets(nullptr);
        manager->setActiveDataset(one);
        // Completes the path from a state to the planes: a pose set through the services fires the
        // event that the application's own setter fires. The lambda holds this environment's
        // address.
        services->poseSink = [this](const cRecordingStateServices::Transform& transform) {
            application->planeTransformChanged.fire(transform);
        };
        services->viewWidthSink = [this](float width) { application->viewWidthChanged.fire(width); };
        // Drops whatever the set-up logged, so a test's log starts with its own first call.
        services->log.clear();
    }
    // The undo manager and the dataset manager are released while the interfaces are still
    // installed, so that anything their destruction calls is still there. The manager has two
    // owners here, the services and this class, and both must let go.
    ~cStateTestEnvironment() {
        services->undoManager.reset();
        services->datasetManager.reset();
        manager.reset();
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        Lumivor::installApplicationInterface(nullptr);
        Lumivor::installStateServices(nullptr);
    }
    // A copy would uninstall the shared interfaces a second time when destroyed, and the sinks
    // would still point at the first environment. Declaring these also leaves the class without
    // implicit moves.
    cStateTestEnvironment(const cStateTestEnvironment&) = delete;
    cStateTestEnvironment& operator=(const cStateTestEnvironment&) = delete;

    // Declared first and so destroyed last, after the datasets opened from its files.
    lumivorTesting::cScratchFolder scratch;
    std::shared_ptr<cRecordingStateServices> services = std::make_shared<cRecordingStateServices>();
    // Built from the services, so it has to stay declared after them: members are initialised in
    // the order of declaration.
    std::shared_ptr<cStateTestApplication> application = std::make_shared<cStateTestApplication>(services);
    std::shared_ptr<Lumivor::cDatasetManager> manager;
    std::shared_ptr<Lumivor::cLumivorDataset> one;
    std::shared_ptr<Lumivor::cLumivorDataset> two;
};

}  // namespace LumivorStateTest
