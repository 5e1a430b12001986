/*
 * Ties a volume dataset to its labels, colours, cutting plane, view width, pins and surface
 * models. initStateModels reads the structure map, then the colour table, and mirrors that table
 * into a lookup texture which colour events keep current. loadModels reads the pins and the model
 * description and gathers the meshes through onModelLoaded; sorted by id, a model's place in
 * mModels is its index. buildModelPartitions works on that list and fires the event that
 * whenLoaded waits for. Model moves live in the mesh nodes, in a sorted index list and in saved
 * transforms that outlast unloadModels.
 */
#include "volume/cVolumeAppDataset.h"

#include "volume/c3DImage.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cMeshModel.h"
#include "volume/cModelLoader.h"

#include "canvas/image/cImage.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cVersion.h"
#include "core/math/TransformT.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "io/cContentKey.h"
#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "io/cFileIterator.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cPackedFileCollection.h"
#include "io/cPath.h"
#include "io/cURI.h"
#include "io/cZipEntryCollection.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTriangleMeshNode.h"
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
#include <limits>
#include <mutex>
#include <string>

namespace zemVolumeApp {

namespace {

constexpr unsigned ColorLookupEdge = 256;
constexpr unsigned ColorLookupTexelBytes = 3;
// The colour of a label without an entry in the colour table.
constexpr std::uint8_t NoEntryTexel[ColorLookupTexelBytes] = {0, 1, 0};

// The high byte of the id picks the row and the low byte the column, so the 65536 possible ids
// fill the 256 by 256 image exactly. Id 515 (0x0203) lies in row 2, 9 bytes in. Rows are stepped
// by rowBytes, not by 768, so padded rows work too.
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

// The object's address serves as the listener key. Adding and removing must use the same key, and
// it stays unique among datasets for as long as this one lives.
std::uint64_t cVolumeAppDataset::listenerIdentity() const {
    return reinterpret_cast<std::uint64_t>(this);
}

void cVolumeAppDataset::createStateModels() {
    mStateModel = std::make_shared<zemMorphidex::cMorphidexStateModel>();
    mStateModel->setObjectStateModel(std::make_shared<cVolumeAppIdentifiableObjectStateModel>());
    mColorLookupTexture = std::make_shared<zemGraphics::cTexture>(zemCore::cString());
    // Neighbouring texels belong to unrelated ids, so a blending filter would mix colours that
    // have nothing to do with each other.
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

// The object model is passed in and out: a null one is replaced by a new model that the caller
// gets back. A dataset without a colour table also returns true, with the lookup texture left as
// it was and no listener added.
bool cVolumeAppDataset::initStateModels(std::shared_ptr<zemMorphidex::cMorphidex> termDatabase,
                                        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel>& objectModel,
                                        bool allowIdentityMap) {
    if (!objectModel) objectModel = std::make_shared<cVolumeAppIdentifiableObjectStateModel>();
    mStateModel->setObjectStateModel(objectModel);
    mStateModel->setMorphidex(termDatabase);
    // The structure map has to be in the state model before the next call, which takes it from
    // there to load the colours.
    readStructureMap(termDatabase, allowIdentityMap);
    loadColorTable(termDatabase, mStateModel->getStructureIdMap());
    const std::shared_ptr<zemMorphidex::cColorTable> table = getColorTable();
    if (!table) return true;
    fillColorLookupTexture();
    // When the table has been exchanged, the old one must let go of this dataset; otherwise its
    // changes would still write into the texture that now shows the new table.
    if (mListenedColorTable && mListenedColorTable != table)
        mListenedColorTable->colorsChanged.removeListener(listenerIdentity());
    mListenedColorTable = table;
    table->colorsChanged.addListener(
        listenerIdentity(), [this](const zemMorphidex::ColorMap& changed) { onColorsChanged(changed); }, true);
    return true;
}

// There are three outcomes. A JSON object gives the map and marks its objects as added. Without
// one, and only if no location was named and the caller allows it, each structure of the term
// database maps to its own identifier, and the map stays empty when there is no database. In the
// remaining cases the call throws. The identity map does not mark objects as added.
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
                // The key reader's message does not know the file, so its location is appended
                // before the error goes on.
                throw zemCore::cExceptionBase(error.message + u" in '" + fileText(mStructureMapLocation) + u"'");
            }
            // emplace keeps the first entry when two names read as the same number. A value that
            // is not a number comes out of json11 as 0.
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
    // The whole image is reset first, so ids that only a former table coloured do not keep their
    // old texels.
    image.fill(NoEntryTexel);
    for (const auto& [objectId, color] : getColorTable()->getDefaultColors())
        writeColorLookupTexel(image, objectId, color);
    image.notifyChanged(true);
}

// Rewrites just the texels of the ids reported. The colours are asked of the table again, not
// taken from the event, while fillColorLookupTexture starts from the table's default colours.
void cVolumeAppDataset::onColorsChanged(const zemMorphidex::ColorMap& changed) {
    const std::shared_ptr<zemMorphidex::cColorTable> table = getColorTable();
    if (!table) return;
    zemImaging::cImage& image = *mColorLookupTexture->image();
    image.beginDirectWrite();
    for (const auto& entry : changed)
        writeColorLookupTexel(image, entry.first, table->getColor(entry.first, false));
    image.notifyChanged(true);
}

// A dataset with prosections needs no models. One without them is complete only if its model
// description can be opened, so the stream is opened as a test and closed unread.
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
    // Turned sizes of (1, -2, 3) give 2 here, where the smallest magnitude would be 1.
    // setPlaneTransform derives its tolerance from this value.
    mMinVoxelSize = std::fabs(std::min({size.x, size.y, size.z}));
    return true;
}

