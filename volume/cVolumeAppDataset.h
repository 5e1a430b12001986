#pragma once

#include "volume/cDataset.h"

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/math/Color4.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/threads/cMutex.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ulkGeometry {
class cPartitionedMeshSet;
}
namespace zemGraphics {
class cTexture;
}
namespace zemIO {
class cInputStreamProducer;
}
namespace zemMorphidex {
class cIdentifiableObjectStateModel;
class cMorphidex;
class cMorphidexStateModel;
}  // namespace zemMorphidex

namespace zemVolumeApp {

class cMeshModel;
class cMorphidexPinSetInterface;
class cProsectionInterface;
class cVolumeAppIdentifiableObjectStateModel;

// What a models description asks to load.
struct sModelsDescription {
    // The model package ("file"), through which the models open; empty
    // without one.
    std::shared_ptr<zemIO::cInputStreamProducer> package;
    zemCore::cString fileText;
    std::uint16_t skinModelId = 0;
    std::vector<std::uint16_t> ids;
};

// The dataset of the volume application: a cDataset with the display state
// of every structure (the structure state model over an object state model
// and the map from structures to mask labels), the colour lookup texture of
// the mask labels, the transform of the section planes and the width of the
// section views, the structure models with their own transforms, the
// dataset pins, and the prosection shown with it.
//
// Held by shared pointers. Loaded on the dataset manager's loading thread
// (initStateModels, loadVolumes, loadModels, buildModelPartitions); the
// models arrive on the model loader's threads, one at a time. The plane
// transform and the view width change on the main thread and in property
// listeners, under the lock, which their listeners run under too; the model
// transforms change on the main thread. Nothing else is guarded.
class cVolumeAppDataset : public zemImaging::cDataset, public std::enable_shared_from_this<cVolumeAppDataset> {
public:
    using Transform = zemMath::RigidBodyTransformT<float>;

    // (new, old).
    zemCore::EventBase<const Transform&, const Transform&> planeTransformChanged;
    // (new, old).
    zemCore::EventBase<float, float> viewWidthChanged;
    // (model index, new, old) when a model's node transform changes; then
    // modelTransformStateChanged with the same arguments.
    zemCore::EventBase<unsigned, const Transform&, const Transform&> modelTransformChanged;
    zemCore::EventBase<unsigned, const Transform&, const Transform&> modelTransformStateChanged;
    // After transforms were set (true) or reset (whether saved ones remain).
    zemCore::EventBase<bool> movedModelsChanged;
    // On the model loader's threads, one at a time, under lockLoadEvents.
    zemCore::EventBase<std::shared_ptr<cMeshModel>> skinModelLoaded;
    zemCore::EventBase<std::shared_ptr<cMeshModel>> modelLoaded;
    // The models and their partitions are ready; on the loading thread,
    // under lockLoadEvents.
    zemCore::EventBase<const cVolumeAppDataset&> loaded;

    // Reads "structureIdentifiableObjectIdMap" and "pins" (a missing or
    // non-string value gives the empty location) and makes the state models
    // and the lookup texture.
    cVolumeAppDataset(const json11::Json& description, std::shared_ptr<zemIO::cInputStreamProducer> producer);
    ~cVolumeAppDataset() override;

    // The base's test and, unless a prosection dataset, the models
    // description file opens.
    bool filesPresent() override;
    // The base's load; on success the smallest voxel size along the world
    // axes of the first colour volume becomes minVoxelSize.
    bool loadVolumes(const std::shared_ptr<zemCore::cProgress>& progress) override;
    // Binds the object model (a new one into objectModel when it is empty)
    // and the term database, reads the structure map (or, when allowed and
    // no map is named, maps every structure to itself), loads the colour
    // table and fills the lookup texture. Throws cExceptionBase "No
    // Structure to Identifiable Object map", and for a structure id that is
    // no number the colour table's stoi messages naming the map file.
    virtual bool initStateModels(std::shared_ptr<zemMorphidex::cMorphidex> termDatabase,
                                 std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel>& objectModel,
                                 bool allowIdentityMap);
    virtual bool isLoaded() const { return false; }

