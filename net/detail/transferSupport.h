#pragma once

#include "net/DownloadState.h"
#include "net/cHTTPHeader.h"
#include "net/cHTTPResponse.h"

#include "io/cURI.h"
#include "host/http/http.h"

#include <memory>
#include <string>

// What the download manager, the file downloader and the REST client share
// in talking to the host's transfers.
namespace zemNetworking::detail {

// A GET of the URI (without its fragment) that follows the process-wide
// switches (NetworkSwitches.h).
host::sTransferRequest transferRequestTo(const zemIO::cURI& uri);

host::sHttpField transferFieldOf(const cHTTPHeader& header);

// The response as the message model holds it, fields in the order received.
std::shared_ptr<cHTTPResponse> responseOf(const host::sTransferResponse& response);

// An abort is the caller's own doing, which it reports itself; should one
// reach here it counts as a generic error.
DownloadError downloadErrorOf(host::TransferError error);

}  // namespace zemNetworking::detail
