#pragma once

#include "core/text/cString.h"

namespace zemNetworking {

// Where a download request or a download run stands.
enum class DownloadState { NotStarted = 0, Started = 1, Transferring = 2, Completed = 3, Cancelled = 4, Failed = 5 };

// Why a download failed; NoError while nothing has.
enum class DownloadError {
    WriteError = 0,
    Timeout = 1,
    HostResolveError = 2,
    SslError = 3,
    GenericError = 4,
    NoError = 5,
};

// "write error", "timeout", "host resolve error", "ssl error",
// "generic error", "no error".
zemCore::cString downloadErrorText(DownloadError error);

}  // namespace zemNetworking
