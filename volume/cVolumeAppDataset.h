#pragma once

#include "volume/cDataset.h"

#include "core/EventBase.h"
#include "core/math/Color4.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/threads/cMutex.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace zemGraphics {
class cTexture;
}
namespace zemMorphidex {
class cIdentifiableObjectStateModel;
class cMorphidex;
class cMorphidexStateModel;
}  // namespace zemMorphidex

namespace zemVolumeApp {

class cProsectionInterface;
class cVolumeAppIdentifiableObjectStateModel;

// The dataset of the volume application: a cDataset with the display state
// of every structure (the structure state model over an object state model
// and the map from structures to mask labels), the colour lookup texture of
// the mask labels, the transform of the section planes and the width of the
// section views, and the prosection shown with it.
//
// Held by shared pointers. Loaded on the dataset manager's loading thread
// (initStateModels, loadVolumes); the plane transform and the view width
// change on the main thread and in property listeners, under the lock,
// which their listeners run under too. Nothing else is guarded.
class cVolumeAppDataset : public zemImaging::cDataset, public std::enable_shared_from_this<cVolumeAppDataset> {
public:
    using Transform = zemMath::RigidBodyTransformT<float>;

    // (new, old).
    zemCore::EventBase<const Transform&, const Transform&> planeTransformChanged;
    // (new, old).
    zemCore::EventBase<float, float> viewWidthChanged;
    // The models and their partitions are ready.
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
    // firing of loaded, once.
    void whenLoaded(std::function<void(bool)> callback);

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
    // The lock of the plane transform and the view width, for the views
    // that change the width together with their own state.
    zemCore::cMutex& getLock() { return mLock; }

    const std::shared_ptr<cProsectionInterface>& getActiveProsection() const { return mActiveProsection; }
    // An empty pointer clears it.
    void setActiveProsection(std::shared_ptr<cProsectionInterface> prosection);

private:
    void createStateModels();
    void readStructureMap(const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase, bool allowIdentityMap);
    void fillColorLookupTexture();
    void onColorsChanged(const std::map<std::uint16_t, zemMath::Color4<unsigned char>>& changed);
    std::uint64_t listenerIdentity() const;

    zemIO::cUNCPath mStructureMapLocation;
    float mMinVoxelSize = 1.0f;
    Transform mPlaneTransform;
    float mViewWidthMM = 300.0f;
    std::shared_ptr<zemGraphics::cTexture> mColorLookupTexture;
    std::shared_ptr<zemMorphidex::cMorphidexStateModel> mStateModel;
    zemIO::cUNCPath mPinsLocation;
    std::shared_ptr<cProsectionInterface> mActiveProsection;
    // The colour table whose colorsChanged this dataset listens to.
    std::shared_ptr<zemMorphidex::cColorTable> mListenedColorTable;
    zemCore::cMutex mLock;
};

}  // namespace zemVolumeApp
