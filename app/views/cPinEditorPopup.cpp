/*
 * Builds and runs the popup that edits one pin: its label with structure suggestions, its
 * structure, its colour and its deletion. create builds the rows first; setPin then fills them and
 * listens to the pin. Edits go from the widgets straight to the pin, whose changed event brings
 * refreshFromPin back to update the widgets, and mUpdatingPin keeps that refresh from rewriting
 * the label field while its text is being passed on. The suggestions come from the related
 * structure manager, which must be told whenever the pin or its structure changes. Deleting only
 * records an edit action and hides the popup.
 */
#include "app/views/cPinEditorPopup.h"

#include "app/core/CoreManagers.h"
#include "app/views/cPinEditorRelatedStructureManager.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "scenes/pins/cPin.h"
#include "ui/dialogs/makePanelWithLayout.h"
#include "ui/input/InputEventTypes.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cColorPalette.h"
#include "ui/views/cImageViewer.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cTextField.h"
#include "ui/widgets/cToggleButtonGroup.h"
#include "ui/windows/cWindow.h"
#include "canvas/cTextRegion.h"
#include "canvas/imageset/cImageSet.h"
#include "termdb/cMorphidex.h"
#include "termdb/cStructure.h"
#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Inset.h"
#include "core/text/LocalizedString.h"

#include <any>
#include <utility>