// Calls back with false at once when loading is already done, or with true later, when the loaded
// event fires. The test and the adding of the listener share one hold of the lock under which
// buildModelPartitions fires, so the event cannot slip in between and leave the caller waiting.
void cVolumeAppDataset::whenLoaded(std::function<void(bool)> callback) {
    {
        auto held = lockLoadEvents();
        if (!isLoaded()) {
            // The listener lives in this dataset's own event, so it cannot
            // outlive the dataset. Its identifier is its cell's address,
            // unique while it waits: the event's 8-bit handler numbers repeat
            // after 255 waiting callers, and leaving by one would take the
            // others of that number along.
            auto cell = std::make_shared<std::uint64_t>(0);
            *cell = reinterpret_cast<std::uintptr_t>(cell.get());
            // The callback runs inside the firing of the event, with the load events lock held by
            // the firing thread. It is used once: the listener takes itself out right afterwards.
            loaded.addListener(*cell, [this, callback = std::move(callback), cell](const cVolumeAppDataset&) {
                callback(true);
                loaded.removeListener(*cell);
            });
            return;
        }
    }
    // The lock has been released by now, so a callback for a loaded dataset runs without this
    // function holding it.
    callback(false);
}

// The mutex is recursive because events are fired while it is held: a listener that calls
// whenLoaded on the same thread takes it a second time, which would deadlock on a plain mutex.
std::unique_lock<std::recursive_mutex> cVolumeAppDataset::lockLoadEvents() const {
    return std::unique_lock<std::recursive_mutex>(mLoadEventsLock);
}

std::shared_ptr<cVolumeAppIdentifiableObjectStateModel> cVolumeAppDataset::getObjectStateModel() const {
    // Gives null when the model handed to initStateModels is of another class than the one this
    // dataset creates itself.
    return std::dynamic_pointer_cast<cVolumeAppIdentifiableObjectStateModel>(mStateModel->getObjectStateModel());
}

zemCore::cString cVolumeAppDataset::getStructureName(std::uint16_t structureId, std::int32_t language) const {
    const auto& database = mStateModel->getMorphidex();
    if (!database) return {};
    const auto structure = database->getStructure(structureId);
    return structure ? structure->getName(language) : zemCore::cString();
}

// Stores a new cutting plane and tells the listeners the new and the old one. The tolerance is a
// hundredth of the voxel size, 0.005 for voxels of 0.5, and a change within it is neither stored
// nor reported.
void cVolumeAppDataset::setPlaneTransform(const Transform& transform) {
    // Before the lock: a listener that writes back the value just set
    // returns here at once.
    if (mPlaneTransform.isEqual(transform, mMinVoxelSize * 0.01f)) return;
    std::lock_guard<zemCore::cMutex> guard(mLock);
    // The old plane is copied before the members are overwritten, because the event hands out
    // both. It fires with mLock still held.
    const Transform old = mPlaneTransform;
    mPlaneTransform.setTranslation(transform.getTranslation());
    mPlaneTransform.setRotation(transform.getRotation());
    planeTransformChanged.fire(mPlaneTransform, old);
}

