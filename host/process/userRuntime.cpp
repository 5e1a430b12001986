/*
 * Builds the user's private folder for the current display and keeps lock files in it. Each lock
 * attempt goes through the whole path again: find and check the folder, open the file, then take
 * flock without waiting; the timed form repeats that attempt. A successful attempt hands its
 * descriptor to a cUserLock, which owns it from then on. The environment is read on each call and
 * nothing is cached, so a changed DISPLAY takes effect at once.
 */
#include "host/process/userRuntime.h"

#include "host/files/folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace host {

// The constructor of cUserLock is private and std::make_unique could not call it; this friend can,
// and keeps the creation of locks inside this file.
struct sUserLockAccess {
    static std::unique_ptr<cUserLock> make(int descriptor) {
        return std::unique_ptr<cUserLock>(new cUserLock(descriptor));
    }
};

namespace {

// A folder of ours alone: made when missing, and what is there checked.
bool isPrivateFolder(const std::string& path) {
    // Making first and checking afterwards leaves no gap between a test for existence and the
    // creation. An existing entry gives EEXIST and has to pass the same checks as a new one.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// The display's own folder name: "display-" and $DISPLAY without its screen
// (":1" and ":1.0" are one display), each character outside letters,
// digits, '.', '_', ':' and '-' written as '_', at most 64 of them;
// "no-display" without one.
std::string displayFolderName() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') return "no-display";
    std::string name(display);
    const std::size_t colon = name.rfind(':');
    if (const std::size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
        colon != std::string::npos && dot != std::string::npos)
        name.erase(dot);
    if (name.size() > 64) name.resize(64);
    for (char& unit : name) {
        const bool plain = (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9') ||
                           unit == '.' || unit == '_' || unit == ':' || unit == '-';
        if (!plain) unit = '_';
    }
    return "display-" + name;
}

// '%' is itself escaped, so different names cannot meet in one file: "a/b" gives "lock-a%002Fb",
// while "a%002Fb" gives "lock-a%0025002Fb".
std::string lockFileName(std::u16string_view name) {
    std::string file = "lock-";
    for (const char16_t unit : name) {
        const bool plain = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                           (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'_' || unit == u'-';
        if (plain) {
            file.push_back(static_cast<char>(unit));
        } else {
            // A 16-bit unit needs at most four hex digits: with '%' and the terminating zero that
            // is six bytes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "%%%04X", static_cast<unsigned>(unit));
            file += escaped;
        }
    }
    return file;
}

// The lock file's descriptor, -1 when the folder is refused or the file
// cannot be opened.
int openLockFile(std::u16string_view name) {
    const std::string folder = userRuntimeFolder();
    if (folder.empty()) return -1;
    const std::string path = folder + "/" + lockFileName(name);
    // O_CLOEXEC keeps the descriptor out of programs started with exec, which would otherwise hold
    // the lock on after us. O_NOFOLLOW refuses a link in the file's place.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

std::string userRuntimeFolder() {
    std::string user;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        user = std::string(runtime) + "/lumivor";
    } else {
        const std::string temporary = temporaryFolder();
        if (temporary.empty()) return {};
        user = temporary + "/lumivor-" + std::to_string(::geteuid());
    }
    // The outer folder comes first: mkdir makes one level only, and whoever could write to the
    // outer folder could replace the display's folder in it.
    if (!isPrivateFolder(user)) return {};
    const std::string display = user + "/" + displayFolderName();
    return isPrivateFolder(display) ? display : std::string();
}

std::optional<sLogonIdentifier> logonIdentifier() {
    std::FILE* file = std::fopen("/proc/self/sessionid", "re");
    if (file == nullptr) return std::nullopt;
    unsigned long session = 0;
    const bool read = std::fscanf(file, "%lu", &session) == 1;
    std::fclose(file);
    if (!read) return std::nullopt;
    return sLogonIdentifier{static_cast<std::uint32_t>(::geteuid()), static_cast<std::uint32_t>(session)};
}

// The file itself stays. Were it removed, a process that had already opened it and one that made
// it anew could both hold "the" lock, on two different files.
cUserLock::~cUserLock() {
    ::close(mDescriptor);
}

sUserLockResult tryLockUserFile(std::u16string_view name) {
    // flock belongs to the opened file, not to the process. Each try opens anew, which is why two
    // tries within one process exclude each other.
    const int descriptor = openLockFile(name);
    if (descriptor < 0) return {};
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return {UserLockStatus::Acquired, sUserLockAccess::make(descriptor)};
    // Read before close, which may change errno.
    const bool held = errno == EWOULDBLOCK;
    ::close(descriptor);
    return {held ? UserLockStatus::Held : UserLockStatus::Refused, nullptr};
}

sUserLockResult lockUserFile(std::u16string_view name, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        sUserLockResult result = tryLockUserFile(name);
        // Only Held is worth waiting for; a refusal returns at once. The deadline is tested after
        // the try, so the last sleep may carry the wait slightly past it.
        if (result.status != UserLockStatus::Held || std::chrono::steady_clock::now() >= deadline) return result;
        // flock offers no wait with a deadline; holders keep it briefly.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace host
