/*
 * Carries out file and folder operations on paths directly through Linux system calls. A typical
 * public function clears the thread's error, turns the path into a C string and hands over to a
 * private helper, which records the reason when a call fails. Copies, moves and new files refuse
 * an existing destination within the creating call itself, while replacing goes through rename.
 * Work that takes several steps removes its half-made file on failure and reports the first error,
 * not one from the cleanup. Recursive removal works relative to open folders instead of paths.
 */
#include "host/files/files.h"

#include "host/files/detail/fileSupport.h"
#include "host/files/folders.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

using detail::clearFileError;
using detail::fail;
using detail::failWithErrno;
using detail::nativeText;

namespace {

// Closes a descriptor on every path out of a function.
class cDescriptor {
public:
    // Takes ownership of the descriptor. A negative one is accepted, so the result of an open can
    // be wrapped first and checked afterwards.
    explicit cDescriptor(int fd) : mFd(fd) {}
    cDescriptor(const cDescriptor&) = delete;
    cDescriptor& operator=(const cDescriptor&) = delete;
    ~cDescriptor() {
        if (mFd >= 0)
            ::close(mFd);
    }
    int get() const { return mFd; }
    // Closes now and reports the close's own failure, which on some file
    // systems is the first sign that written data did not arrive.
    bool close() {
        const int fd = mFd;
        // Forgotten before the close, so the destructor cannot close the same number again; by
        // then it might belong to a file another thread has opened.
        mFd = -1;
        return ::close(fd) == 0 || failWithErrno();
    }

private:
    int mFd;
};

std::chrono::system_clock::time_point toTimePoint(const struct statx_timestamp& stamp) {
    using namespace std::chrono;
    // The nanoseconds count forward even before 1970: -1 s with 500000000 ns is half a second
    // before the epoch.
    return system_clock::time_point(
        duration_cast<system_clock::duration>(seconds(stamp.tv_sec) + nanoseconds(stamp.tv_nsec)));
}

// Follows links, so a link to a folder counts. Any failure answers false and leaves the thread's
// recorded error alone.
bool isDirectoryAt(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Copies the regular file's content and metadata to a new file; on failure
// the new file is removed again.
bool copyRegularFile(const std::string& source, const std::string& destination) {
    // Non-blocking so that a FIFO in the source's place cannot hang the open.
    cDescriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0)
        return failWithErrno();
    // Asks the open descriptor, not the path, so the answer holds for the very file that is read
    // below, even if the path is changed meanwhile.
    struct stat status {};
    if (::fstat(in.get(), &status) != 0)
        return failWithErrno();
    // Opening a folder for reading succeeds, so it has to be refused here.
    if (S_ISDIR(status.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(status.st_mode))
        return fail(EINVAL);

    // Only the owner has access until the content is complete; the source's permissions follow at
    // the end. An existing destination fails here, ahead of the cleanup below, and so is never
    // removed by it.
    cDescriptor out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return failWithErrno();

    // Gathers every failure after the creation into one result, so that the removal of the partial
    // file stands in a single place.
    const auto copied = [&] {
        std::vector<unsigned char> block(128 * 1024);
        for (;;) {
            const ssize_t got = ::read(in.get(), block.data(), block.size());
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return failWithErrno();
            }
            if (got == 0)
                break;
            if (!detail::writeAll(out.get(), block.data(), static_cast<std::size_t>(got)))
                return false;
        }
        // These were read before the copying began, so the access time is not the one caused by
        // this copy. They are set after the last write, which would otherwise change the
        // modification time again.
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        // The mask keeps the nine permission bits and drops set-user-ID, set-group-ID and sticky:
        // 04755 becomes 0755.
        if (::fchmod(out.get(), status.st_mode & 0777) != 0 || ::futimens(out.get(), times) != 0)
            return failWithErrno();
        return out.close();
    }();
    if (!copied) {
        const auto error = lastFileError();
        ::unlink(destination.c_str());
        return fail(error.value());
    }
    return true;
}

// The kernel checks for the destination and renames in one step. A separate check beforehand would
// leave a gap in which another process could create the entry and have it overwritten.
bool renameNoReplace(const std::string& source, const std::string& destination) {
    return ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0 ||
           failWithErrno();
}

// The move between file systems of an entry that rename cannot move.
bool moveAcrossFileSystems(const std::string& source, const std::string& destination) {
    // lstat looks at the entry itself, so a link is moved as a link and its target stays where it
    // is.
    struct stat status {};
    if (::lstat(source.c_str(), &status) != 0)
        return failWithErrno();
    if (S_ISLNK(status.st_mode)) {
        // readlink cuts a long target silently, and the spare byte reveals it. With a size of 10
        // the buffer holds 11: a result of 10 is surely whole, while 11 may have been cut.
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(source.c_str(), target.data(), target.size());
        if (length < 0)
            return failWithErrno();
        // A link retargeted between lstat and readlink no longer fits the
        // buffer; moving a half-read target would be wrong.
        if (static_cast<std::size_t>(length) >= target.size())
            return fail(EAGAIN);
        target.resize(static_cast<std::size_t>(length));
        if (::symlink(target.c_str(), destination.c_str()) != 0)
            return failWithErrno();
    } else if (S_ISREG(status.st_mode)) {
        if (!copyRegularFile(source, destination))
            return false;
    } else {
        // Folders, devices, sockets and FIFOs are not carried over; the caller sees the same error
        // the rename gave.
        return fail(EXDEV);
    }
    // The source goes last, so a complete copy exists at every moment.
    if (::unlink(source.c_str()) != 0) {
        // If the source cannot be removed, the new copy is withdrawn rather than leaving the entry
        // in both places. The error is saved first because the unlink may overwrite errno.
        const int error = errno;
        ::unlink(destination.c_str());
        return fail(error);
    }
    return true;
}

bool moveEntry(const std::string& source, const std::string& destination) {
    if (renameNoReplace(source, destination))
        return true;
    // Only a move between file systems falls back to copying. An existing destination or a refused
    // permission ends here.
    if (lastFileError().value() != EXDEV)
        return false;
    // Forgets the rename's EXDEV, which would otherwise still be reported after a successful copy.
    clearFileError();
    return moveAcrossFileSystems(source, destination);
}

// Removes everything inside the open folder, never following a link.
bool removeContents(int folder) {
    // fdopendir takes over the descriptor it is given and closedir closes it. The duplicate is
    // spent on that, leaving the caller's descriptor usable for the calls relative to it below.
    const int listed = ::dup(folder);
    if (listed < 0)
        return failWithErrno();
    DIR* stream = ::fdopendir(listed);
    if (!stream) {
        ::close(listed);
        return failWithErrno();
    }
    // Names are collected first: removing entries while reading the folder
    // may make readdir skip or repeat entries.
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error. Only errno tells them apart, so it
    // must be zero before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
        errno = 0;
    }
    // Saved before closedir, which may change errno.
    const int readError = errno;
    ::closedir(stream);
    if (readError != 0)
        return fail(readError);