// Moves the plane and keeps its position inside the bounds of the first colour volume. Returns
// true when the position had to be pulled back. Without such a volume the move is taken as it is.
// The result goes through setPlaneTransform, so its tolerance and its event apply here too.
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
        // The bounds are axis-aligned while the placement may be turned, so the point is clamped
        // after placing it, not before.
        const zemMath::Vector3<float> clamped(std::clamp(placed.x, box.minimum.x, box.maximum.x),
                                              std::clamp(placed.y, box.minimum.y, box.maximum.y),
                                              std::clamp(placed.z, box.minimum.z, box.maximum.z));
        const zemMath::Vector3<float> gap = placed - clamped;
        pulledBack = gap.x * gap.x + gap.y * gap.y + gap.z * gap.z > 0.0f;
        if (pulledBack) {
            zemMath::Quaternion inverse = rotation;
            inverse.invert();
            // Undoes the placement in reverse order: shift off, then the turn about the centre.
            // Take x bounds of 0 to 100, centre 50, shift 10 and no turn: a plane moved to 95 is
            // placed at 105 and clamped to 100, and 50 + (100 - 50 - 10) = 90 is stored, which is
            // placed at 100 again.
            moved.setTranslation(centre + inverse.rotate(clamped - centre - shift));
        }
    }
    setPlaneTransform(moved);
    return pulledBack;
}

void cVolumeAppDataset::setViewWidthMM(float width) {
    if (width == mViewWidthMM) return;
    // From here on fitViewWidthMM returns without effect, so a width set through this method is
    // not replaced by a fitted one.
    mViewWidthChosen = true;
    std::lock_guard<zemCore::cMutex> guard(mLock);
    const float old = mViewWidthMM;
    mViewWidthMM = width;
    viewWidthChanged.fire(width, old);
}

// Keeps the width that each of the three axes asks for and shows the largest, so that the neediest
// view fits. With needs of 200, 150 and 180 the width is 200; if axis 0 then asks for 160, it
// drops to 180. The negated comparison also turns down a NaN width, which a test for width <= 0
// would let through.
void cVolumeAppDataset::fitViewWidthMM(std::int32_t axis, float width) {
    if (mViewWidthChosen || axis < 0 || axis > 2 || !(width > 0.0f)) return;
    mViewWidthNeeds[static_cast<std::size_t>(axis)] = width;
    const float fitted = *std::max_element(mViewWidthNeeds.begin(), mViewWidthNeeds.end());
    if (fitted == mViewWidthMM) return;
    std::lock_guard<zemCore::cMutex> guard(mLock);
    const float old = mViewWidthMM;
    mViewWidthMM = fitted;
    viewWidthChanged.fire(fitted, old);
}

void cVolumeAppDataset::setActiveProsection(std::shared_ptr<cProsectionInterface> prosection) {
    mActiveProsection = std::move(prosection);
}

}  // namespace zemVolumeApp

namespace zemVolumeApp {

namespace {

constexpr const char16_t* DatasetPinSetName = u"DatasetPins";
// PinSetType Dataset.
constexpr int DatasetPinSetKind = 1;
constexpr std::uint32_t ModelPartitionSplitThreshold = 100;
// Applies to the translation and the centre only. Rotations and scale factors are compared by
// rules of their own in fullTransformsEqual.
constexpr float ModelTransformTolerance = 0.1f;

// The id in a package entry's name: "m0042.iv" and "m0042.enc" give 42; the
// digits start at the second character. 0 for any other name.
std::uint16_t modelIdOfEntryName(const zemCore::cString& name) {
    std::int32_t suffix = 0;
    if (name.endsWithIgnoreCase(zemCore::cString(u".iv")))
        suffix = 3;
    else if (name.endsWithIgnoreCase(zemCore::cString(u".enc")))
        suffix = 4;
    else
        return 0;
    // A bare ".iv" or ".enc" has no character before the suffix and gives no id.
    if (name.length() - suffix < 1) return 0;
    const std::string digits = name.substring(1, name.length() - suffix).toStdString();
    std::uint32_t value = 0;
    std::size_t at = 0;
    // Reading stops at the first character that is not a digit, so "m12b.iv" gives 12 and
    // "model.iv" gives 0. The callers leave out entries with id 0.
    while (at < digits.size() && digits[at] >= '0' && digits[at] <= '9') {
        value = value * 10 + static_cast<std::uint32_t>(digits[at] - '0');
        // A text stream refuses what does not fit 16 bits.
        if (value > 0xFFFF) return 0;
        ++at;
    }
    return static_cast<std::uint16_t>(value);
}

using FullTransform = zemMath::TransformT<float>;

bool scaleFactorsEqual(const zemMath::Vector3<float>& a, const zemMath::Vector3<float>& b) {
    const float largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(b.x), std::fabs(b.y),
                                    std::fabs(b.z)});
    // The precision grows with the largest of the six magnitudes, so large and small scales are
    // held to the same relative accuracy. When all six are zero it is zero too, and the
    // comparisons below still pass because they allow equality.
    const float precision = largest * std::numeric_limits<float>::epsilon();
    return std::fabs(a.x - b.x) <= precision && std::fabs(a.y - b.y) <= precision && std::fabs(a.z - b.z) <= precision;
}

