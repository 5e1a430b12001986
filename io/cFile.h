#pragma once

#include "io/SpecialFolder.h"
#include "io/cUNCPath.h"
#include "io/cURI.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zemIO {

using zemCore::EventBase;

// One entry of the file system, a file or a folder, and every operation the
// system performs on such entries. It holds the location as given and its
// absolute form; every operation works on the absolute one through the
// host's file functions (nativePath.h). Nothing throws: failure is a false,
// 0 or empty result. Drive and network locations name nothing on this
// system and fail like missing entries.
//
// A location names a folder (trailing '/') when it was given so or the entry
// was an existing folder when it was set. Hidden means the name begins with
// '.'. Used by one thread at a time: even queries fill the cached Windows
// path text. Different objects for one entry may live on different threads;
// the file system arbitrates.
class cFile {
public:
    // Fired with the new absolute location after rename and assignment.
    EventBase<const cUNCPath&> pathChanged;

    cFile() = default;
    cFile(const cUNCPath& location);
    // Copies both locations; the listeners of pathChanged stay behind.
    cFile(const cFile& other);
    // Copies both locations and fires pathChanged with the new one.
    cFile& operator=(const cFile& other);
    virtual ~cFile() = default;

    // A relative location is resolved against the current folder now; when
    // that fails the absolute location is empty and every operation fails.
    void setPath(const cUNCPath& location);

    // The absolute location.
    cUNCPath getPath() const { return mLocation; }
    // The location as given, with a trailing '/' for an existing folder.
    cUNCPath getOriginalPath() const { return mOriginal; }
    // The last component of the location: the file's name with its
    // extension, or a folder's own name.
    cString getName() const { return mLocation.getPath().getName(); }
    // The file's name split into base name and extension; empty for a
    // folder location.
    cFilename getFilename() const { return mLocation.getPath().getFilename(); }
    cString toWindowsPath() const;
    cURI toURI() const;
    bool operator==(const cFile& other) const { return mLocation == other.mLocation; }

    bool exists() const;
    bool isDirectory() const;
    bool isFile() const;
    bool isHidden() const;
    // Bytes of a file; 0 for a folder or a missing entry.
    std::uint64_t getSize() const;
    // An existing file that this process may write to. Without share modes
    // on this system an entry that another handle holds open still counts.
    bool isWritable() const;

    // A new empty file, or for a folder location nothing further; false when
    // the entry exists. makeFolders first makes the folder chain.
    bool create(bool makeFolders);
    // Makes every missing folder up to the location's folder (the location
    // itself for a folder location). False when any could not be made.
    bool createDirectories();
    // A file or link; never a folder.
    bool remove();
    // An empty folder.
    bool removeDirectory();
    // A folder with everything in it; links inside are removed, never
    // followed. allowUndo moves it to the user's Trash instead. There is no
    // progress display on this layer: showProgress changes nothing.
    bool deleteFolderTree(bool showProgress = false, bool allowUndo = false);
    // Copies a file to the destination, or under its own name into an
    // existing destination folder. Makes the destination's missing folders
    // first (for a folder location, the folder itself). Never overwrites.
    bool copyTo(const cFile& destination) const;
    // Moves a folder to a destination folder location that does not exist.
    bool moveTo(const cFile& destination) const;
    // Moves a file or folder to the user's Trash, the recycle bin of this
    // system.
    bool moveToRecycleBin() const;
    // The same as moveToRecycleBin.
    bool recycle() const { return moveToRecycleBin(); }
    // Renames within the folder; a name with separators names a path below
    // it. Refuses an existing target. On success the file names the new
    // entry and pathChanged fires once.
    bool rename(const cString& name);

    // The entries of the folder (of the file's own folder for a file),
    // sorted by name within each folder. kindFlags: cFileIterator::Recursive
    // walks the folders below (never through links); includeFolders also
    // lists folders. A filter that answers false leaves an entry out.
    std::vector<cFile> listFiles(int kindFlags, bool includeFolders,
                                 const std::function<bool(const cFile&)>& filter = {}) const;
    // The same entries, appended to files.
    void listFiles(std::vector<cFile>& files, int kindFlags, bool includeFolders,
                   const std::function<bool(const cFile&)>& filter = {}) const;

    // makeTemporaryFile without an extension.
    static cFile createTemporaryFile();

private:
    std::optional<std::string> native() const;
    // The native text without a trailing '/', for operations on the entry
    // itself rather than on what a link leads to.
    std::optional<std::string> entry() const;

    cUNCPath mOriginal;
    cUNCPath mLocation;
    // Belongs to mLocation; cleared whenever it changes.
    mutable std::optional<cString> mWindowsPath;
};

// A new empty file under a new name in the temporary folder: "ZEM", eight
// random hexadecimal digits, ".tmp" and, with an extension, "." and the
// extension. The file is made exclusively and never through a link, and it
// is left for the caller to fill and remove. The empty file object when it
// cannot be made.
cFile makeTemporaryFile(const cString& extension);

// The file of that name in the application folder when it exists there,
// else the one in the start folder, whether it exists or not.
cFile findInstalledFile(const cString& name);
// The same as findInstalledFile.
cFile findApplicationFile(const cString& name);

// Sets file to the name inside the special folder and answers whether it
// exists. A folder that cannot be determined leaves file alone and gives
// false.
bool findFileInSpecialFolder(SpecialFolder kind, const cString& name, cFile& file);

}  // namespace zemIO
