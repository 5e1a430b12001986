#include "volume/cDataset.h"

#include "core/cExceptionBase.h"
#include "core/math/MathJson.h"
#include "io/cEncryptable.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cInputStream.h"
#include "io/cPath.h"
#include "io/cResourceInputStreamProducer.h"
#include "io/cZipEntryCollection.h"
#include "system/JsonFile.h"
#include "termdb/cColorTable.h"
#include "volume/c3DImage.h"
#include "volume/cDatasetContentKey.h"

#include <new>
#include <string>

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
    orientation = zemMath::lookRotation(cross(right, up), up, right);
}

zemIO::cUNCPath locationOfText(const json11::Json& value) {
    return zemIO::cUNCPath(cString(value.string_value()));
}

}  // namespace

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

    if (auto* files = dynamic_cast<zemIO::cFileInputStreamProducer*>(mProducer.get()))
        storeFiles(DatasetFileRoot, {files->getBasePath()});
    else if (auto* resources = dynamic_cast<zemIO::cResourceInputStreamProducer*>(mProducer.get()))
        storeFiles(DatasetFileRoot, {zemIO::cUNCPath(resources->getBasePath())});

    if (description["thumbnail"].is_string()) {
        zemIO::cPath path = getFilePath(DatasetFileRoot, 0).getPath();
        path.append(locationOfText(description["thumbnail"]).getPath());
        mThumbnail = zemIO::cUNCPath(getFilePath(DatasetFileRoot, 0), zemIO::cUNCPath(path)).toURI();
    }

    if (!description["partialKey"].is_null() && !description["partialKeyIdentifier"].is_null()) {
        mContentKey = std::make_shared<cDatasetContentKey>(cString(description["partialKeyIdentifier"].string_value()),
                                                           cString(description["partialKey"].string_value()));
        // A packaged dataset reads its enciphered entries with this key.
        if (auto* encryptable = dynamic_cast<zemCrypto::cEncryptable*>(mProducer.get()))
            encryptable->setContentKey(mContentKey);
    }

    if (!description["encryptionKeySalt"].is_null())
        storeFiles(DatasetFileKeySalt, {locationOfText(description["encryptionKeySalt"])});

    if (description["prosections"].is_array()) {
        for (const json11::Json& item : description["prosections"].array_items())
            mProsectionPaths.push_back(locationOfText(item));
        return;
    }

    readPlaneOrientation(description, "transverseOrientation", mTransverseOrientation);
    readPlaneOrientation(description, "coronalOrientation", mCoronalOrientation);
    readPlaneOrientation(description, "sagittalOrientation", mSagittalOrientation);

    std::vector<zemIO::cUNCPath> paths;
    if (!description["colorVolume"].is_null()) {
        readColorVolume(description["colorVolume"], paths);
    } else if (description["colorVolumes"].is_array()) {
        for (const json11::Json& entry : description["colorVolumes"].array_items())
            readColorVolume(entry, paths);
    }
    storeFiles(DatasetFileColorVolumes, std::move(paths));
    storeFiles(DatasetFileMaskVolume, {locationOfText(description["maskVolume"])});
    storeFiles(DatasetFileModels, {locationOfText(description["models"])});
    storeFiles(DatasetFileColorTable, {locationOfText(description["colorTable"])});
}

cDataset::~cDataset() = default;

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
    mFiles.emplace(kind, std::move(paths));
}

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
            archive->close();
            return false;
        }
    }
    std::unique_ptr<zemIO::cInputStream> stream = openFile(mask);
    if (!stream) return false;
    stream->close();
    return true;
}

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

bool cDataset::isTallDataset() const {
    if (mColorVolumes.empty() || !mColorVolumes.front().volume) return false;
    const auto bounds = mColorVolumes.front().volume->getBounds();
    return bounds.maximum.z - bounds.minimum.z > 1500.0f;
}

void cDataset::loadColorTable(const std::shared_ptr<zemMorphidex::cMorphidex>& morphidex,
                              const std::map<std::uint16_t, std::uint16_t>& structureToObjectMap) {
    std::shared_ptr<zemIO::cInputStream> stream = openFileOfKind(DatasetFileColorTable);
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
    salt.resize(static_cast<int>(read));
    mKeySalt = salt;
}

}  // namespace zemImaging