bool fullTransformsEqual(const FullTransform& a, const FullTransform& b, float tolerance) {
    return a.getTranslation().equalsWithin(b.getTranslation(), tolerance) &&
           a.getCenter().equalsWithin(b.getCenter(), tolerance) &&
           zemMath::Quaternion::isEquivalent(a.getRotation(), b.getRotation()) &&
           zemMath::Quaternion::isEquivalent(a.getScaleOrientation(), b.getScaleOrientation()) &&
           scaleFactorsEqual(a.getScaleFactor(), b.getScaleFactor());
}

// Takes over the translation and rotation only; centre, scale and scale orientation are dropped,
// as the model transforms handed to callers and listeners do not carry them.
cVolumeAppDataset::Transform rigidPartOf(const FullTransform& transform) {
    cVolumeAppDataset::Transform rigid;
    rigid.setTranslation(transform.getTranslation());
    rigid.setRotation(transform.getRotation());
    return rigid;
}

zemGraphics::cTransform& nodeTransformOf(const cMeshModel& model) {
    return *model.getTriangleMeshNode()->ownTransform();
}

json11::Json readPinJson(zemIO::cInputStream& stream, const zemCore::cString& source) {
    try {
        return zemUtilities::readJsonStream(stream);
    } catch (const zemCore::cExceptionBase& error) {
        throw zemCore::cExceptionBase(u"Failed to parse file '" + source + u"' (" + error.message + u")");
    }
}

}  // namespace

// Without a model description nothing happens, not even the pins are read. Otherwise the pins come
// first, then the list of ids, then the meshes. An empty list of ids ends the call after the pins.
void cVolumeAppDataset::loadModels(const std::shared_ptr<zemCore::cProgress>& progress) {
    {
        std::unique_ptr<zemIO::cInputStream> description = openFileOfKind(zemImaging::DatasetFileModels);
        if (!description) return;
        // This stream only shows that the description exists. readModels opens it again to read
        // it.
        description->close();
    }
    createDatasetPins();
    if (!mPinsLocation.isEmpty()) {
        // The pins location is relative to the root of the dataset, so it is appended to the
        // root's path.
        const zemIO::cUNCPath root = getFilePath(zemImaging::DatasetFileRoot, 0);
        zemIO::cPath path = root.getPath();
        path.append(mPinsLocation.getPath());
        loadDatasetPins(zemIO::cUNCPath(root, zemIO::cUNCPath(path)));
    }
    sModelsDescription description = readModels();
    if (description.ids.empty()) return;
    std::shared_ptr<zemIO::cInputStreamProducer> producer = description.package;
    // Without a package the meshes are separate files, looked for in the folder that holds the
    // model description.
    if (!producer && getProducer()) {
        const zemIO::cUNCPath folder = getFilePath(zemImaging::DatasetFileModels, 0).getParent();
        producer = getProducer()->getProducer(zemIO::cURI(folder.toString(), true));
    }
    // std::unique drops only neighbours that are equal, so the ids have to be sorted before it.
    std::sort(description.ids.begin(), description.ids.end());
    // An object named by several structures is listed once per structure;
    // its model is read once.
    description.ids.erase(std::unique(description.ids.begin(), description.ids.end()), description.ids.end());
    // The skin, by far the largest model, is read first: read last, its
    // reading and ordering trailed the others' on one thread.
    if (const auto skin = std::find(description.ids.begin(), description.ids.end(), description.skinModelId);
        skin != description.ids.end())
        std::rotate(description.ids.begin(), skin, skin + 1);
    loadModelMeshes(std::move(description.ids), description.skinModelId, std::move(producer), progress);
}

