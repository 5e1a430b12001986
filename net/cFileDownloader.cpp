#include "net/cFileDownloader.h"

#include "net/detail/cBodyCollector.h"
#include "net/detail/transferSupport.h"

#include "host/http/http.h"

#include <chrono>
#include <span>

namespace zemNetworking {

cFileDownloader::cFileDownloader(const zemIO::cURI& uri, std::int32_t timeoutMilliseconds)
    : mURI(uri), mTimeout(timeoutMilliseconds) {}

cFileDownloader::cFileDownloader(std::int32_t timeoutMilliseconds) : mTimeout(timeoutMilliseconds) {}

cFileDownloader::~cFileDownloader() = default;

void cFileDownloader::run() {
    mData = std::make_shared<cByteBuffer>();
    mResponse.reset();
    mError = DownloadError::NoError;
    setProgress(0.0f);
    setRunning(true);

    host::sTransferRequest request = detail::transferRequestTo(mURI);
    request.timeout = std::chrono::milliseconds(std::max<std::int32_t>(mTimeout, 0));
    request.extraAuthoritiesFile = mExtraAuthoritiesFile;
    for (const cHTTPHeader& header : mHeaders)
        request.headers.push_back(detail::transferFieldOf(header));

    detail::cBodyCollector body(mBodyLimit);
    host::sTransferHandlers handlers;
    handlers.data = [&body](std::span<const unsigned char> bytes) { return body.append(bytes); };
    handlers.progress = [&](std::int64_t received, std::int64_t total) {
        if (total > 0)
            setProgress(static_cast<float>(static_cast<double>(received) / static_cast<double>(total)));
        return !mAborted.load();
    };
    host::cHttpTransfer transfer(request);
    const host::sTransferResult result = transfer.perform(handlers);

    mData = body.take();
    if (result.response)
        mResponse = detail::responseOf(*result.response);
    if (result.error != host::TransferError::None)
        mError = detail::downloadErrorOf(result.error);
    else if (!mResponse || !mResponse->isSuccess())
        mError = DownloadError::GenericError;
    else
        setProgress(1.0f);
    setRunning(false);
}

}  // namespace zemNetworking
