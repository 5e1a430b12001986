/*
 * Performs one HTTP exchange on libcurl's multi interface and reports the outcome as a
 * sTransferResult. perform sets up the handles and then loops; libcurl calls back into sRun on the
 * same thread, which feeds head lines to cResponseHeadParser and passes the final response, the
 * body and the progress on to the caller's handlers. Refusals and exceptions from handlers are
 * noted in sRun and sorted out after the loop. abort may come from another thread: it sets a flag
 * and then wakes the loop under a lock.
 */
#include "host/http/http.h"

#include "host/http/detail/cResponseHeadParser.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// How long one wait of the transfer loop may last: the stall time-out and
// abort are looked at at least this often.
constexpr std::chrono::milliseconds kLongestWait{1000};

// Folds only A to Z, whatever the locale. The sizes are compared first because std::equal takes
// its length from a alone and would otherwise read past a shorter b.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Enough for a download link that passes through a mirror and a content
// network; a loop ends as a generic error.
constexpr long kMaxRedirects = 10;

// Codes not listed end as Generic, among them the one for more than kMaxRedirects redirects.
TransferError errorOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return TransferError::None;
    case CURLE_WRITE_ERROR:
        return TransferError::Write;
    case CURLE_OPERATION_TIMEDOUT:
        return TransferError::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TransferError::HostResolve;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return TransferError::Ssl;
    case CURLE_ABORTED_BY_CALLBACK:
        return TransferError::Aborted;
    default:
        return TransferError::Generic;
    }
}

// Adds the authorities of the request's file to those the library loaded
// from the system, rather than replacing them as the library's own option
// would.
CURLcode addAuthorities(CURL*, void* context, void* file) {
    // The store still belongs to the SSL context: this call adds no reference, so nothing is freed
    // here.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(context));
    const bool loaded = store && X509_STORE_load_file(store, static_cast<const std::string*>(file)->c_str()) == 1;
    // A failed load leaves entries in OpenSSL's error queue of this thread, where a later TLS call
    // could take them for its own.
    ERR_clear_error();
    // The failure code ends the connection attempt, and errorOf turns it into TransferError::Ssl.
    return loaded ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

struct sEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct sMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct sListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// The first field of that name wins, and "Location" is found as "location". An absent field gives
// nullopt, which differs from a field with an empty value.
std::optional<std::string> sTransferResponse::field(std::string_view name) const {
    for (const sHttpField& header : headers)
        if (equalsIgnoringCase(header.name, name))
            return header.value;
    return std::nullopt;
}

// The static is initialised once even when several threads arrive together, and the outcome is
// kept: after a failure later calls return false without another attempt.
bool initializeTransfers() {
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialized;
}

// What the library's callbacks share with perform while one exchange runs.
struct cHttpTransfer::sRun {
    // Both references point at objects that outlive the run, which is a local of perform.
    const sTransferHandlers& handlers;
    const std::atomic<bool>& aborted;
    detail::cResponseHeadParser head{};
    std::optional<sTransferResponse> response{};
    // Start of the current quiet period. Each header or body callback moves it on, and so does the
    // loop while the connection is still being made.
    Clock::time_point lastReceived = Clock::now();
    // A handler refused or threw: the library's own code then says only
    // that a callback failed.
    bool refusedResponse = false;
    bool refusedData = false;
    // An exception must not pass through libcurl's C code, so the callbacks keep it here and
    // perform throws it again once the loop is over.
    std::exception_ptr failure{};

    // libcurl takes a return value other than the length it passed as a failure of the callback
    // and ends the transfer, so 0 stands for refused.
    static size_t onHeader(char* text, size_t size, size_t count, void* self) {
        auto& run = *static_cast<sRun*>(self);
        const size_t length = size * count;
        run.lastReceived = Clock::now();
        try {
            return run.header(std::string_view(text, length)) ? length : 0;
        } catch (...) {
            run.failure = std::current_exception();
            return 0;
        }
    }

    // Without a data handler the body is read and dropped. A handler that returns false sets
    // refusedData, while one that throws sets failure; both stop the transfer.
    static size_t onData(char* bytes, size_t size, size_t count, void* self) {
        auto& run = *static_cast<sRun*>(self);
        const size_t length = size * count;
        run.lastReceived = Clock::now();
        if (!run.handlers.data)
            return length;
        try {
            if (run.handlers.data(std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(bytes), length)))
                return length;
            run.refusedData = true;
        } catch (...) {
            run.failure = std::current_exception();
        }
        return 0;
    }

    // A value other than 0 makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which errorOf reports
    // as Aborted. This covers an abort() as well as a progress handler that returns false. The
    // total is 0 as long as the size is unknown.
    static int onProgress(void* self, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
        auto& run = *static_cast<sRun*>(self);
        if (run.aborted.load())
            return 1;
        if (!run.handlers.progress)
            return 0;
        try {
            return run.handlers.progress(received, total) ? 0 : 1;
        } catch (...) {
            run.failure = std::current_exception();
            return 1;
        }
    }

    // One line of a response head; the final response goes to the handler.
    bool header(std::string_view line) {
        // False for a line inside a head and for the end of an interim answer or followed
        // redirect; there is nothing to hand on yet.
        if (!head.addLine(line))
            return true;
        // Keeps a copy, because the parser goes on using its own object for lines that may follow.
        response = head.response();
        if (handlers.response && !handlers.response(*response)) {
            refusedResponse = true;
            return false;
        }
        return true;
    }
};

