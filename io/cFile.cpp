#include "io/cFile.h"

#include "io/cExtensionFileFilter.h"
#include "io/cFileIterator.h"
#include "io/nativePath.h"

#include "host/files/files.h"
#include "host/files/folders.h"

#include <memory>

namespace zemIO {

namespace {

cUNCPath asFolderLocation(const cUNCPath& location) {
    return cUNCPath(location.toString() + u"/");
}

// The native text without a trailing '/': operations on the entry itself
// must act on a link, not on the folder it leads to.
std::optional<std::string> entryText(const cUNCPath& location) {
    auto text = nativePath(location);
    if (text)
        while (text->size() > 1 && text->back() == '/') text->pop_back();
    return text;
}

std::string utf8Of(const cString& text) {
    return std::string(text.utf8(), static_cast<std::size_t>(text.utf8Length()));
}

}  // namespace

cFile::cFile(const cUNCPath& location) {
    setPath(location);
}

cFile::cFile(const cFile& other) : mOriginal(other.mOriginal), mLocation(other.mLocation) {}

cFile& cFile::operator=(const cFile& other) {
    if (this == &other) return *this;
    mOriginal = other.mOriginal;
    mLocation = other.mLocation;
    mWindowsPath = other.mWindowsPath;
    pathChanged.fire(mLocation);
    return *this;
}

void cFile::setPath(const cUNCPath& location) {
    mOriginal = location;
    mWindowsPath.reset();
    if (location.isAbsolute()) {
        mLocation = location;
    } else {
        // A failed resolution must not leave the previous entry in place:
        // the object would go on acting on a file it no longer names.
        mLocation = cUNCPath();
        if (const auto relative = nativePath(location))
            if (const auto full = host::fullPath(*relative)) mLocation = locationFromNativePath(*full);
    }
    // An empty location stays empty: made a folder, it would become the root.
    if (mLocation.isEmpty()) return;
    if (isDirectory() || mOriginal.getPath().isDirectory()) {
        if (!mOriginal.getPath().isDirectory()) mOriginal = asFolderLocation(mOriginal);
        if (!mLocation.getPath().isDirectory()) mLocation = asFolderLocation(mLocation);
    } else if (mLocation.getPath().isDirectory()) {
        const cString text = mLocation.toString();
        mLocation = cUNCPath(text.substring(0, text.length() - 2));
    }
}

cString cFile::toWindowsPath() const {
    if (!mWindowsPath) mWindowsPath = windowsPathText(mLocation);
    return *mWindowsPath;
}

cURI cFile::toURI() const {
    return mLocation.toURI();
}

std::optional<std::string> cFile::native() const {
    return nativePath(mLocation);
}

std::optional<std::string> cFile::entry() const {
    return entryText(mLocation);
}

bool cFile::exists() const {
    const auto text = native();
    return text && host::exists(*text);
}

bool cFile::isDirectory() const {
    const auto text = native();
    return text && host::isDirectory(*text);
}

bool cFile::isFile() const {
    return exists() && !isDirectory();
}

bool cFile::isHidden() const {
    const auto text = native();
    const auto attributes = text ? host::fileAttributes(*text) : std::nullopt;
    return attributes && attributes->isHidden;
}

std::uint64_t cFile::getSize() const {
    const auto text = native();
    const auto attributes = text ? host::fileAttributes(*text) : std::nullopt;
    return attributes ? static_cast<std::uint64_t>(attributes->size) : 0;
}

bool cFile::isWritable() const {
    // Asked of the attributes rather than by opening the file for writing:
    // an open may block (a FIFO without reader) or act (a device).
    const auto text = native();
    const auto attributes = text ? host::fileAttributes(*text) : std::nullopt;
    return attributes && !attributes->isDirectory && !attributes->isReadOnly;
}

bool cFile::create(bool makeFolders) {
    if (exists()) return false;
    if (makeFolders && !createDirectories()) return false;
    if (mLocation.getPath().isDirectory()) return true;
    const auto text = entry();
    return text && host::createFile(*text);
}

bool cFile::createDirectories() {
    const cUNCPath folder = mLocation.getPath().isDirectory() ? mLocation : mLocation.getParent();
    const auto text = nativePath(folder);
    return text && host::createDirectories(*text);
}

bool cFile::remove() {
    if (!exists() || isDirectory()) return false;
    const auto text = entry();
    return text && host::removeFile(*text);
}

bool cFile::removeDirectory() {
    if (!isDirectory()) return false;
    const auto text = entry();
    return text && host::removeDirectory(*text);
}

bool cFile::deleteFolderTree(bool showProgress, bool allowUndo) {
    if (!isDirectory()) return false;
    const auto text = entry();
    if (!text) return false;
    return allowUndo ? host::moveToTrash(*text) : host::removeTree(*text);
}

bool cFile::copyTo(const cFile& destination) const {
    if (!exists() || isDirectory()) return false;
    if (cFile folders(destination); !folders.createDirectories()) return false;
    // The name is taken whole and appended as a path: a name such as "notes."
    // or "a:b" is a plain file name on this system, not a drive letter or a
    // name to tidy.
    const cFile target = destination.isDirectory()
                             ? cFile(destination.mLocation.concatenate(cUNCPath(cPath(mLocation.getPath().getName()))))
                             : destination;
    const auto from = entry();
    const auto to = target.entry();
    return from && to && host::copyFile(*from, *to);
}

bool cFile::moveTo(const cFile& destination) const {
    if (!exists() || !isDirectory() || destination.exists() || !destination.mLocation.getPath().isDirectory())
        return false;
    const auto from = entry();
    const auto to = destination.entry();
    return from && to && host::moveFile(*from, *to);
}

bool cFile::moveToRecycleBin() const {
    const auto text = entry();
    return text && host::moveToTrash(*text);
}

bool cFile::rename(const cString& name) {
    const cUNCPath target = mLocation.getParent().concatenate(cUNCPath(cPath(name)));
    const auto from = entry();
    const auto to = entryText(target);
    if (!from || !to || !host::moveFile(*from, *to)) return false;
    setPath(target);
    pathChanged.fire(mLocation);
    return true;
}

std::vector<cFile> cFile::listFiles(int kindFlags, bool includeFolders,
                                    const std::function<bool(const cFile&)>& filter) const {
    std::vector<cFile> files;
    listFiles(files, kindFlags, includeFolders, filter);
    return files;
}

void cFile::listFiles(std::vector<cFile>& files, int kindFlags, bool includeFolders,
                      const std::function<bool(const cFile&)>& filter) const {
    const cUNCPath folder = isDirectory() ? mLocation : mLocation.getParent();
    const cFileIterator walk(folder, std::make_shared<zemUtilities::cExtensionFileFilter>(),
                             kindFlags | (includeFolders ? cFileIterator::IncludeFolders : 0));
    for (const auto& found : walk.getFiles()) {
        if (found.mLocation == folder || found.mLocation.isAncestorOf(folder)) continue;
        if (filter && !filter(found)) continue;
        files.push_back(found);
    }
}

cFile cFile::createTemporaryFile() {
    return makeTemporaryFile(cString());
}

cFile makeTemporaryFile(const cString& extension) {
    const auto created = host::createTemporaryFile("ZEM", utf8Of(extension));
    if (!created) return cFile();
    return cFile(locationFromNativePath(*created));
}

cFile findInstalledFile(const cString& name) {
    cFile file;
    if (!findFileInSpecialFolder(SpecialFolder::Application, name, file))
        findFileInSpecialFolder(SpecialFolder::Start, name, file);
    return file;
}

cFile findApplicationFile(const cString& name) {
    return findInstalledFile(name);
}

bool findFileInSpecialFolder(SpecialFolder kind, const cString& name, cFile& file) {
    const cUNCPath folder = getSpecialFolder(kind);
    if (folder.isEmpty()) return false;
    file = cFile(folder.concatenate(cUNCPath(name)));
    return file.exists();
}

}  // namespace zemIO
