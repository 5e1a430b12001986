#include "net/detail/transferSupport.h"

#include "net/NetworkSwitches.h"

namespace zemNetworking::detail {

host::sTransferRequest transferRequestTo(const zemIO::cURI& uri) {
    host::sTransferRequest request;
    request.url = uri.compose(true, false, true).utf8();
    request.ignoreProxy = isProxyBypassed();
    request.verbose = isVerboseNetwork();
    return request;
}

host::sHttpField transferFieldOf(const cHTTPHeader& header) {
    return {header.getName().utf8(), header.getValue().utf8()};
}

std::shared_ptr<cHTTPResponse> responseOf(const host::sTransferResponse& response) {
    // HTTP/2 sends no reason phrase; the standard one stands in.
    auto message = response.reason.empty()
                       ? std::make_shared<cHTTPResponse>(response.status)
                       : std::make_shared<cHTTPResponse>(response.status, zemCore::cString(response.reason));
    for (const host::sHttpField& field : response.headers)
        message->addHeader(cHTTPHeader(zemCore::cString(field.name), zemCore::cString(field.value)));
    return message;
}

DownloadError downloadErrorOf(host::TransferError error) {
    switch (error) {
    case host::TransferError::None:
        return DownloadError::NoError;
    case host::TransferError::Write:
        return DownloadError::WriteError;
    case host::TransferError::Timeout:
        return DownloadError::Timeout;
    case host::TransferError::HostResolve:
        return DownloadError::HostResolveError;
    case host::TransferError::Ssl:
        return DownloadError::SslError;
    case host::TransferError::Aborted:
    case host::TransferError::Generic:
        break;
    }
    return DownloadError::GenericError;
}

}  // namespace zemNetworking::detail