    for (const auto& name : names) {
        struct stat status {};
        // The name is looked up in the open folder, so renaming or swapping a parent folder
        // meanwhile cannot lead the removal elsewhere.
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return failWithErrno();
        if (S_ISDIR(status.st_mode)) {
            // If the folder was replaced by a link since the check above, this open fails instead
            // of entering the link's target.
            cDescriptor child(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (child.get() < 0)
                return failWithErrno();
            // The child must be emptied before it can be removed. Each nesting level keeps one
            // descriptor open meanwhile, and the first failure stops everything, with earlier
            // entries already gone.
            if (!removeContents(child.get()))
                return false;
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
                return failWithErrno();
        } else if (::unlinkat(folder, name.c_str(), 0) != 0) {
            return failWithErrno();
        }
    }
    return true;
}

// The freedesktop Trash stores the origin as a URI path: every byte but the
// unreserved characters and '/' is %-escaped.
std::string escapeTrashPath(std::string_view path) {
    static constexpr std::string_view unreserved = "-_.!~*'()/";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        // Taken as unsigned so that bytes above 0x7F give valid digit indexes. A blank (0x20)
        // becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            unreserved.find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += digits[byte >> 4];
            escaped += digits[byte & 0xF];
        }
    }
    return escaped;
}

// Creates one level only; the parent must exist. Trying mkdir first means another process creating
// the folder at the same time does no harm. A folder already there keeps its own mode, and a link
// to a folder is accepted.
bool ensureFolder(const std::string& path, mode_t mode) {
    if (::mkdir(path.c_str(), mode) == 0)
        return true;
    if (errno != EEXIST)
        return failWithErrno();
    return isDirectoryAt(path) || fail(ENOTDIR);
}

}  // namespace

