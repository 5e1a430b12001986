/*
 * Keeps a graph of section planes, models and pins for one dataset at a time. setDataset takes the
 * old dataset down, gives each plane an image generator set and hangs a node for the new models
 * under a switch. Loader threads only queue meshes under the mutex; updateClipPlanes later moves
 * them into the graph and also gathers the clip planes, so it has to run before a frame is drawn.
 * During drawing the model collection uploads the plane positions and then the skin switches the
 * clipping on. Planes and generator sets are paired by index, and listeners registered by identity
 * share the scene's address as their key.
 */
#include "scenes/c3DScene.h"

#include "scenes/cDatasetHitTester.h"
#include "scenes/cPlane.h"
#include "scenes/cPlaneHitTestValidator.h"
#include "scenes/fitPlaneRectangle.h"
#include "scenes/pickScene.h"
#include "scenes/pins/cPinSet.h"

#include "volume/c3DImage.h"
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "render/RenderState.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cStateInvariantMeshCollection.h"
#include "scene/nodes/cSwitch.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "system/ResourceText.h"
#include "io/TextEncoding.h"
#include "core/cExceptionBase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>

namespace zemVolumeApp {

using zemCore::cString;
using zemGraphics::cNode;
using zemGraphics::cSeparator;
using zemMath::Quaternion;
using zemMath::Vector3;

namespace {

constexpr const char* kSceneClipShader = "PlaneClipping_PS.hlsl";
// The constructor adds the shader arguments under these names and sceneArgument finds them again
// by the same names; a name that differs makes the lookup throw.
const cString kSceneClipCount("clipPlaneCount");
const cString kSceneClipPositions("clipPlanePositions");
const cString kSceneClipNormals("clipPlaneNormals");

// Returns a reference to the program's own argument, so callers write its values in place and must
// then fire argumentChanged themselves. The word count is an output of the lookup that nobody here
// needs.
zemGraphics::ShaderArgument& sceneArgument(zemGraphics::cShaderProgram& program, const cString& name) {
    std::int32_t words = 0;
    zemGraphics::ShaderArgument* argument = program.argument(name, words);
    if (!argument) throw zemCore::cExceptionBase(cString::format("Unknown argument '%s'.", name.toStdString().c_str()));
    return *argument;
}

// The cast is unchecked because the search is by node type. The result is null when the node has
// no such option, which both callers test for.
std::shared_ptr<zemGraphics::cFaceRenderOption> sceneFaceOption(const cNode& node) {
    return std::static_pointer_cast<zemGraphics::cFaceRenderOption>(
        node.findNodeByType(zemGraphics::NodeType::FaceRenderOption, true));
}

// The section axis' unit vector: x, y, or z for 2 and any other axis.
Vector3<float> sceneAxisVector(std::int32_t axis) {
    if (axis == 0) return {1.0f, 0.0f, 0.0f};
    if (axis == 1) return {0.0f, 1.0f, 0.0f};
    return {0.0f, 0.0f, 1.0f};
}

// Copies a transform into a plane's node through the setters, so that the
// node announces only real changes; the third scale factor stays 1.
void sceneCopyTransform(const zemMath::TransformT<float>& from, zemGraphics::cTransform& to) {
    to.setOperationsOrder(from.getOperationsOrder());
    to.setScaleFactor(from.getScaleFactor());
    to.setCenter(from.getCenter());
    to.setScaleOrientation(from.getScaleOrientation());
    to.setTranslation(from.getTranslation());
    to.setRotation(from.getRotation());
    // A slice scaled by (200, 150, 7) ends as (200, 150, 1) on the node: the plane's picture has a
    // width and a height but no depth.
    const Vector3<float>& scale = from.getScaleFactor();
    to.setScaleFactor(Vector3<float>(scale.x, scale.y, 1.0f));
}

}  // namespace

// One request of a dataset's models: the node they go into while the
// dataset is current. Meshes and the completion of a load that is no longer
// current are dropped, so a dataset left while it loads never fills the node
// of the one shown instead.
struct c3DScene::sDatasetLoad {
    // onModelLoaded reads only the flag, so loader threads may hold the request before the node is
    // set. onModelsLoaded does need the node, to add the skin to it.
    std::shared_ptr<cSeparator> node;
    // Guarded by the scene's mutex.
    bool current = true;
};

// Builds the fixed part of the graph, below which datasets, planes and pins are hung later. In the
// models' root the clipping program and the material stand before the switch, so a traversal in
// child order meets them before the meshes they apply to.
c3DScene::c3DScene()
    : cPinScene(true),
      mRootNode(cSeparator::create(cString("3DScene"))),
      mBodySpaceNode(cSeparator::create(cString("Body Space"))),
      mDatasetHitTester(std::make_shared<cDatasetHitTester>(cDatasetHitTester::Mode::Dataset)),
      mPlaneHitValidator(std::make_shared<cPlaneHitTestValidator>(mBodySpaceNode)),
      mProsectionSpaceNode(zemGraphics::cTransform::create(cString("Prosection Space"))),
      mPlanesNode(cSeparator::create(cString("Planes Node"))),
      mModelsRootNode(cSeparator::create(cString("Models Root"))),
      mPinsNode(cSeparator::create(cString("Pins"))),
      mDatasetSwitch(zemGraphics::cSwitch::create()),
      mModelMaterial(zemGraphics::cMaterial::create()),
      mClippingProgram(std::make_shared<zemGraphics::cShaderProgram>("planeClipping")) {
    mRootNode->addNode(mBodySpaceNode);

    mPlanesNode->exportFlags = zemGraphics::ExportCollapsed;
    auto planesMaterial = zemGraphics::cMaterial::create();
    planesMaterial->setColor(zemMath::Color3<float>(1.0f, 1.0f, 1.0f));
    mPlanesNode->addNode(planesMaterial);
    mBodySpaceNode->addNode(mPlanesNode);

    zemIO::TextEncoding encoding{};
    mClippingProgram->setPixelShaderText(zemUtilities::readResourceText(cString(kSceneClipShader), encoding));
    mClippingProgram->addArgument(kSceneClipCount, zemGraphics::ShaderArgumentType::Int, 1, 1);
    // Room for three floats for each of MaxClipPlanes planes. onCollectionRender writes plane i at
    // values 3i to 3i + 2, so plane 2 takes 6, 7 and 8; the size here and the loop there have to
    // stay equal.
    mClippingProgram->addArgument(kSceneClipPositions, zemGraphics::ShaderArgumentType::Float, 3, MaxClipPlanes);
    mClippingProgram->addArgument(kSceneClipNormals, zemGraphics::ShaderArgumentType::Float, 3, MaxClipPlanes);
    mClippingProgram->activated.connect(this, &c3DScene::onClippingProgramBound);
    mModelsRootNode->addNode(mClippingProgram);

    mModelMaterial->setDiffuseColor(zemMath::Color3<float>(0.4f, 0.4f, 0.4f));
    mModelMaterial->setSpecularColor(zemMath::Color3<float>(0.15f, 0.15f, 0.15f));
    mModelMaterial->setShininess(0.7f);
    mModelsRootNode->addNode(mModelMaterial);
    mModelsRootNode->addNode(mDatasetSwitch);

    mBodySpaceNode->addNode(mModelsRootNode);
    mBodySpaceNode->addNode(mPinsNode);
}

c3DScene::~c3DScene() {
    // Taking the dataset down announces changes; nobody may hear them from
    // a scene being destroyed.
    sceneChanged.removeAll();
    // The dataset and the planes outlive the scene: nothing of theirs may
    // call back into it.
    if (mDataset) takeDatasetDown();
    const std::uint64_t identity = listenerIdentity();
    for (const auto& plane : mPlanes) {
        plane->drawStateChanged.disconnect(this, &c3DScene::planeDrawStateChanged);
        plane->clipStateChanged.removeListener(identity);
    }
    mClippingProgram->activated.disconnect(this, &c3DScene::onClippingProgramBound);
}

// The scene's address serves as the key under which listeners are added and removed, and it is
// unique among living scenes. A later scene may get the same address, so listeners have to be gone
// by the time this one is destroyed.
std::uint64_t c3DScene::listenerIdentity() const { return reinterpret_cast<std::uintptr_t>(this); }

// Lays the pins out anew for the planes that show an image at this moment. Without a dataset there
// is nothing to lay out and the call does nothing.
void c3DScene::refresh() {
    if (mDataset) refreshPins(*mDataset, getImagePlaneAxes(), false);
}

// The axes come in the order of mPlanes, and an axis appears twice if two planes with it show
// images.
std::vector<std::int32_t> c3DScene::getImagePlaneAxes() const {
    std::vector<std::int32_t> axes;
    for (const auto& plane : mPlanes)
        if (plane->getDrawState() == PlaneDrawState::Image) axes.push_back(plane->getAxis());
    return axes;
}

// Finds the node by the dataset's identifier, which setDataset gives it as its name.
std::shared_ptr<cNode> c3DScene::currentDatasetNode() const {
    if (!mDataset) return nullptr;
    return mDatasetSwitch->findNodeByName(mDataset->getReference().getIdentifier(), true);
}

// The old dataset is taken down while mDataset still points to it, because takeDatasetDown reads
// it, and the pointer changes only afterwards. Passing null therefore leaves an empty scene, and
// passing the dataset already shown changes nothing.
void c3DScene::setDataset(std::shared_ptr<cVolumeAppDataset> dataset) {
    if (dataset == mDataset) return;
    if (mDataset) takeDatasetDown();
    mDataset = std::move(dataset);
    if (!mDataset) return;

    const std::uint64_t identity = listenerIdentity();
    mDataset->planeTransformChanged.addListener(
        identity, [this](const cVolumeAppDataset::Transform& planes, const cVolumeAppDataset::Transform&) {
            fitPlanes(planes);
        });
    // The list of sets is empty here, so one push for each plane makes set i belong to plane i.
    // applyPlaneImages, fitPlanes and planeDrawStateChanged all rely on that pairing.
    for (const auto& plane : mPlanes) createImageGeneratorSet(plane);

    auto load = std::make_shared<sDatasetLoad>();
    const cString name = mDataset->getReference().getIdentifier();
    auto node = std::static_pointer_cast<cSeparator>(mDatasetSwitch->findNodeByName(name, true));
    if (!node) {
        node = cSeparator::create(cString("curDatasetNode"));
        // The identifier replaces the name given at creation, since currentDatasetNode searches
        // for it.
        node->setName(name);
        node->releaseWhenHidden = true;
        mDatasetSwitch->addNode(node);
        auto collection = zemGraphics::cStateInvariantMeshCollection::create();
        collection->setHitTester(mDatasetHitTester);
        // The collection must be child 0 and stay there: updateClipPlanes casts that child to a
        // mesh collection without a check, and the render handler is connected to and disconnected
        // from it by position.
        node->addNode(collection);
        // The test and the subscription are one step under the dataset's
        // load-events lock: the loader's threads fire modelLoaded under it.
        auto loadEvents = mDataset->lockLoadEvents();
        if (mDataset->isLoaded()) {
            // The mutex is taken inside the load-events lock, the same order in which a loader
            // thread takes them when modelLoaded calls onModelLoaded. The opposite order could
            // deadlock the two threads. The meshes are queued even though they are ready, so that
            // updateClipPlanes remains the one place that fills the collection.
            std::lock_guard held(mMutex);
            for (const auto& model : mDataset->getModels()) {
                const auto mesh = model->getMeshNode();
                // The group tells a model hit from a plane hit, and the object id tells which
                // model it was. Planes put PlaneHitGroup and their axis into the same fields.
                mesh->hitGroupId = ModelHitGroup;
                mesh->hitObjectId = model->getIdentifier();
                mesh->hitElementId = 0;
                mPendingMeshes.push_back(mesh);
            }
        } else {
            mDataset->modelLoaded.addListener(identity, [this, load](std::shared_ptr<cMeshModel> model) {
                onModelLoaded(load, model);
            });
        }
    }
    // The node has to be in place before whenLoaded below, whose completion may run at once and
    // adds the skin to it.
    load->node = node;
    {
        std::lock_guard held(mMutex);
        // takeDatasetDown reaches the request through this member to mark it as no longer current.
        mCurrentLoad = load;
    }
    mDatasetSwitch->setWhich(static_cast<std::int32_t>(mDatasetSwitch->indexOfChild(node.get())));
    node->child(0)->preRender.connect(this, &c3DScene::onCollectionRender);

    // The completion comes at once when the models are there, else on the
    // loading thread: it is carried to the main thread, and only while the
    // scene lives.
    std::weak_ptr<cPinScene> weakScene = weak_from_this();
    mDataset->whenLoaded([this, weakScene, load](bool loadedNow) {
        if (!loadedNow) {
            onModelsLoaded(load, false);
            return;
        }
        // The lock holds the scene only while the call is being posted. Another dataset may be
        // shown by the time the call runs, which is why onModelsLoaded looks at the request's flag
        // again.
        if (const auto scene = weakScene.lock()) mBoundary.post([this, load] { onModelsLoaded(load, true); });
    });
    // The listener above hears only later changes, so the planes are fitted once by hand. This
    // comes after the generator sets were made, because fitPlanes throws for a plane without one.
    fitPlanes(mDataset->getPlaneTransform());
}

// Undoes what setDataset and onModelsLoaded set up. It needs a dataset and leaves mDataset
// pointing to it; the caller replaces the pointer or is the destructor. Listeners go first, so
// that no new mesh is announced while the rest is cleared.
void c3DScene::takeDatasetDown() {
    const std::uint64_t identity = listenerIdentity();
    mDataset->planeTransformChanged.removeListener(identity);
    {
        // Loader threads fire modelLoaded under this lock, so once the listener is removed and the
        // lock released, no onModelLoaded call from this dataset is still running.
        auto loadEvents = mDataset->lockLoadEvents();
        mDataset->modelLoaded.removeListener(identity);
    }
    for (const auto& model : mDataset->getModels()) {
        model->visibilityChanged.removeListener(identity);
        model->highlightChanged.removeListener(identity);
    }
    {
        std::lock_guard held(mMutex);
        // Emptying the queue and clearing the flag form one step under the mutex. A mesh that
        // slipped in between them would end up in the next dataset's collection.
        mPendingMeshes.clear();
        if (mCurrentLoad) mCurrentLoad->current = false;
        mCurrentLoad.reset();
    }
    // Runs from the back because erasing a set moves the later ones down one place. With three
    // planes the order is 2, 1, 0, and the sets still to be removed keep their plane's index.
    for (std::size_t i = std::min(mPlanes.size(), mImageGeneratorSets.size()); i-- > 0;)
        removeImageGeneratorSet(mPlanes[i], i);
    mImageGeneratorSets.clear();

    const std::shared_ptr<cNode> shown = mDatasetSwitch->whichChild();
    if (shown && shown->childCount() > 0) shown->child(0)->preRender.disconnect(this, &c3DScene::onCollectionRender);
    // setDataset adds its node to a switch emptied here, so child 0 is the node that was shown.
    if (mDatasetSwitch->childCount() > 0) mDatasetSwitch->removeNodeAt(0);

    if (mSkinModel) {
        // Keeps the last opacity beyond the skin's life: getSkinOpacity answers with it while no
        // skin is there, and onModelsLoaded can give it to the next skin.
        mStoredSkinOpacity = mSkinModel->getOpacity();
        mSkinModel->preRender.disconnect(this, &c3DScene::onSkinRender);
        mSkinModel.reset();
    }
    // Both hit testers belong to the scene and would otherwise go on answering from the dataset
    // being left.
    mDatasetHitTester->setSource(nullptr);
    mPlaneHitValidator->setDataset(nullptr);
}

// Runs on a loader thread, so it touches no graph node but the mesh itself and leaves the mesh in
// the queue. The flag is tested under the same mutex that takeDatasetDown holds to clear it.
void c3DScene::onModelLoaded(const std::shared_ptr<sDatasetLoad>& load, const std::shared_ptr<cMeshModel>& model) {
    {
        std::lock_guard held(mMutex);
        if (!load->current) return;
        const auto mesh = model->getMeshNode();
        mesh->hitGroupId = ModelHitGroup;
        mesh->hitObjectId = model->getIdentifier();
        mesh->hitElementId = 0;
        mPendingMeshes.push_back(mesh);
    }
    // Sent after the mutex is released, so that whoever reacts can enter updateClipPlanes, which
    // takes the same mutex.
    mSceneChangeRelay.notify();
}

// Finishes a load. loadedNow is true when the models arrived later and the call was posted, and
// false when they were already there and setDataset is still running.
void c3DScene::onModelsLoaded(const std::shared_ptr<sDatasetLoad>& load, bool loadedNow) {
    {
        std::lock_guard held(mMutex);
        // While the flag is set, mDataset is this request's dataset, because takeDatasetDown
        // clears the flag before setDataset changes the pointer.
        if (!load->current) return;
    }
    const std::uint64_t identity = listenerIdentity();
    for (const auto& model : mDataset->getModels()) {
        model->visibilityChanged.addListener(identity, [this](zemVolumeApp::cModel&, bool) { sceneChanged.fire(false); });
        model->highlightChanged.addListener(identity, [this](zemVolumeApp::cModel&, bool) { sceneChanged.fire(false); });
    }
    mSkinModel = mDataset->getSkinModel();
    if (mSkinModel) {
        mSkinModel->preRender.connect(this, &c3DScene::onSkinRender);
        mSkinModel->setEnabled(true);
        // A pick passes through the skin to the models and planes inside it.
        mSkinModel->hitTestingEnabled = false;
        // The skin goes behind the collection, which stays child 0. The order matters for drawing
        // too: the collection uploads the clip planes that the skin is then cut by.
        load->node->addNode(mSkinModel);
        // A skin without an option gets one that draws and lights both sides, put at index 0 ahead
        // of what it applies to. A skin that already has one, for instance because its dataset was
        // shown before, keeps that option and its own opacity.
        if (!sceneFaceOption(*mSkinModel)) {
            auto option = zemGraphics::cFaceRenderOption::create();
            option->faceCulling = zemGraphics::FaceCulling::None;
            option->faceLighting = zemGraphics::FaceLighting::Both;
            mSkinModel->insertNode(option, 0);
            if (loadedNow) mSkinModel->setOpacity(mStoredSkinOpacity);
        }
    }
    // Without model partitions both testers stay without a dataset, as takeDatasetDown left them.
    if (mDataset->getModelPartitions()) {
        mDatasetHitTester->setSource(mDataset);
        mPlaneHitValidator->setDataset(mDataset);
    }
    {
        auto loadEvents = mDataset->lockLoadEvents();
        mDataset->modelLoaded.removeListener(identity);
    }
    sceneChanged.fire(false);
}

// Adding and removing both ask here for the parent, so a pin set's type must not change while its
// graph is in the scene.
std::shared_ptr<cNode> c3DScene::pinSetParent(const cPinSet& pinSet) const {
    const PinSetType kind = pinSet.getPinSetType();
    if (kind == PinSetType::Prosection || kind == PinSetType::UserProsection) return mProsectionSpaceNode;
    return mPinsNode;
}

void c3DScene::addPinSetGraph(std::shared_ptr<cPinSet> pinSet) {
    if (!pinSet) return;
    // shared_from_this throws unless a shared_ptr owns the scene, so pin sets cannot be added from
    // the constructor. A pin set without a graph is still listened to.
    if (const auto graph = pinSet->getSceneGraph(shared_from_this()); graph && graph->root)
        pinSetParent(*pinSet)->addNode(graph->root);
    pinSet->visiblePinsChanged.addListener(listenerIdentity(), [this] { refresh(); });
}

void c3DScene::removePinSetGraph(std::shared_ptr<cPinSet> pinSet) {
    if (!pinSet) return;
    if (const auto graph = pinSet->getSceneGraph(shared_from_this()); graph && graph->root)
        pinSetParent(*pinSet)->removeNode(graph->root);
    pinSet->visiblePinsChanged.removeListener(listenerIdentity());
}

void c3DScene::addPlane(std::shared_ptr<cPlane> plane) {
    // A plane added twice would be connected twice and would get a second generator set, which
    // breaks the pairing by index.
    if (!plane || std::find(mPlanes.begin(), mPlanes.end(), plane) != mPlanes.end()) return;
    plane->drawStateChanged.connect(this, &c3DScene::planeDrawStateChanged);
    plane->clipStateChanged.addListener(listenerIdentity(),
                                        [this](cPlane&, PlaneClipState, PlaneClipState) { sceneChanged.fire(false); });
    // Starts the texture with an empty image of 0 x 0, so that applyPlaneImage has an image object
    // to hand to the generator set as its target.
    plane->colorTexture->setImage(std::make_shared<zemImaging::cImage>(
        zemImaging::RowOrder::BottomUp, zemMath::Dimension2<unsigned>(0, 0), zemImaging::PixelFormat::BGRA,
        zemImaging::componentType8Bit));

    // Of the plane's two branches the first is drawn but never hit, while the second takes the
    // hits, checked by the plane validator.
    const auto& colour = plane->branches[0];
    colour->hitTestingEnabled = false;
    mPlanesNode->addNode(colour);
    const auto& image = plane->branches[1];
    image->hitGroupId = PlaneHitGroup;
    image->hitObjectId = plane->getAxis();
    image->hitElementId = 0;
    image->associatedNode = mBodySpaceNode;
    image->setHitTester(mPlaneHitValidator);
    mPlanesNode->addNode(image);

    // The plane joins the list before its set is made: the set is pushed to the matching index,
    // and the refresh inside createImageGeneratorSet already counts the new plane's axis.
    mPlanes.push_back(plane);
    createImageGeneratorSet(plane);
}

std::shared_ptr<zemGraphics::NodeHit> c3DScene::pick(zemGraphics::cRenderer& renderer,
                                                     const zemGraphics::cCamera& camera, std::int32_t x,
                                                     std::int32_t y, const zemMath::Dimension2<int>& viewport,
                                                     Vector3<float>& origin, Vector3<float>& end) {
    return pickScene(renderer, mRootNode, camera, x, y, viewport, origin, end);
}

float c3DScene::getSkinOpacity() const { return mSkinModel ? mSkinModel->getOpacity() : mStoredSkinOpacity; }

void c3DScene::setSkinOpacity(float opacity) {
    if (mSkinModel) {
        mSkinModel->setOpacity(opacity);
        // An almost opaque skin, say 0.95, drops its clockwise faces. At 0.9 or below both sides
        // are drawn, since the far side shows through.
        if (const auto option = sceneFaceOption(*mSkinModel))
            option->faceCulling = opacity > 0.9f ? zemGraphics::FaceCulling::CW : zemGraphics::FaceCulling::None;
    }
    // A step from 0.5 to 0.5005 reaches the skin but is neither stored nor announced. Small steps
    // still add up: 0.5012 differs from the stored 0.5 by 0.0012 and fires. Zero is let through in
    // every case, so the stored value ends at exactly 0 and not just near it.
    if (std::abs(mStoredSkinOpacity - opacity) > 0.001f || opacity == 0.0f) {
        mStoredSkinOpacity = opacity;
        skinOpacityChanged.fire(opacity);
        sceneChanged.fire(false);
    }
}

// Fits the near and far distances around the volume as seen from the camera. It needs a dataset
// with a colour volume.
void c3DScene::updateCameraClipping(zemGraphics::cCamera& camera) {
    const auto volume = mDataset->getColorVolume(0);
    const Vector3<float>& voxel = volume->getVoxelSize();
    const Vector3<float> extent(static_cast<float>(volume->getWidth()) * voxel.x,
                                static_cast<float>(volume->getHeight()) * voxel.y,
                                static_cast<float>(volume->getDepth()) * voxel.z);
    // Half the volume's diagonal plus a margin of 1000. An extent of 600 x 600 x 1700 has a
    // diagonal of 1900, so r is 1950.
    const float r = std::sqrt(dot(extent, extent)) / 2.0f + 1000.0f;
    // The views draw the scene's root as it is: their cameras stand in the
    // scene's own space, not in the headset's room of the world transform.
    const Vector3<float> centre = volume->getCenter();
    // The distance of the volume's centre along the viewing direction, negative when it lies
    // behind the camera. With r = 1950, d = 3000 gives near 1050 and far 4950, while d = 500 gives
    // a near of 1 before the floor below, and far 2450.
    const float d = dot(centre - camera.position(), camera.orientation().rotate(Vector3<float>(0.0f, 0.0f, -1.0f)));
    float nearDistance = std::max(1.0f, d - r);
    // A perspective camera's near distance is held to at least a thousandth of its far distance,
    // because depth precision falls as the two move apart. The far distance read here is the one
    // from before this call: 4950 gives a floor of 4.95.
    if (camera.projectionType != zemGraphics::ProjectionType::Orthographic)
        nearDistance = std::max(nearDistance, 0.001f * camera.farDistance());
    if (nearDistance != camera.nearDistance()) camera.setNearDistance(nearDistance);
    // The lower bound keeps the far distance positive even when the volume is behind the camera: d
    // = -1500 with r = 1950 would give 450 and becomes 1000.
    const float farDistance = std::max(1000.0f, d + r);
    if (farDistance != camera.farDistance()) camera.setFarDistance(farDistance);
}

// Stores the colours for labels made from now on; this call does not touch texts that
// createLabelText has already returned.
void c3DScene::setLabelColors(const zemMath::Color4<float>& text, const zemMath::Color4<float>& background,
                              const zemMath::Color4<float>& outline) {
    mLabelTextColor = text;
    mLabelBackgroundColor = background;
    mLabelOutlineColor = outline;
}

std::shared_ptr<zemGraphics::cText> c3DScene::createLabelText() const {
    auto text = std::make_shared<zemGraphics::cText>(cString());
    text->pixelWidth = 0.00025f;
    text->pixelHeight = 0.00025f;
    zemGraphics::cTextRegion& region = text->textRegion();
    auto font = region.font() ? region.font() : zemGraphics::cFont::create();
    font->setSize(72);
    font->setBold(true);
    font->setFamily(cString("Arial"));
    region.setFont(font);
    region.setAlignment(static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::VCenter));
    region.setTextColor(mLabelTextColor);
    region.setBackgroundColor(mLabelBackgroundColor);
    region.setBorderColor(mLabelOutlineColor);
    return text;
}

