#pragma once

#include "app/classroom/cSynchronizedStateClient.h"

#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "core/text/cString.h"
#include "core/threads/cThreadBoundary.h"
#include "host/text/Json.h"
#include "io/cURI.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zemCore {
class cThread;
}

namespace Lumivor {

class cClassroomServer;

// The classroom servers the user may enter (KVRProperty::ClassroomManager), and
// the connection of the synchronised-state client
// (KVRProperty::SynchronizedStateClient) to one of them: connect and disconnect
// run one at a time on a worker thread, and the manager tells its observers
// about the list and about each server's state.
//
// The list is rebuilt only by parseServerList: on the thread that runs
// requestServerList (the start-up thread) and, for the list asked for again
// by askForListAgain, on the main thread. The pending and the current
// server are locked: the client's status arrives on the worker, the main or
// the network thread. selectServer and disconnect are for the main thread,
// which the worker's completion reaches. Made with make_shared.
class cClassroomManager : public virtual zemCore::cErrorProducer,
                          public std::enable_shared_from_this<cClassroomManager> {
public:
    enum class ServerState : std::int32_t { Connecting = 0, Connected = 1, Disconnected = 2, Failed = 3 };
    using ServerList = std::vector<std::shared_ptr<cClassroomServer>>;

    // The command-line options of the ad-hoc classroom: "host:port", the
    // Base64 public key and the password.
    struct sAdhocClassroom {
        zemCore::cString classroom;
        zemCore::cString publicKey;
        zemCore::cString password;
    };

    cClassroomManager();
    cClassroomManager(const cClassroomManager&) = delete;
    cClassroomManager& operator=(const cClassroomManager&) = delete;
    // Leaves the client's events; waits for an operation in progress.
    ~cClassroomManager() override;

    // What the registry answered: its reply's text, or else the failure's
    // message.
    struct sRegistryAnswer {
        bool received = false;
        zemCore::cString text;
    };
    // One request for the list, holding copies of all it uses and nothing
    // of the manager, so that any thread may run it. abort, from any
    // thread, ends a run in progress soon after as a failure.
    struct sListRequest {
        std::function<sRegistryAnswer()> run;
        std::function<void()> abort;
    };
    // The request for the list from the registry under base (ending in
    // "/classrooms/") for the installation's identifier.
    virtual sListRequest makeListRequest(const zemIO::cURI& base, const zemCore::cString& identifier) = 0;
    // Reports the message as a suppressed error, keeps it as the last error
    // text and fires serversChanged with an empty list; the list stays.
    virtual void reportRegistryError(const zemCore::cString& message);
    // Throw std::runtime_error for a public key text that is not Base64.
    virtual std::shared_ptr<cClassroomServer> createServer(const zemCore::cString& host, std::uint16_t port,
                                                           const zemCore::cString& publicKey,
                                                           const zemCore::cString& password) = 0;
    virtual std::shared_ptr<cClassroomServer> createServer(const json11::Json& server) = 0;

    // Loads the list from the web service's registry for this installation
    // and follows the client from then on. Returns when the list is loaded
    // or the failure reported: the reply reaches parseServerList, a failure
    // reportRegistryError.
    void requestServerList();
    // Main thread (the classroom popup, when it opens). After a request
    // for the list that failed, asks once more on a worker thread, whose
    // answer reaches parseServerList or reportRegistryError on the main
    // thread; nothing while that request runs, once the list was received,
    // before any request, or when no access key is stored (the registry
    // lists the classrooms of the key that signs the request). A request
    // still running when the manager goes is aborted.
    void askForListAgain();
    // Whether the request of askForListAgain runs.
    [[nodiscard]] bool isListRequestRunning() const { return mListWorker != nullptr; }
    // The reply's "servers", then the ad-hoc classroom of the options, else
    // of the reply. serversChanged fires when the list is not empty. A
    // server that cannot be made (its key no Base64) throws and leaves the
    // list as it was.
    void parseServerList(const zemCore::cString& replyText);
    void parseServerList(const zemCore::cString& replyText, const sAdhocClassroom& options);
    // Nothing for an empty or the current server; otherwise it becomes the
    // pending server (Connecting) and the client connects to it on the
    // worker. Throws cExceptionBase "Previous operation still in progress."
    // while an operation runs, changing nothing.
    void selectServer(std::shared_ptr<cClassroomServer> server);
    // Disconnects the client on the worker, when it is connected to the
    // current server; throws as selectServer does.
    void disconnect();

    [[nodiscard]] ServerList getServers() const { return mServers; }
    [[nodiscard]] std::shared_ptr<cClassroomServer> getCurrentServer() const;
    [[nodiscard]] std::shared_ptr<cClassroomServer> getPendingServer() const;
    [[nodiscard]] zemCore::cString getLastErrorText() const;
    // Whether a connect or disconnect runs on the worker.
    [[nodiscard]] bool isOperationRunning() const;

    // The options "adhocClassroom", "adhocPublicKey" and "adhocPassword" of
    // the application's command line; empty without them.
    [[nodiscard]] static sAdhocClassroom adhocOptionsOfApplication();
    // The text that names this installation in the registry: the setting
    // "classrooms/installationIdentifier" of the program folder's preference
    // store, else of the user's; empty without one.
    [[nodiscard]] static zemCore::cString installationIdentifier();

    // With the list; fired under its recursive lock.
    zemCore::EventBase<const ServerList&> serversChanged;
    zemCore::EventBase<std::shared_ptr<cClassroomServer>, ServerState, const zemCore::cString&> serverStateChanged;

protected:
    // Fires serversChanged with the list under its lock.
    void fireServersChanged(const ServerList& list);

private:
    enum class ListState : std::int32_t { NotAsked, Failed, Received };

    [[nodiscard]] sListRequest listRequest();
    void takeAnswer(const sRegistryAnswer& answer);
    void startOperation(std::function<void()> operation);
    void onOperationFinished(std::int32_t exitStatus, const zemCore::cString& failure);
    void onConnectionStatus(cSynchronizedStateClient::ConnectionStatus status, unsigned short participants,
                            const zemCore::cString& text);
    void followWorkspace(zemVolumeApp::KVRSharedWorkspaceStateIO_V9& workspace);
    void joinClient();
    void leaveClient();
    [[nodiscard]] std::uint64_t listenerId() const { return reinterpret_cast<std::uintptr_t>(this); }

    ServerList mServers;
    std::recursive_mutex mServersChangedLock;
    // Written by the start-up thread's request, then only by the main
    // thread.
    std::atomic<ListState> mListState{ListState::NotAsked};
    // The worker of askForListAgain; main thread.
    std::shared_ptr<zemCore::cThread> mListWorker;

    // Guards the pending and current server, the worker and the error text.
    mutable std::mutex mStateLock;
    std::shared_ptr<cClassroomServer> mPending;
    std::shared_ptr<cClassroomServer> mCurrent;
    std::shared_ptr<zemCore::cThread> mWorker;
    zemCore::cString mLastErrorText;
    // The participants the newest connection has counted; -1 before its
    // acknowledgement.
    std::shared_ptr<std::atomic<int>> mConnectionCount;

    // The client whose events the manager follows.
    std::weak_ptr<cSynchronizedStateClient> mClient;
    // Last: destroyed first, dropping the hand-overs that have not run.
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace Lumivor
