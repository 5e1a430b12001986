// The classroom registry of the web service.

#include "app/classroom/cClassroomManagerDesktop.h"

#include "app/classroom/cClassroomServer.h"
#include "app/core/ClassroomAccessKey.h"

#include "net/DownloadState.h"
#include "net/cFileDownloader.h"
#include "net/cHTTPHeader.h"
#include "net/signRequestAWSv4.h"
#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"
#include "io/URLText.h"
#include "io/cNEEncryptionKey.h"
#include "core/text/JsonText.h"

#include <string>

namespace Lumivor {

namespace {

using zemCore::cString;

// With its terminator.
constexpr std::size_t kLongestSegment = 200;

// Read from the user's preferences in readAccessKey; the value is enciphered JSON, never the plain
// key.
const cString kAccessKeySetting(u"classrooms/accessKey");

// The path of the address as the request sends it, escapes and all.
cString pathAsSent(const zemIO::cURI& address) {
    const std::string text = address.compose(false, false, true).toStdString();
    const std::size_t authority = text.find("//");
    const std::size_t path = text.find('/', authority == std::string::npos ? 0 : authority + 2);
    return path == std::string::npos ? cString(u"/") : cString(text.substr(path));
}

// Empty when no data arrived. The length goes along with the pointer, so the received bytes need
// no terminator.
cString bodyText(const zemNetworking::cFileDownloader& downloader) {
    const auto data = downloader.getData();
    if (!data || data->length() <= 0) return {};
    return cString(std::string(reinterpret_cast<const char*>(data->constData()), static_cast<std::size_t>(data->length())));
}

}  // namespace

// Goes from the kept text through the cipher to a JSON object with "id" and "secret". A member
// that is missing or not a string reads as an empty text, so one half of the pair can be empty
// while the other is not.
std::pair<cString, cString> cClassroomManagerDesktop::readAccessKey() {
    const auto user = zemUtilities::getUserPreferences();
    const cString kept = user ? user->getString(kAccessKeySetting, cString()) : cString();
    // The application's cipher of kept settings.
    const cString plain = kept.isEmpty() ? cString() : decryptAccessKey(kept, makeAccessKeyCipherKey().get());
    // Covers missing preferences, nothing kept and a text that did not decipher, before the parser
    // sees it.
    if (plain.isEmpty()) return {};
    const json11::Json key = zemCore::parseJson(plain);
    return {cString(key["id"].string_value()), cString(key["secret"].string_value())};
}

// Splits the work in two: the identifier check, the address and the downloader are made here,
// while key, signature and transfer wait for run. The closures copy the clock and the limit
// instead of holding this manager, so a later change of the settings does not reach a request
// already made.
cClassroomManager::sListRequest cClassroomManagerDesktop::makeListRequest(const zemIO::cURI& base,
                                                                         const cString& identifier) {
    // One path segment, whatever the identifier holds.
    const cString segment = zemIO::encodeURLPathSegment(identifier);
    // Counts the escaped bytes plus the terminator: 199 pass, 200 are refused. Escaping lengthens
    // the text, as a space becomes "%20" and takes three of them.
    if (static_cast<std::size_t>(segment.utf8Length()) + 1 > kLongestSegment) {
        const cString failure(u"Classroom registry load failure: \nInvalid installation identifier");
        // The refusal has the same shape as a real request, so the caller runs it and reports its
        // failure in the usual way; there is nothing to abort.
        return {[failure] { return sRegistryAnswer{false, failure}; }, [] {}};
    }
    const zemIO::cURI address(base, segment, false);
    auto downloader =
        std::make_shared<zemNetworking::cFileDownloader>(address, static_cast<std::int32_t>(mListDeadline.count()));
    downloader->setBodyLimit(mListBodyLimit);
    // run owns the downloader and abort only watches it, so an abort function kept for longer does
    // not hold the transfer's memory.
    const std::weak_ptr<zemNetworking::cFileDownloader> aborted = downloader;
    // Deciphering the key takes a while: it is read where the request runs.
    return {[downloader, address, host = base.getHost(), clock = mSigningClock,
             limit = mListBodyLimit]() -> sRegistryAnswer {
                // The signer escapes the path as sent once more (each '%' as
                // "%25"): that is the canonical path the registry checks.
                const auto [keyId, secret] = readAccessKey();
                // Read at the run, not when the request is made: the signature carries its time,
                // and a request that waited would be signed with an old one.
                const auto when = clock ? clock() : std::chrono::system_clock::now();
                // The signature covers method, host, path and time. Host and path therefore have
                // to match what the downloader sends, and both derive from the same base address;
                // a difference in a single escape would make the signature invalid. The headers
                // must be added before run.
                for (const auto& header :
                     zemWebServices::signRequestAWSv4(keyId, secret, zemNetworking::HTTPMethod::Get, host,
                                                      pathAsSent(address), {}, cString("us-east-1"), when))
                    downloader->addHeader(header);
                // An empty value removes the header.
                downloader->addHeader(zemNetworking::cHTTPHeader(zemNetworking::HTTPHeaderKind::Expect, cString()));
                // Response, body and error below are read only after this returns.
                downloader->run();
                const auto response = downloader->getResponse();
                // No response at all, so there is no status to report, only the downloader's
                // error.
                if (!response)
                    return {false, cString::format(
                                       "Classroom registry load failure: \nNo response from registry server (%s)",
                                       zemNetworking::downloadErrorText(downloader->getError()).utf8())};
                const cString body = bodyText(*downloader);
                // Tested before the transfer error, so a refusal whose body was cut off still
                // shows its status and the part that arrived. The body may spell line breaks as a
                // backslash and an "n"; these two characters become a real line break in the
                // message.
                if (response->getStatusNumber() != 200)
                    return {false, cString::format("Classroom registry load failure: %d\n", response->getStatusNumber()) +
                                       body.replaceAll(cString(u"\\n"), cString(u"\n"))};
                // The body stops at the limit (a write error): a longer one
                // is no list; nor is one cut off by the deadline.
                const auto error = downloader->getError();
                // Status 200 arrives ahead of the body and does not prove that the body is whole,
                // hence the two error checks after it. The limit has its own message; other errors
                // share the wording of a missing response.
                if (error == zemNetworking::DownloadError::WriteError)
                    return {false, cString::format("Classroom registry load failure: \nThe reply is longer than %d bytes",
                                                   limit)};
                if (error != zemNetworking::DownloadError::NoError)
                    return {false, cString::format(
                                       "Classroom registry load failure: \nNo response from registry server (%s)",
                                       zemNetworking::downloadErrorText(error).utf8())};
                // The text is passed on unparsed, even when empty: received means only that the
                // transfer succeeded with status 200.
                return {true, body};
            },
            [aborted] {
                // Does nothing once the request's run function and its downloader are gone.
                if (const auto running = aborted.lock()) running->abort();
            }};
}

std::shared_ptr<cClassroomServer> cClassroomManagerDesktop::createServer(const cString& host, std::uint16_t port,
                                                                         const cString& publicKey,
                                                                         const cString& password) {
    // The host serves as both displayed name and address, because an ad-hoc classroom brings no
    // name of its own.
    return std::make_shared<cClassroomServerDesktop>(host, host, port, publicKey, password);
}

std::shared_ptr<cClassroomServer> cClassroomManagerDesktop::createServer(const json11::Json& server) {
    // json11 gives an empty text or 0 for a member that is missing or of another type, so an
    // incomplete entry reaches the constructor with those values instead of stopping here.
    return std::make_shared<cClassroomServerDesktop>(
        cString(server["name"].string_value()), cString(server["hostname"].string_value()),
        static_cast<std::uint16_t>(server["port"].int_value()), cString(server["publicKey"].string_value()),
        cString(server["password"].string_value()));
}

}  // namespace Lumivor
