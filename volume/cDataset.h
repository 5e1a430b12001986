#pragma once

#include "core/Number.h"
#include "core/cBuffer.h"
#include "core/math/Quaternion.h"
#include "core/math/RigidBodyTransformT.h"
#include "host/text/Json.h"
#include "io/cURI.h"
#include "io/cUNCPath.h"
#include "volume/cDatasetReference.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zemCore {
class cProgress;
}
namespace zemCrypto {
class cContentKey;
}
namespace zemIO {
class cInputStream;
class cInputStreamProducer;
}  // namespace zemIO
namespace zemMorphidex {
class cColorTable;
class cMorphidex;
}  // namespace zemMorphidex

namespace zemImaging {

class c3DImage;

// The files of a dataset by kind; 4 is not used.
enum DatasetFileKind : int {
    DatasetFileRoot = 0,
    DatasetFileColorVolumes = 1,
    DatasetFileMaskVolume = 2,
    DatasetFileModels = 3,
    DatasetFileColorTable = 5,
    DatasetFileKeySalt = 6,
};

// One colour volume of a dataset; two or more streamed levels make it a
// multi-resolution volume whose path names the first level.
struct sColorVolume {
    std::shared_ptr<c3DImage> volume;
    zemIO::cUNCPath path;
    zemMath::RigidBodyTransformT<float> transform;
    cString name;
    int streamedLevels = 0;
};

// A file name read from a dataset's files (its description, its prosection
// and pins files, what they name) as a location: the folder's path with the
// name's path appended, "." and ".." resolved; the folder's prefix kept; the
// empty name gives the folder. The one rule for every such name. Throws
// cExceptionBase naming the name and the folder for a name that would leave
// the folder (absolute, a server, a drive, ".." above it): a damaged or
// hostile dataset must not read files elsewhere.
zemIO::cUNCPath datasetFileLocation(const zemIO::cUNCPath& folder, const zemIO::cUNCPath& name);

// One anatomical dataset as its description declares it: texts and
// identity, thumbnail, files by kind, the orientations of the three section
// planes, the prosection series, and what is loaded from the files (the
// volumes, the colour table, the key salt, the display window of 16-bit
// colour volumes). The constructor reads the whole description; subclasses
// read their own keys from the same value (getJson).
//
// Read and loaded on a loading thread, used afterwards on the main thread;
// no locks. Held by shared pointers.
class cDataset {
public:
    // Throws cExceptionBase "invalid string position" (with the key) for an
    // orientation whose "right" or "up" text is empty or absent.
    cDataset(const json11::Json& description, std::shared_ptr<zemIO::cInputStreamProducer> producer);
    cDataset(const cDataset&) = delete;
    cDataset& operator=(const cDataset&) = delete;
    virtual ~cDataset();

    // Every location, kind by kind in ascending order.
    virtual std::vector<zemIO::cUNCPath> getAllFiles() const;
    // Whether every colour volume file and the mask file open; true for a
    // prosection dataset.
    virtual bool filesPresent();
    virtual bool isValid() const { return true; }
    // Reads every colour volume (streamed levels assembled into a
    // multi-resolution volume) and the mask, then the display window of the
    // 16-bit colour volumes. False when a colour volume file or a decrypted
    // mask gives no volume (getMissingVolumeLocation names it); throws
    // cExceptionBase naming the file for a file that does not open, a level
    // file that gives no volume, a mask of another class, an ".enc" mask
    // without a content key and a reader's failure. Volumes read before a
    // failure stay. Reports status texts to the progress and its steps to a
    // share of it.
    virtual bool loadVolumes(const std::shared_ptr<zemCore::cProgress>& progress);
    // Drops every loaded volume; the entries stay.
    virtual void releaseVolumes();
    // The file that made the last loadVolumes answer false; empty after a
    // load that did not.
    const zemIO::cUNCPath& getMissingVolumeLocation() const { return mMissingVolumeLocation; }

    cString getName() const { return mName; }
    cString getDescription() const { return mDescription; }
    zemIO::cURI getThumbnail() const { return mThumbnail; }
    cDatasetReference getReference() const { return mReference; }
    const json11::Json& getJson() const { return mJson; }
    bool hasProsections() const { return !mProsectionPaths.empty(); }
    const std::vector<zemIO::cUNCPath>& getProsectionPaths() const { return mProsectionPaths; }

