#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Entries of the file system: attributes, creation, removal, copying, moving,
// the recycle bin (the freedesktop Trash), listings, temporary files and
// atomic rewrites. Paths are native UTF-8 texts with '/' separators; a
// relative path is taken against the current directory. No function throws:
// a failure is a false or empty result, and lastFileError() says why.
// Every function may be called from any thread.
namespace host {

// Why the last file, folder or file-handle function called on this thread
// failed (an errno value in the generic category; message() gives its
// text); cleared at the start of every such call, so it is empty after a
// success.
[[nodiscard]] std::error_code lastFileError();

struct sFileAttributes {
    bool isDirectory = false;
    // The entry's name begins with '.'.
    bool isHidden = false;
    // The process may not write to the entry (its own permission bits, or a
    // read-only mount).
    bool isReadOnly = false;
    // Bytes of a file; 0 for a folder.
    std::int64_t size = 0;
    // The birth time where the file system records one, else the
    // modification time.
    std::chrono::system_clock::time_point creationTime;
    std::chrono::system_clock::time_point lastWriteTime;
    std::chrono::system_clock::time_point lastAccessTime;
};

// The attributes of the entry a link points to; a link whose target is
// missing answers with the attributes of the link itself (it is still an
// entry of its folder and can be removed).
[[nodiscard]] std::optional<sFileAttributes> fileAttributes(std::string_view path);
[[nodiscard]] bool exists(std::string_view path);
[[nodiscard]] bool isDirectory(std::string_view path);

// The absolute path with "." and ".." gone and every symbolic link of the
// part that exists resolved (GetFinalPathNameByHandle); a missing tail is
// kept as written. Empty for an empty or relative path, or when the
// existing part cannot be read.
[[nodiscard]] std::optional<std::string> resolvedPath(std::string_view path);

// Creates a new empty file; refuses any existing entry, a link included.
[[nodiscard]] bool createFile(std::string_view path);
// Creates one folder; its parent must exist and the folder must not.
[[nodiscard]] bool createDirectory(std::string_view path);
// Creates the folder and every missing folder above it. True only when the
// whole chain exists as folders at the end (already existing counts); false
// when any folder of it could not be made, for instance because a file
// stands where a folder of the chain should be. Folders it makes get the
// permission bits of mode (less the umask); 0700 keeps them private.
[[nodiscard]] bool createDirectories(std::string_view path, unsigned mode = 0777);

// Removes a file or a link (never a folder).
[[nodiscard]] bool removeFile(std::string_view path);
// Removes an empty folder.
[[nodiscard]] bool removeDirectory(std::string_view path);
// Removes the entry and, for a folder, everything inside it. Links are
// removed as links, never followed: a link to a folder inside the tree (or
// the path itself being one) leaves the target's contents alone. Stops at
// the first entry that cannot be removed.
[[nodiscard]] bool removeTree(std::string_view path);

// Copies a regular file's bytes, permission bits and access and modification
// times to a new file. Never overwrites: an existing destination, a link
// included, makes it fail. A partial copy is removed again.
[[nodiscard]] bool copyFile(std::string_view source, std::string_view destination);
// Moves a file, link or folder; refuses an existing destination. Between file
// systems a file or link is copied and the source removed (a failure leaves
// the source in place and no copy behind); a folder is refused there (EXDEV),
// so a move never leaves a half-copied tree.
[[nodiscard]] bool moveFile(std::string_view source, std::string_view destination);
// Renames within one file system, atomically; refuses an existing
// destination and never copies.
[[nodiscard]] bool renameFile(std::string_view source, std::string_view destination);
// Renames a file within one file system over the destination in one step
// (MoveFileEx with MOVEFILE_REPLACE_EXISTING): the destination holds either
// its old file or the source at any moment. Refuses a folder at either end
// and never copies.
[[nodiscard]] bool replaceFile(std::string_view source, std::string_view destination);

// Moves a file or folder into the user's Trash ($XDG_DATA_HOME/Trash, else
// ~/.local/share/Trash): the entry goes to files/ and a record of its origin
// and deletion time to info/<name>.trashinfo. A name already in the Trash
// gets ".2", ".3", ... appended. Fails like moveFile when the entry is a
// folder on another file system than the Trash.
[[nodiscard]] bool moveToTrash(std::string_view path);

struct sDirectoryEntry {
    std::string name;
    // The entry is a folder, or a link to one.
    bool isDirectory = false;
    // The entry is a symbolic link; a walk that must stay inside the tree (or
    // must not loop) does not descend into such a folder.
    bool isLink = false;
};
// The entries of a folder without "." and "..", sorted by name (byte order).
[[nodiscard]] std::optional<std::vector<sDirectoryEntry>> listDirectory(std::string_view path);

// Creates a new empty file in the temporary folder (folders.h) named prefix,
// eight random hexadecimal digits, ".tmp" and, with an extension, "." and the
// extension; returns its path. The file is created exclusively and never
// through a link, and it is left for the caller: the name handed out is
// never that of a file already removed. Neither prefix nor extension may
// hold a '/'.
[[nodiscard]] std::optional<std::string> createTemporaryFile(std::string_view prefix = "ZEM",
                                                             std::string_view extension = {});

// Replaces the file's content with the bytes so that the file holds either
// its old or its new content at any moment, also after a crash: the bytes go
// to a new file in the same folder, which is synced and renamed over the
// path. The new file keeps the permission bits of the one it replaces; a
// link at the path is replaced, not written through. A file that already
// holds exactly the bytes is left as it is (nothing written or synced). On
// failure the old file is untouched and no temporary file is left.
[[nodiscard]] bool writeFileAtomically(std::string_view path, std::span<const unsigned char> bytes);

}  // namespace host