// Prepares a frame in two steps: it gathers the clipping planes for the render handlers, then
// moves the meshes queued by loader threads into the current dataset's collection.
void c3DScene::updateClipPlanes(std::uintptr_t) {
    const Quaternion correction = mDataset ? Quaternion(1.0f, 0.0f, 0.0f, 0.0f) : zemMath::IdentityRotation;
    std::int32_t count = 0;
    // Looks at no more than the first MaxClipPlanes planes, clipping or not, so the count can
    // never run past the arrays.
    const std::size_t considered = std::min<std::size_t>(mPlanes.size(), MaxClipPlanes);
    for (std::size_t i = 0; i < considered; ++i) {
        const cPlane& plane = *mPlanes[i];
        if (!mDataset || !plane.isClipping()) continue;
        Vector3<float> normal =
            mDataset->getPlaneTransform().getRotation().rotate(correction.rotate(sceneAxisVector(plane.getAxis())));
        if (plane.getClipState() == PlaneClipState::Inverted) normal = -normal;
        // Clipping planes are packed without gaps: if planes 0 and 2 clip, they fill slots 0 and 1
        // and the count is 2. Slots behind the count keep old values, which the count leaves out.
        mClipPlanePositions[count] = plane.transform->getTranslation();
        mClipPlaneNormals[count] = normal;
        ++count;
    }
    mClipPlaneCount = count;
    if (!mDataset) return;

    // Loader threads append to the queue under this mutex. The meshes change hands here so that
    // those threads never alter the collection themselves.
    std::lock_guard held(mMutex);
    if (mPendingMeshes.empty()) return;
    const std::shared_ptr<cNode> node = currentDatasetNode();
    if (!node || node->childCount() == 0) throw zemCore::cExceptionBase(cString("Index outside of array bounds"));
    auto& meshes = std::static_pointer_cast<zemGraphics::cStateInvariantMeshCollection>(node->child(0))->meshes();
    for (auto& mesh : mPendingMeshes) meshes.append(mesh);
    mPendingMeshes.clear();
}

