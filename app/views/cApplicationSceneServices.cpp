#include "app/views/cApplicationSceneServices.h"

#include "app/views/ViewsManagers.h"
#include "app/views/cModelManager.h"
#include "app/views/cPlaneManager.h"
#include "app/core/cPropertyStore.h"

#include "volume/cLumivorDataset.h"
#include "core/cExceptionBase.h"

#include <any>
#include <utility>

namespace Lumivor {

namespace {

// The store keys its owner-bound listeners by the owner's address; the
// scenes hand their owners over as such numbers.
const void* ownerAddress(std::uint64_t owner) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(owner));
}

zemMath::Color4<float> colorProperty(KVRProperty property) {
    return std::any_cast<zemMath::Color4<float>>(cPropertyStore::instance().valueSlot(property));
}

}  // namespace

zemMath::Color4<float> cApplicationSceneServices::getLabelBackgroundColor() {
    return colorProperty(KVRProperty::LabelBackgroundColor);
}

zemMath::Color4<float> cApplicationSceneServices::getLabelOutlineColor() {
    return colorProperty(KVRProperty::LabelBorderColor);
}

void cApplicationSceneServices::followCurrentDataset(std::uint64_t owner, DatasetFunction function) {
    cPropertyStore::instance().connect(
        KVRProperty::ActiveDataset, ownerAddress(owner),
        [function = std::move(function)](KVRProperty, const std::any& value) {
            function(value.has_value() ? std::any_cast<std::shared_ptr<cLumivorDataset>>(value) : nullptr);
        });
}

void cApplicationSceneServices::followPlaneManager(std::uint64_t owner, PlaneManagerFunction function) {
    // KVRProperty::UIManager is joined too, as the seam promises its callers
    // (one connection per property under the owner); its calls stop here.
    const auto listener = [function = std::move(function)](KVRProperty property, const std::any& value) {
        if (property != KVRProperty::PlaneManager || !value.has_value()) return;
        const auto manager = std::any_cast<std::shared_ptr<cPlaneManager>>(value);
        if (!manager) return;
        function(sPlaneManagerEvents{manager, &manager->planeOpacityChanged, &manager->planesDrawnChanged});
    };
    try {
        cPropertyStore::instance().connectMany({KVRProperty::PlaneManager, KVRProperty::UIManager},
                                               ownerAddress(owner), listener);
    } catch (const char* refusal) {
        // The events refuse a second listener of one owner with a narrow
        // string; the seam promises its callers an exception of ours.
        throw zemCore::cExceptionBase(zemCore::cString(refusal));
    }
}

void cApplicationSceneServices::stopFollowing(std::uint64_t owner) {
    cPropertyStore::instance().removeListeners(ownerAddress(owner));
}

void cApplicationSceneServices::setPointerHighlight(std::uint16_t object, bool highlighted) {
    if (const auto models = modelManager())
        models->refreshObject(object, highlighted);
}

}  // namespace Lumivor
