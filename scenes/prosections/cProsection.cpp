/*
 * Builds a prosection from its JSON and brings its model geometry into memory and drops it again
 * as it is shown and hidden. The constructor reads the texts, the model names and the pins file,
 * but opens no model file. load runs loadModel for each model, which opens, decrypts, parses and
 * partitions into a separate result, and attaches the results to the root node only after the last
 * one has succeeded. setActive takes the root node's child count as its sign that models are
 * loaded. A partition holds an index into the mesh node list, so the two lists grow and are
 * cleared together.
 */
#include "scenes/prosections/cProsection.h"

#include "scenes/prosections/sProsectionModelName.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/HitGroup.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"

#include "volume/cDataset.h"

#include "canvas/image/ImageLoading.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "geometry/cIvMeshIO.h"
#include "geometry/cObjMeshIO.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cPlyMeshIO.h"
#include "geometry/cTriangleMesh.h"
#include "io/cBufferInputStream.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cFileInputStreamProducer.h"
#include "io/nativePath.h"
#include "io/cNEEncryptionKey.h"
#include "io/readEncryptedStream.h"
#include "scene/hits/cHitTester.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "scene/readObjModel.h"
#include "system/JsonFile.h"
#include "system/cSubProgress.h"
#include "system/cUUID.h"


