#pragma once

#include "volume/cDatasetObjectFactory.h"

#include "core/EventBase.h"
#include "core/text/cString.h"
#include "host/text/Json.h"
#include "io/cURI.h"
#include "io/cUNCPath.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ulkGeometry {
class cPartitionedMeshSet;
}
namespace zemCore {
class cProgress;
}
namespace zemCrypto {
class cNEEncryptionKey;
}
namespace zemGraphics {
class cHitTester;
class cSeparator;
class cTriangleMeshNode;
}  // namespace zemGraphics
namespace zemImaging {
class cImage;
}
namespace zemUtilities {
class cUUID;
}

namespace zemVolumeApp {

class cPin;
class cPinScene;
class cPinSet;

// One model file of a prosection.
struct sProsectionModel {
    // Relative to the prosection's folder, with its extension, and ".enc"
    // after it for an encrypted file.
    zemCore::cString name;
    // Kept with the model; loading does not use them.
    std::vector<zemCore::cString> overlays;
};

// The spatial index of one loaded model: object i of the set stands for
// mesh node firstMeshNode + i of the prosection, so each model's own ".pms"
// cache stays usable however many models came before it.
struct sProsectionMeshPartition {
    std::shared_ptr<const ulkGeometry::cPartitionedMeshSet> set;
    std::size_t firstMeshNode = 0;
};

// A prepared specimen of a prosection series: its identity and texts, its
// model files, its shared-state address and its group node in the series'
// scene. Read whole from its prosection file when the series is made (on
// the dataset's loading thread), then used on the main thread. Held by a
// shared pointer of its series.
//
// Its models are read only while it is shown: load runs on the dataset
// manager's loading thread (or on the main thread when setActive finds it
// not loaded) while the root node is disabled, so nothing draws the partial
// tree; setActive runs on the main thread. No lock of its own.
class cProsection : public cProsectionInterface {
public:
    // Fired by load with its progress (may be empty) before anything is read.
    zemCore::EventBase<std::shared_ptr<zemCore::cProgress>> loadStarted;

    // Missing or mistyped members keep their fallbacks, which stored files
    // rely on. The folder is the prosection file's: every name inside
    // resolves against it. A pins file that cannot be read or parsed, or
    // whose top level is no object, throws naming it.
    cProsection(const json11::Json& prosection, const zemIO::cUNCPath& folder);
    cProsection(const cProsection&) = delete;
    cProsection& operator=(const cProsection&) = delete;
    ~cProsection() override;

    zemCore::cString getIdentifier() const { return mIdentifier; }
    zemCore::cString getName() const override { return mName; }
    zemCore::cString getDescription() const { return mDescription; }
    // Empty when the prosection has none.
    zemIO::cURI getDatasetSharedState() const override { return mDatasetSharedState; }
    const std::vector<sProsectionModel>& getModels() const { return mModels; }
    const zemIO::cUNCPath& getFolder() const { return mFolder; }
    // Named "Prosection " and the folder's path; disabled until shown.
    const std::shared_ptr<zemGraphics::cSeparator>& getRootNode() const { return mRootNode; }

    // The hit tester of the view that shows the prosection; meshes loaded
    // afterwards carry it.
    void setHitTester(std::shared_ptr<zemGraphics::cHitTester> hitTester) { mHitTester = std::move(hitTester); }
    const std::shared_ptr<zemGraphics::cHitTester>& getHitTester() const { return mHitTester; }

    // The series' content key, shared by all its prosections; empty without
    // one.
    void setEncryptionKey(std::shared_ptr<const zemCrypto::cNEEncryptionKey> key) { mEncryptionKey = std::move(key); }
    const std::shared_ptr<const zemCrypto::cNEEncryptionKey>& getEncryptionKey() const { return mEncryptionKey; }

    // The "ProsectionPins" set read from the pins file the prosection file
    // names; empty when it names none.
    const std::shared_ptr<cPinSet>& getPinSet() const { return mPinSet; }
    // The first pin whose identifier has the UUID's text, ignoring case;
    // empty without a pin set.
    std::shared_ptr<cPin> findPin(const zemUtilities::cUUID& identifier) const;
    // The first pin on the structure; empty without a pin set.
    std::shared_ptr<cPin> findPinByStructure(std::uint16_t structureId) const;

    // The thumbnail's "file" URI; only meaningful when the file names one.
    zemIO::cURI getThumbnailURI() const;
    // Loaded on the first call that succeeds; empty without a thumbnail.
    // A failed load throws the image loader's exception and is tried again
    // next time.
    std::shared_ptr<zemImaging::cImage> getThumbnailImage();

    // Reads every model into mesh nodes under the root node, each with its
    // own partition (from its ".pms" cache when that fits), then shows the
    // pins in every scene of the pin set and, unless skipPinSceneHook, names
    // their graphics in scenes the set enters later. True when a model gave
    // mesh nodes. The progress (may be empty) is shared out evenly over the
    // models. Throws, naming the file, for a model that cannot be opened,
    // decrypted or read, and for an encrypted model without a key
    // ("Can't load encrypted prosection without encryption key."); the
    // prosection is then as it was before.
    bool load(std::shared_ptr<zemCore::cProgress> progress, bool skipPinSceneHook) override;
    // True: loads (without progress) when not loaded, then enables the root
    // node. False: disables it and unloads: children, mesh nodes and
    // partitions go, the pin graphics leave their scenes.
    void setActive(bool active) override;

    // In model order, appended by each load; emptied when hidden.
    const std::vector<std::shared_ptr<zemGraphics::cTriangleMeshNode>>& getMeshNodes() const { return mMeshNodes; }
    const std::vector<sProsectionMeshPartition>& getMeshPartitions() const { return mMeshPartitions; }

private:
    struct sLoadedModel;
    sLoadedModel loadModel(const zemCore::cString& name, const std::shared_ptr<zemCore::cProgress>& progress) const;
    void onPinSetAddedToScene(const std::shared_ptr<cPinScene>& scene) const;
    std::uint64_t listenerId() const { return reinterpret_cast<std::uintptr_t>(this); }

    zemIO::cUNCPath mFolder;
    std::shared_ptr<zemGraphics::cSeparator> mRootNode;
    std::shared_ptr<zemGraphics::cHitTester> mHitTester;
    zemCore::cString mIdentifier;
    zemCore::cString mName;
    zemCore::cString mDescription;
    zemCore::cString mThumbnail;
    std::shared_ptr<zemImaging::cImage> mThumbnailImage;
    zemIO::cURI mDatasetSharedState;
    std::shared_ptr<const zemCrypto::cNEEncryptionKey> mEncryptionKey;
    std::vector<sProsectionModel> mModels;
    std::shared_ptr<cPinSet> mPinSet;
    std::vector<std::shared_ptr<zemGraphics::cTriangleMeshNode>> mMeshNodes;
    std::vector<sProsectionMeshPartition> mMeshPartitions;
};

}  // namespace zemVolumeApp
