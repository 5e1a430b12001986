/*
 * Owns one POSIX file descriptor and offers opening, reading, writing, positioning and flushing on
 * it. The descriptor is -1 when nothing is held, and moving hands it over so that one handle
 * closes it. Each operation from open to close first clears the recorded file error, and a failed
 * system call then records its errno, so the record speaks of the latest operation.
 */
#include "host/files/cFileHandle.h"

#include "host/files/detail/fileSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace host {

using detail::clearFileError;
using detail::fail;
using detail::failWithErrno;

cFileHandle::cFileHandle(cFileHandle&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}

cFileHandle& cFileHandle::operator=(cFileHandle&& other) noexcept {
    // Without this test, a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (mFd >= 0)
            ::close(mFd);
        mFd = std::exchange(other.mFd, -1);
    }
    return *this;
}

cFileHandle::~cFileHandle() {
    if (mFd >= 0)
        ::close(mFd);
}

std::optional<cFileHandle> cFileHandle::open(std::string_view path, FileAccess access,
                                             FileDisposition disposition) {
    clearFileError();
    const auto text = detail::nativeText(path);
    if (!text)
        return std::nullopt;
    // Programs started later through exec do not inherit the descriptor.
    int flags = O_CLOEXEC;
    switch (access) {
    case FileAccess::Read:
        flags |= O_RDONLY;
        break;
    case FileAccess::Write:
        flags |= O_WRONLY;
        break;
    case FileAccess::Append:
        // Each write goes to the file's current end, whatever position seek has set.
        flags |= O_WRONLY | O_APPEND;
        break;
    }
    switch (disposition) {
    case FileDisposition::OpenExisting:
        break;
    case FileDisposition::CreateNew:
        // The test for an existing name and the creation are one step in the kernel, so of two
        // callers racing for a name only one succeeds.
        flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
        break;
    case FileDisposition::OpenAlways:
        flags |= O_CREAT;
        break;
    case FileDisposition::TruncateExisting:
        // Truncating through a read-only descriptor is undefined.
        if (access == FileAccess::Read) {
            fail(EINVAL);
            return std::nullopt;
        }
        flags |= O_TRUNC;
        break;
    }
    // The process's umask takes bits away from 0666. The handle owns the descriptor from here on,
    // so the early returns below close it.
    cFileHandle handle(::open(text->c_str(), flags, 0666));
    if (!handle.isOpen()) {
        failWithErrno();
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(handle.mFd, &status) != 0) {
        failWithErrno();
        return std::nullopt;
    }
    // The system lets a directory be opened for reading, so that case has to be turned away here.
    if (S_ISDIR(status.st_mode)) {
        fail(EISDIR);
        return std::nullopt;
    }
    return handle;
}

// Keeps reading until the span is full or the file ends, since one system call may return less.
// With room for 10 bytes and 4 left in the file, the calls give 4 and then 0, and the result is 4.
// A result of 0 for a non-empty span means the end.
std::optional<std::size_t> cFileHandle::read(std::span<unsigned char> bytes) {
    clearFileError();
    std::size_t total = 0;
    while (total < bytes.size()) {
        const ssize_t got = ::read(mFd, bytes.data() + total, bytes.size() - total);
        if (got < 0) {
            // A signal arrived before any byte was read, so the same read is simply repeated.
            if (errno == EINTR)
                continue;
            failWithErrno();
            return std::nullopt;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

bool cFileHandle::write(std::span<const unsigned char> bytes) {
    clearFileError();
    if (mFd < 0)
        return fail(EBADF);
    return detail::writeAll(mFd, bytes.data(), bytes.size());
}

std::optional<std::int64_t> cFileHandle::seek(std::int64_t position) {
    clearFileError();
    // A position past the end is accepted for a regular file; a negative one fails.
    const off_t result = ::lseek(mFd, position, SEEK_SET);
    if (result < 0) {
        failWithErrno();
        return std::nullopt;
    }
    return result;
}

std::optional<std::int64_t> cFileHandle::tell() const {
    clearFileError();
    // Moving by 0 from the current position reports it without changing it.
    const off_t result = ::lseek(mFd, 0, SEEK_CUR);
    if (result < 0) {
        failWithErrno();
        return std::nullopt;
    }
    return result;
}

std::optional<std::int64_t> cFileHandle::size() const {
    clearFileError();
    struct stat status {};
    if (::fstat(mFd, &status) != 0) {
        failWithErrno();
        return std::nullopt;
    }
    return status.st_size;
}

bool cFileHandle::flush() {
    clearFileError();
    // A pipe or a device such as /dev/null has no disk to force data to:
    // EINVAL there says so and is no failure.
    return ::fsync(mFd) == 0 || errno == EINVAL || failWithErrno();
}

// Closing a handle that holds nothing succeeds, so a second call does no harm.
bool cFileHandle::close() {
    clearFileError();
    if (mFd < 0)
        return true;
    // The descriptor is gone after close even when it reports an error;
    // retrying could close a descriptor another thread just opened.
    return ::close(std::exchange(mFd, -1)) == 0 || failWithErrno();
}

}  // namespace host