// Finds out which models to read and from where. An explicit "modelIds" list wins. If it is empty,
// the ids come from the entry names of the package, or, when no package is named, from the object
// ids of the structure map. That last case needs initStateModels to have run before. A description
// that reads as null gives an empty result.
sModelsDescription cVolumeAppDataset::readModels() {
    sModelsDescription result;
    std::shared_ptr<zemIO::cInputStream> stream = openFileOfKind(zemImaging::DatasetFileModels);
    const json11::Json value = zemUtilities::readJsonStream(stream);
    if (value.is_null()) return result;
    result.fileText = zemCore::cString(value["file"].string_value());
    // A missing entry reads as 0, which the code below takes to mean that there is no skin.
    result.skinModelId = static_cast<std::uint16_t>(value["skinModelId"].int_value());
    mModelIndexFilename = zemCore::cString(value["modelIndexFilename"].string_value());
    for (const json11::Json& id : value["modelIds"].array_items())
        result.ids.push_back(static_cast<std::uint16_t>(id.int_value()));

    if (!result.fileText.isEmpty()) {
        const bool zip = result.fileText.endsWith(zemCore::cString(u".zip"));
        if (!zip && !result.fileText.endsWith(zemCore::cString(u".pak")))
            throw zemCore::cExceptionBase(u"If specified, models file name must be zip.");
        const zemIO::cUNCPath location(result.fileText);
        std::shared_ptr<zemIO::cInputStream> package = openFile(location);
        if (!package)
            throw zemCore::cExceptionBase(u"Models file '" + fileText(location) + u"' does not exist.");
        // Decided once before the loops, as they add to the very list that is tested here.
        const bool takeEntries = result.ids.empty();
        if (zip) {
            auto archive = zemIO::makeZipEntryCollection(package, fileText(location));
            archive->setContentKey(getContentKey());
            if (takeEntries)
                for (const zemIO::sZipEntry& entry : archive->getEntries())
                    if (const std::uint16_t id = modelIdOfEntryName(entry.fileName)) result.ids.push_back(id);
            // The opened collection goes back with the ids, and loadModels uses it as the source
            // of the mesh streams.
            result.package = std::move(archive);
        } else {
            auto packed = std::make_shared<zemIO::cPackedFileCollection>(package);
            if (takeEntries)
                for (const zemIO::sPackedFileEntry& entry : packed->getEntries())
                    if (const std::uint16_t id = modelIdOfEntryName(entry.name)) result.ids.push_back(id);
            result.package = std::move(packed);
        }
        return result;
    }
    if (result.ids.empty()) {
        for (const auto& [structureId, objectId] : mStateModel->getStructureIdMap())
            result.ids.push_back(objectId);
        // The structure map need not name the skin, so it is added by hand. Should it be listed
        // already, loadModels removes the duplicate.
        if (result.skinModelId != 0) result.ids.push_back(result.skinModelId);
    }
    return result;
}

// Reads the meshes, then puts the list in its final order and restores the moves known from
// before. An empty list of ids or a missing producer ends the call at once.
void cVolumeAppDataset::loadModelMeshes(std::vector<std::uint16_t> ids, std::uint16_t skinId,
                                        std::shared_ptr<zemIO::cInputStreamProducer> producer,
                                        const std::shared_ptr<zemCore::cProgress>& progress) {
    if (ids.empty() || !producer) return;
    cModelLoader loader(progress);
    const zemCore::cBuffer<unsigned char, int> salt = getKeySalt();
    // The loader gets a key only when the dataset has both a salt and a content key.
    if (salt.length() > 0 && getContentKey()) loader.setContentKey(getContentKey()->getKeyBytes(), salt);
    // The skin id is captured by value; the listener needs it to tell the skin from the other
    // models.
    loader.modelLoaded.addListener(listenerIdentity(), [this, skinId](const std::shared_ptr<cMeshModel>& model) {
        onModelLoaded(model, skinId);
    });
    loader.loadModels(ids, std::move(producer), nullptr);
    // onModelLoaded appends models in the order they arrive. Sorting by id makes the indexes
    // independent of that order, and it must come before the loop below, which records positions.
    std::stable_sort(mModels.begin(), mModels.end(),
                     [](const auto& a, const auto& b) { return a->getIdentifier() < b->getIdentifier(); });
    // A model with id 0 keeps its place in mModels but cannot be looked up by id.
    for (unsigned index = 0; index < mModels.size(); ++index)
        if (const std::uint16_t id = mModels[index]->getIdentifier()) mModelIndexById[id] = index;
    // Works on a copy because setModelTransform writes to mSavedModelTransforms itself. Saved
    // indexes beyond the end of mModels are ignored there and stay in the saved map.
    const std::map<int, Transform> saved = mSavedModelTransforms;
    for (const auto& [index, transform] : saved) setModelTransform(static_cast<unsigned>(index), transform);
}

