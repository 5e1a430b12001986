/*
 * Keeps one error code per thread and supplies the path, naming and writing steps that the file
 * functions build on. A failure is recorded through fail(), whose constant false lets a bool
 * function record and return in one expression; functions returning an optional call it and then
 * give back nullopt. Paths are split purely by their characters, without asking the file system.
 */
#include "host/files/detail/fileSupport.h"

#include "host/files/files.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/random.h>
#include <system_error>
#include <unistd.h>

namespace host {

namespace {
// One value per thread, so a failure on one thread cannot overwrite what another is about to read.
thread_local std::error_code gLastFileError;
}

std::error_code lastFileError() {
    return gLastFileError;
}

}  // namespace host

namespace host::detail {

void clearFileError() {
    gLastFileError.clear();
}

bool fail(int errnoValue) {
    gLastFileError = std::error_code(errnoValue, std::generic_category());
    return false;
}

// Call it straight after the failed system call, since a later library call may overwrite errno.
bool failWithErrno() {
    return fail(errno);
}

std::optional<std::string> nativeText(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) {
        fail(EINVAL);
        return std::nullopt;
    }
    return std::string(path);
}

// The result is a view into the caller's text. "///" shrinks to "/" and gives an empty name.
std::string_view entryName(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return path;
    if (path.size() == 1)
        return {};
    return path.substr(slash + 1);
}

std::string parentText(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    auto parent = path.substr(0, slash);
    // Drops doubled separators: "a//b" is cut to "a/" and then to "a".
    while (parent.size() > 1 && parent.back() == '/')
        parent.remove_suffix(1);
    return parent.empty() ? std::string("/") : std::string(parent);
}

std::optional<std::string> randomHexName() {
    std::uint32_t value = 0;
    if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        failWithErrno();
        return std::nullopt;
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string name(8, '0');
    // The lowest four bits come first, so 0x1234ABCD becomes "DCBA4321".
    for (auto& digit : name) {
        digit = digits[value & 0xF];
        value >>= 4;
    }
    return name;
}

std::optional<sCreatedFile> createUniqueFile(const std::string& folder, std::string_view before,
                                             std::string_view after, unsigned mode) {
    // 2^32 names: a hundred collisions in a row means something else is wrong.
    constexpr int attempts = 100;
    const std::string separator = folder.empty() || folder.back() == '/' ? "" : "/";
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const auto random = randomHexName();
        if (!random)
            return std::nullopt;
        std::string path = folder + separator;
        path.append(before).append(*random).append(after);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return sCreatedFile{fd, std::move(path)};
        // Only a taken name is worth another try; other errors would most likely repeat.
        if (errno != EEXIST) {
            failWithErrno();
            return std::nullopt;
        }
    }
    fail(EEXIST);
    return std::nullopt;
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failWithErrno();
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace host::detail
