/*
 * Lets a scene test play the application's part: the test puts in colours, a dataset and a plane
 * manager, and the scene gets them through the overridden calls. Followers register under an owner
 * number and are called at once if there is something to hand over, then again at each change,
 * until stopFollowing drops them. Highlights go the other way, from the scene into a list the test
 * compares.
 */
#pragma once

#include "scenes/cSceneServices.h"

#include "core/EventBase.h"
#include "core/cExceptionBase.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace LumivorTest {

using Lumivor::cSceneServices;
using Lumivor::sPlaneManagerEvents;

// The plane manager's two events, as the application's manager holds them.
struct sFakePlaneManager {
    zemCore::EventBase<float> opacityChanged;
    zemCore::EventBase<bool> planesDrawnChanged;
};

// The application's services as the scene tests need them: properties set
// by the test, listeners called as the property store calls them, and the
// model manager's pointer highlights recorded in order.
class cFakeSceneServices : public cSceneServices {
public:
    struct sHighlight {
        std::uint16_t object;
        bool highlighted;
        bool operator==(const sHighlight&) const = default;
    };

    zemMath::Color4<float> getLabelBackgroundColor() override { return colorOrThrow(labelBackground); }
    zemMath::Color4<float> getLabelOutlineColor() override { return colorOrThrow(labelOutline); }

    void followCurrentDataset(std::uint64_t owner, DatasetFunction function) override {
        // Following again under the same owner replaces the function, whereas followPlaneManager
        // throws for a repeated owner.
        mDatasetListeners[owner] = function;
        // Tests the flag and not the pointer, so a null dataset that was set also reaches a late
        // follower.
        if (mHasDataset) function(mDataset);
    }
    void followPlaneManager(std::uint64_t owner, PlaneManagerFunction function) override {
        if (mPlaneListeners.count(owner)) throw zemCore::cExceptionBase(u"Duplicate identifier not allowed");
        mPlaneListeners[owner] = function;
        if (mPlaneManager) function(planeEvents());
    }
    void stopFollowing(std::uint64_t owner) override {
        mDatasetListeners.erase(owner);
        mPlaneListeners.erase(owner);
    }
    void setPointerHighlight(std::uint16_t object, bool highlighted) override {
        highlights.push_back({object, highlighted});
    }

    // KVRProperty::ActiveDataset changes.
    void setCurrentDataset(std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset) {
        mDataset = std::move(dataset);
        mHasDataset = true;
        // Loops over a copy, because a called function may follow or stop following, and erasing
        // the current entry of the map would break the loop.
        const auto listeners = mDatasetListeners;
        for (const auto& [owner, function] : listeners) function(mDataset);
    }
    // KVRProperty::PlaneManager changes.
    void publishPlaneManager(std::shared_ptr<sFakePlaneManager> manager) {
        mPlaneManager = std::move(manager);
        const auto listeners = mPlaneListeners;
        for (const auto& [owner, function] : listeners) function(planeEvents());
    }
    // An owner that follows both the dataset and the plane manager counts as two.
    std::size_t followerCount() const { return mDatasetListeners.size() + mPlaneListeners.size(); }

    // Resetting either colour makes its getter throw std::bad_any_cast.
    std::optional<zemMath::Color4<float>> labelBackground = zemMath::Color4<float>(0.0f, 0.0f, 0.0f, 0.5f);
    std::optional<zemMath::Color4<float>> labelOutline = zemMath::Color4<float>(0.2f, 0.2f, 0.2f, 1.0f);
    std::vector<sHighlight> highlights;

private:
    static zemMath::Color4<float> colorOrThrow(const std::optional<zemMath::Color4<float>>& color) {
        if (!color) throw std::bad_any_cast();
        return *color;
    }
    sPlaneManagerEvents planeEvents() const {
        // Both event pointers point into the manager, so they hold only as long as it lives.
        return {mPlaneManager, &mPlaneManager->opacityChanged, &mPlaneManager->planesDrawnChanged};
    }

    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
    bool mHasDataset = false;
    std::shared_ptr<sFakePlaneManager> mPlaneManager;
    std::map<std::uint64_t, DatasetFunction> mDatasetListeners;
    std::map<std::uint64_t, PlaneManagerFunction> mPlaneListeners;
};

}  // namespace LumivorTest
