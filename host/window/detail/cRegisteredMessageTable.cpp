#include "host/window/detail/cRegisteredMessageTable.h"

#include "host/text/detail/caseFold.h"
#include "host/text/utf.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::detail {

namespace {

constexpr std::uint32_t kIdCount = cRegisteredMessageTable::kLastId - cRegisteredMessageTable::kFirstId + 1;
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::size_t kIdDigits = 4;

// The folded name as one word of printable ASCII: UTF-8 (a lone surrogate as
// its own three bytes, so that no two names meet), with every byte outside
// '!'..'~' and '%' itself written as %XX. Readable for the usual names and
// exact for every other.
std::string encodeKey(std::u16string_view name) {
    const auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::string utf8;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (isHigh(name[i]) && i + 1 < name.size() && isLow(name[i + 1])) {
            ++i;
        } else if (isHigh(name[i]) || isLow(name[i])) {
            // The host converter would make every lone surrogate U+FFFD; here
            // it keeps its own three bytes, which no character has.
            utf8 += utf16ToUtf8(name.substr(runStart, i - runStart));
            utf8 += static_cast<char>(0xE0 | (name[i] >> 12));
            utf8 += static_cast<char>(0x80 | ((name[i] >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (name[i] & 0x3F));
            runStart = i + 1;
        }
    }
    utf8 += utf16ToUtf8(name.substr(runStart));
    std::string key;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7F && byte != '%') {
            key += c;
        } else {
            key += '%';
            key += kHexDigits[byte >> 4];
            key += kHexDigits[byte & 0xF];
        }
    }
    return key;
}

bool isKeyByte(char c) {
    return c > ' ' && c < 0x7F;
}

// A line "XXXX key": four upper-case hex digits, one space, the encoded name.
bool parseEntry(std::string_view line, std::uint32_t& id, std::string_view& key) {
    if (line.size() < kIdDigits + 2 || line[kIdDigits] != ' ')
        return false;
    id = 0;
    for (std::size_t i = 0; i < kIdDigits; ++i) {
        const char c = line[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        id = id * 16 + static_cast<std::uint32_t>(digit);
    }
    key = line.substr(kIdDigits + 1);
    for (const char c : key)
        if (!isKeyByte(c))
            return false;
    return id >= cRegisteredMessageTable::kFirstId && id <= cRegisteredMessageTable::kLastId;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the folder and any missing parents, private to the user.
bool makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

std::string absoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    // Relative values are invalid and ignored.
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

cRegisteredMessageTable::cRegisteredMessageTable(std::string filePath) : mFilePath(std::move(filePath)) {}

std::uint32_t cRegisteredMessageTable::preferredId(std::u16string_view name) {
    // FNV-1a over the folded units, low byte first: fixed for all builds and
    // processes, unlike std::hash.
    std::uint32_t hash = 2166136261u;
    for (const char16_t unit : foldCase(name)) {
        hash = (hash ^ (unit & 0xFFu)) * 16777619u;
        hash = (hash ^ (unit >> 8)) * 16777619u;
    }
    return kFirstId + ((hash ^ (hash >> 16)) % kIdCount);
}

std::uint32_t cRegisteredMessageTable::idFor(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxNameLength)
        return 0;
    const std::string key = encodeKey(foldCase(name));

    std::lock_guard lock(mLock);
    if (const auto known = mIds.find(key); known != mIds.end())
        return known->second;

    const int fd = openLocked();
    if (fd >= 0)
        learnEntries(fd);
    std::uint32_t id = 0;
    if (const auto known = mIds.find(key); known != mIds.end()) {
        id = known->second;
    } else {
        const std::uint32_t preferred = preferredId(name);
        for (std::uint32_t step = 0; step < kIdCount; ++step) {
            const std::uint32_t candidate = kFirstId + (preferred - kFirstId + step) % kIdCount;
            if (!mNames.contains(candidate)) {
                id = candidate;
                break;
            }
        }
        if (id != 0) {
            if (fd >= 0)
                appendEntry(fd, id, key);
            remember(id, key);
        }
    }
    if (fd >= 0)
        close(fd);  // releases the lock
    return id;
}

int cRegisteredMessageTable::openLocked() const {
    if (mFilePath.empty())
        return -1;
    const auto slash = mFilePath.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(mFilePath.substr(0, slash)))
        return -1;
    const int fd = open(mFilePath.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    int locked;
    do {
        locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void cRegisteredMessageTable::learnEntries(int fd) {
    std::string content;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    // Only whole lines count: a writer that died mid-line left no entry.
    std::size_t start = 0;
    for (std::size_t end = content.find('\n'); end != std::string::npos; end = content.find('\n', start)) {
        std::uint32_t id = 0;
        std::string_view key;
        if (parseEntry(std::string_view(content).substr(start, end - start), id, key)) {
            const std::string ownKey(key);
            // An id this process gave out while the file was unusable stays its own.
            if (!mIds.contains(ownKey) && !mNames.contains(id))
                remember(id, ownKey);
        }
        start = end + 1;
    }
}

void cRegisteredMessageTable::appendEntry(int fd, std::uint32_t id, const std::string& key) const {
    std::string line;
    // A line cut short by a writer that died must not swallow this one.
    struct stat status {};
    if (fstat(fd, &status) == 0 && status.st_size > 0) {
        char last = '\n';
        if (pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n')
            line += '\n';
    }
    for (int shift = 12; shift >= 0; shift -= 4)
        line += kHexDigits[(id >> shift) & 0xF];
    line += ' ';
    line += key;
    line += '\n';
    // A failed write leaves the id this process's own; nothing else to do.
    writeAll(fd, line);
}

void cRegisteredMessageTable::remember(std::uint32_t id, const std::string& key) {
    mIds.emplace(key, id);
    mNames.emplace(id, key);
}

std::string defaultRegisteredMessageFile() {
    constexpr const char* kFile = "/lumivor/registered-messages";
    if (auto runtime = absoluteEnvironmentPath("XDG_RUNTIME_DIR"); !runtime.empty())
        return runtime + kFile;
    if (auto config = absoluteEnvironmentPath("XDG_CONFIG_HOME"); !config.empty())
        return config + kFile;
    if (auto home = absoluteEnvironmentPath("HOME"); !home.empty())
        return home + "/.config" + kFile;
    return {};
}

}  // namespace host::detail
