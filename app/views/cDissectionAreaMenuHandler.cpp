#include "app/views/cDissectionAreaMenuHandler.h"

#include "app/views/SaveViewImage.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cModelSceneView.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"

#include "canvas/image/cImage.h"
#include "ui/menus/cMenuItem.h"
#include "core/text/cString.h"

namespace Lumivor {

using zemCore::cString;

cDissectionAreaMenuHandler::cDissectionAreaMenuHandler(const std::shared_ptr<cDissectionArea>& area) : mArea(area) {
    cPropertyStore::instance().connect(KVRProperty::MenuManager, this,
                                       [this](KVRProperty, const std::any& value) { onMenuManager(value); });
}

cDissectionAreaMenuHandler::~cDissectionAreaMenuHandler() {
    leaveItems();
    cPropertyStore::instance().removeListeners(this);
}

void cDissectionAreaMenuHandler::onMenuManager(const std::any& value) {
    leaveItems();
    if (!value.has_value()) return;
    const auto manager = std::any_cast<std::shared_ptr<cMenuManager>>(value);
    if (manager) joinItems(*manager);
}

void cDissectionAreaMenuHandler::joinItems(cMenuManager& manager) {
    cApplicationParts& parts = getApplicationParts();
    if (const auto item = parts.getMenuItem(manager, cString(u"Save Dissection Image As"))) {
        mSaveItem = item;
        item->triggered.addListener(identity(), [this](const zemUI::cMenuItem&) { saveImage(); });
        item->updateRequested.addListener(identity(), [this](bool& enabled, cString&) {
            const auto area = mArea.lock();
            enabled = area && area->getController()->getModelSceneView()->hasRenderContext();
        });
    }

    const auto note = parts.getMenuItem(manager, cString(u"Show Lumivor Lite Warning"));
    if (!note) return;
    mNoteItem = note;
    note->checkedChanged.addListener(
        identity(), [](bool checked) { cPropertyStore::instance().setValue(KVRProperty::XRLiteSupport, checked); });
    cPropertyStore& store = cPropertyStore::instance();
    store.connect(KVRProperty::XRLiteSupport, noteOwner(), [this](KVRProperty, const std::any& value) {
        if (const auto item = mNoteItem.lock()) item->setChecked(value.has_value() && std::any_cast<bool>(value));
    });
    // Unset, the note is off.
    if (!store.valueSlot(KVRProperty::XRLiteSupport).has_value()) note->setChecked(false);
}

void cDissectionAreaMenuHandler::leaveItems() {
    cPropertyStore::instance().removeListeners(noteOwner());
    if (const auto item = mSaveItem.lock()) {
        item->triggered.removeListener(identity());
        item->updateRequested.removeListener(identity());
    }
    if (const auto item = mNoteItem.lock()) item->checkedChanged.removeListener(identity());
    mSaveItem.reset();
    mNoteItem.reset();
}

void cDissectionAreaMenuHandler::saveImage() {
    saveViewImage(
        [this](const zemMath::Color4<float>* background) -> std::unique_ptr<zemImaging::cImage> {
            const auto area = mArea.lock();
            return area ? area->renderImage(background) : nullptr;
        },
        nullptr);
}

}  // namespace Lumivor
