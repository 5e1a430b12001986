#pragma once

#include "ui/UserOption.h"

#include "system/cUtilityApplication.h"

#include "core/EventBase.h"
#include "core/cApplication.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemCore {
class cError;
class cProgress;
class cThreadBoundary;
}
namespace zemUI {
class cQuestion;
class cQuestionOptions;
}
namespace zemVolumeApp {
class cPinManager;
}

namespace Lumivor {

class cApplicationStateCoordinator;
class cClassroomManager;
class cDatasetManager;
class cDevelopment;
class cFavoritesManager;
class cInitializer;
class cLumivorDataset;
class cMenuManager;
class cApplicationMenuHandler;
class cPlaneManager;
class cSharedStateManager;
class cToolManager;
class cToolbarManager;
class cUIManager;
class cUndoManager;

// The product's application object, the one application of the process: it
// reads the command line into the option map and the application
// properties, publishes the long-lived managers in the property store (which
// keeps them alive beyond this object), logs every error reported anywhere,
// and gives the hooks through which start-up reaches the user interface
// their neutral behaviour; the UI and desktop classes derive from it and
// fill them in. The managers of the higher rooms are made through the
// installed cApplicationParts.
//
// Main thread, except reportError, which runs on the reporting thread.
class cLumivor : public virtual zemCore::cApplication, public zemUtilities::cUtilityApplication {
public:
    zemCore::EventBase<> startupCompletedEvent;
    // On the main thread, once the models of a newly active dataset are loaded.
    zemCore::EventBase<> modelsLoadedEvent;

    // Writes the application's first properties into the property store.
    cLumivor();
    // Leaves the global error event and the dataset manager's event first.
    ~cLumivor() override;
    cLumivor(const cLumivor&) = delete;
    cLumivor& operator=(const cLumivor&) = delete;

    // One interactive instance a user: a second start hands its command line
    // to the running one and ends.
    bool allowsMultipleInstances() const override;

    virtual std::shared_ptr<zemCore::cProgress> getStartupProgress();
    virtual void setStartupProgress(std::shared_ptr<zemCore::cProgress> progress);
    // Publishes the manager (KVRProperty::DatasetManager) and the model manager
    // made for it (KVRProperty::ModelManager), and follows its active dataset: the pin manager gets
    // each new dataset, and a dataset's loaded models fire modelsLoadedEvent.
    virtual void setDatasetManager(std::shared_ptr<cDatasetManager> manager);
    // The start, before the message loop: the preferences file name, the
    // option map, the defaults and the options, the log outputs, the error
    // log, then the managers, each published. 1. The failures of its steps
    // (an invalid background-color) pass to the caller.
    virtual int initialize();
    // Keeps the initializer, makes the developer tools first when `develop`
    // is given (their making shows them, which the start-up reads), and has
    // the initializer start once the message loop runs. 1 when the start is
    // scheduled; 3 for no initializer, or when it cannot be scheduled (off
    // the main thread), which is reported.
    virtual int startInitializer(std::shared_ptr<cInitializer> initializer);
    virtual void startupCompleted();
    // The question being shown; none here.
    virtual std::shared_ptr<zemUI::cQuestion> getCurrentQuestion();
    virtual void showAboutWindow();
    virtual void closeStartupWindow();
    virtual void showStartupWindow();
    virtual void hideStartupWindow();
    // Draws the start-up window now, without waiting for the message loop.
    virtual void repaintStartupWindow();
    // Shows nothing here and answers Cancel (3).
    virtual zemUI::UserOption showQuestion(std::shared_ptr<zemUI::cQuestionOptions> options);
    // Shows a clone of the options and copies its check box state back.
    virtual zemUI::UserOption ask(zemUI::cQuestionOptions& options);
    // A query the user-interface classes answer; 0 here.
    virtual int query();
    virtual void exit(int status);
    virtual bool canStart(int mode);
    virtual bool confirmAgreement() = 0;
    virtual void setWindowsDisplayable(bool displayable) = 0;
    virtual void setWindowsShown(bool shown) = 0;
    // Writes the error to the log outputs. Any thread.
    virtual void reportError(std::shared_ptr<zemCore::cError> error);
    // The event log, as the base writes it, and the log outputs too: the file
    // of "debug-log" then holds every refusal and failure the program logs.
    // Any thread.
    void log(std::int32_t level, const zemCore::cString& text) override;
    using zemCore::cApplication::log;
    // The first pass applies the options this class reads; a later pass
    // hands every argument to handleArgument. False either way.
    virtual bool processOptions(const std::vector<zemCore::cString>& arguments, bool firstPass);
    // A hook for one argument of a later pass; an override may move the
    // position on past the arguments it consumes (at most to the end).
    virtual void handleArgument(std::vector<zemCore::cString>::const_iterator& position,
                                std::vector<zemCore::cString>::const_iterator end);