std::optional<sFileAttributes> fileAttributes(std::string_view path) {
    clearFileError();
    const auto text = nativeText(path);
    if (!text)
        return std::nullopt;
    constexpr unsigned wanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx status {};
    if (::statx(AT_FDCWD, text->c_str(), 0, wanted, &status) != 0) {
        const int error = errno;
        // A link whose target is missing fails the first call with ENOENT, so the link itself is
        // looked at. Anything but a link here means the entry changed in between, and the first
        // error is reported.
        if (error != ENOENT || ::statx(AT_FDCWD, text->c_str(), AT_SYMLINK_NOFOLLOW, wanted, &status) != 0 ||
            !S_ISLNK(status.stx_mode)) {
            fail(error);
            return std::nullopt;
        }
    }
    sFileAttributes attributes;
    attributes.isDirectory = S_ISDIR(status.stx_mode);
    const auto name = detail::entryName(*text);
    attributes.isHidden = !name.empty() && name.front() == '.' && name != "." && name != "..";
    // Asks whether this process may write with its effective IDs, which also covers read-only file
    // systems. Only a dangling link is still a link at this point; it is exempt because the access
    // check would follow it to nothing.
    attributes.isReadOnly =
        !S_ISLNK(status.stx_mode) && ::faccessat(AT_FDCWD, text->c_str(), W_OK, AT_EACCESS) != 0;
    attributes.size = attributes.isDirectory ? 0 : static_cast<std::int64_t>(status.stx_size);
    attributes.lastWriteTime = toTimePoint(status.stx_mtime);
    attributes.lastAccessTime = toTimePoint(status.stx_atime);
    // Not every file system stores a creation time; the mask tells whether the kernel filled it
    // in.
    attributes.creationTime =
        (status.stx_mask & STATX_BTIME) ? toTimePoint(status.stx_btime) : attributes.lastWriteTime;
    return attributes;
}

// A dangling link counts as existing. False can also mean that the path could not be examined, for
// instance for lack of permission; the recorded error tells the cases apart.
bool exists(std::string_view path) {
    return fileAttributes(path).has_value();
}

bool isDirectory(std::string_view path) {
    const auto attributes = fileAttributes(path);
    return attributes && attributes->isDirectory;
}