cHttpTransfer::cHttpTransfer(sTransferRequest request) : mRequest(std::move(request)) {}

cHttpTransfer::~cHttpTransfer() = default;

// The flag is set before the wake-up, so the loop finds it when it comes round. The lock keeps
// perform from clearing mWakeup and freeing the handle in the middle of the call. Before perform
// has set mWakeup only the flag is set, and the loop sees it later. Nothing here resets it.
void cHttpTransfer::abort() {
    mAborted.store(true);
    std::lock_guard lock(mWakeupLock);
    if (mWakeup)
        mWakeup();
}

sTransferResult cHttpTransfer::perform(const sTransferHandlers& handlers) {
    sTransferResult result;
    // An object is good for one run. mPerformed is set further down only after the library is
    // ready, so a failed library set-up does not use the object up.
    if (mPerformed || !initializeTransfers()) {
        result.error = TransferError::Generic;
        result.message = mPerformed ? "the transfer has already run" : "the transfer library could not be set up";
        return result;
    }
    mPerformed = true;

    std::unique_ptr<CURL, sEasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, sMultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        result.error = TransferError::Generic;
        result.message = "no transfer handle";
        return result;
    }

    sRun run{handlers, mAborted};
    // Starts as an empty text, so that an empty text at the end means libcurl gave no detail.
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    // Several threads transfer at once: time-outs must not use signals.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_URL, mRequest.url.c_str());
    // Limits the transfer to HTTP, whatever other schemes libcurl was built with.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    // A request made over TLS keeps it: a redirect to plain HTTP would hand
    // its answer (an update feed, a pack that is checked later) to anybody
    // on the way.
    const bool secure = mRequest.url.rfind("https:", 0) == 0;
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 asks for a certificate that names the host; VERIFYPEER alone checks only who signed it.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A proxy's answer to CONNECT is not the server's response.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_VERBOSE, mRequest.verbose ? 1L : 0L);

    if (mRequest.method == "HEAD") {
        // With the method name alone libcurl would wait for a body that the answer to HEAD does
        // not have.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (mRequest.method != "GET" || mRequest.body) {
        // Changes the word in the request line and nothing else. A GET with a body needs it too,
        // because POSTFIELDS below would otherwise make it a POST. A plain GET is the default.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, mRequest.method.c_str());
    }
    if (mRequest.body) {
        // A null POSTFIELDS would make libcurl ask a read callback for the body, and data() of an
        // empty container may be null. The address of this byte avoids that; with a size of 0 it
        // is not read.
        static const unsigned char noBytes = 0;
        // The size is given explicitly, as libcurl would otherwise measure the body up to its
        // first zero byte. The bytes are not copied, so mRequest has to stay unchanged during the
        // run.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mRequest.body->size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, mRequest.body->empty() ? &noBytes : mRequest.body->data());
    }

    std::unique_ptr<curl_slist, sListDeleter> fields;
    for (const sHttpField& field : mRequest.headers) {
        // A line break would end the field early and start another.
        if (field.name.find_first_of("\r\n:") != std::string::npos ||
            field.value.find_first_of("\r\n") != std::string::npos) {
            // A colon in a name is refused too, since it would shift the border between name and
            // value.
            result.error = TransferError::Generic;
            result.message = "a header field holds a line break";
            return result;
        }
        // With an empty value the line is "Name:", which libcurl takes as an order to leave out
        // its own field of that name.
        const std::string line = field.name + ":" + (field.value.empty() ? "" : " " + field.value);
        // Returns the head of the list, or null with the old list untouched. Ownership therefore
        // moves only after success: fields still frees the old list on the error path, and
        // release() keeps reset() from freeing nodes that longer now heads.
        curl_slist* longer = curl_slist_append(fields.get(), line.c_str());
        if (!longer) {
            result.error = TransferError::Generic;
            result.message = "no memory for the header fields";
            return result;
        }
        fields.release();
        fields.reset(longer);
    }
    // libcurl does not copy the list, so fields has to live until the transfer is over. Without
    // fields the pointer is null, which adds none.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, fields.get());

    // An open range: a start of 500 gives "500-", from that byte to the end. A start of 0 sends no
    // range, so the server answers with the whole.
    const std::string range = std::to_string(mRequest.rangeStart) + "-";
    if (mRequest.rangeStart > 0)
        curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());
    if (mRequest.connectTimeout.count() > 0)
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(mRequest.connectTimeout.count()));
    // Limits the whole transfer, however steadily data arrives, unlike stallTimeout, which
    // measures only the quiet time.
    if (mRequest.timeout.count() > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(mRequest.timeout.count()));
    if (mRequest.ignoreProxy) {
        // The empty proxy overrides the proxy variables of the environment, and the asterisk
        // exempts all hosts.
        curl_easy_setopt(e, CURLOPT_PROXY, "");
        curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    }
    if (!mRequest.extraAuthoritiesFile.empty()) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &addAuthorities);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &mRequest.extraAuthoritiesFile);
    }

    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &sRun::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &run);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &sRun::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &run);
    // libcurl calls the progress function only when this is switched off, and aborting within a
    // step depends on that function.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &sRun::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &run);

    {
        // From here on abort() can interrupt a wait. curl_multi_wakeup is the one multi function
        // that may be called from another thread.
        std::lock_guard lock(mWakeupLock);
        CURLM* m = multi.get();
        mWakeup = [m] { curl_multi_wakeup(m); };
    }
    curl_multi_add_handle(multi.get(), e);

    CURLcode code = CURLE_OK;
    bool stalled = false;
    bool ended = false;
    bool connected = false;
    while (!ended) {
        int running = 0;
        const CURLMcode step = curl_multi_perform(multi.get(), &running);
        if (step != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        // ended becomes true only through a message with a result. Leaving the loop without one is
        // told apart below.
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE) {
                code = message->data.result;
                ended = true;
            }
        }
        if (ended || running == 0)
            break;
        // Comes after the check for the end, so a transfer that has already finished keeps its
        // result despite a late abort.
        if (mAborted.load())
            break;
        auto wait = kLongestWait;
        if (!connected) {
            // Connecting has a time-out of its own; the stall clock starts
            // once the request can go out.
            curl_off_t sinceStart = 0;
            // The time stays 0 until name lookup, connection and TLS are done and the request is
            // about to be sent.
            connected = curl_easy_getinfo(e, CURLINFO_PRETRANSFER_TIME_T, &sinceStart) == CURLE_OK && sinceStart > 0;
            if (!connected)
                run.lastReceived = Clock::now();
        }
        if (mRequest.stallTimeout.count() > 0) {
            // With a stall time-out of 5000 ms and 4600 ms of quiet the wait shrinks from 1000 to
            // 400 ms, so the limit is noticed on time; at 5000 ms the loop ends as stalled.
            const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - run.lastReceived);
            if (quiet >= mRequest.stallTimeout) {
                stalled = true;
                break;
            }
            wait = std::min(wait, mRequest.stallTimeout - quiet);
        }
        // Returns early when a socket has something to do or abort() wakes it.
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(std::max<std::int64_t>(wait.count(), 1)), nullptr);
    }

    {
        // After this abort() only sets the flag, so it cannot reach the multi handle that is freed
        // on return.
        std::lock_guard lock(mWakeupLock);
        mWakeup = nullptr;
    }
    curl_multi_remove_handle(multi.get(), e);

    // Thrown after the handle is detached, and ahead of the codes below: the caller gets the
    // handler's exception instead of a result.
    if (run.failure)
        std::rethrow_exception(run.failure);

    // Filled in before the error is decided, so a transfer that breaks off in the body still
    // reports its status and fields.
    result.response = std::move(run.response);
    // The order matters. A stalled or aborted loop can leave code at CURLE_OK, which would read as
    // success. A refused response ends in the same CURLE_WRITE_ERROR as refused data, so the flags
    // have to speak before errorOf does.
    if (stalled) {
        result.error = TransferError::Timeout;
        result.message = "no data received within the stall time-out";
    } else if (!ended) {
        result.error = mAborted.load() ? TransferError::Aborted : TransferError::Generic;
        result.message = mAborted.load() ? "aborted" : "the transfer ended without a result";
    } else if (run.refusedResponse) {
        result.error = TransferError::Aborted;
        result.message = "the response was refused";
    } else if (run.refusedData) {
        result.error = TransferError::Write;
        result.message = "the received data could not be stored";
    } else {
        // A status such as 404 is no error here: the exchange worked, and the caller reads the
        // status from the response.
        result.error = errorOf(code);
        if (code != CURLE_OK)
            result.message = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    return result;
}

}  // namespace host
