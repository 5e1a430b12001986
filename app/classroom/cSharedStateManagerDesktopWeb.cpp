// The two requests of the web service, on the manager's worker thread.

#include "app/classroom/cSharedStateManagerDesktop.h"

#include "app/classroom/detail/SharedStateWorkerRun.h"

#include "state/cState.h"
#include "net/cHTTPHeader.h"
#include "net/cHTTPResponse.h"
#include "net/cMediaType.h"
#include "net/cMultipartInput.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"
#include "io/URLText.h"
#include "io/cBufferOutputStream.h"
#include "core/cExceptionBase.h"
#include "core/cVersion.h"
#include "core/text/JsonText.h"
#include "core/threads/cRunnable.h"
#include "host/text/Json.h"

#include <string>
#include <string_view>

namespace Lumivor {
namespace {

using zemCore::cString;
using zemNetworking::cMediaType;
using zemNetworking::MediaTypeKind;
using zemWebServices::cRESTResponse;
using zemWebServices::RESTOutcome;

const cString kStateSubtype(u"vnd.korvane.lumivor-state+json");

std::string_view sharedBodyText(const std::shared_ptr<zemNetworking::cByteBuffer>& body) {
    if (!body || body->length() <= 0) return {};
    return {reinterpret_cast<const char*>(body->constData()), static_cast<std::size_t>(body->length())};
}

bool hasStateContentType(const cRESTResponse& reply) {
    const auto response = reply.getResponse();
    const auto header = response ? response->getHeader(zemNetworking::HTTPHeaderKind::ContentType) : nullptr;
    return header && header->getValue().contains(kStateSubtype);
}

}  // namespace

bool cSharedStateManagerDesktop::uploadState(sWorkerRun& run, const StatePointer& state, const Thumbnail& thumbnail,
                                             const zemCore::cRunnable& runnable) {
    if (!state) return false;
    zemNetworking::cMultipartInput form;
    form.addPart(cString(u"bookmark"), cMediaType(MediaTypeKind::Application, kStateSubtype, state->getVersion()),
                 cString(zemCore::dumpJSONPretty(state->toJson(StateType::All))));
    if (thumbnail) {
        auto buffer = std::make_shared<zemNetworking::cByteBuffer>();
        zemIO::cBufferOutputStream out(buffer);
        zemImaging::cPngStreamIO().writeImage(*thumbnail, out, 0);
        buffer->resize(static_cast<int>(out.getPosition()));
        form.addPart(cString(u"thumbnail"), cMediaType(MediaTypeKind::Image, cString(u"png")), buffer);
    }
    run.lastResponse = std::make_shared<cRESTResponse>(
        run.client->send(zemNetworking::HTTPMethod::Post, cString(u"/bookmarks"), {}, form));
    if (!run.lastResponse->isSuccess() || runnable.isCancelled()) return false;

    // A reply without a link is a failed upload: counting it as shared
    // would give the user, and "sharedStates", a link to nothing.
    std::string error;
    const json11::Json reply = json11::Json::parse(std::string(sharedBodyText(run.lastResponse->getBody())), error);
    const std::string link = reply.is_object() ? reply["url"].string_value() : std::string();
    if (link.empty()) return false;
    state->setLink(zemIO::cURI(cString(link), true));
    return true;
}

bool cSharedStateManagerDesktop::fetchState(sWorkerRun& run, const StatePointer& state,
                                            const zemCore::cRunnable& runnable) {
    if (!state || state->getLink().isEmpty()) {
        run.lastResponse = std::make_shared<cRESTResponse>(RESTOutcome::Failure, cString(u"Invalid URL"));
        if (state) state->setStatus(StateStatus::Empty);
        return false;
    }
    // The web client sends a path's '?' and '#' as they stand, so an
    // identifier holding one would end the path early and become a query:
    // such a link names no state of the service.
    const cString identifier = state->getLink().getPath().getLastComponent();
    if (identifier.isEmpty() || identifier == u"." || identifier == u".." || identifier.indexOf(u'?') >= 0 ||
        identifier.indexOf(u'#') >= 0) {
        run.lastResponse = std::make_shared<cRESTResponse>(RESTOutcome::Failure, cString(u"Invalid URL"));
        run.loadError = SharedStateLoadError::InvalidLink;
        return false;
    }
    const cString accept = cMediaType(MediaTypeKind::Application, kStateSubtype, zemCore::cVersion(cString(u"3.0")))
                               .toString() +
                           u", " +
                           cMediaType(MediaTypeKind::Application, kStateSubtype, zemCore::cVersion(cString(u"2.0")), 0.9)
                               .toString();
    // The identifier as one path segment, so that no identifier a link
    // carries can name another path of the service. The client decodes the
    // path once when it resolves it and escapes it again when it sends it, so
    // these escapes are those the service receives.
    const cString path = cString(u"/bookmarks/") + zemIO::encodeURLPathSegment(identifier);
    run.lastResponse = std::make_shared<cRESTResponse>(
        run.client->send(zemNetworking::HTTPMethod::Get, path,
                         {zemNetworking::cHTTPHeader(zemNetworking::HTTPHeaderKind::Accept, accept)}));
    const cRESTResponse& reply = *run.lastResponse;
    // A state is a few KiB: a longer reply is no state, refused as one
    // that cannot be read.
    if (reply.isBodyOverLimit()) {
        run.loadError = SharedStateLoadError::Incompatible;
        return false;
    }
    if (!reply.isSuccess()) {
        const auto response = reply.getResponse();
        run.loadError = response && response->getStatusNumber() == 404 ? SharedStateLoadError::InvalidLink
                                                                        : SharedStateLoadError::NoConnection;
        return false;
    }
    if (runnable.isCancelled()) return false;
    run.loadError = readStateReply(hasStateContentType(reply), sharedBodyText(reply.getBody()), *state);
    return run.loadError == SharedStateLoadError::None;
}

SharedStateLoadError cSharedStateManagerDesktop::readStateReply(bool stateType, std::string_view body, cState& state) {
    if (stateType) {
        std::string error;
        const json11::Json document = json11::Json::parse(std::string(body), error);
        if (document.is_object()) {
            try {
                state.readJson(document);
            } catch (const zemCore::cExceptionBase&) {
                // Unreadable: told apart from a newer version below.
            }
            if (state.getStatus() == StateStatus::Content) return SharedStateLoadError::None;
        }
    }
    return state.getUnreadableReason() == StateUnreadableReason::NewerVersion ? SharedStateLoadError::NewerVersion
                                                                              : SharedStateLoadError::Incompatible;
}

}  // namespace Lumivor
