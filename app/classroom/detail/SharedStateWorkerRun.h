#pragma once

#include "app/classroom/cSharedStateManagerDesktop.h"

#include "net/cRESTClient.h"
#include "net/cRESTResponse.h"

#include "core/threads/cRunnable.h"

#include <memory>

namespace Lumivor {

// A share worker's exit status: Running until its work ends, then whether
// every request of it succeeded.
enum class SharedStateWorkerStatus : zemCore::ExitStatus {
    Running = 0,
    Succeeded = 1,
    Failed = 2,
};

inline SharedStateWorkerStatus workerStatus(const zemCore::cRunnable& worker) {
    return static_cast<SharedStateWorkerStatus>(worker.exitStatus());
}

// One worker's own web client, its work and what it found. Made on the main
// thread before the worker starts; written by the worker; read on the main
// thread only after the worker's exit status is set.
struct cSharedStateManagerDesktop::sWorkerRun {
    SharedStateOperation operation = SharedStateOperation::None;
    PendingList list;
    Progress progress;
    std::shared_ptr<zemWebServices::cRESTClient> client;
    std::shared_ptr<zemWebServices::cRESTResponse> lastResponse;
    SharedStateLoadError loadError = SharedStateLoadError::None;
};

}  // namespace Lumivor
