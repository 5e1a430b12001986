/*
 * Turns a dataset's JSON description into file locations, orientations and a content key, and
 * later loads the volumes it names. The constructor sorts the locations by kind into mFiles and
 * mColorVolumes; the loading methods open them through openFile. loadVolumes reads the colour
 * volumes, then the mask, then derives the display window, while filesPresent only tests whether
 * the files open. An encrypted mask uses mContentKey from the constructor and mKeySalt from
 * loadKeySalt, so the salt has to be loaded before loadVolumes. When loadVolumes returns false,
 * mMissingVolumeLocation names the file; other failures arrive as exceptions.
 */
#include "volume/cDataset.h"

#include "volume/c3DImage.h"
#include "volume/cDatasetContentKey.h"
#include "volume/cMultiResolutionVolume.h"
#include "volume/cStreamedColorVolume.h"
#include "volume/cVariableBitBrickVolume.h"
#include "volume/computeDisplayWindow.h"
#include "volume/loadVolumeFile.h"

#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/math/MathJson.h"
#include "core/text/LocalizedString.h"
#include "io/cBufferInputStream.h"
#include "io/cEncryptable.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cInputStream.h"
#include "io/cNEEncryptionKey.h"
#include "io/cPath.h"
#include "io/cResourceInputStreamProducer.h"
#include "io/cZipEntryCollection.h"
#include "io/isPathInsideFolder.h"
#include "io/nativePath.h"
#include "io/readEncryptedStream.h"
#include "system/JsonFile.h"
#include "system/cSubProgress.h"
#include "termdb/cColorTable.h"

#include <new>
#include <string>
#include <typeinfo>

