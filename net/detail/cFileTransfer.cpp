#include "net/detail/cFileTransfer.h"

#include "net/cDownloadableFile.h"
#include "net/detail/transferSupport.h"

#include "io/nativePath.h"
#include "host/files/cFileHandle.h"
#include "host/files/files.h"
#include "host/http/http.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>

namespace zemNetworking::detail {
namespace {

// The first byte of a "bytes first-last/size" range; -1 for any other text.
std::int64_t rangeStartOf(const host::sTransferResponse& response) {
    const auto range = response.field("Content-Range");
    if (!range || !range->starts_with("bytes "))
        return -1;
    std::int64_t first = -1;
    const char* begin = range->data() + 6;
    const auto [end, error] = std::from_chars(begin, range->data() + range->size(), first);
    return error == std::errc() && end != begin && *end == '-' ? first : -1;
}

// The size of a partial file worth continuing: shorter than the expected
// size, which must be known; 0 when the download starts afresh.
std::int64_t resumeOffset(const std::string& partial, std::int64_t expected) {
    if (expected <= 0)
        return 0;
    const auto attributes = host::fileAttributes(partial);
    if (!attributes || attributes->isDirectory || attributes->size >= expected)
        return 0;
    return attributes->size;
}

}  // namespace

cFileTransfer::Attempt cFileTransfer::transferFrom(std::int64_t offset, cDownloadableFile& file,
                                                  const sDownloadSettings& settings, const std::string& partial,
                                                  const std::string& destination,
                                                  const std::function<void()>& progressChanged) {
    const std::int64_t expected = file.getExpectedSize();
    host::sTransferRequest request = transferRequestTo(file.getURI());
    request.rangeStart = offset;
    request.connectTimeout = std::chrono::milliseconds(file.getConnectTimeout());
    request.stallTimeout = settings.stallTimeout;
    host::cHttpTransfer transfer(request);

    std::optional<host::cFileHandle> output;
    // Where the body begins in the partial file.
    std::int64_t bodyStart = 0;
    // Why the response was refused, when it was.
    DownloadError refusal = DownloadError::NoError;
    bool rangeRefused = false;

    host::sTransferHandlers handlers;
    handlers.response = [&](const host::sTransferResponse& response) {
        if (response.status == 206) {
            // Only the rest asked for can follow the bytes already there.
            if (offset == 0 || rangeStartOf(response) != offset) {
                refusal = DownloadError::GenericError;
                return false;
            }
            output = host::cFileHandle::open(partial, host::FileAccess::Append, host::FileDisposition::OpenExisting);
            bodyStart = offset;
        } else if (response.status >= 200 && response.status < 300) {
            // A whole answer, also where the server ignored the range: the
            // file starts over.
            // A partial file that stays makes the creation below fail,
            // which refuses the answer as a write error.
            (void)host::removeFile(partial);
            output = host::cFileHandle::open(partial, host::FileAccess::Write, host::FileDisposition::CreateNew);
            bodyStart = 0;
        } else if (response.status == 416 && offset > 0) {
            rangeRefused = true;
            return false;
        } else {
            refusal = DownloadError::GenericError;
            return false;
        }
        if (!output) {
            refusal = DownloadError::WriteError;
            return false;
        }
        file.setOutcome(DownloadState::Transferring, DownloadError::NoError);
        return true;
    };
    handlers.data = [&](std::span<const unsigned char> bytes) { return output->write(bytes); };
    handlers.progress = [&](std::int64_t received, std::int64_t announced) {
        // In floating point: the server announces what size it likes.
        const double done = static_cast<double>(bodyStart) + static_cast<double>(received);
        const double total = announced > 0 ? static_cast<double>(bodyStart) + static_cast<double>(announced)
                                           : static_cast<double>(expected);
        if (total > 0 && output) {
            file.setProgress(static_cast<float>(done / total));
            progressChanged();
        }
        return true;
    };

    if (!file.attachTransfer(&transfer)) {
        file.setOutcome(DownloadState::Cancelled, DownloadError::NoError);
        return Attempt::Ended;
    }
    host::sTransferResult result;
    {
        // Also when a handler's exception leaves the transfer: a cancel must
        // never reach it once it is gone.
        struct sDetach {
            cDownloadableFile& file;
            ~sDetach() { file.detachTransfer(); }
        } detach{file};
        result = transfer.perform(handlers);
    }
    // On the disk before it takes the destination's name, so that not even a
    // crash leaves a short destination file.
    const bool stored = output && output->flush() && output->close();

    if (result.error == host::TransferError::Aborted && file.isCancelRequested()) {
        file.setOutcome(DownloadState::Cancelled, DownloadError::NoError);
    } else if (rangeRefused) {
        return Attempt::RangeRefused;
    } else if (refusal != DownloadError::NoError) {
        file.setOutcome(DownloadState::Failed, refusal);
    } else if (result.error != host::TransferError::None) {
        file.setOutcome(DownloadState::Failed, downloadErrorOf(result.error));
    } else if (!stored) {
        file.setOutcome(DownloadState::Failed, DownloadError::WriteError);
    } else {
        std::error_code error;
        std::filesystem::rename(partial, destination, error);
        if (error) {
            file.setOutcome(DownloadState::Failed, DownloadError::WriteError);
            return Attempt::Ended;
        }
        file.setProgress(1.0f);
        progressChanged();
        file.setOutcome(DownloadState::Completed, DownloadError::NoError);
    }
    return Attempt::Ended;
}

void cFileTransfer::run(cDownloadableFile& file, const sDownloadSettings& settings,
                        const std::function<void()>& progressChanged) {
    if (file.isCancelRequested()) {
        file.setOutcome(DownloadState::Cancelled, DownloadError::NoError);
        return;
    }
    file.setOutcome(DownloadState::Started, DownloadError::NoError);
    const auto partial = zemIO::nativePath(file.getPartialFile().getPath());
    const auto destination = zemIO::nativePath(file.getFile().getPath());
    if (!partial || !destination) {
        file.setOutcome(DownloadState::Failed, DownloadError::WriteError);
        return;
    }

    const std::int64_t offset = settings.resume ? resumeOffset(*partial, file.getExpectedSize()) : 0;
    if (transferFrom(offset, file, settings, *partial, *destination, progressChanged) == Attempt::RangeRefused) {
        // The partial file reaches past the server's file (the expected size
        // was too large): it can never be continued, so it starts over.
        // The new attempt's whole answer removes it again and fails as a
        // write error if it cannot.
        (void)host::removeFile(*partial);
        transferFrom(0, file, settings, *partial, *destination, progressChanged);
    }
}

}  // namespace zemNetworking::detail