    // With false at once when loaded; otherwise with true from the next
    // firing of loaded, once. The test and the subscription are one step
    // under lockLoadEvents, so a load that ends meanwhile still calls back.
    void whenLoaded(std::function<void(bool)> callback);
    // The lock the load events fire under (recursive: their listeners may
    // subscribe again). Whoever looks at the load's progress and then joins
    // or leaves these events from another thread holds it across both, so
    // that no event is missed and no event list changes while one fires.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lockLoadEvents() const;

    const std::shared_ptr<zemMorphidex::cMorphidexStateModel>& getStateModel() const { return mStateModel; }
    // Empty when the object model is of another class.
    std::shared_ptr<cVolumeAppIdentifiableObjectStateModel> getObjectStateModel() const;
    // Empty when the term database does not know the id.
    zemCore::cString getStructureName(std::uint16_t structureId, std::int32_t language) const;
    // 256 x 256 texels of red, green, blue: object id n at column n % 256,
    // row n / 256.
    const std::shared_ptr<zemGraphics::cTexture>& getColorLookupTexture() const { return mColorLookupTexture; }

    const zemIO::cUNCPath& getStructureMapLocation() const { return mStructureMapLocation; }
    const zemIO::cUNCPath& getPinsLocation() const { return mPinsLocation; }
    // 1 until loadVolumes succeeds.
    float getMinVoxelSize() const { return mMinVoxelSize; }

    Transform& getPlaneTransform() { return mPlaneTransform; }
    // Nothing within a hundredth of minVoxelSize of the current transform;
    // else stores it and fires planeTransformChanged under the lock.
    void setPlaneTransform(const Transform& transform);
    // Moves the planes' origin by the offset: mode 1 in world space, any
    // other mode along the planes' own axes. An origin that would leave the
    // first colour volume (placed by its transform in the description) is
    // pulled back onto its box; true then. Without a loaded colour volume
    // nothing is pulled back.
    bool moveTransformBy(const zemMath::Vector3<float>& offset, int mode);
    float getViewWidthMM() const { return mViewWidthMM; }
    // Nothing for the same width; else stores it and fires viewWidthChanged
    // under the lock.
    void setViewWidthMM(float width);
    // The width the cross-section view of the axis (0 to 2) needs to show
    // the whole first colour volume. Until a width is set otherwise (a zoom,
    // a saved or shared state), the view width is the largest of the three
    // views' needs, so that each view shows the whole volume.
    void fitViewWidthMM(std::int32_t axis, float width);
    // The lock of the plane transform and the view width, for the views
    // that change the width together with their own state.
    zemCore::cMutex& getLock() { return mLock; }

    const std::shared_ptr<cProsectionInterface>& getActiveProsection() const { return mActiveProsection; }
    // An empty pointer clears it.
    void setActiveProsection(std::shared_ptr<cProsectionInterface> prosection);

    // Nothing without a models description file. Otherwise a fresh
    // "DatasetPins" set (with the pins of "pins"), then the models the
    // description names, ascending by id, each id once; the saved model
    // transforms are applied again. Throws the description's, the package's,
    // the pins' and the readers' failures.
    void loadModels(const std::shared_ptr<zemCore::cProgress>& progress);
    // Reads the models description (and modelIndexFilename). Throws
    // cExceptionBase "If specified, models file name must be zip." for a
    // package that is neither ".zip" nor ".pak", and names a package that
    // does not open.
    sModelsDescription readModels();
    // The partitioned mesh set of the models, read from the ".pms" cache
    // beside the description when it fits, else built; then fires loaded.
    // Nothing without models.
    void buildModelPartitions();
    // Drops the models, the skin and the partitions; the ids, the cache name
    // and the model transforms stay.
    void unloadModels();
    const std::vector<std::shared_ptr<cMeshModel>>& getModels() const { return mModels; }
    const std::shared_ptr<cMeshModel>& getSkinModel() const { return mSkinModel; }
    const std::shared_ptr<ulkGeometry::cPartitionedMeshSet>& getModelPartitions() const { return mModelPartitions; }
    // Empty for an unmapped id.
    std::shared_ptr<cMeshModel> getModelForObject(std::uint16_t id) const;
    // The largest unsigned value for an unmapped id.
    unsigned getModelIndex(std::uint16_t id) const;

