#pragma once

#include "core/EventBase.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/text/cString.h"
#include "host/text/Json.h"
#include "io/cURI.h"
#include "system/cThreadedProgressAction.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zemMorphidex {
class cMorphidex;
}
namespace zemCore {
class cProgress;
}
namespace zemUI {
class cOptionPaneOptions;
class cWindow;
}

namespace Lumivor {

class cLumivorDataset;
class cStateInterface;

// What the datasets ask of the application and its states: the application
// installs its implementation at start-up (installApplicationInterface),
// tests a recording one.
class cApplicationInterface {
public:
    using Transform = zemMath::RigidBodyTransformT<float>;

    // After the plane transform or the view width of the cross-section
    // views changed, with the new value, on the thread that set it.
    zemCore::EventBase<const Transform&> planeTransformChanged;
    zemCore::EventBase<float> viewWidthChanged;

    virtual ~cApplicationInterface();

    // A state read from its JSON; a null value gives an empty state.
    virtual std::shared_ptr<cStateInterface> makeState(const json11::Json& description) = 0;
    // The view a dataset first shows: a copy of its default state, else one
    // made from its current display state.
    virtual std::shared_ptr<cStateInterface> initialStateOf(cLumivorDataset& dataset) = 0;

    // The term database of the application's property store.
    virtual std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() = 0;
    // Whether a dataset switched away from gives up its volumes and models.
    virtual bool getUnloadDatasetOnSwitch() = 0;
    virtual bool hasCommandLineOption(const zemCore::cString& name) = 0;

    virtual Transform getPlaneTransform() = 0;
    virtual void setPlaneTransform(const Transform& transform) = 0;
    virtual float getViewWidth() = 0;
    virtual void setViewWidth(float width) = 0;
    // The dataset the application shows; empty for none.
    virtual void setCurrentDataset(std::shared_ptr<cLumivorDataset> dataset) = 0;
    virtual bool getLoadAllDatasetsOnStartup() = 0;
    // The state coordinator's notes around a switch of datasets.
    virtual void beginDatasetSwitch() = 0;
    virtual void endDatasetSwitch() = 0;

    // Shows the question; its completion handler receives the user's option.
    virtual void askQuestion(std::shared_ptr<zemUI::cOptionPaneOptions> question) = 0;
    // 0 idle.
    virtual void setDatasetActivity(std::int32_t activity) = 0;
    // The user preference that tells the next start whether loading
    // finished; true when it was never written.
    virtual bool getDatasetsLoaded() = 0;
    virtual void setDatasetsLoaded(bool loaded) = 0;
    // The progress the start-up window shows, and a progress to show there
    // instead; main thread.
    virtual std::shared_ptr<zemCore::cProgress> getStartupProgress() = 0;
    virtual void setStartupProgress(std::shared_ptr<zemCore::cProgress> progress) = 0;
    // Lays the start-up window out afresh after the datasets changed on
    // disk; main thread.
    virtual void refreshStartupWindow() = 0;
    // The owner of the dialogs the datasets show; none before it exists.
    virtual std::shared_ptr<zemUI::cWindow> getMainWindow() = 0;
    // Whether the address is a link to a shared state of the web service.
    virtual bool isShareLink(const zemIO::cURI& address) = 0;
    // Fetches the shared state and applies the parts of the mask; done gets
    // the state, or none when the fetch failed, on the main thread.
    virtual void retrieveState(const zemIO::cURI& address, std::int32_t partMask,
                               std::function<void(std::shared_ptr<cStateInterface>)> done) = 0;
    // The window over the main window for a threaded progress action.
    virtual zemUtilities::cThreadedProgressAction::WindowMaker actionWindowMaker() = 0;
};

// Replaces the installed interface; an empty pointer removes it.
void installApplicationInterface(std::shared_ptr<cApplicationInterface> application);
// Throws cExceptionBase "No application interface installed" when none is.
[[nodiscard]] cApplicationInterface& getApplicationInterface();
// The installed interface, or an empty pointer; for those that must leave
// the interface they joined even after another has replaced it.
[[nodiscard]] std::shared_ptr<cApplicationInterface> installedApplication();

}  // namespace Lumivor