// Prepares a mesh that has arrived and files it as the skin or as an ordinary model. The skin goes
// to mSkinModel and not into mModels, so it has no index, takes no part in the partitions and
// cannot be moved by setModelTransform. It starts visible at opacity 0, while the others start
// hidden.
void cVolumeAppDataset::onModelLoaded(const std::shared_ptr<cMeshModel>& model, std::uint16_t skinId) {
    zemGraphics::cTriangleMeshNode& node = *model->getTriangleMeshNode();
    if (const auto texture = node.texture()) texture->wrapS = zemGraphics::TextureWrap::Border;
    node.ownMaterial()->setPropertyMask(0);
    // Held while the lists change and the events fire, so that two models do not interleave and
    // whenLoaded on another thread waits until both are done.
    auto held = lockLoadEvents();
    if (model->getIdentifier() == skinId) {
        mSkinModel = model;
        model->setName(zemCore::cString(u"Skin"));
        model->setVisible(true);
        model->setOpacity(0.0f);
        model->exportFlags = zemGraphics::ExportCollapsed;
        skinModelLoaded.fire(model);
        return;
    }
    model->setVisible(false);
    if (model->isHighlighted()) model->setHighlighted(false);
    mModels.push_back(model);
    modelLoaded.fire(model);
}

zemIO::cUNCPath cVolumeAppDataset::modelIndexLocation() {
    const zemIO::cUNCPath description = getFilePath(zemImaging::DatasetFileModels, 0);
    if (mModelIndexFilename.isEmpty())
        mModelIndexFilename = description.getPath().getFilename().getBaseName() + u".pms";
    return description.getParent().concatenate(zemIO::cUNCPath(mModelIndexFilename));
}

// Builds the partitions over the ordinary models, so it has to follow loadModels. The meshes are
// appended in the order of mModels. With no models it returns without building anything or firing
// the loaded event.
void cVolumeAppDataset::buildModelPartitions() {
    if (mModels.empty()) return;
    ulkGeometry::cPartitionedMeshSet::Meshes meshes;
    for (const auto& model : mModels) meshes.append(model->getTriangleMeshNode()->mesh());
    std::unique_ptr<zemIO::cInputStream> cache = openFile(modelIndexLocation());
    // Assigned before the event fires, so that listeners already find the partitions. A null cache
    // pointer is passed on when the index file could not be opened.
    mModelPartitions = std::make_shared<ulkGeometry::cPartitionedMeshSet>(meshes, ModelPartitionSplitThreshold,
                                                                          cache.get(), true);
    {
        auto held = lockLoadEvents();
        loaded.fire(*this);
    }
    if (cache) cache->close();
}

// The moved list and the saved transforms stay, so loadModelMeshes can apply the saved moves to
// the models when they are read again.
void cVolumeAppDataset::unloadModels() {
    mModelPartitions.reset();
    mModels.clear();
    mSkinModel.reset();
}

std::shared_ptr<cMeshModel> cVolumeAppDataset::getModelForObject(std::uint16_t id) const {
    const auto found = mModelIndexById.find(id);
    // The id map is not cleared by unloadModels, so a recorded index may lie beyond the end of
    // mModels. The second test gives null in that case.
    if (found == mModelIndexById.end() || found->second >= mModels.size()) return nullptr;
    return mModels[found->second];
}

unsigned cVolumeAppDataset::getModelIndex(std::uint16_t id) const {
    const auto found = mModelIndexById.find(id);
    // An unknown id gives the largest unsigned value, which setModelTransform turns down as out of
    // range.
    return found == mModelIndexById.end() ? static_cast<unsigned>(-1) : found->second;
}

