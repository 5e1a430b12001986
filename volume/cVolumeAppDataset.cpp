#include "volume/cVolumeAppDataset.h"

#include "volume/c3DImage.h"

#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "io/cInputStream.h"
#include "scene/nodes/cTexture.h"
#include "system/JsonFile.h"
#include "termdb/DecimalKey.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace zemVolumeApp {

namespace {

constexpr unsigned ColorLookupEdge = 256;
constexpr unsigned ColorLookupTexelBytes = 3;
// The colour of a label without an entry in the colour table.
constexpr std::uint8_t NoEntryTexel[ColorLookupTexelBytes] = {0, 1, 0};

std::uint8_t* colorLookupTexel(zemImaging::cImage& image, std::uint16_t objectId) {
    return image.data() + (objectId >> 8) * image.rowBytes() + (objectId & 0xFFu) * ColorLookupTexelBytes;
}

void writeColorLookupTexel(zemImaging::cImage& image, std::uint16_t objectId,
                           const zemMath::Color4<unsigned char>& color) {
    std::uint8_t* texel = colorLookupTexel(image, objectId);
    texel[0] = color.red;
    texel[1] = color.green;
    texel[2] = color.blue;
}

zemIO::cUNCPath locationOfKey(const json11::Json& description, const char* key) {
    return zemIO::cUNCPath(zemCore::cString(description[key].string_value()));
}

}  // namespace

cVolumeAppDataset::cVolumeAppDataset(const json11::Json& description,
                                     std::shared_ptr<zemIO::cInputStreamProducer> producer)
    : cDataset(description, std::move(producer)),
      mStructureMapLocation(locationOfKey(description, "structureIdentifiableObjectIdMap")),
      mPinsLocation(locationOfKey(description, "pins")) {
    createStateModels();
}

cVolumeAppDataset::~cVolumeAppDataset() {
    // The colour table may be shared beyond this dataset.
    if (mListenedColorTable) mListenedColorTable->colorsChanged.removeListener(listenerIdentity());
}

std::uint64_t cVolumeAppDataset::listenerIdentity() const {
    return reinterpret_cast<std::uint64_t>(this);
}

void cVolumeAppDataset::createStateModels() {
    mStateModel = std::make_shared<zemMorphidex::cMorphidexStateModel>();
    mStateModel->setObjectStateModel(std::make_shared<cVolumeAppIdentifiableObjectStateModel>());
    mColorLookupTexture = std::make_shared<zemGraphics::cTexture>(zemCore::cString());
    mColorLookupTexture->minifyFilter = zemGraphics::TextureFilter::Nearest;
    mColorLookupTexture->magnifyFilter = zemGraphics::TextureFilter::Nearest;
    mColorLookupTexture->wrapS = zemGraphics::TextureWrap::Border;
    mColorLookupTexture->wrapT = zemGraphics::TextureWrap::Border;
    auto image = std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(ColorLookupEdge, ColorLookupEdge),
                                                      zemImaging::PixelFormat::RGB, zemImaging::componentType8Bit,
                                                      nullptr);
    image->fill(NoEntryTexel);
    mColorLookupTexture->setImage(std::move(image));
}

bool cVolumeAppDataset::initStateModels(std::shared_ptr<zemMorphidex::cMorphidex> termDatabase,
                                        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel>& objectModel,
                                        bool allowIdentityMap) {
    if (!objectModel) objectModel = std::make_shared<cVolumeAppIdentifiableObjectStateModel>();
    mStateModel->setObjectStateModel(objectModel);
    mStateModel->setMorphidex(termDatabase);
    readStructureMap(termDatabase, allowIdentityMap);
    loadColorTable(termDatabase, mStateModel->getStructureIdMap());
    const std::shared_ptr<zemMorphidex::cColorTable> table = getColorTable();
    if (!table) return true;
    fillColorLookupTexture();
    if (mListenedColorTable && mListenedColorTable != table)
        mListenedColorTable->colorsChanged.removeListener(listenerIdentity());
    mListenedColorTable = table;
    table->colorsChanged.addListener(
        listenerIdentity(), [this](const zemMorphidex::ColorMap& changed) { onColorsChanged(changed); }, true);
    return true;
}

void cVolumeAppDataset::readStructureMap(const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase,
                                         bool allowIdentityMap) {
    std::shared_ptr<zemIO::cInputStream> stream = openFile(mStructureMapLocation);
    const json11::Json value = zemUtilities::readJsonStream(stream);
    std::map<std::uint16_t, std::uint16_t> map;
    if (value.is_object()) {
        for (const auto& [name, objectId] : value.object_items()) {
            std::uint16_t structureId = 0;
            try {
                structureId = static_cast<std::uint16_t>(zemMorphidex::readDecimalKey(name));
            } catch (const zemCore::cExceptionBase& error) {
                throw zemCore::cExceptionBase(error.message + u" in '" + fileText(mStructureMapLocation) + u"'");
            }
            map.emplace(structureId, static_cast<std::uint16_t>(objectId.int_value()));
        }
        mStateModel->setStructureIdMap(map);
        const auto& objects = mStateModel->getObjectStateModel();
        objects->beginBatch();
        for (const auto& [structureId, objectId] : map)
            objects->setAdded(objectId, true);
        objects->endBatch();
        return;
    }
    if (!mStructureMapLocation.isEmpty() || !allowIdentityMap)
        throw zemCore::cExceptionBase(u"No Structure to Identifiable Object map");
    if (termDatabase) {
        for (const auto& structure : termDatabase->getStructures())
            if (structure) map.emplace(structure->getIdentifier(), structure->getIdentifier());
    }
    mStateModel->setStructureIdMap(map);
}

