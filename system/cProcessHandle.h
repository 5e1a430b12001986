#pragma once

#include "host/process/process.h"

#include <memory>
#include <utility>

namespace zemIO {

// The process a start made, kept by the process info for waiting. The
// process may be null when a start produced nothing to wait for. Dropping the
// handle leaves a running process running.
class cProcessHandle {
public:
    explicit cProcessHandle(std::shared_ptr<host::cProcess> process) : mProcess(std::move(process)) {}
    virtual ~cProcessHandle() = default;

    const std::shared_ptr<host::cProcess>& process() const { return mProcess; }

private:
    std::shared_ptr<host::cProcess> mProcess;
};

}  // namespace zemIO