// Writing the value alone changes only the argument's stored words; firing argumentChanged
// announces the new count to the program's listeners.
void c3DScene::setClipPlaneCount(std::int32_t count) {
    zemGraphics::ShaderArgument& argument = sceneArgument(*mClippingProgram, kSceneClipCount);
    argument.values[0] = static_cast<std::uint32_t>(count);
    mClippingProgram->argumentChanged.fire(argument);
}

// Each binding starts with no clipping, until onSkinRender sets the gathered count.
void c3DScene::onClippingProgramBound(zemGraphics::cShaderProgram*, unsigned) { setClipPlaneCount(0); }

// Carries the clip planes through the model-view matrix just before the models are drawn, and
// uploads them for the skin that follows. The models themselves are drawn uncut and opaque.
void c3DScene::onCollectionRender(cNode&, zemGraphics::RenderState& state) {
    const zemMath::Matrix4& m = state.modelView[0];
    // With a last row of 0, 0, 0, 1 a position keeps w = 1 and a normal w = 0. Dividing a normal
    // by that 0 would ruin it, so store then divides by 1 instead.
    const bool affine = m.m[12] == 0.0f && m.m[13] == 0.0f && m.m[14] == 0.0f && m.m[15] == 1.0f;
    zemGraphics::ShaderArgument& positions = sceneArgument(*mClippingProgram, kSceneClipPositions);
    zemGraphics::ShaderArgument& normals = sceneArgument(*mClippingProgram, kSceneClipNormals);
    const auto store = [affine](zemGraphics::ShaderArgument& argument, int i, const zemMath::Vector4<float>& v) {
        const float w = affine ? 1.0f : v.w;
        // The argument holds 32-bit words, so the float's bit pattern is stored. A plain
        // conversion would turn 1.5 into 1.
        argument.values[3 * i] = std::bit_cast<std::uint32_t>(v.x / w);
        argument.values[3 * i + 1] = std::bit_cast<std::uint32_t>(v.y / w);
        argument.values[3 * i + 2] = std::bit_cast<std::uint32_t>(v.z / w);
    };
    for (int i = 0; i < MaxClipPlanes; ++i) {
        const Vector3<float>& p = mClipPlanePositions[i];
        const Vector3<float>& n = mClipPlaneNormals[i];
        store(positions, i, m.transform(zemMath::Vector4<float>(p.x, p.y, p.z, 1.0f)));
        // The w of 0 keeps translation out of a normal. Under a pure shift by (0, 0, -500) the
        // position (10, 20, 30) becomes (10, 20, -470), while the normal (0, 0, 1) stays as it is.
        store(normals, i, m.transform(zemMath::Vector4<float>(n.x, n.y, n.z, 0.0f)));
    }
    mClippingProgram->argumentChanged.fire(positions);
    mClippingProgram->argumentChanged.fire(normals);
    if (state.material && state.material->transparency() != 0.0f) state.material->setTransparency(0.0f);
    setClipPlaneCount(0);
}