namespace Lumivor {

namespace {

constexpr int kPopupInset = 6;
constexpr int kRowGap = 8;
constexpr int kSwatchSize = 30;
constexpr int kDeleteRightInset = 10;
constexpr int kSuggestionRightMargin = 12;
// Localized string ids for the tooltips of the two buttons beside the label field.
constexpr std::int32_t kAnatomyNameString = 971;
constexpr std::int32_t kNumberString = 972;
// The structure's name beside the label: 127 of 255 grey.
const zemMath::Color4<float> kStructureTextColor{0.498f, 0.498f, 0.498f, 1.0f};

std::shared_ptr<zemUI::cImageButton> makeIconButton(const char* imageName) {
    auto button = std::make_shared<zemUI::cImageButton>(zemCore::cString());
    button->setImageSet(std::shared_ptr<zemUI::cImageSet>(zemUI::makeTemplateButtonImageSet(imageName)));
    button->setTextLocation(zemUI::TextLocation::ImageOnly);
    button->setSizeToImage(true);
    return button;
}

// Scales bytes from 0 to 255 into the range 0 to 1: 51 becomes 0.2. The f suffix keeps the
// division in floating point; an integer one would give 0 for all but 255.
zemMath::Color3<float> colorOf(const zemMath::Color4<unsigned char>& color) {
    return {color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f};
}

// Exact comparison works for colours picked here, because the pin is given the very floats its
// swatch holds. A colour that differs at all from the palette's matches no swatch.
bool sameColor(const zemMath::Color3<float>& one, const zemMath::Color3<float>& other) {
    return one.red == other.red && one.green == other.green && one.blue == other.blue;
}

}  // namespace

cPinEditorPopup::cPinEditorPopup(std::shared_ptr<zemUI::cWindow> owner)
    : zemUI::cPopupWindow(std::move(owner), true, false, true),
      mRelatedStructures(std::make_shared<cPinEditorRelatedStructureManager>()) {
    setBounds({0, 0, 100, 400});
}

// ensurePeer is virtual and builds the rows, so it runs once the object is fully constructed and
// held by its shared pointer.
std::shared_ptr<cPinEditorPopup> cPinEditorPopup::create(std::shared_ptr<zemUI::cWindow> owner) {
    auto popup = std::make_shared<cPinEditorPopup>(std::move(owner));
    popup->ensurePeer();
    return popup;
}

// The pin can outlive the popup, and its listener holds this object, so it must be taken off under
// the same key that setPin used.
cPinEditorPopup::~cPinEditorPopup() {
    if (mPin) mPin->changed.removeListener(owner());
}

void cPinEditorPopup::ensurePeer() {
    zemUI::cPopupWindow::ensurePeer();
    // The base call runs each time, but the rows are built once; a second build would add a second
    // set of widgets and replace the members that point to the first.
    if (mContentBuilt) return;
    mContentBuilt = true;
    buildContent();
}

void cPinEditorPopup::buildContent() {
    setInsets({kPopupInset, kPopupInset, kPopupInset, kPopupInset});
    auto column = std::make_shared<zemUI::cColumnLayoutManager>(kRowGap);
    column->setDistribution(zemUI::cColumnLayoutManager::kPreferredHeights);
    auto [content, layout] = zemUI::makePanelWithLayout(column);
    insertComponent(content, kAppend);
    layout->addComponent(buildLabelRow(), 0.0f, kAppend);
    layout->addComponent(buildStructureRow(), 0.0f, kAppend);
    layout->addComponent(buildColorRow(), 0.0f, kAppend);
    layout->addComponent(buildDeleteRow(), 0.0f, kAppend);
}

std::shared_ptr<zemUI::cComponent> cPinEditorPopup::buildLabelRow() {
    auto border = std::make_shared<zemUI::cBorderLayoutManager>();
    border->setStretchToFill(false);
    auto [row, layout] = zemUI::makePanelWithLayout(border);

    mLabelField = std::make_shared<zemUI::cTextField>();
    mLabelField->setSelectAllOnFocus(true);
    mLabelField->setCompletionAcceptMode(zemUI::cTextField::kAcceptHidesPopup);
    // Other languages get two lines per suggestion and a taller row, 36 instead of 24, to hold
    // both.
    const bool english = zemCore::cLocale::current().getCode() == u"en";
    mLabelField->setCompletionOption(zemUI::cTextField::kOptionLinesPerRow, english ? 1 : 2);
    mLabelField->setCompletionOption(zemUI::cTextField::kOptionMinimumRowHeight, english ? 24 : 36);
    // The pin and scene are read when editing starts, not when the row is built, so one field
    // serves each pin in turn. The scene is held weakly, so a scene that is gone is passed as
    // null.
    mLabelField->editingStarted.addListener(owner(), [this] {
        if (const auto pins = pinManager()) pins->beginPinEditing(mPin, mScene.lock());
    });
    mLabelField->editingEnded.addListener(owner(), [] {
        if (const auto pins = pinManager()) pins->endPinEditing();
    });
    // Only the press of Enter closes the popup, and it is marked consumed; other keys and the
    // release leave action as it came.
    mLabelField->keyEvent.addListener(owner(), [this](const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action) {
        if (event.keyType() != zemUI::kEnterKey || event.action() != zemUI::KeyEventKind::Pressed) return;
        action = zemUI::KeyConsumed;
        setVisible(false);
    });
    mLabelField->textChanged.addListener(owner(), [this](const zemCore::cString& text) { onLabelTextChanged(text); });
    // The filter must be set before the suggestions are fetched. The index that completionChosen
    // later reports is used by chooseStructure as an index into the manager's filtered list, so
    // the suggestions and that list must keep the same order.
    mLabelField->setCompletionProvider([this](const zemCore::cString& text) {
        mRelatedStructures->setFilterText(text);
        return mRelatedStructures->getSuggestions();
    });
    mLabelField->completionChosen.addListener(owner(),
                                              [this](int index, const zemCore::cString&) { chooseStructure(index); });
    layout->addComponent(mLabelField, zemUI::cBorderLayoutManager::kCentre, kAppend);
    // The layout may still move the field or size the popup once it is
    // displayable: the list follows.
    mLabelField->boundsChanged.addListener(
        owner(), [this](const zemMath::Rectangle<int>&, const zemMath::Rectangle<int>&) { updateSuggestionInset(); });
    boundsChanged.addListener(
        owner(), [this](const zemMath::Rectangle<int>&, const zemMath::Rectangle<int>&) { updateSuggestionInset(); });

    auto buttonsLayout = std::make_shared<zemUI::cRowLayoutManager>(kRowGap);
    buttonsLayout->setUsePreferredWidths(true);
    auto [buttons, buttonsRow] = zemUI::makePanelWithLayout(buttonsLayout);
    mStructureNameButton = makeIconButton("PinStructureNameIcon");
    mStructureNameButton->setToolTipText(zemCore::getLocalizedString(kAnatomyNameString));
    mStructureNameButton->actionPerformed.addListener(owner(), [this] { nameFromStructure(); });
    mNumberButton = makeIconButton("PinNumberIcon");
    mNumberButton->setToolTipText(zemCore::getLocalizedString(kNumberString));
    mNumberButton->actionPerformed.addListener(owner(), [this] { numberPin(); });
    buttonsRow->addComponent(mStructureNameButton, 0.0f, kAppend);
    buttonsRow->addComponent(mNumberButton, 0.0f, kAppend);
    layout->addComponent(buttons, zemUI::cBorderLayoutManager::kRight, kAppend);
    return row;
}

std::shared_ptr<zemUI::cComponent> cPinEditorPopup::buildStructureRow() {
    auto [row, layout] = zemUI::makePanelWithLayout(std::make_shared<zemUI::cBorderLayoutManager>());
    auto icon = std::make_shared<zemUI::cImageViewer>();
    icon->setBackgroundMode(3);
    try {
        icon->setImage(zemUI::cImageSet::loadImage(zemCore::cString(u"AnatomyStructureIcon")));
    } catch (const zemCore::cExceptionBase&) {
        // A program without its pictures shows the name without the icon.
    }
    icon->updatePreferredSize();
    layout->addComponent(icon, zemUI::cBorderLayoutManager::kLeft, kAppend);

    mStructureLabel = zemUI::makeTransparentLabel(
        zemCore::cString(), static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Bottom), nullptr);
    // Cutting in the middle keeps the end of the name, where a side would otherwise be the first
    // thing lost in a narrow popup.
    mStructureLabel->setLineBreakMode(zemUI::LineBreakMode::TruncateMiddle);
    // Replaces the bottom alignment the label was created with.
    mStructureLabel->setAlignment(static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::VCenter));
    mStructureLabel->setTextColor(kStructureTextColor);
    layout->addComponent(mStructureLabel, zemUI::cBorderLayoutManager::kCentre, kAppend);

    mClearStructureButton = makeIconButton("PinStructureClearIcon");
    mClearStructureButton->actionPerformed.addListener(owner(), [this] { clearStructure(); });
    layout->addComponent(mClearStructureButton, zemUI::cBorderLayoutManager::kRight, kAppend);
    return row;
}

