#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace host {

enum class FileAccess {
    Read,
    Write,
    // Every write goes to the end of the file, wherever the position is.
    Append,
};

// What opening does about an existing or missing file.
enum class FileDisposition {
    OpenExisting,
    // Fails when any entry exists there, a link included.
    CreateNew,
    // Opens the file, creating it when missing.
    OpenAlways,
    // Empties the existing file; needs write or append access.
    TruncateExisting,
};

// An open file for reading or writing; closes on destruction. Folders are
// refused (EISDIR). Failures are results, and lastFileError() (files.h)
// says why. Used by one thread at a time; movable, not copyable.
class cFileHandle {
public:
    cFileHandle() = default;
    cFileHandle(cFileHandle&& other) noexcept;
    cFileHandle& operator=(cFileHandle&& other) noexcept;
    cFileHandle(const cFileHandle&) = delete;
    cFileHandle& operator=(const cFileHandle&) = delete;
    ~cFileHandle();

    // A created file gets read and write permission as the umask allows.
    [[nodiscard]] static std::optional<cFileHandle> open(std::string_view path, FileAccess access,
                                                          FileDisposition disposition);

    [[nodiscard]] bool isOpen() const { return mFd >= 0; }

    // Fills the bytes from the position on; fewer only at the end of the file
    // (0 there).
    [[nodiscard]] std::optional<std::size_t> read(std::span<unsigned char> bytes);
    // Writes every byte, or fails (some may then have been written).
    [[nodiscard]] bool write(std::span<const unsigned char> bytes);
    // Moves to the byte offset from the start; returns the new position.
    [[nodiscard]] std::optional<std::int64_t> seek(std::int64_t position);
    [[nodiscard]] std::optional<std::int64_t> tell() const;
    [[nodiscard]] std::optional<std::int64_t> size() const;
    // Forces the written data to the disk; succeeds at once on a pipe or
    // device, which has none.
    [[nodiscard]] bool flush();
    // Closing a closed handle does nothing and succeeds.
    [[nodiscard]] bool close();

private:
    explicit cFileHandle(int fd) : mFd(fd) {}

    int mFd = -1;
};

}  // namespace host
