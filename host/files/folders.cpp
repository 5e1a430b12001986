/*
 * Finds locations from the environment, the working directory and /proc/self/exe, and turns
 * relative paths into absolute ones by text alone. The functions returning an optional or a bool
 * clear the thread's file error first, directly or through the function they build on, and record
 * a new one when they fail. temporaryFolder and knownFolder read only environment variables and
 * leave that error alone. fullPath takes its base from currentDirectory, so a lost working
 * directory makes a relative path fail too.
 */
#include "host/files/folders.h"

#include "host/files/detail/fileSupport.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace host {

using detail::clearFileError;
using detail::fail;
using detail::failWithErrno;

namespace {

std::string withoutTrailingSeparators(std::string text) {
    // The size test keeps the root: "/" stays as it is, while "/a//" becomes "/a".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string environment(const char* name) {
    // getenv answers null for an unset variable, from which no string may be built; unset and
    // empty therefore look the same to callers.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback below the home folder.
std::string xdgFolder(const char* variable, std::string_view belowHome) {
    const std::string value = environment(variable);
    if (!value.empty() && value.front() == '/')
        return withoutTrailingSeparators(value);
    const std::string home = withoutTrailingSeparators(environment("HOME"));
    if (home.empty())
        return {};
    // A home of "/" is left out of the joint, giving "/.config" and not "//.config".
    return (home == "/" ? std::string() : home) + "/" + std::string(belowHome);
}

}  // namespace

std::optional<std::string> currentDirectory() {
    clearFileError();
    std::vector<char> buffer(256);
    // getcwd reports ERANGE when the path and its final NUL do not fit; the buffer then doubles
    // (256, 512, ...) until they do. Another error, such as a removed working directory, ends the
    // loop.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) {
            failWithErrno();
            return std::nullopt;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

bool setCurrentDirectory(std::string_view path) {
    clearFileError();
    const auto text = detail::nativeText(path);
    return text && (::chdir(text->c_str()) == 0 || failWithErrno());
}

std::optional<std::string> executablePath() {
    clearFileError();
    std::string buffer(256, '\0');
    for (;;) {
        // readlink adds no final NUL, so the returned length alone says where the path ends.
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            failWithErrno();
            return std::nullopt;
        }
        // readlink truncates silently; a full buffer may have been cut.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> executableDirectory() {
    const auto path = executablePath();
    if (!path)
        return std::nullopt;
    return detail::parentText(*path);
}

std::string temporaryFolder() {
    const std::string folder = environment("TMPDIR");
    return folder.empty() ? std::string("/tmp") : withoutTrailingSeparators(folder);
}

std::string knownFolder(KnownFolder folder) {
    switch (folder) {
    case KnownFolder::RoamingAppData:
        return xdgFolder("XDG_CONFIG_HOME", ".config");
    case KnownFolder::ProgramData:
        return xdgFolder("XDG_DATA_HOME", ".local/share");
    case KnownFolder::LocalAppData:
        return xdgFolder("XDG_CACHE_HOME", ".cache");
    }
    return {};
}

std::optional<std::string> fullPath(std::string_view path) {
    clearFileError();
    if (path.empty()) {
        fail(ENOENT);
        return std::nullopt;
    }
    if (!detail::nativeText(path))
        return std::nullopt;
    std::string joined;
    if (path.front() != '/') {
        const auto current = currentDirectory();
        if (!current)
            return std::nullopt;
        joined = *current + "/";
    }
    joined.append(path);

    // The components are views into joined, which must stay unchanged until the result is built.
    std::vector<std::string_view> components;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component.empty() || component == ".")
            continue;
        // From "/a/b", the path "../c/./d/" is joined to "/a/b/../c/./d/"; ".." takes b away, "."
        // is skipped, and "/a/c/d/" comes out.
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
            continue;
        }
        components.push_back(component);
    }
    std::string result;
    for (const auto component : components)
        result.append("/").append(component);
    // One test covers both cases, so "/" and "/.." each give a single slash.
    if (result.empty() || path.back() == '/')
        result += '/';
    return result;
}

}  // namespace host