void cVolumeAppDataset::fillColorLookupTexture() {
    zemImaging::cImage& image = *mColorLookupTexture->image();
    image.fill(NoEntryTexel);
    for (const auto& [objectId, color] : getColorTable()->getDefaultColors())
        writeColorLookupTexel(image, objectId, color);
    image.notifyChanged(true);
}

void cVolumeAppDataset::onColorsChanged(const zemMorphidex::ColorMap& changed) {
    const std::shared_ptr<zemMorphidex::cColorTable> table = getColorTable();
    if (!table) return;
    zemImaging::cImage& image = *mColorLookupTexture->image();
    image.beginDirectWrite();
    for (const auto& entry : changed)
        writeColorLookupTexel(image, entry.first, table->getColor(entry.first, false));
    image.notifyChanged(true);
}

bool cVolumeAppDataset::filesPresent() {
    if (!cDataset::filesPresent()) return false;
    if (hasProsections()) return true;
    std::unique_ptr<zemIO::cInputStream> models = openFileOfKind(zemImaging::DatasetFileModels);
    if (!models) return false;
    models->close();
    return true;
}

bool cVolumeAppDataset::loadVolumes(const std::shared_ptr<zemCore::cProgress>& progress) {
    if (!cDataset::loadVolumes(progress)) return false;
    const std::shared_ptr<zemImaging::c3DImage> first = getColorVolume(0);
    // Not the minimum of magnitudes: a turned axis may make a size negative,
    // and the smallest signed component is the one taken.
    const zemMath::Vector3<float> size = first->getTransform().getRotation().rotate(first->getVoxelSize());
    mMinVoxelSize = std::fabs(std::min({size.x, size.y, size.z}));
    return true;
}

void cVolumeAppDataset::whenLoaded(std::function<void(bool)> callback) {
    if (isLoaded()) {
        callback(false);
        return;
    }
    // The listener lives in this dataset's own event, so it cannot outlive
    // the dataset; it finds its own identifier in the cell to leave.
    auto identifier = std::make_shared<std::uint8_t>(0);
    *identifier = loaded.addHandler([this, callback = std::move(callback), identifier](const cVolumeAppDataset&) {
        callback(true);
        loaded.removeListener(*identifier);
    });
}

std::shared_ptr<cVolumeAppIdentifiableObjectStateModel> cVolumeAppDataset::getObjectStateModel() const {
    return std::dynamic_pointer_cast<cVolumeAppIdentifiableObjectStateModel>(mStateModel->getObjectStateModel());
}

zemCore::cString cVolumeAppDataset::getStructureName(std::uint16_t structureId, std::int32_t language) const {
    const auto& database = mStateModel->getMorphidex();
    if (!database) return {};
    const auto structure = database->getStructure(structureId);
    return structure ? structure->getName(language) : zemCore::cString();
}

void cVolumeAppDataset::setPlaneTransform(const Transform& transform) {
    // Before the lock: a listener that writes back the value just set
    // returns here at once.
    if (mPlaneTransform.isEqual(transform, mMinVoxelSize * 0.01f)) return;
    std::lock_guard<zemCore::cMutex> guard(mLock);
    const Transform old = mPlaneTransform;
    mPlaneTransform.setTranslation(transform.getTranslation());
    mPlaneTransform.setRotation(transform.getRotation());
    planeTransformChanged.fire(mPlaneTransform, old);
}

bool cVolumeAppDataset::moveTransformBy(const zemMath::Vector3<float>& offset, int mode) {
    Transform moved = mPlaneTransform;
    moved.translate(offset, mode);
    bool pulledBack = false;
    if (const std::shared_ptr<zemImaging::c3DImage> volume = getColorVolume(0)) {
        const auto box = volume->getBounds();
        const zemMath::Vector3<float> centre = volume->getCenter();
        const Transform placement = getColorVolumeTransform(0);
        const zemMath::Quaternion& rotation = placement.getRotation();
        const zemMath::Vector3<float>& shift = placement.getTranslation();
        // The volume's placement in the description turns about its centre.
        const zemMath::Vector3<float> placed = centre + rotation.rotate(moved.getTranslation() - centre) + shift;
        const zemMath::Vector3<float> clamped(std::clamp(placed.x, box.minimum.x, box.maximum.x),
                                              std::clamp(placed.y, box.minimum.y, box.maximum.y),
                                              std::clamp(placed.z, box.minimum.z, box.maximum.z));
        const zemMath::Vector3<float> gap = placed - clamped;
        pulledBack = gap.x * gap.x + gap.y * gap.y + gap.z * gap.z > 0.0f;
        if (pulledBack) {
            zemMath::Quaternion inverse = rotation;
            inverse.invert();
            moved.setTranslation(centre + inverse.rotate(clamped - centre - shift));
        }
    }
    setPlaneTransform(moved);
    return pulledBack;
}

void cVolumeAppDataset::setViewWidthMM(float width) {
    if (width == mViewWidthMM) return;
    std::lock_guard<zemCore::cMutex> guard(mLock);
    const float old = mViewWidthMM;
    mViewWidthMM = width;
    viewWidthChanged.fire(width, old);
}

void cVolumeAppDataset::setActiveProsection(std::shared_ptr<cProsectionInterface> prosection) {
    mActiveProsection = std::move(prosection);
}

}  // namespace zemVolumeApp
