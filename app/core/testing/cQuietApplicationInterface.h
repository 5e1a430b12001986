/*
 * Answers the application's side of the dataset code with fixed values and empty bodies. No state
 * is kept, so a setter doesn't change what its getter returns, and the order of calls makes no
 * difference. A test that needs a value to stick must override both halves of the pair.
 */
#pragma once

#include "volume/cApplicationInterface.h"
#include "volume/cLumivorDataset.h"
#include "io/cURI.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace LumivorTest {

// What the datasets and the dataset manager ask of the application, answered
// without effect: the tests that use it only need the datasets and the
// dataset manager's events.
class cQuietApplicationInterface : public Lumivor::cApplicationInterface {
public:
    // Neither way of asking for a state gives one, so the code under test has to cope with null
    // here.
    std::shared_ptr<Lumivor::cStateInterface> makeState(const json11::Json&) override { return nullptr; }
    std::shared_ptr<Lumivor::cStateInterface> initialStateOf(Lumivor::cLumivorDataset&) override { return nullptr; }
    std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() override { return nullptr; }
    bool getUnloadDatasetOnSwitch() override { return false; }
    bool hasCommandLineOption(const zemCore::cString&) override { return false; }
    Transform getPlaneTransform() override { return {}; }
    void setPlaneTransform(const Transform&) override {}
    // Stays at 300 after any setViewWidth() call.
    float getViewWidth() override { return 300.0f; }
    void setViewWidth(float) override {}
    void setCurrentDataset(std::shared_ptr<Lumivor::cLumivorDataset>) override {}
    bool getLoadAllDatasetsOnStartup() override { return false; }
    void beginDatasetSwitch() override {}
    void endDatasetSwitch() override {}
    void askQuestion(std::shared_ptr<zemUI::cOptionPaneOptions>) override {}
    void setDatasetActivity(std::int32_t) override {}
    // Reports the datasets as loaded from the first call on, even after setDatasetsLoaded(false).
    bool getDatasetsLoaded() override { return true; }
    void setDatasetsLoaded(bool) override {}
    std::shared_ptr<zemCore::cProgress> getStartupProgress() override { return nullptr; }
    void setStartupProgress(std::shared_ptr<zemCore::cProgress>) override {}
    void refreshStartupWindow() override {}
    std::shared_ptr<zemUI::cWindow> getMainWindow() override { return nullptr; }
    bool isShareLink(const zemIO::cURI&) override { return false; }
    // The callback is dropped without being called, so a test must not wait for its result.
    void retrieveState(const zemIO::cURI&, std::int32_t,
                       std::function<void(std::shared_ptr<Lumivor::cStateInterface>)>) override {}
    zemUtilities::cThreadedProgressAction::WindowMaker actionWindowMaker() override { return {}; }
};

}  // namespace LumivorTest
