#pragma once

#include <optional>
#include <string>
#include <string_view>

// Helpers shared by the file, folder and file-handle functions of the layer.
namespace host::detail {

// Every public file function starts by clearing the thread's error and ends a
// failure through fail(), so lastFileError() always belongs to the last call.
void clearFileError();
bool fail(int errnoValue);
// The current errno as the failure.
bool failWithErrno();

// The path as a C string for the system calls. A path holding a NUL byte is
// refused (EINVAL): passing it on would act silently on a shorter path.
[[nodiscard]] std::optional<std::string> nativeText(std::string_view path);

// The last name of a path, trailing separators ignored ("a/b/" gives "b").
[[nodiscard]] std::string_view entryName(std::string_view path);
// The folder part of a path as the system calls take it: "." for a bare
// name, "/" for an entry directly under the root.
[[nodiscard]] std::string parentText(std::string_view path);

// Eight upper-case hexadecimal digits from the kernel's random source, for
// names that must not be guessed ahead of their creation.
[[nodiscard]] std::optional<std::string> randomHexName();

// Creates a new empty file, write-only, exclusively and never through a link,
// named folder/before<random>after; a taken name makes it try another random
// one, up to a fixed number of times (then EEXIST). The caller owns the fd.
struct sCreatedFile {
    int fd = -1;
    std::string path;
};
[[nodiscard]] std::optional<sCreatedFile> createUniqueFile(const std::string& folder, std::string_view before,
                                                           std::string_view after, unsigned mode);

// Writes every byte, retrying interrupted and partial writes.
bool writeAll(int fd, const unsigned char* bytes, std::size_t count);

}  // namespace host::detail