void c3DScene::onSkinRender(cNode&, zemGraphics::RenderState& state) {
    const float opacity = mSkinModel->getOpacity();
    // The mesh has no context object until it has been drawn once, so this holds only before the
    // first upload.
    const bool neverDrawn = !mSkinModel->getMeshNode()->contextObject();
    if (neverDrawn && opacity == 0.0f) {
        // Drawn once, nearly clear, so that it is uploaded before it is
        // first faded in; the next frame draws it as it is.
        if (state.material && state.material->transparency() != 0.95f) state.material->setTransparency(0.95f);
        // Asks for another frame, because this one shows the skin at 0.95 transparency although
        // its opacity is 0.
        sceneChanged.fire(false);
    } else if (state.material && state.material->transparency() != 1.0f - opacity) {
        state.material->setTransparency(1.0f - opacity);
    }
    // Only the count is set here. The positions and normals are those onCollectionRender uploaded
    // earlier in the same pass, which is why the collection has to be drawn before the skin.
    setClipPlaneCount(mClipPlaneCount);
}

// The scene keeps ownership, so the pointer lasts only until the set is removed with its dataset
// or plane. An index without a set gives null.
sImageGeneratorSet* c3DScene::getImageGeneratorSet(std::size_t index) const {
    return index < mImageGeneratorSets.size() ? mImageGeneratorSets[index].get() : nullptr;
}