namespace zemImaging {

namespace {

using zemMath::Quaternion;
using zemMath::Vector3;

constexpr float QuarterTurnRadians = 1.57079632679489662f;

Vector3<float> bodyDirectionOfText(const json11::Json& orientation, const char* key, const char* plane) {
    const std::string& text = orientation[key].string_value();
    // An orientation without its letter cannot be built; the reader of the
    // description file adds the file's name.
    if (text.empty())
        throw zemCore::cExceptionBase(cString("invalid string position (\"" + std::string(key) + "\" of \"" +
                                              plane + "\")"));
    switch (text[0]) {
    case 'L':
        return {1.0f, 0.0f, 0.0f};
    case 'R':
        return {-1.0f, 0.0f, 0.0f};
    case 'A':
        return {0.0f, 1.0f, 0.0f};
    case 'P':
        return {0.0f, -1.0f, 0.0f};
    case 'I':
        return {0.0f, 0.0f, 1.0f};
    case 'S':
        return {0.0f, 0.0f, -1.0f};
    default:
        return {0.0f, 0.0f, 0.0f};
    }
}

void readPlaneOrientation(const json11::Json& description, const char* plane, Quaternion& orientation) {
    const json11::Json& value = description[plane];
    if (!value.is_object()) return;
    const Vector3<float> right = bodyDirectionOfText(value, "right", plane);
    const Vector3<float> up = bodyDirectionOfText(value, "up", plane);
    // The third axis follows from the other two: right L (1, 0, 0) and up S (0, 0, -1) give the
    // cross product (0, 1, 0), which is A.
    orientation = zemMath::lookRotation(cross(right, up), up, right);
}

// json11 answers a missing or non-text member with an empty string, so an absent name becomes a
// location made from empty text instead of an error.
zemIO::cUNCPath locationOfText(const json11::Json& value) {
    return zemIO::cUNCPath(cString(value.string_value()));
}

constexpr std::int32_t LoadingColorVolumeText = 849;
constexpr std::int32_t LoadingMaskVolumeText = 850;
// Level files of this size or more are streamed, never read whole.
constexpr std::uint64_t StreamedLevelBytes = 268435456;

// The reader's failure with the file that it was reading.
template <typename Read>
auto readNamingFile(const cString& fileText, Read&& read) {
    // Only the program's own exceptions get the file name added; others, such as std::bad_alloc,
    // pass through unchanged.
    try {
        return read();
    } catch (const zemCore::cExceptionBase& error) {
        throw zemCore::cExceptionBase(error.message + u" (volume file '" + fileText + u"')");
    }
}

// The location of level `level` of a streamed colour volume: base_2^level.ext
// beside the first level, split at the name's last '.'.
zemIO::cUNCPath levelLocation(const zemIO::cUNCPath& first, int level) {
    const zemIO::cFilename name = first.getPath().getFilename();
    // Level 2 of head.vol is head_4.vol, since 1 << 2 is 4.
    cString fileName = name.getBaseName() + u"_" + cString(std::to_string(1LL << level)) + u".";
    fileName += name.getExtension();
    return first.getParent().concatenate(zemIO::cUNCPath(fileName));
}

}  // namespace

// The default coronal and sagittal orientations are built from the default transverse one before
// the description's orientations are read. A description that replaces only the transverse
// orientation therefore leaves the other two at their defaults.
cDataset::cDataset(const json11::Json& description, std::shared_ptr<zemIO::cInputStreamProducer> producer)
    : mCoronalOrientation(mTransverseOrientation *
                          Quaternion::fromAxisAngle(-QuarterTurnRadians, Vector3<float>(1.0f, 0.0f, 0.0f))),
      mSagittalOrientation(mCoronalOrientation *
                           Quaternion::fromAxisAngle(QuarterTurnRadians, Vector3<float>(0.0f, 1.0f, 0.0f))),
      mProducer(std::move(producer)),
      mJson(description) {
    mName = cString(description["name"].string_value());
    if (description["description"].is_string())
        mDescription = cString(description["description"].string_value());
    mReference = cDatasetReference(cString(description["identifier"].string_value()),
                                   cVersion(cString(description["version"].string_value())));

    // The root is known only for folder and resource producers. With another producer nothing is
    // stored, getFilePath returns an empty root, and fileText shows locations on their own.
    if (auto* files = dynamic_cast<zemIO::cFileInputStreamProducer*>(mProducer.get()))
        storeFiles(DatasetFileRoot, {files->getBasePath()});
    else if (auto* resources = dynamic_cast<zemIO::cResourceInputStreamProducer*>(mProducer.get()))
        storeFiles(DatasetFileRoot, {zemIO::cUNCPath(resources->getBasePath())});

    if (description["thumbnail"].is_string())
        mThumbnail =
            datasetFileLocation(getFilePath(DatasetFileRoot, 0), locationOfText(description["thumbnail"])).toURI();

    // Both members must be there; one alone leaves mContentKey null, and decryptMask then throws
    // for an encrypted mask.
    if (!description["partialKey"].is_null() && !description["partialKeyIdentifier"].is_null()) {
        mContentKey = std::make_shared<cDatasetContentKey>(cString(description["partialKeyIdentifier"].string_value()),
                                                           cString(description["partialKey"].string_value()));
        // A packaged dataset reads its enciphered entries with this key.
        if (auto* encryptable = dynamic_cast<zemCrypto::cEncryptable*>(mProducer.get()))
            encryptable->setContentKey(mContentKey);
    }

    if (!description["encryptionKeySalt"].is_null())
        storeFiles(DatasetFileKeySalt, {locationOfText(description["encryptionKeySalt"])});

    // A prosection dataset ends here: no orientations, volumes, mask or colour table are read, and
    // loadVolumes throws for it because mColorVolumes stays empty.
    if (description["prosections"].is_array()) {
        for (const json11::Json& item : description["prosections"].array_items())
            mProsectionPaths.push_back(locationOfText(item));
        return;
    }

    readPlaneOrientation(description, "transverseOrientation", mTransverseOrientation);
    readPlaneOrientation(description, "coronalOrientation", mCoronalOrientation);
    readPlaneOrientation(description, "sagittalOrientation", mSagittalOrientation);

    std::vector<zemIO::cUNCPath> paths;
    // A single colorVolume wins over the list when both are given.
    if (!description["colorVolume"].is_null()) {
        readColorVolume(description["colorVolume"], paths);
    } else if (description["colorVolumes"].is_array()) {
        for (const json11::Json& entry : description["colorVolumes"].array_items())
            readColorVolume(entry, paths);
    }
    storeFiles(DatasetFileColorVolumes, std::move(paths));
    // These kinds get an entry even when the member is absent, so finding the kind in mFiles does
    // not mean that the dataset has the file; readers test the location with isEmpty.
    storeFiles(DatasetFileMaskVolume, {locationOfText(description["maskVolume"])});
    storeFiles(DatasetFileModels, {locationOfText(description["models"])});
    storeFiles(DatasetFileColorTable, {locationOfText(description["colorTable"])});
}

// Joins a name from the description to the dataset's folder. A name with a prefix, or one that
// isPathInsideFolder turns down, throws before anything is joined; an empty name skips the check.
zemIO::cUNCPath datasetFileLocation(const zemIO::cUNCPath& folder, const zemIO::cUNCPath& name) {
    if (!name.isEmpty()) {
        std::string text = name.getPath().toString().toStdString();
        // A directory name is checked without its last character, the closing separator: images/
        // is tested as images.
        if (name.getPath().isDirectory()) text.pop_back();
        if (!name.getPrefix().isEmpty() || !zemIO::isPathInsideFolder(text))
            throw zemCore::cExceptionBase(u"The name '" + name.toString() + u"' names a file outside its folder '" +
                                          zemIO::displayPathText(folder) + u"'.");
    }
    zemIO::cPath path = folder.getPath();
    path.append(name.getPath());
    return zemIO::cUNCPath(folder, zemIO::cUNCPath(path));
}

cDataset::~cDataset() = default;

// Reads one colour volume, given as a plain file name or as an object. A missing streamedLevels
// reads as 0, so the file is loaded whole. Other kinds of value add to neither list, which keeps
// paths and mColorVolumes in step, index for index.
void cDataset::readColorVolume(const json11::Json& entry, std::vector<zemIO::cUNCPath>& paths) {
    sColorVolume volume;
    if (entry.is_string()) {
        volume.path = locationOfText(entry);
    } else if (entry.is_object()) {
        volume.name = cString(entry["name"].string_value());
        const zemMath::RigidBodyTransformT<float> transform = zemMath::rigidBodyTransformFromJSON(entry["transform"]);
        volume.transform.setTranslation(transform.getTranslation());
        volume.transform.setRotation(transform.getRotation());
        volume.path = locationOfText(entry["file"]);
        volume.streamedLevels = entry["streamedLevels"].int_value();
    } else {
        return;
    }
    paths.push_back(volume.path);
    mColorVolumes.push_back(std::move(volume));
}

void cDataset::storeFiles(int kind, std::vector<zemIO::cUNCPath> paths) {
    // emplace keeps an existing entry, so the first list stored for a kind stays and a second one
    // would be dropped.
    mFiles.emplace(kind, std::move(paths));
}

// The result also holds the root folder, when known, and the entries of absent members, so callers
// cannot take each element for an existing file.
std::vector<zemIO::cUNCPath> cDataset::getAllFiles() const {
    std::vector<zemIO::cUNCPath> all;
    for (const auto& entry : mFiles)
        all.insert(all.end(), entry.second.begin(), entry.second.end());
    return all;
}

zemIO::cUNCPath cDataset::getFilePath(int kind, std::size_t index) const {
    const auto found = mFiles.find(kind);
    if (found == mFiles.end() || index >= found->second.size()) return {};
    return found->second[index];
}

// Looks on the disk first, for absolute locations only, and then asks the producer, also when the
// absolute file is not there. Callers test for null and decide whether that is an error.
std::unique_ptr<zemIO::cInputStream> cDataset::openFile(const zemIO::cUNCPath& location) const {
    if (location.isAbsolute()) {
        const zemIO::cFile file(location);
        if (file.exists()) return std::make_unique<zemIO::cFileInputStream>(file);
    }
    if (location.isEmpty() || !mProducer) return nullptr;
    return mProducer->open(zemIO::cURI(location.toString(), true));
}

std::unique_ptr<zemIO::cInputStream> cDataset::openFileOfKind(int kind) const {
    const zemIO::cUNCPath location = getFilePath(kind, 0);
    if (location.isEmpty()) return nullptr;
    return openFile(location);
}

bool cDataset::filesPresent() {
    if (hasProsections()) return true;
    for (const sColorVolume& entry : mColorVolumes) {
        std::unique_ptr<zemIO::cInputStream> stream = openFile(entry.path);
        if (!stream) return false;
        stream->close();
    }
    const zemIO::cUNCPath mask = getFilePath(DatasetFileMaskVolume, 0);
    if (mask.isEmpty()) return false;
    // A mask inside a zip archive ("masks.zip/labels.vol") is there when the
    // archive opens and holds the entry; the producer alone cannot see into
    // the archive.
    const std::string text = mask.toString().toStdString();
    if (text.find(".zip/") != std::string::npos) {
        const std::size_t split = text.rfind('/');
        std::shared_ptr<zemIO::cInputStream> archive = openFile(zemIO::cUNCPath(cString(text.substr(0, split))));
        if (!archive) return false;
        try {
            const auto entries = zemIO::makeZipEntryCollection(archive);
            const bool present = entries && entries->exists(zemIO::cURI(cString(text.substr(split + 1)), true));
            archive->close();
            return present;
        } catch (const zemCore::cExceptionBase&) {
            // An archive that cannot be read counts as absent here, while loadMaskVolume reports
            // it as an error.
            archive->close();
            return false;
        }
    }
    std::unique_ptr<zemIO::cInputStream> stream = openFile(mask);
    if (!stream) return false;
    stream->close();
    return true;
}

cString cDataset::fileText(const zemIO::cUNCPath& location) const {
    const zemIO::cUNCPath root = getFilePath(DatasetFileRoot, 0);
    if (location.isAbsolute() || root.isEmpty()) return zemIO::displayPathText(location);
    return zemIO::displayPathText(zemIO::cUNCPath(root, location));
}

// Stops at the first failure. A file that does not open throws; a reader that returns no colour
// volume gives false. Volumes loaded before the failure stay in their entries until
// releaseVolumes.
bool cDataset::loadVolumes(const std::shared_ptr<zemCore::cProgress>& progress) {
    mMissingVolumeLocation = zemIO::cUNCPath();
    if (mColorVolumes.empty())
        throw zemCore::cExceptionBase(
            u"Configuration must specify the value 'colorVolume' with the location of a valid volume file.");
    std::shared_ptr<zemUtilities::cSubProgress> steps;
    // One share per colour volume and one for the mask: with three colour volumes each step is 1 /
    // 4.
    if (progress)
        steps = std::make_shared<zemUtilities::cSubProgress>(
            progress, 1.0f / static_cast<float>(mColorVolumes.size() + 1), false);

    for (sColorVolume& entry : mColorVolumes) {
        if (progress) progress->setText(zemCore::getLocalizedString(LoadingColorVolumeText));
        if (!loadColorVolume(entry, steps)) return false;
        if (steps) steps->nextStep();
    }
    if (!loadMaskVolume(progress, steps)) return false;
    if (steps) steps->nextStep();

    // Only volumes with two bytes per voxel have a window computed, and each overwrites the one
    // before, so the last of them in the list decides.
    for (const sColorVolume& entry : mColorVolumes) {
        if (entry.volume->getBytesPerVoxel() != 2) continue;
        const sDisplayWindow window = computeDisplayWindow(*entry.volume);
        mWindowCenter.setValue(window.center);
        mWindowWidth.setValue(window.width);
    }
    return true;
}

bool cDataset::loadColorVolume(sColorVolume& entry, const std::shared_ptr<zemCore::cProgress>& stepProgress) {
    std::unique_ptr<zemIO::cInputStream> stream = openFile(entry.path);
    if (!stream)
        throw zemCore::cExceptionBase(u"Color volume file '" + fileText(entry.path) + u"' does not exist.");
    // A count of 0 or 1 means no further levels, so the file takes the ordinary path below.
    // Otherwise the open stream passes on to the streamed volume and is not closed here.
    if (entry.streamedLevels >= 2) {
        entry.volume = loadStreamedLevels(entry, std::move(stream), stepProgress);
        return true;
    }
    std::shared_ptr<zemIO::cInputStream> whole = std::move(stream);
    std::shared_ptr<c3DImage> volume =
        readNamingFile(fileText(entry.path), [&] { return loadVolumeFile(whole, stepProgress); });
    whole->close();
    if (!volume) {
        mMissingVolumeLocation = entry.path;
        return false;
    }
    entry.volume = std::move(volume);
    return true;
}

// The first level is streamed whatever its size; each further one is loaded whole below
// StreamedLevelBytes, 256 MiB, and streamed from there on. With streamedLevels 4 the loop tries
// the suffixes _2, _4 and _8.
std::shared_ptr<c3DImage> cDataset::loadStreamedLevels(const sColorVolume& entry,
                                                       std::unique_ptr<zemIO::cInputStream> first,
                                                       const std::shared_ptr<zemCore::cProgress>& stepProgress) {
    const cString firstText = fileText(entry.path);
    auto levels = std::make_shared<cMultiResolutionVolume>(readNamingFile(firstText, [&] {
        return std::make_shared<cStreamedColorVolume>(std::move(first), firstText);
    }));
    for (int level = 1; level < entry.streamedLevels; ++level) {
        const zemIO::cUNCPath location = levelLocation(entry.path, level);
        std::unique_ptr<zemIO::cInputStream> stream = openFile(location);
        // A level file that is not there is left out, so the set may hold fewer levels than the
        // description announces.
        if (!stream) continue;
        const cString levelText = fileText(location);
        std::shared_ptr<c3DImage> volume;
        if (stream->available() < StreamedLevelBytes) {
            std::shared_ptr<zemIO::cInputStream> whole = std::move(stream);
            volume = readNamingFile(levelText, [&] { return loadVolumeFile(whole, stepProgress); });
            // Closed here because loadVolumeFile has finished with it; the streamed branch hands
            // its stream over to the volume instead.
            whole->close();
        } else {
            volume = readNamingFile(levelText,
                                    [&] { return std::make_shared<cStreamedColorVolume>(std::move(stream), levelText); });
        }
        // An empty level would answer every slice of its resolution with
        // nothing.
        if (!volume) throw zemCore::cExceptionBase(u"Color volume level file '" + levelText + u"' holds no volume.");
        levels->addVolume(std::move(volume));
    }
    return levels;
}

// Accepts three forms of mask: an entry in a zip archive, an .enc container that decryptMask turns
// into a memory stream, and a plain volume file. Each branch leaves the readable volume in stream,
// so one call to loadVolumeFile serves them all.
bool cDataset::loadMaskVolume(const std::shared_ptr<zemCore::cProgress>& progress,
                              const std::shared_ptr<zemCore::cProgress>& stepProgress) {
    zemIO::cUNCPath location = getFilePath(DatasetFileMaskVolume, 0);
    const cString maskText = location.toString();
    cString entryName;
    const std::string text = maskText.toStdString();
    if (text.find(".zip/") != std::string::npos) {
        const std::size_t split = text.rfind('/');
        location = zemIO::cUNCPath(cString(text.substr(0, split)));
        entryName = cString(text.substr(split + 1));
    }

    std::shared_ptr<zemIO::cInputStream> stream = openFile(location);
    if (!stream)
        throw zemCore::cExceptionBase(u"Mask volume file '" + fileText(location) +
                                      u"' does not exist or is invalid.");
    if (progress) progress->setText(zemCore::getLocalizedString(LoadingMaskVolumeText));

    const cString extension = location.getPath().getFilename().getExtension();
    // Declared outside the branch, so the archive is still alive while loadVolumeFile reads the
    // entry's stream.
    std::shared_ptr<zemIO::cZipEntryCollection> archive;
    zemIO::cUNCPath volumeLocation = location;
    if (extension == cString(u"zip")) {
        archive = readNamingFile(fileText(location),
                                 [&] { return zemIO::makeZipEntryCollection(stream, fileText(location)); });
        archive->setContentKey(mContentKey);
        // A location that names only the archive, such as masks.zip, uses its first entry.
        if (entryName.isEmpty()) entryName = archive->getFirstEntryName();
        volumeLocation = zemIO::cUNCPath(maskText);
        std::shared_ptr<zemIO::cInputStream> entry =
            readNamingFile(fileText(volumeLocation), [&] { return archive->open(zemIO::cURI(entryName, true)); });
        if (!entry)
            throw zemCore::cExceptionBase(u"Mask volume file '" + fileText(volumeLocation) +
                                          u"' does not exist or is invalid.");
        stream = std::move(entry);
    } else if (extension == cString(u"enc")) {
        stream = decryptMask(*stream, location);
        if (!stream) {
            mMissingVolumeLocation = location;
            return false;
        }
    }

    std::shared_ptr<c3DImage> volume =
        readNamingFile(fileText(volumeLocation), [&] { return loadVolumeFile(stream, stepProgress); });
    stream->close();
    // A null volume fails this cast too, so a mask whose reader returns nothing throws where a
    // colour volume would give false. mMaskVolume is assigned only afterwards and keeps its old
    // value on failure.
    if (!dynamic_cast<cVariableBitBrickVolume*>(volume.get()))
        throw zemCore::cExceptionBase(u"Volume file cannot be converted to class " +
                                      cString(typeid(cVariableBitBrickVolume)) + u".");
    mMaskVolume = std::move(volume);
    return true;
}

// Decrypts the whole container into memory and returns a stream over the plain bytes, so the
// container can be closed at once. A null buffer from readEncryptedStream comes back as null,
// which loadMaskVolume records as a missing location.
std::shared_ptr<zemIO::cInputStream> cDataset::decryptMask(zemIO::cInputStream& container,
                                                           const zemIO::cUNCPath& location) const {
    if (!mContentKey)
        throw zemCore::cExceptionBase(u"Mask volume file '" + fileText(location) +
                                      u"' is encrypted and the dataset has no content key.");
    const std::vector<std::uint8_t> keyBytes = mContentKey->getKeyBytes();
    zemCrypto::cNEEncryptionKey key(cString(std::string(keyBytes.begin(), keyBytes.end())));
    // The salt goes in before deriveKey runs; loadKeySalt must have filled mKeySalt by then if the
    // dataset has a salt file.
    key.setSalt(mKeySalt);
    std::shared_ptr<zemCore::cBuffer<unsigned char, int>> plain = readNamingFile(fileText(location), [&] {
        key.deriveKey(zemCrypto::KeySize::Bits256);
        return zemCrypto::readEncryptedStream(container, key);
    });
    container.close();
    if (!plain) return nullptr;
    return std::make_shared<zemIO::cBufferInputStream>(std::move(plain));
}

// Drops only this object's share: a caller that still holds a volume from getColorVolume keeps it
// alive. Paths and transforms stay, so loadVolumes can run again.
void cDataset::releaseVolumes() {
    for (sColorVolume& entry : mColorVolumes)
        entry.volume.reset();
    mMaskVolume.reset();
}

std::shared_ptr<c3DImage> cDataset::getColorVolume(std::size_t index) const {
    return index < mColorVolumes.size() ? mColorVolumes[index].volume : nullptr;
}

zemMath::RigidBodyTransformT<float> cDataset::getColorVolumeTransform(std::size_t index) const {
    return index < mColorVolumes.size() ? mColorVolumes[index].transform : zemMath::RigidBodyTransformT<float>();
}

cString cDataset::getColorVolumeName(std::size_t index) const {
    return index < mColorVolumes.size() ? mColorVolumes[index].name : cString();
}

// Judged by the first colour volume alone, and false until it is loaded. The bound is exclusive: z
// from -800 to 800 spans 1600 and is tall, a span of exactly 1500 is not.
bool cDataset::isTallDataset() const {
    if (mColorVolumes.empty() || !mColorVolumes.front().volume) return false;
    const auto bounds = mColorVolumes.front().volume->getBounds();
    return bounds.maximum.z - bounds.minimum.z > 1500.0f;
}

void cDataset::loadColorTable(const std::shared_ptr<zemMorphidex::cMorphidex>& morphidex,
                              const std::map<std::uint16_t, std::uint16_t>& structureToObjectMap) {
    std::shared_ptr<zemIO::cInputStream> stream = openFileOfKind(DatasetFileColorTable);
    // A dataset without a colour table file, or with a null one, keeps whatever mColorTable held.
    if (!stream) return;
    const json11::Json value = zemUtilities::readJsonStream(stream);
    if (value.is_null()) return;
    std::shared_ptr<zemMorphidex::cColorTable> table;
    try {
        table = std::make_shared<zemMorphidex::cColorTable>(value);
    } catch (const zemCore::cExceptionBase& failure) {
        // The table names only the bad member; the file is known here.
        throw zemCore::cExceptionBase(getFilePath(DatasetFileColorTable, 0).toString() + ": " + failure.message);
    }
    // The defaults are computed before the table is stored, so an exception on the way leaves the
    // old table in place.
    table->computeDefaultColors(morphidex, structureToObjectMap);
    mColorTable = std::move(table);
}

void cDataset::loadKeySalt() {
    std::unique_ptr<zemIO::cInputStream> stream = openFileOfKind(DatasetFileKeySalt);
    if (!stream) return;
    zemCore::cBuffer<unsigned char, int> salt;
    if (!salt.resize(static_cast<int>(stream->available()))) throw std::bad_alloc();
    const std::size_t read = stream->read(salt.data(), static_cast<std::size_t>(salt.length()));
    stream->close();
    // Cuts the buffer to the bytes read, so a short read leaves no unread tail in the salt.
    salt.resize(static_cast<int>(read));
    mKeySalt = salt;
}

}  // namespace zemImaging