namespace zemVolumeApp {

namespace {

// json11 answers a missing key or a wrong type with an empty value instead of throwing, so a null
// model gives an empty name and no overlays. An overlay that is not a string stays in the list as
// an empty string.
sProsectionModel prosectionModelOf(const json11::Json& model) {
    sProsectionModel read{zemCore::cString(model["name"].string_value()), {}};
    for (const json11::Json& overlay : model["overlays"].array_items())
        read.overlays.emplace_back(overlay.string_value());
    return read;
}

void warnAboutPinsFile(const zemIO::cUNCPath& location, const char* what) {
    zemCore::cErrorProducer::reportGlobally(std::make_shared<zemCore::cError>(
        1, "Pins file '" + zemIO::displayPathText(location) + "': " + what));
}

// The prosection's pins hide rather than go when hidden, and none of their
// structures counts as present: a prosection has no label volume to find
// them in.
std::shared_ptr<cPinSet> readProsectionPins(const zemIO::cUNCPath& location) {
    const json11::Json document = zemUtilities::readJsonFile(zemIO::cFile(location));
    if (!document.is_object())
        throw zemCore::cExceptionBase("Pins file '" + zemIO::displayPathText(location) +
                                      "' does not hold a JSON object.");
    auto pinSet = std::make_shared<cPinSet>("ProsectionPins", PinSetType::Prosection,
                                            std::make_shared<cPinStateApplier>(false), nullptr);
    const json11::Json& pins = document["pins"];
    // A missing key and a value of the wrong type both end here with an empty set, but only the
    // second is reported: {} is silent, {"pins": 3} warns.
    if (!pins.is_array()) {
        if (document.object_items().count("pins") != 0)
            warnAboutPinsFile(location, "\"pins\" is not an array; no pins read.");
        return pinSet;
    }
    for (const json11::Json& element : pins.array_items()) {
        // Skipping costs one pin, not the set: an object, a 7 and another object give two pins and
        // one warning. An exception from constructFromJson is not caught here and ends the whole
        // read.
        if (!element.is_object()) {
            warnAboutPinsFile(location, "a pin that is not an object was skipped.");
            continue;
        }
        auto pin = cPin::constructFromJson(PinSetType::Prosection, element);
        pin->setStructureAvailable(false);
        pin->setNormalSpace({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        pinSet->addPin(std::move(pin));
    }
    return pinSet;
}

// Triangles per leaf of a model's partition.
constexpr std::uint32_t ProsectionPartitionSplitThreshold = 10;

void setProsectionProgress(const std::shared_ptr<zemCore::cProgress>& progress, float value) {
    if (progress) progress->setProgress(value);
}

// The plain bytes of an encrypted model file, its container's failures
// naming it.
std::unique_ptr<zemIO::cInputStream> decryptProsectionModel(zemIO::cInputStream& container,
                                                            const zemCrypto::cNEEncryptionKey& key,
                                                            const zemIO::cUNCPath& location) {
    try {
        // The result must not depend on the container afterwards: loadModel assigns it over the
        // very stream it passed in, which destroys that stream.
        return std::make_unique<zemIO::cBufferInputStream>(zemCrypto::readEncryptedStream(container, key));
    } catch (const zemCore::cExceptionBase& error) {
        throw zemCore::cExceptionBase(error.message + u" (prosection model file '" +
                                      zemIO::displayPathText(location) + u"')");
    }
}

}  // namespace

// What one model gave, kept apart until every model has been read. An OBJ
// file without faces gives no mesh node and nothing to attach.
struct cProsection::sLoadedModel {
    // Goes under the root node: the OBJ reader's group, or the one mesh node
    // of the other kinds.
    std::shared_ptr<zemGraphics::cNode> attached;
    // The triangle mesh children of attached, or attached itself, in the order of the set's
    // objects. load takes an empty list as the sign to drop the whole model.
    std::vector<std::shared_ptr<zemGraphics::cTriangleMeshNode>> meshNodes;
    std::shared_ptr<const ulkGeometry::cPartitionedMeshSet> set;
};

cProsection::cProsection(const json11::Json& prosection, const zemIO::cUNCPath& folder)
    : mFolder(folder),
      mIdentifier(prosection["identifier"].string_value()),
      mName(prosection["name"].string_value()),
      mDescription(prosection["description"].string_value()),
      mThumbnail(prosection["thumbnail"].string_value()) {
    if (prosection["datasetSharedState"].is_string())
        mDatasetSharedState = zemIO::cURI(zemCore::cString(prosection["datasetSharedState"].string_value()), true);

    // An array decides even when it is empty: "models": [] gives no models at all, and "model" is
    // not consulted.
    if (prosection["models"].is_array()) {
        for (const json11::Json& model : prosection["models"].array_items())
            mModels.push_back(prosectionModelOf(model));
    } else {
        // Without "model" too this still gives the one nameless model that
        // stored files without models were loaded with.
        mModels.push_back(prosectionModelOf(prosection["model"]));
    }

    if (prosection["pins"].is_string()) {
        const zemIO::cUNCPath name(zemCore::cString(prosection["pins"].string_value()));
        mPinSet = readProsectionPins(zemImaging::datasetFileLocation(mFolder, name));
    }

    mRootNode = zemGraphics::cSeparator::create("Prosection " + mFolder.getPath().toString());
    mRootNode->setEnabled(false);
}

cProsection::~cProsection() = default;

std::shared_ptr<cPin> cProsection::findPin(const zemUtilities::cUUID& identifier) const {
    return mPinSet ? mPinSet->findPinByUuid(identifier) : nullptr;
}

std::shared_ptr<cPin> cProsection::findPinByStructure(std::uint16_t structureId) const {
    std::shared_ptr<cPin> found;
    if (mPinSet)
        mPinSet->forEachPin([&](const std::shared_ptr<cPin>& pin) {
            // The walk does not stop at a match, so the test on found is what keeps the first one.
            // With pins on structures 5, 9 and 9, asking for 9 gives the second pin.
            if (!found && pin->getStructureId() == structureId) found = pin;
        });
    return found;
}

zemIO::cURI cProsection::getThumbnailURI() const {
    return zemImaging::datasetFileLocation(mFolder, zemIO::cUNCPath(mThumbnail)).toURI();
}

std::shared_ptr<zemImaging::cImage> cProsection::getThumbnailImage() {
    if (!mThumbnailImage && !mThumbnail.isEmpty()) mThumbnailImage = zemImaging::readImageFromURI(getThumbnailURI());
    return mThumbnailImage;
}

bool cProsection::load(std::shared_ptr<zemCore::cProgress> progress, bool skipPinSceneHook) {
    loadStarted.fire(progress);
    // Every model is read before anything is attached, so a failure leaves
    // the prosection as it was and a later load appends no duplicates.
    std::vector<sLoadedModel> loaded;
    loaded.reserve(mModels.size());
    for (const sProsectionModel& model : mModels) {
        std::shared_ptr<zemCore::cProgress> modelProgress = progress;
        // With four models each gets a share of 0.25; a single model writes to the caller's
        // progress directly.
        if (progress && mModels.size() >= 2)
            modelProgress = std::make_shared<zemUtilities::cSubProgress>(
                progress, 1.0f / static_cast<float>(mModels.size()), false);
        loaded.push_back(loadModel(model.name, modelProgress));
    }

    bool result = false;
    for (sLoadedModel& model : loaded) {
        if (model.meshNodes.empty()) continue;
        // The index is taken before the nodes are inserted. Starting from empty lists, models that
        // give 2, 0 and 3 nodes leave partitions starting at 0 and 2 and five nodes in all. The
        // empty model leaves no partition, so positions here need not match those in mModels.
        mMeshPartitions.push_back({std::move(model.set), mMeshNodes.size()});
        mMeshNodes.insert(mMeshNodes.end(), model.meshNodes.begin(), model.meshNodes.end());
        mRootNode->addNode(std::move(model.attached));
        result = true;
    }

    if (mPinSet) {
        // Reached only when every model was read, so a failed load does not touch the pins.
        // skipPinSceneHook leaves out the listener alone; the set is shown either way.
        mPinSet->setShown(true);
        // The lambda holds a plain this, and listenerId is this object's address, which lets
        // setActive remove the listener later without a stored handle.
        if (!skipPinSceneHook)
            mPinSet->sceneAdded.addListener(
                listenerId(), [this](std::shared_ptr<cPinScene> scene) { onPinSetAddedToScene(scene); }, true);
    }
    return result;
}

// Changes no member of the prosection: the nodes and the partition go back in the result, which is
// what lets load give up halfway.
cProsection::sLoadedModel cProsection::loadModel(const zemCore::cString& name,
                                                 const std::shared_ptr<zemCore::cProgress>& progress) const {
    const sProsectionModelName kind(name);
    if (kind.encrypted && !mEncryptionKey)
        throw zemCore::cExceptionBase(u"Can't load encrypted prosection without encryption key.");

    const zemIO::cUNCPath location = zemImaging::datasetFileLocation(mFolder, zemIO::cUNCPath(name));
    std::unique_ptr<zemIO::cInputStream> stream = std::make_unique<zemIO::cFileInputStream>(zemIO::cFile(location));
    if (kind.encrypted) stream = decryptProsectionModel(*stream, *mEncryptionKey, location);
    // Materials, textures and the files a scene names are read as they are,
    // beside the model.
    const std::shared_ptr<zemIO::cFileInputStreamProducer> producer =
        zemIO::makeFileInputStreamProducer(location.getParent());

    sLoadedModel model;
    if (kind.kind == ProsectionModelKind::Obj) {
        std::shared_ptr<zemUtilities::cSubProgress> readProgress;
        // Reading fills the first half of this model's share, and the step to 1.0 follows the
        // partition. The readers of the other formats are given no progress, so that branch sets 0
        // and 0.5 by hand.
        if (progress) readProgress = std::make_shared<zemUtilities::cSubProgress>(progress, 0.5f, false);
        std::shared_ptr<zemGraphics::cSeparator> group;
        try {
            group = zemGraphics::readObjModel(kind.readingName, stream.get(), producer.get(), readProgress.get());
        } catch (const ulkGeometry::cObjNoFacesError&) {
            // A model of nothing: the prosection's other models still load.
            stream->close();
            setProsectionProgress(progress, 1.0f);
            return model;
        }
        // Only direct children are examined. Other node types stay in the group and are attached
        // with it, but get no hit ids and no place in the partition.
        for (std::uint64_t i = 0; i < group->childCount(); ++i)
            if (auto node = std::dynamic_pointer_cast<zemGraphics::cTriangleMeshNode>(group->child(i)))
                model.meshNodes.push_back(std::move(node));
        model.attached = group;
    } else {
        setProsectionProgress(progress, 0.0f);
        auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
        if (kind.kind == ProsectionModelKind::Ply)
            ulkGeometry::cPlyMeshIO::readMesh(*mesh, *stream, kind.readingName);
        else
            ulkGeometry::cIvMeshIO::read(*mesh, kind.readingName, *stream, producer.get());
        auto node = zemGraphics::cTriangleMeshNode::create(std::move(mesh), zemCore::cString());
        // The list copies the pointer before the next line moves it away; the other order would
        // list a null node.
        model.meshNodes.push_back(node);
        model.attached = std::move(node);
        setProsectionProgress(progress, 0.5f);
    }
    stream->close();

    ulkGeometry::cPartitionedMeshSet::Meshes meshes;
    for (const auto& node : model.meshNodes) {
        const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh = node->mesh();
        if (mesh->normalCount() == 0) mesh->computeVertexNormals();
        node->hitGroupId = static_cast<std::int32_t>(HitGroup::ProsectionModel);
        // The address serves as the id, so it is meaningful only while this prosection lives. All
        // its meshes get the same three ids, so these alone do not say which mesh was hit.
        node->hitObjectId = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(this));
        node->hitElementId = 0;
        node->setHitTester(mHitTester);
        // Appending in node order makes object i of the set stand for meshNodes[i]; the
        // firstMeshNode offsets that load stores depend on it.
        meshes.append(mesh);
    }

    const zemIO::cUNCPath cacheLocation = zemImaging::datasetFileLocation(mFolder, zemIO::cUNCPath(kind.cacheName));
    std::unique_ptr<zemIO::cInputStream> cache;
    // Having no cache file is a normal case: the set then gets a null stream and no warning
    // follows. A cache that exists but does not fit is reported and is not fatal.
    if (zemIO::cFile(cacheLocation).exists())
        cache = std::make_unique<zemIO::cFileInputStream>(zemIO::cFile(cacheLocation));
    auto set = std::make_shared<ulkGeometry::cPartitionedMeshSet>(meshes, ProsectionPartitionSplitThreshold,
                                                                 cache.get(), true);
    if (cache && !set->wasReadFromCache())
        zemCore::cErrorProducer::reportGlobally(std::make_shared<zemCore::cError>(
            1, u"Partition cache '" + zemIO::displayPathText(cacheLocation) +
                   u"' does not fit its model; the partition was built instead."));
    model.set = std::move(set);
    setProsectionProgress(progress, 1.0f);
    return model;
}

void cProsection::onPinSetAddedToScene(const std::shared_ptr<cPinScene>& scene) const {
    mPinSet->forEachPin([&](const std::shared_ptr<cPin>& pin) {
        pin->setVisible(true);
        pin->setTextVisible(false);
        // A pin without a graphic in this scene misses only the naming; its visibility was set
        // above. The label "Heart" gives the name "Prosection Pin Heart".
        if (const auto graphic = mPinSet->getGraphicalPin(pin, scene))
            graphic->setName(u"Prosection Pin " + pin->getLabel());
    });
}

void cProsection::setActive(bool active) {
    if (active) {
        // Enabling comes after load, so the root node stays disabled if load throws. Models that
        // an earlier load has already attached are not read again.
        if (mRootNode->childCount() == 0) load(nullptr, false);
        mRootNode->setEnabled(true);
        return;
    }
    mRootNode->setEnabled(false);
    if (mRootNode->childCount() == 0) return;
    mRootNode->removeAllNodes();
    // Cleared together, since a remaining firstMeshNode would point into an emptied list.
    mMeshNodes.clear();
    mMeshPartitions.clear();
    if (mPinSet) {
        mPinSet->sceneAdded.removeListener(listenerId());
        mPinSet->setShown(false);
    }
}

}  // namespace zemVolumeApp