// Without a dataset a plane gets no set yet; setDataset makes them for the planes already in the
// list.
void c3DScene::createImageGeneratorSet(const std::shared_ptr<cPlane>& plane) {
    if (!plane || !mDataset) return;
    const auto volume = mDataset->getColorVolume(0);
    if (!volume) return;
    auto generator = makeCoordinatedPlaneSliceGenerator(volume, cString("3D-") + plane->getName());
    generator->setVolumeTransform(mDataset->getColorVolumeTransform(0));
    // The grey image is shared by the sets and exists only for volumes of two bytes per voxel. Its
    // presence is what selects the grey path in applyPlaneImage and fitPlanes, so an old one must
    // not survive a change to another kind of volume.
    mGreySampleImage.reset();
    if (volume->getBytesPerVoxel() == 2)
        mGreySampleImage = std::make_unique<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                                zemMath::Dimension2<unsigned>(0, 0),
                                                                zemImaging::PixelFormat::Grey,
                                                                zemImaging::componentType16Bit);
    generator->setPixelSize(1.0f);
    generator->setSlice(zemMath::RigidBodyTransformT<float>(plane->transform->getTranslation(),
                                                            plane->transform->getRotation()));
    auto set = std::make_unique<sImageGeneratorSet>(std::move(generator), [this] { mSceneChangeRelay.notify(); });
    // Generators of planes that show no image stay idle here; planeDrawStateChanged enables them
    // when the plane first switches to an image.
    if (plane->getDrawState() == PlaneDrawState::Image && !set->colorGenerator->isEnabled()) {
        set->colorGenerator->setEnabled(true);
        set->colorGenerator->requestImage();
    }
    mImageGeneratorSets.push_back(std::move(set));
    refresh();
}

