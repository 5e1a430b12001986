#pragma once

#include "volume/cApplicationInterface.h"

#include <memory>

namespace Lumivor {

class cLumivor;

// What the datasets and the dataset manager ask of the application, answered
// by the application: the properties through the store (the term database,
// the plane transform and view width with their events, the current
// dataset, the two loading switches), the activity state, the start-up
// progress and window and the questions through the application object, the
// states through the state library, and the share links through the parts
// seam. Installed by the start-up before the dataset manager is made.
//
// Main thread, but for what the start-up thread's loading asks, which goes
// to the store while that thread runs.
class cLumivorApplicationInterface : public cApplicationInterface {
public:
    // The application outlives the interface it installs.
    explicit cLumivorApplicationInterface(cLumivor& application);
    ~cLumivorApplicationInterface() override;

    std::shared_ptr<cStateInterface> makeState(const json11::Json& description) override;
    std::shared_ptr<cStateInterface> initialStateOf(cLumivorDataset& dataset) override;
    std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() override;
    bool getUnloadDatasetOnSwitch() override;
    bool hasCommandLineOption(const zemCore::cString& name) override;
    Transform getPlaneTransform() override;
    void setPlaneTransform(const Transform& transform) override;
    float getViewWidth() override;
    void setViewWidth(float width) override;
    void setCurrentDataset(std::shared_ptr<cLumivorDataset> dataset) override;
    bool getLoadAllDatasetsOnStartup() override;
    void beginDatasetSwitch() override;
    void endDatasetSwitch() override;
    void askQuestion(std::shared_ptr<zemUI::cOptionPaneOptions> question) override;
    void setDatasetActivity(std::int32_t activity) override;
    bool getDatasetsLoaded() override;
    void setDatasetsLoaded(bool loaded) override;
    std::shared_ptr<zemCore::cProgress> getStartupProgress() override;
    void setStartupProgress(std::shared_ptr<zemCore::cProgress> progress) override;
    void refreshStartupWindow() override;
    std::shared_ptr<zemUI::cWindow> getMainWindow() override;
    bool isShareLink(const zemIO::cURI& address) override;
    void retrieveState(const zemIO::cURI& address, std::int32_t partMask,
                       std::function<void(std::shared_ptr<cStateInterface>)> done) override;
    // No window: the program's main window has no overlay of its own for
    // the action's progress.
    zemUtilities::cThreadedProgressAction::WindowMaker actionWindowMaker() override;

private:
    cLumivor& mApplication;
};

}  // namespace Lumivor