std::shared_ptr<zemUI::cComponent> cPinEditorPopup::buildColorRow() {
    auto swatchesLayout = std::make_shared<zemUI::cRowLayoutManager>(kRowGap);
    swatchesLayout->setUsePreferredWidths(true);
    auto [row, layout] = zemUI::makePanelWithLayout(swatchesLayout);
    const auto pins = pinManager();
    // Without a pin manager or palette the row stays empty and mColorButtons has no entries, so
    // the loops over the swatches elsewhere do nothing.
    if (!pins || !pins->getPalette()) return row;
    auto group = std::make_shared<zemUI::cToggleButtonGroup>();
    for (const auto& paletteColor : pins->getPalette()->getColors()) {
        auto swatch = std::make_shared<zemUI::cCircularColorButton>(colorOf(paletteColor));
        swatch->setMinimumSize({kSwatchSize, kSwatchSize});
        swatch->setMaximumSize({kSwatchSize, kSwatchSize});
        swatch->setPreferredSize({kSwatchSize, kSwatchSize});
        swatch->setGroup(group);
        // The listener captures a plain pointer: a shared one would make the swatch own itself
        // through its own event and never be freed.
        zemUI::cCircularColorButton* button = swatch.get();
        // Choosing another swatch also deselects the old one; only the selected side may write, or
        // the old colour could overwrite the new.
        swatch->selectedChanged.addListener(owner(), [this, button](bool selected) {
            if (selected && mPin) mPin->setColor(button->getColor());
        });
        layout->addComponent(swatch, 0.0f, kAppend);
        mColorButtons.push_back(std::move(swatch));
    }
    return row;
}