    // The application when it is of this class; null otherwise.
    static cLumivor* getInstance();

    std::shared_ptr<cClassroomManager> getClassroomManager() const { return mClassroomManager; }
    std::shared_ptr<cDatasetManager> getDatasetManager() const { return mDatasetManager; }
    std::shared_ptr<cDevelopment> getDevelopment() const { return mDevelopment; }
    std::shared_ptr<cFavoritesManager> getFavoritesManager() const { return mFavoritesManager; }
    // Publishes the coordinator (KVRProperty::StateCoordinator) on every call.
    void setStateCoordinator(std::shared_ptr<cApplicationStateCoordinator> coordinator);
    // These publish (KVRProperty::Development, ToolManager) only what differs from the one kept.
    void setDevelopment(std::shared_ptr<cDevelopment> development);
    void setToolManager(std::shared_ptr<cToolManager> toolManager);
    // The managers the desktop start-up makes: undo, menus, the
    // toolbar and the UI manager (also as the state coordinator),
    // each published when it differs from the one kept; the menu handler is
    // kept only.
    void setUndoManager(std::shared_ptr<cUndoManager> undo);
    void setMenuManager(std::shared_ptr<cMenuManager> menus);
    void setMenuHandler(std::shared_ptr<cApplicationMenuHandler> handler) { mMenuHandler = std::move(handler); }
    void setToolbarManager(std::shared_ptr<cToolbarManager> toolbar);
    void setUIManager(std::shared_ptr<cUIManager> manager);
    std::shared_ptr<cUndoManager> getUndoManager() const { return mUndoManager; }
    std::shared_ptr<cMenuManager> getMenuManager() const { return mMenuManager; }
    std::shared_ptr<cToolbarManager> getToolbarManager() const { return mToolbarManager; }
    std::shared_ptr<cUIManager> getUIManager() const { return mUIManager; }
    // 0 idle; the dataset manager sets 1 or 2 while it loads or switches.
    int getActivityState() const { return mActivityState; }
    void setActivityState(int state) { mActivityState = state; }
    // The localised product name (string 418).
    zemCore::cString getProductDisplayName() const;
    // The plain text of an access key kept as Base64 of an encrypted
    // container; empty for any failure.
    zemCore::cString decryptAccessKey(const zemCore::cString& text) const;

    using zemCore::cErrorProducer::reportError;

private:
    void applyFirstPassOptions();
    void onActiveDatasetChanged(const std::shared_ptr<cLumivorDataset>& dataset);

    // Declared in the reverse of the order in which they are released.
    std::shared_ptr<zemCore::cProgress> mStartupProgress;
    std::shared_ptr<cDevelopment> mDevelopment;
    std::shared_ptr<cToolManager> mToolManager;
    std::shared_ptr<cClassroomManager> mClassroomManager;
    std::shared_ptr<cDatasetManager> mDatasetManager;
    std::shared_ptr<cPlaneManager> mPlaneManager;
    std::shared_ptr<cFavoritesManager> mFavoritesManager;
    std::shared_ptr<cSharedStateManager> mSharedStateManager;
    // A cKVRPinManager.
    std::shared_ptr<zemVolumeApp::cPinManager> mPinManager;
    std::shared_ptr<cApplicationStateCoordinator> mStateCoordinator;
    std::shared_ptr<cUIManager> mUIManager;
    std::shared_ptr<cToolbarManager> mToolbarManager;
    std::shared_ptr<cApplicationMenuHandler> mMenuHandler;
    std::shared_ptr<cMenuManager> mMenuManager;
    std::shared_ptr<cUndoManager> mUndoManager;
    std::shared_ptr<cInitializer> mInitializer;
    int mActivityState = 0;
    // Carries a loading thread's news of loaded models to the main thread;
    // shared so that a late loading thread finds it gone.
    std::shared_ptr<zemCore::cThreadBoundary> mBoundary;
};

}  // namespace Lumivor
