#pragma once

#include "scenes/VRControlPointer.h"
#include "scenes/c3DScene.h"
#include "scenes/cSceneServices.h"

#include "scene/nodes/cTransform.h"
#include "core/math/TransformT.h"
#include "core/text/cString.h"
#include "core/threads/cMutex.h"
#include "core/threads/cThreadBoundary.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zemGraphics {
class cRenderer;
class cSeparator;
class cText;
}  // namespace zemGraphics

namespace Lumivor {

class cXRTransformsNode;

// The 3D scene the application's model scene view shows: the dataset's 3D
// scene behind "VR_KVR", the transform that the XR transforms node places
// in the room, with the remote classroom users' controller pointers, the
// models they point at highlighted, and the label texts.
//
// Made once by the model scene view, with make_shared. Main thread, except
// the remote pointers: the classroom synchronisation adds and removes them
// from its own threads. The map of pointers is guarded by its lock; every
// change of the scene graph those calls cause is handed to the main thread.
class cKVR3DScene : public zemVolumeApp::c3DScene {
public:
    // Ordered by the string's less-than.
    using UserPointers = std::map<zemCore::cString, std::shared_ptr<VRControlPointer>>;

    // Needs the scene services installed. Throws std::bad_any_cast when
    // either label colour property holds no colour.
    explicit cKVR3DScene(std::shared_ptr<zemGraphics::cRenderer> renderer);
    ~cKVR3DScene() override;

    // Graphical pins face the camera in this scene.
    std::int32_t getSceneKind() override { return 0; }
    // The XR transforms node's, the identity without one.
    zemMath::TransformT<float> getWorldTransform() override;
    // A new dataset also reaches the XR transforms node, before "VR_KVR" is
    // inverted: whichever of this and the application's own dataset
    // announcement comes first, "VR_KVR" ends inverted. The dataset shown
    // already and an empty one leave "VR_KVR" as it is.
    void setDataset(std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset) override;
    // After the 3D scene's work: drops the pointer roots that were cleared,
    // and keeps the pointer highlights to the objects the remote pointers
    // point at now, one request per object.
    void updateClipPlanes(std::uintptr_t value) override;

    // Any thread. A new user's pointer is blue, named after the user and
    // shown; its root joins "userPointers" on the main thread. A user the
    // map holds gets the pointer it has, shown again.
    std::shared_ptr<VRControlPointer> addUserPointer(const zemCore::cString& user);
    // Any thread. The root stays in the graph, hidden (on the main thread),
    // until cleared; sceneChanged fires on the main thread either way.
    void removeUserPointer(const zemCore::cString& user);
    // Any thread. Every root under "userPointers" loses its name on the main
    // thread, so the next updateClipPlanes drops it.
    void clearUserPointers();
    // Any thread.
    UserPointers copyUserPointers() const;
    // The node's own values, axes and flags, sharing its children.
    zemGraphics::cTransform copyVRTransform() const;

    const std::shared_ptr<zemGraphics::cTransform>& getVRTransform() const { return mVRTransform; }
    const std::shared_ptr<cXRTransformsNode>& getXRTransformsNode() const { return mXRTransformsNode; }
    const std::shared_ptr<zemGraphics::cSeparator>& getUserPointersNode() const { return mUserPointersNode; }
    const std::shared_ptr<zemGraphics::cText>& getObjectTextNode() const { return mObjectTextNode; }
    const VRControlPointer& getLocalPointer() const { return mLocalPointer; }
    // Ascending, the objects highlighted for a remote pointer.
    const std::vector<std::uint16_t>& getPointedObjects() const { return mPointedObjects; }

private:
    std::uint64_t listenerOwner() const;
    void followPlaneManager(const sPlaneManagerEvents& events);
    void leavePlaneManager();

    std::shared_ptr<cSceneServices> mServices;
    std::shared_ptr<zemGraphics::cTransform> mVRTransform;
    std::shared_ptr<cXRTransformsNode> mXRTransformsNode;
    std::shared_ptr<zemGraphics::cSeparator> mTextNodesSeparator;
    std::shared_ptr<zemGraphics::cSeparator> mObjectTextSeparator;
    std::shared_ptr<zemGraphics::cText> mObjectTextNode;
    std::shared_ptr<zemGraphics::cSeparator> mUserPointersNode;
    // Hidden: the local user's own pointer is drawn by the headset.
    VRControlPointer mLocalPointer;
    // Guards mUserPointers only.
    mutable zemCore::cMutex mUserPointersMutex;
    UserPointers mUserPointers;
    std::vector<std::uint16_t> mPointedObjects;
    // The plane manager whose events the scene follows, and those events.
    std::weak_ptr<const void> mPlaneManager;
    zemCore::EventBase<float>* mPlaneOpacityEvent = nullptr;
    zemCore::EventBase<bool>* mPlanesDrawnEvent = nullptr;
    // Last: destroyed first, dropping the hand-overs that have not run.
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace Lumivor