std::shared_ptr<zemUI::cComponent> cPinEditorPopup::buildDeleteRow() {
    auto [row, layout] = zemUI::makePanelWithLayout(std::make_shared<zemUI::cBorderLayoutManager>());
    row->setInsets({0, 0, kDeleteRightInset, 0});
    // A fixed English title: the text has no string of its own.
    mDeleteButton = std::make_shared<zemUI::cButton>(zemCore::cString(u"Delete Pin"));
    mDeleteButton->actionPerformed.addListener(owner(), [this] { deletePin(); });
    layout->addComponent(mDeleteButton, zemUI::cBorderLayoutManager::kRight, kAppend);
    return row;
}

// The bounds may have settled while the popup was not displayable, so the inset is worked out
// again here.
void cPinEditorPopup::onDisplayableChanged(bool displayable) {
    zemUI::cPopupWindow::onDisplayableChanged(displayable);
    updateSuggestionInset();
}

void cPinEditorPopup::updateSuggestionInset() {
    // Can be called before the content is built, when there is no field yet.
    if (!mLabelField) return;
    const auto& field = mLabelField->getBounds();
    // Measures from the field's right edge to the popup's, less the margin. A field at x 0 and 220
    // wide in a popup 300 wide gives 0 + 220 - 300 + 12 = -68; the negative inset lets the list
    // reach past the field, over the buttons beside it.
    const int right = field.x + field.width - getBounds().width + kSuggestionRightMargin;
    mLabelField->setCompletionOption(zemUI::cTextField::kOptionPopupInset, zemMath::Inset<int>(0, 0, right, 0));
}

void cPinEditorPopup::setPin(std::shared_ptr<zemVolumeApp::cPin> pin, zemVolumeApp::PinSetType type,
                             std::shared_ptr<zemVolumeApp::cPinScene> scene) {
    // Leaves the old pin before mPin is replaced; afterwards there would be no pointer left to
    // remove the listener from, and its changes would still refresh this popup.
    if (mPin) mPin->changed.removeListener(owner());
    mPin = std::move(pin);
    mPinSetType = type;
    mScene = scene;
    // Each new pin starts with plain deselection, so a deletion asked for on the previous pin does
    // not carry over.
    mEditAction = zemVolumeApp::PinEditAction::Deselect;
    refreshSuggestions();
    if (mPin) {
        refreshFromPin();
        // Joined after the first fill, so that anything the widgets write back to the pin while
        // being filled does not start another refresh.
        mPin->changed.addListener(owner(), [this] { refreshFromPin(); });
        return;
    }
    // With no pin, the widgets are only emptied. mPin is already null here, so the text and swatch
    // listeners they may set off write to no pin.
    if (mLabelField) mLabelField->setText(zemCore::cString());
    if (mStructureLabel) mStructureLabel->setText(zemCore::cString());
    for (const auto& swatch : mColorButtons) swatch->setSelected(false);
}

// Passes on the current pin, set type and label text, then has the field ask its completion
// provider again; in the other order it would show suggestions for the former state.
void cPinEditorPopup::refreshSuggestions() {
    mRelatedStructures->setPin(mPin, mPinSetType, mLabelField ? mLabelField->getText() : zemCore::cString());
    if (mLabelField) mLabelField->refreshCompletions();
}

void cPinEditorPopup::refreshFromPin() {
    if (!mPin || !mLabelField) return;
    // While typed text is on its way to the pin, the field is the source; setting its text again
    // would interfere with the user's editing.
    if (!mUpdatingPin) mLabelField->setText(mPin->getLabel());
    zemCore::cString structureName;
    // Id 0 means no structure. An id the database does not know, or a missing database, leaves the
    // name empty.
    if (mPin->getStructureId() != 0) {
        const auto database = cPropertyStore::instance().getMorphidex(KVRProperty::TermDatabase);
        if (const auto structure = database ? database->getStructure(mPin->getStructureId()) : nullptr)
            structureName = structure->getNameWithSide();
    }
    mStructureLabel->setText(structureName);
    // Clearing is offered only for a pin that refers to a structure which is not available; a pin
    // with id 0 or an available structure hides the button.
    mClearStructureButton->setVisible(!mPin->isStructureAvailable() && mPin->getStructureId() != 0);
    for (const auto& swatch : mColorButtons) swatch->setSelected(sameColor(swatch->getColor(), mPin->getColor()));
}