void c3DScene::removeImageGeneratorSet(const std::shared_ptr<cPlane>& plane, std::size_t index) {
    if (!plane) return;
    if (index >= mImageGeneratorSets.size())
        throw zemCore::cExceptionBase(cString("Index outside of array bounds"));
    mImageGeneratorSets.erase(mImageGeneratorSets.begin() + static_cast<std::ptrdiff_t>(index));
    refresh();
}

void c3DScene::planeDrawStateChanged(cPlane& plane, PlaneDrawState newState, PlaneDrawState) {
    if (newState == PlaneDrawState::Image) {
        const auto it = std::find_if(mPlanes.begin(), mPlanes.end(), [&](const auto& p) { return p.get() == &plane; });
        // A plane not in the list gives an index equal to the list's size, which the bounds check
        // below turns away. The same check covers the time without a dataset, when there are no
        // sets.
        const auto index = static_cast<std::size_t>(it - mPlanes.begin());
        if (index < mImageGeneratorSets.size() && !mImageGeneratorSets[index]->colorGenerator->isEnabled()) {
            mImageGeneratorSets[index]->colorGenerator->setEnabled(true);
            mImageGeneratorSets[index]->colorGenerator->requestImage();
        }
    }
    // The pins are laid out for the new axes before the change is announced, so a view that draws
    // in response finds them in place.
    refresh();
    sceneChanged.fire(false);
}

