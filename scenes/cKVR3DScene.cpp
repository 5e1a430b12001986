/*
 * Builds the graph under "VR_KVR" once, in the constructor; later changes come from main-thread
 * calls and from tasks posted to mBoundary. A remote pointer lives in two places: the map, changed
 * at once under its lock on the caller's thread, and the node under "userPointers", changed by a
 * posted task. Clearing takes two steps: clearUserPointers blanks the root names, and the next
 * updateClipPlanes takes the blank ones out. That method also compares the objects pointed at with
 * mPointedObjects and sends the services just the differences. Plane manager events are passed on
 * as sceneChanged.
 */
#include "scenes/cKVR3DScene.h"

#include "scenes/cXRTransformsNode.h"

#include "render/cRenderer.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cText.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

namespace Lumivor {

using zemCore::cString;
using zemGraphics::cSeparator;
using zemGraphics::cTransform;

namespace {
// cMaterial's transparency: the label texts are nearly opaque.
constexpr float kvrTextTransparency = 0.05f;
}  // namespace

cKVR3DScene::cKVR3DScene(std::shared_ptr<zemGraphics::cRenderer> renderer) : mServices(getSceneServices()) {
    const zemMath::Color4<float> outline = mServices->getLabelOutlineColor();
    const zemMath::Color4<float> background = mServices->getLabelBackgroundColor();
    setLabelColors(zemMath::Color4<float>(1.0f, 1.0f, 1.0f, 1.0f), background, outline);

    mVRTransform = cTransform::create(cString("VR_KVR"));
    mUserPointersNode = cSeparator::create(cString("userPointers"));
    mObjectTextSeparator = cSeparator::create(cString("sepObjectText"));
    mObjectTextSeparator->exportFlags = zemGraphics::ExportCollapsed;
    mTextNodesSeparator = cSeparator::create(cString("sepTextNodes"));
    mTextNodesSeparator->exportFlags = zemGraphics::ExportCollapsed;
    getRootNode()->insertNode(mVRTransform, 0);

    mXRTransformsNode = std::make_shared<cXRTransformsNode>();
    // Needs mVRTransform made already. The renderer is moved away here and must not be used below.
    mXRTransformsNode->setUp(std::move(renderer), mVRTransform);

    mVRTransform->addNode(mLocalPointer.getRootNode());
    mVRTransform->addNode(mUserPointersNode);
    mVRTransform->addNode(mObjectTextSeparator);
    mVRTransform->addNode(mTextNodesSeparator);

    auto textMaterial = zemGraphics::cMaterial::create();
    textMaterial->setColor(zemMath::Color3<float>(1.0f, 1.0f, 1.0f));
    textMaterial->setTransparency(kvrTextTransparency);
    mObjectTextNode = createLabelText();
    mObjectTextNode->setEnabled(false);
    // Both separators share this one material object, so a later change to it shows in both.
    mObjectTextSeparator->addNode(textMaterial);
    mObjectTextSeparator->addNode(mObjectTextNode);
    mTextNodesSeparator->addNode(textMaterial);

    // The callback holds a bare this, so the destructor has to end the following.
    mServices->followPlaneManager(listenerOwner(),
                                  [this](const sPlaneManagerEvents& events) { followPlaneManager(events); });
}

cKVR3DScene::~cKVR3DScene() {
    // Stopped first, so that no newly announced manager can be joined after the current one has
    // been left.
    mServices->stopFollowing(listenerOwner());
    leavePlaneManager();
}

// The address is unique among living objects and stays the same, so what was added under it can be
// removed under it.
std::uint64_t cKVR3DScene::listenerOwner() const { return reinterpret_cast<std::uintptr_t>(this); }

void cKVR3DScene::followPlaneManager(const sPlaneManagerEvents& events) {
    // The old events must be left before their pointers are overwritten, or their listeners could
    // no longer be removed.
    leavePlaneManager();
    mPlaneManager = events.manager;
    mPlaneOpacityEvent = events.planeOpacityChanged;
    mPlanesDrawnEvent = events.planesDrawnChanged;
    mPlaneOpacityEvent->addListener(listenerOwner(), [this](float) { sceneChanged.fire(false); });
    mPlanesDrawnEvent->addListener(listenerOwner(), [this](bool) { sceneChanged.fire(false); });
}

void cKVR3DScene::leavePlaneManager() {
    // The event pointers are raw and count only while the manager lives. Before the first manager
    // the weak pointer is empty, and this return also keeps the null event pointers from being
    // used.
    if (!mPlaneManager.lock()) return;
    mPlaneOpacityEvent->removeListener(listenerOwner());
    mPlanesDrawnEvent->removeListener(listenerOwner());
    mPlaneManager.reset();
}

zemMath::TransformT<float> cKVR3DScene::getWorldTransform() {
    if (!mXRTransformsNode) return zemMath::TransformT<float>();
    return mXRTransformsNode->getWorldTransform();
}

void cKVR3DScene::setDataset(std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset) {
    // Inverting twice would put the placement back: only a real switch inverts.
    const bool switched = dataset != getDataset();
    // Also runs for an empty dataset and for the one shown already; only the steps after the check
    // are skipped.
    c3DScene::setDataset(dataset);
    if (!dataset || !switched) return;
    mXRTransformsNode->datasetChanged(dataset);
    mVRTransform->invert();
}

void cKVR3DScene::updateClipPlanes(std::uintptr_t value) {
    c3DScene::updateClipPlanes(value);
    // The index stays put after a removal because the next child moves into its place. With the
    // names "", "", "Ann", two removals happen at index 0, then "Ann" is kept and the loop ends at
    // 1.
    for (std::uint64_t i = 0; i < mUserPointersNode->childCount();) {
        if (mUserPointersNode->child(i)->name().isEmpty())
            mUserPointersNode->removeNodeAt(i);
        else
            ++i;
    }

    // The model manager is called without the lock held.
    const UserPointers pointers = copyUserPointers();
    // A set, so two users pointing at one object count once.
    std::set<std::uint16_t> pointedNow;
    for (const auto& [user, pointer] : pointers) {
        const std::uint16_t object = pointer->getPointedObject();
        if (object == 0) continue;
        pointedNow.insert(object);
        // Finds the object or the place that keeps the vector ascending. With 3 and 9 held, object
        // 5 goes in before 9 and is highlighted, while 9 is found and sends no request.
        const auto place = std::lower_bound(mPointedObjects.begin(), mPointedObjects.end(), object);
        if (place != mPointedObjects.end() && *place == object) continue;
        mPointedObjects.insert(place, object);
        mServices->setPointerHighlight(object, true);
    }
    for (auto it = mPointedObjects.begin(); it != mPointedObjects.end();) {
        if (pointedNow.count(*it)) {
            ++it;
            continue;
        }
        // Copied out first, because erasing invalidates the iterator.
        const std::uint16_t object = *it;
        it = mPointedObjects.erase(it);
        mServices->setPointerHighlight(object, false);
    }
}

std::shared_ptr<VRControlPointer> cKVR3DScene::addUserPointer(const cString& user) {
    std::shared_ptr<VRControlPointer> pointer;
    bool added = false;
    {
        // Lookup and insertion share one lock, so two threads adding the same user get the same
        // pointer.
        std::lock_guard held(mUserPointersMutex);
        const auto found = mUserPointers.find(user);
        if (found != mUserPointers.end()) {
            pointer = found->second;
        } else {
            // Not in the graph yet, so it may be made on this thread.
            pointer = std::make_shared<VRControlPointer>();
            pointer->setColor({0.0f, 0.0f, 1.0f});
            pointer->setTipColor({0.0f, 0.0f, 1.0f, 1.0f});
            // The name also keeps the root in the graph, since updateClipPlanes takes out roots
            // with an empty one.
            pointer->getRootNode()->setName(user);
            pointer->setVisible(true);
            mUserPointers.emplace(user, pointer);
            added = true;
        }
    }
    if (added)
        mBoundary.post([this, root = pointer->getRootNode()] { mUserPointersNode->addNode(root); });
    else
        mBoundary.post([pointer] { pointer->setVisible(true); });
    return pointer;
}

void cKVR3DScene::removeUserPointer(const cString& user) {
    std::shared_ptr<VRControlPointer> removed;
    {
        std::lock_guard held(mUserPointersMutex);
        const auto found = mUserPointers.find(user);
        if (found != mUserPointers.end()) {
            removed = found->second;
            mUserPointers.erase(found);
        }
    }
    // The captured pointer keeps the object alive until it is hidden, although the map has let go
    // of it. For an unknown user it is empty and only the event fires.
    mBoundary.post([this, removed] {
        if (removed) removed->setVisible(false);
        sceneChanged.fire(false);
    });
}

void cKVR3DScene::clearUserPointers() {
    {
        std::lock_guard held(mUserPointersMutex);
        // Copies taken from now on are empty while the roots still wait for the task, so the next
        // updateClipPlanes also takes the highlights off.
        mUserPointers.clear();
    }
    mBoundary.post([this] {
        for (std::uint64_t i = 0; i < mUserPointersNode->childCount(); ++i)
            mUserPointersNode->child(i)->setName(cString());
        sceneChanged.fire(false);
    });
}

cKVR3DScene::UserPointers cKVR3DScene::copyUserPointers() const {
    std::lock_guard held(mUserPointersMutex);
    // Copies the map but shares the pointers, so a caller can walk it without holding the lock.
    return mUserPointers;
}

cTransform cKVR3DScene::copyVRTransform() const { return *mVRTransform; }

}  // namespace Lumivor
