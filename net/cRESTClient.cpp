#include "net/cRESTClient.h"

#include "net/DownloadState.h"
#include "net/detail/cBodyCollector.h"
#include "net/detail/transferSupport.h"

#include "host/http/http.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <string>

namespace zemWebServices {

using zemNetworking::cByteBuffer;
using zemNetworking::cHTTPHeader;
using zemNetworking::HTTPMethod;

void cRESTClient::setCancelled(bool cancelled) {
    std::lock_guard lock(mLock);
    if (cancelled == mCancelled)
        return;
    mCancelled = cancelled;
    for (host::cHttpTransfer* transfer : mInFlight)
        transfer->abort();
}

bool cRESTClient::isCancelled() const {
    std::lock_guard lock(mLock);
    return mCancelled;
}

void cRESTClient::setBodyLimit(int bytes) {
    mBodyLimit = std::max(bytes, 0);
}

bool cRESTClient::attach(host::cHttpTransfer* transfer) {
    std::lock_guard lock(mLock);
    if (mCancelled)
        return false;
    mInFlight.push_back(transfer);
    return true;
}

void cRESTClient::detach(host::cHttpTransfer* transfer) {
    std::lock_guard lock(mLock);
    mInFlight.erase(std::remove(mInFlight.begin(), mInFlight.end(), transfer), mInFlight.end());
}

cRESTResponse cRESTClient::send(HTTPMethod method, const zemCore::cString& path, const std::vector<cHTTPHeader>& headers,
                                std::shared_ptr<cByteBuffer> body) {
    host::sTransferRequest request = zemNetworking::detail::transferRequestTo(zemIO::cURI(mBaseURI, path, true));
    request.method = zemNetworking::httpMethodName(method).utf8();
    request.timeout = std::chrono::milliseconds(std::max<std::int32_t>(mTimeout, 0));
    for (const cHTTPHeader& header : headers)
        request.headers.push_back(zemNetworking::detail::transferFieldOf(header));
    if (body) {
        const auto* bytes = body->constData();
        request.body = std::vector<unsigned char>(bytes, bytes + std::max(body->length(), 0));
    } else if (method == HTTPMethod::Post || method == HTTPMethod::Put || method == HTTPMethod::Patch) {
        request.body = std::vector<unsigned char>();
    }

    zemNetworking::detail::cBodyCollector received(mBodyLimit);
    host::sTransferHandlers handlers;
    handlers.data = [&received](std::span<const unsigned char> bytes) { return received.append(bytes); };
    host::cHttpTransfer transfer(std::move(request));
    if (!attach(&transfer))
        return cRESTResponse(RESTOutcome::Failure, zemCore::cString("cancelled"));
    host::sTransferResult result;
    {
        // Also when an exception leaves the transfer: a cancel must never
        // reach it once it is gone.
        struct sDetach {
            cRESTClient& client;
            host::cHttpTransfer* transfer;
            ~sDetach() { client.detach(transfer); }
        } detach{*this, &transfer};
        result = transfer.perform(handlers);
    }

    if (result.error == host::TransferError::Aborted)
        return cRESTResponse(RESTOutcome::Failure, zemCore::cString("cancelled"));
    auto response = result.response ? zemNetworking::detail::responseOf(*result.response) : nullptr;
    auto replyBody = received.take();
    if (response)
        response->setBody(replyBody);

    if (received.isOverLimit()) {
        const std::string limit = "the reply body is longer than " + std::to_string(mBodyLimit) + " bytes";
        cRESTResponse refused(RESTOutcome::Failure, response, replyBody, zemCore::cString(limit));
        refused.setBodyOverLimit(true);
        return refused;
    }
    if (result.error != host::TransferError::None) {
        const zemCore::cString text = zemNetworking::downloadErrorText(zemNetworking::detail::downloadErrorOf(result.error));
        return cRESTResponse(RESTOutcome::Failure, response, replyBody,
                             result.message.empty() ? text : text + ": " + zemCore::cString(result.message));
    }
    if (!response->isSuccess()) {
        const std::string status = "HTTP " + std::to_string(response->getStatusNumber()) + " ";
        return cRESTResponse(RESTOutcome::Failure, response, replyBody,
                             zemCore::cString(status) + response->getReasonPhrase());
    }
    return cRESTResponse(RESTOutcome::Success, response, replyBody, zemCore::cString());
}

cRESTResponse cRESTClient::send(HTTPMethod method, const zemCore::cString& path, const std::vector<cHTTPHeader>& headers,
                                zemNetworking::cMultipartInput& form) {
    // The body first: making it may change the boundary the type names.
    auto body = form.toBody();
    std::vector<cHTTPHeader> all;
    for (const cHTTPHeader& header : headers)
        if (header.getKind() != zemNetworking::HTTPHeaderKind::ContentType)
            all.push_back(header);
    all.emplace_back(zemNetworking::HTTPHeaderKind::ContentType, form.getContentType());
    return send(method, path, all, std::move(body));
}

}  // namespace zemWebServices
