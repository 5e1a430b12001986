#include "app/views/cCrossSectionAreaMenuHandler.h"

#include "app/views/SaveViewImage.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"

#include "scenes/cCrossSectionScene.h"
#include "canvas/image/cImage.h"
#include "ui/menus/cMenuItem.h"
#include "core/text/cString.h"

namespace Lumivor {

namespace {

using zemCore::cString;

// The save command of each plane; other axes have none.
cString crossSectionSaveKey(std::int32_t axis) {
    switch (axis) {
        case 2: return cString(u"Save Cross Section Image As Axial");
        case 1: return cString(u"Save Cross Section Image As Coronal");
        case 0: return cString(u"Save Cross Section Image As Sagittal");
        default: return {};
    }
}

}  // namespace

cCrossSectionAreaMenuHandler::cCrossSectionAreaMenuHandler(std::weak_ptr<cCrossSectionArea> area)
    : mArea(std::move(area)) {
    cPropertyStore::instance().connect(KVRProperty::MenuManager, this,
                                       [this](KVRProperty, const std::any& value) { onMenuManager(value); });
}

cCrossSectionAreaMenuHandler::~cCrossSectionAreaMenuHandler() {
    leaveItems();
    cPropertyStore::instance().removeListeners(this);
}

void cCrossSectionAreaMenuHandler::onMenuManager(const std::any& value) {
    leaveItems();
    if (!value.has_value()) return;
    const auto manager = std::any_cast<std::shared_ptr<cMenuManager>>(value);
    if (manager) joinItems(*manager);
}

void cCrossSectionAreaMenuHandler::joinItems(cMenuManager& manager) {
    cApplicationParts& parts = getApplicationParts();
    const auto area = mArea.lock();
    if (!area) return;
    cPropertyStore& store = cPropertyStore::instance();
    const cString saveKey = crossSectionSaveKey(area->getAxis());
    const bool exported = store.getBool(KVRProperty::ExportImages) &&
                          area->getCrossSectionView()->getScene()->getColorVolumeIndex() == 0 && !saveKey.isEmpty();
    if (const auto item = exported ? parts.getMenuItem(manager, saveKey) : nullptr) {
        mSaveItem = item;
        item->triggered.addListener(identity(), [this](const zemUI::cMenuItem&) { saveImage(); });
        item->updateRequested.addListener(identity(), [this](bool& enabled, cString&) {
            const auto shown = mArea.lock();
            enabled = shown && shown->getCrossSectionView()->hasRenderContext();
        });
    }

    const auto numbers = parts.getMenuItem(manager, cString(u"Show Cross Section Numbers"));
    if (!numbers) return;
    mNumbersItem = numbers;
    // Every area joins the one item: the first to store a new state is the
    // one that fires it.
    numbers->checkedChanged.addListener(identity(), [](bool checked) {
        cPropertyStore& shared = cPropertyStore::instance();
        if (!shared.valueSlot(KVRProperty::ShowCrossSectionNumbers).has_value() ||
            shared.getBool(KVRProperty::ShowCrossSectionNumbers) != checked)
            shared.setValue(KVRProperty::ShowCrossSectionNumbers, checked);
    });
    store.connect(KVRProperty::ShowCrossSectionNumbers, numbersOwner(), [this](KVRProperty, const std::any& value) {
        if (const auto item = mNumbersItem.lock()) item->setChecked(value.has_value() && std::any_cast<bool>(value));
    });
    // Unset, the numbers are off.
    if (!store.valueSlot(KVRProperty::ShowCrossSectionNumbers).has_value()) numbers->setChecked(false);
}

void cCrossSectionAreaMenuHandler::leaveItems() {
    cPropertyStore::instance().removeListeners(numbersOwner());
    if (const auto item = mSaveItem.lock()) {
        item->triggered.removeListener(identity());
        item->updateRequested.removeListener(identity());
    }
    if (const auto item = mNumbersItem.lock()) item->checkedChanged.removeListener(identity());
    mSaveItem.reset();
    mNumbersItem.reset();
}

void cCrossSectionAreaMenuHandler::saveImage() {
    const auto area = mArea.lock();
    if (!area) return;
    const std::shared_ptr<cCrossSectionView>& view = area->getCrossSectionView();
    saveViewImage([&view](const zemMath::Color4<float>* background) { return view->renderImage({0, 0}, background); },
                  view->getScene().get());
}

}  // namespace Lumivor
