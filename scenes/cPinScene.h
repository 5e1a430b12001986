#pragma once

#include "scenes/pins/PinSetType.h"

#include "core/EventBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {
class NodeHit;
class cCamera;
}  // namespace zemGraphics

namespace zemVolumeApp {

class cPin;
class cPinSet;
class cVolumeAppDataset;

// The base of every scene that shows pins (the 3D scenes, the cross-section
// scenes, the prosection scene): what the pin sets, the pin manager and the
// views ask of a scene, and the section planes' frame in which pins are laid
// out against the planes. Owned by a shared pointer (its view's) before it
// hands itself to pin sets; main thread only, no lock of its own.
class cPinScene : public std::enable_shared_from_this<cPinScene> {
public:
    // The section axis of a scene without a section plane, and the answer of
    // nearestPlaneAxis for no axes.
    static constexpr std::int32_t NoPlaneAxis = 3;
    // The kinds of scene: the application's 3D scene, the dataset's 3D scene
    // and the cross-section scenes, the prosection scene.
    static constexpr std::int32_t ApplicationSceneKind = 0;
    static constexpr std::int32_t DatasetSceneKind = 1;
    static constexpr std::int32_t ProsectionSceneKind = 2;

    explicit cPinScene(bool followsModels);
    virtual ~cPinScene();

    virtual std::shared_ptr<cVolumeAppDataset> getDataset() = 0;
    virtual std::int32_t getPlaneAxis() { return NoPlaneAxis; }
    virtual std::shared_ptr<zemGraphics::cCamera> getCamera() { return nullptr; }
    virtual std::int32_t getSceneKind() { return DatasetSceneKind; }
    virtual void refresh() {}
    // Hangs the set's graph for this scene under the scene's pins node, or
    // takes it out.
    virtual void addPinSetGraph(std::shared_ptr<cPinSet> pinSet) = 0;
    virtual void removePinSetGraph(std::shared_ptr<cPinSet> pinSet) = 0;

    // The hit under the pointer; an invalid hit until a hover sets one,
    // never empty.
    const std::shared_ptr<zemGraphics::NodeHit>& getCurrentHit() const { return mCurrentHit; }
    bool showsPinSetType(PinSetType kind) const;
    bool followsModels() const { return mFollowsModels; }

    // The pin's coordinate along axis 0, 1 or 2 (the x, y, z of the planes'
    // frame: the dataset's plane transform), that is its signed distance from
    // that axis' plane; its magnitude unless signedOffset. 0 for any other
    // axis. Needs a dataset: callers check for one.
    float pinPlaneOffset(const cPin& pin, std::int32_t axis, bool signedOffset);
    // The axis of the list whose plane is nearest to the pin; the earlier one
    // of equally near axes; NoPlaneAxis for an empty list.
    std::int32_t nearestPlaneAxis(const cPin& pin, const std::vector<std::int32_t>& axes);

    // The scene's content changed and its view must redraw.
    zemCore::EventBase<bool> sceneChanged;

protected:
    // The kinds of pin sets this scene shows, in the order bound.
    std::vector<PinSetType> mShownPinSetTypes;

private:
    const bool mFollowsModels;
    std::shared_ptr<zemGraphics::NodeHit> mCurrentHit;
};

}  // namespace zemVolumeApp