void cVolumeAppDataset::createDatasetPins() {
    // Requires that a shared_ptr already owns the dataset, so the pin set cannot be made in the
    // constructor; shared_from_this would throw there.
    std::shared_ptr<cVolumeAppDataset> self = shared_from_this();
    mDatasetPins = getDatasetObjectFactory().makeDatasetPinSet(zemCore::cString(DatasetPinSetName),
                                                               DatasetPinSetKind, std::move(self));
}

void cVolumeAppDataset::loadDatasetPins(const zemIO::cUNCPath& location) {
    std::vector<zemIO::cUNCPath> files;
    std::vector<zemIO::sZipEntry> entries;
    std::shared_ptr<zemIO::cZipEntryCollection> archive;
    // A location ending in a slash stands for a folder, and its pin files are gathered from two
    // places: the entries of the archive, if the producer is one, and a listing of the folder's
    // json files. Anything else is taken as a single file.
    if (location.toString().toStdString().ends_with('/')) {
        archive = std::dynamic_pointer_cast<zemIO::cZipEntryCollection>(getProducer());
        if (archive)
            for (const zemIO::sZipEntry& entry : archive->getEntries())
                if (entry.folder == location.getPath()) entries.push_back(entry);
        const zemIO::cFileIterator listing(
            location, std::make_shared<zemUtilities::cExtensionFileFilter>(zemCore::cString(u"json"), zemCore::cString()), 0);
        for (const zemIO::cFile& file : listing.getFiles()) files.push_back(file.getPath());
    } else {
        files.push_back(location);
    }
    for (const zemIO::cUNCPath& file : files) {
        std::unique_ptr<zemIO::cInputStream> stream = openFile(file);
        // A file that cannot be opened is passed over, while one that opens but does not parse
        // ends the loading with an exception.
        if (!stream) continue;
        const zemCore::cString source = file.toString();
        const json11::Json value = readPinJson(*stream, source);
        stream->close();
        readPinFile(*this, value, source);
    }
    for (const zemIO::sZipEntry& entry : entries) {
        // Entries without content, such as those that only stand for a folder, would fail to parse
        // as JSON.
        if (entry.size == 0) continue;
        std::unique_ptr<zemIO::cInputStream> stream = archive->openEntry(entry);
        if (!stream) continue;
        const json11::Json value = readPinJson(*stream, entry.fileName);
        stream->close();
        readPinFile(*this, value, entry.fileName);
    }
}

// Checks one parsed pin file and hands its pins to the dataset's pin set. A wrong overall shape or
// version throws and names the source; a single bad element is only reported, and the remaining
// pins are still loaded.
void readPinFile(cVolumeAppDataset& dataset, const json11::Json& value, const zemCore::cString& source) {
    static const zemCore::cVersion lowest(zemCore::cString(u"1.0"));
    static const zemCore::cVersion highest(zemCore::cString(u"1.0"));
    if (!value.is_object()) throw zemCore::cExceptionBase(u"A pin file must hold an object. " + source);
    // A file without a version string counts as 0.1, which lies below the lowest accepted version
    // and is therefore refused.
    zemCore::cVersion version(zemCore::cString(u"0.1"));
    if (value["version"].is_string()) version = zemCore::cVersion(zemCore::cString(value["version"].string_value()));
    if (version.compareTo(lowest) < 0 || version.compareTo(highest) > 0)
        throw zemCore::cExceptionBase(u"Invalid pin file version: expecting " + lowest.toString(1) + u" - " +
                                      highest.toString(1) + u", found " + version.toString(1) + u". " + source);
    if (!value["pins"].is_array()) throw zemCore::cExceptionBase(u"A pin file must hold a \"pins\" array. " + source);
    // An element that is not an object would become a black pin at the
    // origin; it is left out and said so.
    json11::Json::array pins;
    const json11::Json::array& elements = value["pins"].array_items();
    pins.reserve(elements.size());
    for (std::size_t index = 0; index < elements.size(); ++index) {
        if (elements[index].is_object())
            pins.push_back(elements[index]);
        else
            zemCore::cErrorProducer::reportGlobally(std::make_shared<zemCore::cError>(
                1, u"Pin " + zemCore::cString(static_cast<std::uint64_t>(index)) + u" of " + source +
                       u" is not an object and is left out."));
    }
    if (const auto& set = dataset.getDatasetPins()) set->loadPins(json11::Json(std::move(pins)));
}