void c3DScene::applyPlaneImages() {
    for (std::size_t i = 0; i < mImageGeneratorSets.size() && i < mPlanes.size(); ++i)
        if (mPlanes[i]->getDrawState() == PlaneDrawState::Image) applyPlaneImage(*mImageGeneratorSets[i], *mPlanes[i]);
}

void c3DScene::applyPlaneImage(sImageGeneratorSet& set, cPlane& plane) {
    sImageGeneratorSet::sTarget target;
    target.image = plane.colorTexture->image().get();
    target.greySample = mGreySampleImage.get();
    // Only grey samples need the dataset's window and its outside value. The two-byte buffer is
    // enough because the grey image exists only for voxels of two bytes.
    if (target.greySample) {
        target.windowCenter = mDataset->getWindowCenter().getValue();
        target.windowWidth = mDataset->getWindowWidth().getValue();
        std::uint8_t outside[2] = {0, 0};
        mDataset->getColorVolume(0)->getOutsideValue(outside);
        std::memcpy(&target.outsideValue, outside, sizeof outside);
    }
    zemMath::TransformT<float> slice;
    // The plane moves only when an image was handed over, and to the slice that came with it, so
    // the picture and its place change together.
    if (set.handOver(target, slice)) sceneCopyTransform(slice, *plane.transform);
}