bool createFile(std::string_view path) {
    clearFileError();
    const auto text = nativeText(path);
    if (!text)
        return false;
    cDescriptor file(::open(text->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0)
        return failWithErrno();
    return file.close();
}

bool createDirectory(std::string_view path) {
    clearFileError();
    const auto text = nativeText(path);
    if (!text)
        return false;
    return ::mkdir(text->c_str(), 0777) == 0 || failWithErrno();
}

bool createDirectories(std::string_view path, unsigned mode) {
    clearFileError();
    const auto text = nativeText(path);
    if (!text)
        return false;
    // The loop below would not run at all for an empty path and would report success.
    if (text->empty())
        return fail(ENOENT);
    // Every prefix that ends before a separator, then the whole path: each
    // must be a folder or become one.
    for (std::size_t end = 1; end <= text->size(); ++end) {
        // A run of separators yields one prefix: "/a//b" gives "/a" at end 2 and the whole path at
        // end 5, while end 3 is skipped because the character before it is a separator too.
        const bool atSeparator = end < text->size() && (*text)[end] == '/' && (*text)[end - 1] != '/';
        if (!atSeparator && end != text->size())
            continue;
        const std::string prefix = text->substr(0, end);
        struct stat status {};
        if (::stat(prefix.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return fail(ENOTDIR);
            continue;
        }
        if (errno != ENOENT)
            return failWithErrno();
        // Tolerates another process creating the same folder since the stat. Folders made before a
        // later level fails are left in place.
        if (!ensureFolder(prefix, static_cast<mode_t>(mode)))
            return false;
    }
    return true;
}

bool removeFile(std::string_view path) {
    clearFileError();
    const auto text = nativeText(path);
    if (!text)
        return false;
    // Removes a link itself, not its target, and fails on a folder.
    return ::unlink(text->c_str()) == 0 || failWithErrno();
}

bool removeDirectory(std::string_view path) {
    clearFileError();
    const auto text = nativeText(path);
    if (!text)
        return false;
    return ::rmdir(text->c_str()) == 0 || failWithErrno();
}

bool removeTree(std::string_view path) {
    clearFileError();
    const auto text = nativeText(path);
    if (!text)
        return false;
    // A link to a folder must show up as a link here, so that only the link is removed and the
    // folder's content survives.
    struct stat status {};
    if (::lstat(text->c_str(), &status) != 0)
        return failWithErrno();
    if (!S_ISDIR(status.st_mode))
        return ::unlink(text->c_str()) == 0 || failWithErrno();
    {
        // O_NOFOLLOW: a folder swapped for a link since the lstat is refused.
        cDescriptor folder(::open(text->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0)
            return failWithErrno();
        if (!removeContents(folder.get()))
            return false;
    }
    return ::rmdir(text->c_str()) == 0 || failWithErrno();
}

bool copyFile(std::string_view source, std::string_view destination) {
    clearFileError();
    const auto from = nativeText(source);
    // The destination is converted only after the source passed, so an empty result stands for a
    // failure of either one, with its error already recorded.
    const auto to = from ? nativeText(destination) : std::nullopt;
    return to && copyRegularFile(*from, *to);
}

bool moveFile(std::string_view source, std::string_view destination) {
    clearFileError();
    const auto from = nativeText(source);
    const auto to = from ? nativeText(destination) : std::nullopt;
    return to && moveEntry(*from, *to);
}

// Unlike moveFile, there is no fallback to copying: between file systems this fails with EXDEV.
bool renameFile(std::string_view source, std::string_view destination) {
    clearFileError();
    const auto from = nativeText(source);
    const auto to = from ? nativeText(destination) : std::nullopt;
    return to && renameNoReplace(*from, *to);
}

bool replaceFile(std::string_view source, std::string_view destination) {
    clearFileError();
    const auto from = nativeText(source);
    const auto to = from ? nativeText(destination) : std::nullopt;
    if (!to)
        return false;
    struct stat status {};
    if (::lstat(from->c_str(), &status) != 0)
        return failWithErrno();
    // Checked by hand because rename would accept a folder and put it over an empty one.
    if (S_ISDIR(status.st_mode))
        return fail(EISDIR);
    // Replaces the destination in one step: others opening that name find either the old file or
    // the new one, with no gap between.
    return ::rename(from->c_str(), to->c_str()) == 0 || failWithErrno();
}

bool moveToTrash(std::string_view path) {
    clearFileError();
    auto absolute = fullPath(path);
    if (!absolute)
        return false;
    // With a trailing separator, lstat would follow a link to a folder and examine the target
    // instead of the link.
    while (absolute->size() > 1 && absolute->back() == '/')
        absolute->pop_back();
    const std::string name(detail::entryName(*absolute));
    // The root has no last name and cannot be moved.
    if (name.empty())
        return fail(EINVAL);
    struct stat status {};
    if (::lstat(absolute->c_str(), &status) != 0)
        return failWithErrno();
    const std::string dataHome = knownFolder(KnownFolder::ProgramData);
    if (dataHome.empty())
        return fail(ENOENT);
    const std::string trash = dataHome + "/Trash";
    // The order matters, since ensureFolder makes a single level: the data folder with its parents
    // first, then Trash, then the two folders inside it.
    if (!createDirectories(dataHome) || !ensureFolder(trash, 0700) || !ensureFolder(trash + "/files", 0700) ||
        !ensureFolder(trash + "/info", 0700))
        return false;

    char deletionDate[32] = {};
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    if (!::localtime_r(&now, &local) ||
        std::strftime(deletionDate, sizeof deletionDate, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        return fail(EOVERFLOW);
    const std::string record =
        "[Trash Info]\nPath=" + escapeTrashPath(*absolute) + "\nDeletionDate=" + deletionDate + "\n";

    // The record is created first and exclusively: it reserves the name for
    // this process, as other programs that use the Trash expect.
    for (unsigned number = 1;; ++number) {
        // The first try keeps the plain name and later ones add a number: "a.txt", "a.txt.2",
        // "a.txt.3".
        const std::string trashName = number == 1 ? name : name + "." + std::to_string(number);
        const std::string info = trash + "/info/" + trashName + ".trashinfo";
        cDescriptor file(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.get() < 0) {
            if (errno == EEXIST)
                continue;
            return failWithErrno();
        }
        // The record is complete and closed before the entry moves, so nothing arrives in files/
        // without its origin being noted.
        if (!detail::writeAll(file.get(), reinterpret_cast<const unsigned char*>(record.data()), record.size()) ||
            !file.close()) {
            const auto error = lastFileError();
            ::unlink(info.c_str());
            return fail(error.value());
        }
        // On another file system this works for regular files and links only; a folder there fails
        // with EXDEV and stays where it was.
        if (moveEntry(*absolute, trash + "/files/" + trashName))
            return true;
        const auto error = lastFileError();
        ::unlink(info.c_str());
        // A stray entry in files/ without its record: take the next name.
        if (error.value() != EEXIST)
            return fail(error.value());
        clearFileError();
    }
}

std::optional<std::vector<sDirectoryEntry>> listDirectory(std::string_view path) {
    clearFileError();
    const auto text = nativeText(path);
    if (!text)
        return std::nullopt;
    DIR* stream = ::opendir(text->c_str());
    if (!stream) {
        failWithErrno();
        return std::nullopt;
    }
    // Belongs to the stream, and closedir closes it.
    const int folder = ::dirfd(stream);
    std::vector<sDirectoryEntry> entries;
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            sDirectoryEntry listed{std::string(name)};
            unsigned char type = entry->d_type;
            struct stat status {};
            // Some file systems do not report the type while listing, so it is asked for then.
            // Only links and folders matter to the result, so everything else may pass as a
            // regular file.
            if (type == DT_UNKNOWN && ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISLNK(status.st_mode) ? DT_LNK : S_ISDIR(status.st_mode) ? DT_DIR : DT_REG;
            listed.isLink = type == DT_LNK;
            listed.isDirectory = type == DT_DIR;
            // A link to a folder ends up with both flags set; a dangling link is listed as a link
            // only.
            if (listed.isLink && ::fstatat(folder, entry->d_name, &status, 0) == 0)
                listed.isDirectory = S_ISDIR(status.st_mode);
            entries.push_back(std::move(listed));
        }
        // Also wipes the error of a failed fstatat above, so that a dangling link is not mistaken
        // for a failure to read the folder.
        errno = 0;
    }
    const int readError = errno;
    ::closedir(stream);
    if (readError != 0) {
        fail(readError);
        return std::nullopt;
    }
    // The folder comes in no particular order. Names are compared byte by byte, so "B" sorts
    // before "a" whatever the locale.
    std::sort(entries.begin(), entries.end(),
              [](const sDirectoryEntry& a, const sDirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<std::string> createTemporaryFile(std::string_view prefix, std::string_view extension) {
    clearFileError();
    // The explicit length of 2 keeps the NUL in the set, where a plain literal would end before
    // it. A separator would place the file in another folder.
    if (prefix.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos ||
        extension.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        fail(EINVAL);
        return std::nullopt;
    }
    // Prefix "job" and extension "txt" give "job", eight random digits and ".tmp.txt".
    std::string after = ".tmp";
    if (!extension.empty())
        after.append(".").append(extension);
    auto created = detail::createUniqueFile(temporaryFolder(), prefix, after, 0600);
    if (!created)
        return std::nullopt;
    // The file was needed open only to claim its name. It stays on disk, and removing it is up to
    // the caller.
    cDescriptor file(created->fd);
    if (!file.close()) {
        const auto error = lastFileError();
        ::unlink(created->path.c_str());
        fail(error.value());
        return std::nullopt;
    }
    return std::move(created->path);
}

namespace {

// Whether the regular file (not a link) at the path holds exactly the bytes.
bool holdsBytes(const std::string& path, std::span<const unsigned char> bytes) {
    struct stat status {};
    // The size settles most differences without reading. Any failure here just answers false
    // without recording an error, and the caller then writes the file.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) != bytes.size())
        return false;
    cDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0)
        return false;
    unsigned char chunk[65536];
    std::size_t compared = 0;
    for (;;) {
        const ssize_t count = ::read(file.get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count == 0 && compared == bytes.size();
        const auto length = static_cast<std::size_t>(count);
        // The length is checked first: a file that grew since the lstat would otherwise be
        // compared beyond the end of the given bytes.
        if (compared + length > bytes.size() || !std::equal(chunk, chunk + length, bytes.begin() + compared))
            return false;
        compared += length;
    }
}

}  // namespace

bool writeFileAtomically(std::string_view path, std::span<const unsigned char> bytes) {
    clearFileError();
    const auto text = nativeText(path);
    if (!text)
        return false;
    const auto name = detail::entryName(*text);
    if (name.empty() || text->back() == '/')
        return fail(EISDIR);
    // Rewriting what the file already holds would only cost its syncs.
    if (holdsBytes(*text, bytes))
        return true;
    // The temporary file must lie in the target's own folder, as rename cannot cross file systems.
    const std::string folder = detail::parentText(*text);

    std::string prefix = ".";
    // For "conf.json" this gives names such as ".conf.json.1A2B3C4D.tmp", hidden from plain
    // listings.
    prefix.append(name).append(".");
    auto created = detail::createUniqueFile(folder, prefix, ".tmp", 0666);
    if (!created)
        return false;
    cDescriptor file(created->fd);
    const auto written = [&] {
        struct stat old {};
        // An existing file passes its permissions on to its replacement; otherwise those from the
        // creation stay.
        if (::stat(text->c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(file.get(), old.st_mode & 0777) != 0)
            return failWithErrno();
        if (!detail::writeAll(file.get(), bytes.data(), bytes.size()))
            return false;
        // The data must reach the disk before the rename. Otherwise a crash could leave the name
        // pointing to a file with missing content.
        if (::fsync(file.get()) != 0)
            return failWithErrno();
        if (!file.close())
            return false;
        // Until this succeeds the old file is untouched, so every earlier failure only costs the
        // temporary file. A link at the path is itself replaced, and its target is left alone.
        return ::rename(created->path.c_str(), text->c_str()) == 0 || failWithErrno();
    }();
    if (!written) {
        const auto error = lastFileError();
        ::unlink(created->path.c_str());
        return fail(error.value());
    }
    // The rename is durable only once the folder is synced. The content is
    // already in place, so a folder that cannot be synced (some file systems
    // refuse) does not turn the write into a failure.
    cDescriptor parent(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() >= 0)
        ::fsync(parent.get());
    return true;
}

std::optional<std::string> resolvedPath(std::string_view path) {
    // A relative path would depend on the current folder, so it gets no answer.
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    std::error_code error;
    // Links are resolved in the part that exists and the rest is tidied as text, so the path need
    // not exist. If /tmp is a real folder without an x, "/tmp/x/../y" gives "/tmp/y".
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::path(path), error);
    if (error)
        return std::nullopt;
    return resolved.string();
}

}  // namespace host
