/*
 * Owns the model scene view and its two text overlays: the name of the hovered structure and a
 * note on the triangle load of headsets. Property changes, the hovered number, the label font's
 * size and the view's events all end in the same few update methods, which read the property store
 * afresh. Listeners capture a bare pointer to the controller, so the destructor has to detach
 * them. Text is set before visibility is worked out, because an empty structure label is hidden.
 */
#include "app/views/cDissectionAreaController.h"

#include "app/core/CoreManagers.h"
#include "app/views/HoverActive.h"
#include "app/views/LabelSizePreview.h"
#include "app/views/cModelSceneView.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "volume/cLumivorDataset.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"
#include "render/cRenderer.h"
#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "core/Number.h"
#include "core/text/LocalizedString.h"
#include "core/math/Color4.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

namespace Lumivor {

namespace {

// Triangles a frame may have for each headset.
constexpr int kQuest3Budget = 1000000;
constexpr int kQuest2Budget = 550000;

}  // namespace

cDissectionAreaController::cDissectionAreaController()
    : mView(std::make_shared<cModelSceneView>(
          std::vector<zemVolumeApp::PinSetType>{zemVolumeApp::PinSetType::Dataset, zemVolumeApp::PinSetType::User3D})) {
    cPropertyStore& store = cPropertyStore::instance();
    // These casts throw std::bad_any_cast if a slot holds no float colour, so both colours must be
    // in the store before a controller is made.
    const auto background = std::any_cast<zemMath::Color4<float>>(store.valueSlot(KVRProperty::LabelBackgroundColor));
    const auto border = std::any_cast<zemMath::Color4<float>>(store.valueSlot(KVRProperty::LabelBorderColor));
    const auto font = store.getFont(KVRProperty::LabelFont);

    mStructureLabel = std::make_shared<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::Top));
    mStructureLabel->setFont(font);
    mStructureLabel->setBackgroundColor(background);
    mStructureLabel->setBorderColor(border);
    mStructureLabel->setTrimming(zemGraphics::TextTrimming::EllipsisCharacter);

    mXRNoteLabel = std::make_shared<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Bottom));
    // The note gets its own copy of the font. Setting size 12 on the shared one would resize the
    // structure label too.
    auto noteFont = font ? std::make_shared<zemGraphics::cFont>(*font) : zemGraphics::cFont::create();
    noteFont->setSize(12);
    mXRNoteLabel->setFont(std::move(noteFont));
    mXRNoteLabel->setBackgroundColor(background);
    mXRNoteLabel->setBorderColor(border);

    // Both labels must exist by now, because the visibility update touches both of them.
    updateStructureLabel();
    updateLabelVisibility();
    mView->addTextRegion(mStructureLabel);
    mView->addTextRegion(mXRNoteLabel);

    // The labels share the view's height, each with a margin of 4. A view of 800 by 601 gives a
    // half of 300: the name gets 792 by 292 at y 4, the note the same size at y 304. The integer
    // division leaves the odd row unused.
    mView->boundsChanged.addListener(
        listenerOwner(), [this](const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>&) {
            const float w = static_cast<float>(bounds.width);
            const int half = bounds.height / 2;
            const float h = static_cast<float>(half);
            mStructureLabel->setBounds({4.0f, 4.0f, w - 8.0f, h - 8.0f}, false);
            mXRNoteLabel->setBounds({4.0f, h + 4.0f, w - 8.0f, h - 8.0f}, false);
        });
    mView->getHoverActiveEvent().addListener(listenerOwner(), [this](bool) { updateLabelVisibility(); });

    store.connectMany({KVRProperty::HoveredStructure, KVRProperty::ShowLabels, KVRProperty::LabelsAlwaysShown}, this,
                      [this](KVRProperty property, std::any value) { onLabelProperty(property, std::move(value)); });
    store.connect(KVRProperty::XRLiteSupport, this,
                  [this](KVRProperty property, std::any value) { onXRNoteProperty(property, std::move(value)); });
}

// The view is shared and can outlive the controller, so the listeners on it are removed here along
// with those on the store, the hovered number and the font.
cDissectionAreaController::~cDissectionAreaController() {
    cPropertyStore::instance().removeListeners(this);
    followHovered(nullptr);
    followFontSize(false);
    mView->getRenderer()->frameRendered.removeListener(listenerOwner());
    mView->boundsChanged.removeListener(listenerOwner());
    mView->getHoverActiveEvent().removeListener(listenerOwner());
}

void cDissectionAreaController::onLabelProperty(KVRProperty property, std::any value) {
    switch (property) {
    case KVRProperty::HoveredStructure:
        // The property carries a shared number object, not the value itself. A property change
        // swaps the object to listen to; a new hovered structure arrives through that object's own
        // changed event.
        followHovered(value.has_value() ? std::any_cast<std::shared_ptr<zemCore::Number<int>>>(value) : nullptr);
        updateStructureLabel();
        break;
    case KVRProperty::ShowLabels:
        updateLabelVisibility();
        break;
    case KVRProperty::LabelsAlwaysShown:
        // The font's size matters to the text only while the size preview is shown, so it is
        // followed only then. An empty value counts as false.
        followFontSize(value.has_value() && std::any_cast<bool>(value));
        updateStructureLabel();
        mView->repaint();
        break;
    default:
        break;
    }
}