// Fits the planes to the volume under a new plane transform. It runs once when a dataset is set
// and again whenever that dataset announces a change.
void c3DScene::fitPlanes(const zemMath::RigidBodyTransformT<float>& planes) {
    if (!mDataset || mDataset->getColorVolumeCount() == 0) return;
    const auto volume = mDataset->getColorVolume(0);
    if (!volume) return;
    const sPlaneFitVolume fitVolume(mDataset->getColorVolumeTransform(0), volume->getCenter(), volume->getBounds());
    if (mPlanes.empty()) {
        refresh();
        return;
    }
    bool filledUpdated = false;
    bool imageMoved = false;
    for (std::size_t i = 0; i < mPlanes.size(); ++i) {
        if (i >= mImageGeneratorSets.size()) throw zemCore::cExceptionBase(cString("Index outside of array bounds"));
        cPlane& plane = *mPlanes[i];
        // Axis 0 is sagittal, 1 coronal and anything else transverse, with the same fallback as
        // sceneAxisVector.
        const Quaternion orientation = plane.getAxis() == 0   ? mDataset->getSagittalOrientation()
                                       : plane.getAxis() == 1 ? mDataset->getCoronalOrientation()
                                                              : mDataset->getTransverseOrientation();
        const sPlaneRectangle rectangle = fitPlaneRectangle(planes, orientation, fitVolume);

        cPlaneSliceGenerator& generator = *mImageGeneratorSets[i]->colorGenerator;
        const zemMath::TransformT<float> slice = generator.getSlice();
        if (sliceNeedsRefit(rectangle, slice)) {
            const zemMath::Dimension2<unsigned> size(static_cast<unsigned>(rectangle.width),
                                                     static_cast<unsigned>(rectangle.height));
            // The sides are cut to whole pixels, so 300.7 becomes 300. A rectangle with no width
            // or fewer than 10 rows keeps the previous image size, though its slice may still move
            // below.
            if (size.width != 0 && size.height >= 10) generator.setImageSize(size, mGreySampleImage != nullptr);
            // A change of size alone does not set the slice again; the centre has to be off by
            // more than the tolerance, or the rotation has to differ.
            if (!slice.getTranslation().equalsWithin(rectangle.centre, 0.01f) ||
                !Quaternion::isEquivalent(rectangle.rotation, slice.getRotation()))
                generator.setSlice(zemMath::RigidBodyTransformT<float>(rectangle.centre, rectangle.rotation));
        }

        zemGraphics::cTransform& node = *plane.transform;
        if (plane.getDrawState() == PlaneDrawState::Image) {
            // The node takes the rectangle with the next image; it counts as
            // moved only when both its place and its turn are off.
            if (!node.getTranslation().equalsWithin(rectangle.centre, 0.001f) &&
                !Quaternion::isEquivalent(node.getRotation(), rectangle.rotation))
                imageMoved = true;
        } else {
            // No image is awaited for a plane in another state, so its node takes the rectangle at
            // once.
            sceneCopyTransform(rectangle.toTransform(), node);
            if (plane.getDrawState() == PlaneDrawState::Filled) filledUpdated = true;
        }
    }
    // Hidden planes that clip nothing are no part of the picture (and lay
    // out no pin): their nodes and generators keep up, but no view needs a
    // frame for them.
    const bool pictured = std::any_of(mPlanes.begin(), mPlanes.end(), [](const std::shared_ptr<cPlane>& plane) {
        return plane->isShown() || plane->isClipping();
    });
    if (!pictured) return;
    // With a filled plane and no image plane counted as moved, a new frame is enough. In the other
    // cases the pins are laid out again.
    if (filledUpdated && !imageMoved)
        sceneChanged.fire(false);
    else
        refresh();
}

}  // namespace zemVolumeApp