void cPinEditorPopup::onLabelTextChanged(const zemCore::cString& text) {
    if (!mPin) return;
    // The flag spans setLabel so that the changed event it raises refreshes the other widgets but
    // leaves the field alone.
    mUpdatingPin = true;
    mPin->setLabel(text);
    mUpdatingPin = false;
}

void cPinEditorPopup::chooseStructure(int index) {
    // The list can be shorter than when the suggestion was shown, so the index is checked against
    // its present size; a negative index or a missing pin is ignored as well.
    const auto& filtered = mRelatedStructures->getFiltered();
    if (!mPin || index < 0 || static_cast<std::size_t>(index) >= filtered.size()) return;
    // Copies the shared pointer out of the manager's list, since setting the field's text or
    // refreshing the suggestions may filter that list again while the structure is still in use.
    const std::shared_ptr<zemMorphidex::cStructure> structure = filtered[static_cast<std::size_t>(index)];
    mUpdatingPin = true;
    mPin->beginBatch();
    mPin->setStructureId(structure->getIdentifier());
    mPin->setStructure(structure);
    // There is no setLabel here: the new label reaches the pin through the field's textChanged and
    // onLabelTextChanged. It uses the pins' label language, not the name with its side that
    // refreshFromPin shows below.
    mLabelField->setText(structure->getName(zemVolumeApp::cPin::getLabelLanguage()));
    mPin->setStructureTextState(true);
    mPin->endBatch();
    mUpdatingPin = false;
    refreshSuggestions();
}

// mUpdatingPin stays false, unlike when typing, because here the pin is the source and
// refreshFromPin has to bring the new label into the field.
void cPinEditorPopup::nameFromStructure() {
    const auto pins = pinManager();
    if (!mPin || !pins) return;
    // Completion is off while the program changes the field's text, so that this does not act like
    // typing and offer suggestions; it must be switched on again afterwards.
    mLabelField->setCompletionEnabled(false);
    mPin->beginBatch();
    mPin->setLabel(pins->nameForPin(mPin, zemVolumeApp::PinNameMethod::StructureName, mPinSetType));
    mPin->setStructureTextState(true);
    mPin->endBatch();
    mLabelField->setCompletionEnabled(true);
}

void cPinEditorPopup::numberPin() {
    const auto pins = pinManager();
    if (!mPin || !pins) return;
    mLabelField->setCompletionEnabled(false);
    // The old label is emptied first, so nameForPin works out the number with the pin carrying no
    // label. Without a batch, the two label changes reach the pin separately.
    mPin->setLabel(zemCore::cString());
    mPin->setLabel(pins->nameForPin(mPin, zemVolumeApp::PinNameMethod::Number, mPinSetType));
    mLabelField->setCompletionEnabled(true);
}

// Removes the id, the structure and the text state in one batch, so listeners do not meet an id
// without its structure. The label text is not touched.
void cPinEditorPopup::clearStructure() {
    if (!mPin) return;
    mUpdatingPin = true;
    mPin->beginBatch();
    mPin->setStructureId(0);
    mPin->setStructure(nullptr);
    mPin->setStructureTextState(false);
    mPin->endBatch();
    mUpdatingPin = false;
    // The suggestions depend on the pin's structure, so they are fetched again once it is gone.
    refreshSuggestions();
}

void cPinEditorPopup::deletePin() {
    // Set before hiding, so that whatever runs on the hide already finds the delete action. The
    // pin itself is not removed here.
    mEditAction = zemVolumeApp::PinEditAction::DeleteSelected;
    setVisible(false);
}

}  // namespace Lumivor