    // Replaces the pin set by a new "DatasetPins" set of kind 1 bound to this
    // dataset (made by the installed dataset object factory). Throws
    // std::bad_weak_ptr when the dataset is not held by a shared pointer.
    void createDatasetPins();
    // The pins file at the location, or every pins file of the folder (the
    // ".json" files on disk by name, then, in a zip-packaged dataset, the
    // archive's non-empty entries in that folder). Throws the first file's
    // failure; files that do not open are skipped.
    void loadDatasetPins(const zemIO::cUNCPath& location);
    const std::shared_ptr<cMorphidexPinSetInterface>& getDatasetPins() const { return mDatasetPins; }

    const zemCore::cArray<unsigned>& getMovedModels() const { return mMovedModels; }
    // The node transform of a loaded model, else the saved transform of the
    // index, else identity.
    Transform getModelTransform(unsigned index) const;
    // Writes the transform into the model's node (enabling it) and fires the
    // transform events when it differs by more than 0.1; records the index
    // as moved and saves the transform. Nothing for an index beyond the
    // models.
    void setModelTransform(unsigned index, const Transform& transform);
    void resetModelTransform(unsigned index);
    void resetModelTransforms();

private:
    void loadModelMeshes(std::vector<std::uint16_t> ids, std::uint16_t skinId,
                         std::shared_ptr<zemIO::cInputStreamProducer> producer,
                         const std::shared_ptr<zemCore::cProgress>& progress);
    void onModelLoaded(const std::shared_ptr<cMeshModel>& model, std::uint16_t skinId);
    zemIO::cUNCPath modelIndexLocation();
    void createStateModels();
    void readStructureMap(const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase, bool allowIdentityMap);
    void fillColorLookupTexture();
    void onColorsChanged(const std::map<std::uint16_t, zemMath::Color4<unsigned char>>& changed);
    std::uint64_t listenerIdentity() const;

    zemIO::cUNCPath mStructureMapLocation;
    float mMinVoxelSize = 1.0f;
    Transform mPlaneTransform;
    float mViewWidthMM = 300.0f;
    // The cross-section views' needs, while no width has been set otherwise.
    std::array<float, 3> mViewWidthNeeds{};
    bool mViewWidthChosen = false;
    std::shared_ptr<zemGraphics::cTexture> mColorLookupTexture;
    std::shared_ptr<zemMorphidex::cMorphidexStateModel> mStateModel;
    std::vector<std::shared_ptr<cMeshModel>> mModels;
    std::shared_ptr<cMeshModel> mSkinModel;
    std::shared_ptr<ulkGeometry::cPartitionedMeshSet> mModelPartitions;
    zemCore::cString mModelIndexFilename;
    zemCore::cArray<unsigned> mMovedModels;
    std::map<int, Transform> mSavedModelTransforms;
    std::map<std::uint16_t, unsigned> mModelIndexById;
    zemIO::cUNCPath mPinsLocation;
    std::shared_ptr<cMorphidexPinSetInterface> mDatasetPins;
    std::shared_ptr<cProsectionInterface> mActiveProsection;
    // The colour table whose colorsChanged this dataset listens to.
    std::shared_ptr<zemMorphidex::cColorTable> mListenedColorTable;
    zemCore::cMutex mLock;
    mutable std::recursive_mutex mLoadEventsLock;
};

// Checks a pins file's version (1.0 to 1.0 as versions compare) and hands
// its "pins" to the dataset's pin set. Throws cExceptionBase "Invalid pin
// file version: expecting 1.0 - 1.0, found <version>. <source>", and one
// naming the source for a value that is not an object or has no "pins"
// array, before any pin is made. Elements that are not objects are left out
// with a Warning naming the source and the index.
void readPinFile(cVolumeAppDataset& dataset, const json11::Json& value, const zemCore::cString& source);

}  // namespace zemVolumeApp
