#pragma once

#include "app/classroom/cClassroomManager.h"

#include "core/text/cString.h"

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace Lumivor {

// The application's classroom manager: its list comes from the classroom
// registry of the web service, in a request signed (AWS Signature Version 4)
// with the installation's classroom access key, and its servers are desktop
// servers. Made by the parts seam and published as
// KVRProperty::ClassroomManager.
class cClassroomManagerDesktop : public cClassroomManager {
public:
    // The time a request is signed at.
    using SigningClock = std::function<std::chrono::system_clock::time_point()>;

    // The identifier goes into the request as one %-escaped path segment of
    // UTF-8; one whose escaped form does not fit in 200 characters makes no
    // request and is answered as a registry failure. Signed when it runs.
    sListRequest makeListRequest(const zemIO::cURI& base, const zemCore::cString& identifier) override;
    std::shared_ptr<cClassroomServer> createServer(const zemCore::cString& host, std::uint16_t port,
                                                   const zemCore::cString& publicKey,
                                                   const zemCore::cString& password) override;
    std::shared_ptr<cClassroomServer> createServer(const json11::Json& server) override;

    // The access key id and secret kept enciphered in the user preference
    // "classrooms/accessKey"; two empty texts when none is kept or it does
    // not decipher.
    [[nodiscard]] static std::pair<zemCore::cString, zemCore::cString> readAccessKey();

    // The system clock unless set (tests sign at a fixed time).
    void setSigningClock(SigningClock clock) { mSigningClock = std::move(clock); }

    // The start asks for the list on its own thread: a registry that does
    // not answer within this time (connection and body together) fails the
    // request, and the program starts without the list, asked for again
    // when the classroom popup opens.
    static constexpr std::chrono::milliseconds kListDeadline{10000};
    // kListDeadline unless set (tests wait less).
    void setListDeadline(std::chrono::milliseconds deadline) { mListDeadline = deadline; }
    // A list names a few classrooms: a reply longer than this is refused
    // as a failed list.
    static constexpr int kListBodyLimit = 1024 * 1024;
    // kListBodyLimit unless set (tests refuse shorter replies).
    void setListBodyLimit(int bytes) { mListBodyLimit = bytes; }

private:
    SigningClock mSigningClock;
    std::chrono::milliseconds mListDeadline = kListDeadline;
    int mListBodyLimit = kListBodyLimit;
};

}  // namespace Lumivor