    // Empty when the kind is absent or the index past its list.
    zemIO::cUNCPath getFilePath(int kind, std::size_t index) const;
    // An absolute location that exists opens as a file; anything else
    // through the producer. None when it cannot be opened.
    std::unique_ptr<zemIO::cInputStream> openFile(const zemIO::cUNCPath& location) const;
    std::unique_ptr<zemIO::cInputStream> openFileOfKind(int kind) const;

    std::size_t getColorVolumeCount() const { return mColorVolumes.size(); }
    // Out of range: empty pointer, identity, empty name.
    std::shared_ptr<c3DImage> getColorVolume(std::size_t index) const;
    zemMath::RigidBodyTransformT<float> getColorVolumeTransform(std::size_t index) const;
    cString getColorVolumeName(std::size_t index) const;
    std::shared_ptr<c3DImage> getMaskVolume() const { return mMaskVolume; }
    // The first colour volume's world box is over 1500 mm high.
    bool isTallDataset() const;

    zemMath::Quaternion getTransverseOrientation() const { return mTransverseOrientation; }
    zemMath::Quaternion getCoronalOrientation() const { return mCoronalOrientation; }
    zemMath::Quaternion getSagittalOrientation() const { return mSagittalOrientation; }

    zemCore::Number<short>& getWindowCenter() { return mWindowCenter; }
    zemCore::Number<short>& getWindowWidth() { return mWindowWidth; }
    const zemMath::RigidBodyTransformT<float>& getPlacement() const { return mPlacement; }

    std::shared_ptr<zemMorphidex::cColorTable> getColorTable() const { return mColorTable; }
    // Reads the colour-table file and computes its default colours; without
    // a file or a value the table stays as it was. A colour id that is not a
    // number fails with the file's location text before the table's message.
    void loadColorTable(const std::shared_ptr<zemMorphidex::cMorphidex>& morphidex,
                        const std::map<std::uint16_t, std::uint16_t>& structureToObjectMap);
    std::shared_ptr<const zemCrypto::cContentKey> getContentKey() const { return mContentKey; }
    // Reads the key-salt file; without one the salt stays as it was.
    void loadKeySalt();
    zemCore::cBuffer<unsigned char, int> getKeySalt() const { return mKeySalt; }

protected:
    const std::shared_ptr<zemIO::cInputStreamProducer>& getProducer() const { return mProducer; }
    // A location as messages name it: relative ones below the root.
    cString fileText(const zemIO::cUNCPath& location) const;

private:
    void readColorVolume(const json11::Json& entry, std::vector<zemIO::cUNCPath>& paths);
    // False when the reader gave no volume.
    bool loadColorVolume(sColorVolume& entry, const std::shared_ptr<zemCore::cProgress>& stepProgress);
    std::shared_ptr<c3DImage> loadStreamedLevels(const sColorVolume& entry, std::unique_ptr<zemIO::cInputStream> first,
                                                 const std::shared_ptr<zemCore::cProgress>& stepProgress);
    // False when the decrypted mask gave no stream.
    bool loadMaskVolume(const std::shared_ptr<zemCore::cProgress>& progress,
                        const std::shared_ptr<zemCore::cProgress>& stepProgress);
    std::shared_ptr<zemIO::cInputStream> decryptMask(zemIO::cInputStream& container,
                                                     const zemIO::cUNCPath& location) const;
    void storeFiles(int kind, std::vector<zemIO::cUNCPath> paths);

    cString mName;
    cString mDescription;
    zemIO::cURI mThumbnail;
    cDatasetReference mReference;
    std::shared_ptr<zemMorphidex::cColorTable> mColorTable;
    std::vector<sColorVolume> mColorVolumes;
    std::shared_ptr<c3DImage> mMaskVolume;
    zemIO::cUNCPath mMissingVolumeLocation;
    zemMath::RigidBodyTransformT<float> mPlacement;
    zemMath::Quaternion mTransverseOrientation;
    zemMath::Quaternion mCoronalOrientation;
    zemMath::Quaternion mSagittalOrientation;
    zemCore::Number<short> mWindowCenter;
    zemCore::Number<short> mWindowWidth;
    std::vector<zemIO::cUNCPath> mProsectionPaths;
    std::map<int, std::vector<zemIO::cUNCPath>> mFiles;
    std::shared_ptr<zemIO::cInputStreamProducer> mProducer;
    std::shared_ptr<const zemCrypto::cContentKey> mContentKey;
    zemCore::cBuffer<unsigned char, int> mKeySalt;
    json11::Json mJson;
};

}  // namespace zemImaging
