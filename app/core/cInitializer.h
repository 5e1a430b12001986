#pragma once

#include "host/text/Json.h"

#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/text/cString.h"
#include "core/threads/cRunnable.h"

#include <cstdint>
#include <memory>

namespace zemCore {
class cThread;
}

namespace Lumivor {

class cLumivor;

// How cInitializer::start runs the sequence.
enum class InitializerMode : int {
    // Startup once the message loop runs.
    Deferred = 0,
    // The thread alone: it loads nothing and completes.
    ThreadOnly = 1,
    // The start-up proper: the thread is the UI application's start-up
    // task, which holds application events back until it has ended.
    Startup = 2,
};

// The program's start-up sequence: it loads what the program needs (the
// term database, the preferences, the tool manager, the bookmarks, the
// datasets) on a thread of its own, "cInitializer", while the start-up
// window shows its progress (this object's own), then completes on the main
// thread. The platform steps (the managers and the main window) are virtual
// operations that this class leaves empty and the desktop initializer fills
// in.
//
// Held by a shared pointer, kept by the application after the start. start,
// threadFinished and afterStart run on the main thread, runStartup and the
// steps it calls on "cInitializer".
class cInitializer : public zemCore::cErrorProducer,
                     public zemCore::cRunnable,
                     public zemCore::cProgress,
                     public std::enable_shared_from_this<cInitializer> {
public:
    // How long one term-database file may take from the server named by
    // `morphidex-url` before it counts as not found.
    static constexpr std::int32_t defaultDownloadTimeoutMilliseconds = 30000;

    // Exit statuses of the run.
    static constexpr zemCore::ExitStatus completed = 1;
    static constexpr zemCore::ExitStatus failed = 2;
    static constexpr zemCore::ExitStatus agreementDeclined = 3;

    // Fired by start with the mode (and a flag the sequence does not read)
    // before the thread is made.
    zemCore::EventBase<InitializerMode, bool&> startEvent;

    // Publishes the label font (KVRProperty::LabelFont). The application
    // outlives the initializer, which it keeps.
    explicit cInitializer(cLumivor& application);
    ~cInitializer() override;
    cInitializer(const cInitializer&) = delete;
    cInitializer& operator=(const cInitializer&) = delete;

    // Deferred starts the sequence as Startup once the message loop runs (a
    // call deferred to the main thread) and returns; the other modes start
    // the thread now. Throws std::bad_weak_ptr when no shared pointer holds
    // the initializer.
    virtual void start(InitializerMode mode);
    virtual void createMainWindow();
    virtual void createDatasetManager();
    virtual void createUndoAndMenus();
    virtual void createToolbar();
    // The last step, on the main thread after a completed run: the program's
    // arguments are handled and the user is no longer a first-time user.
    // False makes the application exit.
    virtual bool afterStart();
    // Right after the tool manager is published.
    virtual void toolManagerCreated();

    // The exit status is that of runStartup.
    void run() override;
    // The steps in their fixed order; 1 completed, 2 failed, 3 the agreement
    // declined. Failures that end the start-up without a status (a required
    // term-database file missing at the `morphidex-url` address) are thrown.
    zemCore::ExitStatus runStartup();
    // A step of 0 or more adds to the progress (which stops at 1); a text
    // that is not empty becomes the status text.
    void advanceProgress(float step, const zemCore::cString& text);
    // The term database (KVRProperty::TermDatabase), its relationships and
    // terms, and the three built-in views
    // (KVRProperty::RegionsView to LayersView). False when the database
    // or a view cannot be made.
    bool loadTermDatabase();
    // One term-database document: from the `morphidex-url` address when the
    // option is given, else (and for an optional file the address lacks)
    // the built-in data item; null when neither has it. Throws
    // cExceptionBase "Required morphidex file not found (<address>)" for a
    // required file the address does not serve as JSON.
    json11::Json loadTermDatabaseFile(const zemCore::cString& name, bool required);
    // Migrates "PreferencesV5.xml" unless suppressed, then publishes
    // KVRProperty::FirstTimeUser from the user preference "first time user".
    void loadUserPreferences();

    InitializerMode getMode() const { return mMode; }
    void setOlderPreferencesSuppressed(bool suppressed) { mOlderPreferencesSuppressed = suppressed; }
    void setDownloadTimeout(std::int32_t milliseconds) { mDownloadTimeout = milliseconds; }

protected:
    cLumivor& application() const { return mApplication; }
    // The fatal error of a start without datasets, through this producer.
    void reportNoDatasets();

private:
    // On the main thread with the thread's outcome: a failure is thrown
    // again here, a completed run ends with afterStart, anything else exits.
    void threadFinished(zemCore::ExitStatus status, const zemCore::cExceptionBase& failure);
    void applyBackfaceCulling();

    cLumivor& mApplication;
    InitializerMode mMode = InitializerMode::Startup;
    // The start-up thread (Startup) and a thread of the other mode, each
    // until it has finished.
    std::shared_ptr<zemCore::cThread> mStartupThread;
    std::shared_ptr<zemCore::cThread> mOtherThread;
    bool mOlderPreferencesSuppressed = false;
    std::int32_t mDownloadTimeout = defaultDownloadTimeoutMilliseconds;
};

}  // namespace Lumivor