// Reads the transform from the mesh node while the model is loaded. Otherwise it falls back to the
// saved one, or to a default transform if there is none.
cVolumeAppDataset::Transform cVolumeAppDataset::getModelTransform(unsigned index) const {
    if (index < mModels.size()) return rigidPartOf(nodeTransformOf(*mModels[index]));
    const auto saved = mSavedModelTransforms.find(static_cast<int>(index));
    return saved == mSavedModelTransforms.end() ? Transform() : Transform(saved->second);
}

// Moves one model, notes it as moved and saves the transform for a later loading. An index without
// a loaded model is ignored and nothing is saved for it.
void cVolumeAppDataset::setModelTransform(unsigned index, const Transform& transform) {
    if (index >= mModels.size()) return;
    std::uint64_t at = 0;
    while (at < mMovedModels.count() && mMovedModels.at(at) < index) ++at;
    // Keeps the list ascending and free of duplicates. For 2, 5, 9 and a new index 7 the search
    // stops at position 2, which gives 2, 5, 7, 9.
    if (at == mMovedModels.count() || mMovedModels.at(at) != index) mMovedModels.insert(index, at);

    zemGraphics::cTransform& node = nodeTransformOf(*mModels[index]);
    const FullTransform wanted(transform);
    // A move within the tolerance leaves the node alone and fires nothing, yet the model still
    // counts as moved and the new transform is saved below.
    if (!fullTransformsEqual(node, wanted, ModelTransformTolerance)) {
        const Transform old = rigidPartOf(node);
        node.setTransform(wanted);
        node.setEnabled(true);
        modelTransformChanged.fire(index, transform, old);
        modelTransformStateChanged.fire(index, transform, old);
        movedModelsChanged.fire(true);
    }
    const auto saved = mSavedModelTransforms.find(static_cast<int>(index));
    if (saved == mSavedModelTransforms.end()) {
        mSavedModelTransforms.emplace(static_cast<int>(index), transform);
    } else {
        saved->second.setTranslation(transform.getTranslation());
        saved->second.setRotation(transform.getRotation());
    }
}

// Puts one model back and forgets its saved transform. The node is touched only if the model is
// listed as moved and is loaded; the saved transform goes in either case.
void cVolumeAppDataset::resetModelTransform(unsigned index) {
    std::uint64_t at = 0;
    while (at < mMovedModels.count() && mMovedModels.at(at) != index) ++at;
    if (at < mMovedModels.count() && index < mModels.size()) {
        zemGraphics::cTransform& node = nodeTransformOf(*mModels[index]);
        node.setEnabled(false);
        mMovedModels.removeAt(at);
        const FullTransform identity;
        // Compared with a translation tolerance of zero, so that a move of less than
        // setModelTransform's tolerance is also undone and reported.
        if (!fullTransformsEqual(node, identity, 0.0f)) {
            const Transform old = rigidPartOf(node);
            node.setTransform(identity);
            const Transform rest;
            modelTransformChanged.fire(index, rest, old);
            modelTransformStateChanged.fire(index, rest, old);
        }
    }
    mSavedModelTransforms.erase(static_cast<int>(index));
    // Tells the listeners whether other models still have a saved move.
    movedModelsChanged.fire(!mSavedModelTransforms.empty());
}

void cVolumeAppDataset::resetModelTransforms() {
    const FullTransform identity;
    const Transform rest;
    // The list is emptied only after the loop, which reads it; listeners called from here
    // therefore still find the models listed as moved. Indexes whose models are not loaded are
    // skipped, and their saved transforms go with the rest below.
    for (std::uint64_t at = 0; at < mMovedModels.count(); ++at) {
        const unsigned index = mMovedModels.at(at);
        if (index >= mModels.size()) continue;
        zemGraphics::cTransform& node = nodeTransformOf(*mModels[index]);
        const Transform old = rigidPartOf(node);
        node.setTransform(identity);
        node.setEnabled(false);
        modelTransformChanged.fire(index, rest, old);
        modelTransformStateChanged.fire(index, rest, old);
    }
    mMovedModels.clear();
    mSavedModelTransforms.clear();
    // Fired once for the whole reset, after both records are empty, while the transform events
    // above come once per model.
    movedModelsChanged.fire(false);
}

}  // namespace zemVolumeApp