void cDissectionAreaController::onXRNoteProperty(KVRProperty, std::any value) {
    const bool shown = value.has_value() && std::any_cast<bool>(value);
    // Comparing with the current state keeps a repeated true from adding a second frame listener.
    if (shown != mFollowingFrames) {
        auto& frames = mView->getRenderer()->frameRendered;
        if (shown)
            frames.addListener(listenerOwner(), [this] { updateXRNote(); });
        else
            frames.removeListener(listenerOwner());
        mFollowingFrames = shown;
    }
    updateLabelVisibility();
}

void cDissectionAreaController::followHovered(std::shared_ptr<zemCore::Number<int>> hovered) {
    // The old number is left before the new one is taken, otherwise it would go on updating the
    // label. Null just ends the following.
    if (mHovered) mHovered->changed.removeListener(listenerOwner());
    mHovered = std::move(hovered);
    if (mHovered) mHovered->changed.addListener(listenerOwner(), [this](int, int) { updateStructureLabel(); });
}

void cDissectionAreaController::followFontSize(bool follow) {
    if (mFollowedFont) mFollowedFont->sizeChanged.removeListener(listenerOwner());
    // The font is fetched again on each call, after the listener on the old one has gone, so a
    // replaced label font is picked up when following is turned on again.
    mFollowedFont = follow ? cPropertyStore::instance().getFont(KVRProperty::LabelFont) : nullptr;
    if (mFollowedFont)
        mFollowedFont->sizeChanged.addListener(listenerOwner(), [this](int) {
            updateStructureLabel();
            mView->repaint();
        });
}

// The previous dataset is not needed here; the view takes the new one, which may be null.
void cDissectionAreaController::onDatasetChanged(std::shared_ptr<cLumivorDataset> dataset,
                                                 std::shared_ptr<cLumivorDataset>) {
    mDataset = std::move(dataset);
    mView->setDataset(mDataset);
}

void cDissectionAreaController::updateStructureLabel() {
    cPropertyStore& store = cPropertyStore::instance();
    zemCore::cString text;
    // With labels always shown, the text is a preview for the font's size and the hovered object
    // is not consulted. A missing font counts as size 0.
    if (store.getBool(KVRProperty::LabelsAlwaysShown)) {
        const auto font = store.getFont(KVRProperty::LabelFont);
        text = labelSizePreview(font ? font->size() : 0);
    } else {
        const auto hovered = store.getIntNumber(KVRProperty::HoveredStructure);
        // Without a hovered number the object is 0, and the ids below are left out for it.
        const int object = hovered ? hovered->getValue() : 0;
        const auto dataset = activeDataset(store);
        const auto structure = dataset && dataset->getStateModel()
                                   ? dataset->getStateModel()->getStructureForObject(static_cast<std::uint16_t>(object))
                                   : nullptr;
        if (structure) text = structure->formatName(zemCore::cString(u"\r\n"), zemCore::cString(u" - "));
        // The ids are added even if no structure is found: object 7 without one gives the text "
        // (Structure Id: 0, Mask Id: 7)".
        if (store.getBool(KVRProperty::DisplayIds) && object != 0)
            text += zemCore::cString::format(" (Structure Id: %d, Mask Id: %d)",
                                             structure ? static_cast<int>(structure->getIdentifier()) : 0, object);
    }
    mStructureLabel->setText(text);
    // Visibility follows the text, so it is worked out again after each change; the label would
    // otherwise stay hidden after its first empty text.
    updateLabelVisibility();
}

void cDissectionAreaController::updateLabelVisibility() {
    cPropertyStore& store = cPropertyStore::instance();
    // A hold with Move or Rotate names what lies under the finger too.
    const bool held = (isCurrentTool(*mView, ToolType::Move) || isCurrentTool(*mView, ToolType::Rotate)) &&
                      mView->isHeld();
    const bool show = (isHoverActive(*mView) || held) && store.getBool(KVRProperty::ShowLabels);
    // LabelsAlwaysShown overrides both the tool and ShowLabels, but not the rule that an empty
    // label stays hidden.
    mStructureLabel->setVisible((show || store.getBool(KVRProperty::LabelsAlwaysShown)) &&
                                !mStructureLabel->text().isEmpty());
    mXRNoteLabel->setVisible(store.getBool(KVRProperty::XRLiteSupport));
}

void cDissectionAreaController::updateXRNote() {
    // Runs after each rendered frame while the note is on, so the verdict follows the triangle
    // count of the whole frame.
    mXRNoteLabel->setText(xrNoteText(mView->getRenderer()->stageTriangleCount(zemGraphics::cRenderer::WholeFrame)));
}

// A count equal to a budget is still OK. With 800000 triangles the Quest 3 line says OK and the
// Quest 2 line says Warning; above 1000000 both warn.
zemCore::cString cDissectionAreaController::xrNoteText(int triangles) {
    zemCore::cString text(u"Quest 3:\t");
    text += triangles > kQuest3Budget ? u"Warning" : u"OK";
    text += u"\nQuest 2:\t";
    text += triangles > kQuest2Budget ? u"Warning" : u"OK";
    return text;
}

}  // namespace Lumivor
