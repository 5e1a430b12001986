#pragma once

#include "scenes/pins/PinSetType.h"
#include "scenes/pins/cPinManager.h"

#include "ui/windows/cPopupWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemUI {
class cButton;
class cCircularColorButton;
class cImageButton;
class cLabel;
class cTextField;
class cWindow;
}  // namespace zemUI
namespace zemVolumeApp {
class cPin;
class cPinScene;
}  // namespace zemVolumeApp

namespace Lumivor {

class cPinEditorRelatedStructureManager;

// The small popup in which the user edits the pin just placed or picked: its
// label (typed, taken from a suggested structure, from the pin's own structure
// or numbered), the structure it is bound to, its colour from the pin palette,
// or its deletion. Every change goes straight to the pin; the pin manager
// (KVRProperty::PinManager) turns the edit into one change of its set. The
// popup reports one PinEditAction when it hides: 1 after "Delete Pin", else 0.
//
// Made by the product pin manager with create, which builds the content at
// once; the actions need a pin, which the popup holds whenever it is
// visible. Main thread only.
class cPinEditorPopup : public zemUI::cPopupWindow {
public:
    // Closes on deactivation, not topmost, activatable; bounds (0, 0, 100, 400).
    explicit cPinEditorPopup(std::shared_ptr<zemUI::cWindow> owner);
    [[nodiscard]] static std::shared_ptr<cPinEditorPopup> create(std::shared_ptr<zemUI::cWindow> owner);
    ~cPinEditorPopup() override;

    // Builds the content once, after the base made the peer.
    void ensurePeer() override;
    // After the base: the suggestion list reaches from the label field's
    // left edge to 12 pixels short of the popup's right edge (kept so as
    // either moves).
    void onDisplayableChanged(bool displayable) override;

    // An empty pin empties the fields and deselects every colour.
    void setPin(std::shared_ptr<zemVolumeApp::cPin> pin, zemVolumeApp::PinSetType type,
                std::shared_ptr<zemVolumeApp::cPinScene> scene);
    const std::shared_ptr<zemVolumeApp::cPin>& getPin() const { return mPin; }
    zemVolumeApp::PinEditAction getEditAction() const { return mEditAction; }

    // The suggestion of that index (of the filtered structures) becomes the
    // pin's structure and label; an index past them is ignored.
    void chooseStructure(int index);

    const std::shared_ptr<zemUI::cTextField>& getLabelField() const { return mLabelField; }
    const std::shared_ptr<zemUI::cLabel>& getStructureLabel() const { return mStructureLabel; }
    const std::shared_ptr<zemUI::cImageButton>& getStructureNameButton() const { return mStructureNameButton; }
    const std::shared_ptr<zemUI::cImageButton>& getClearStructureButton() const { return mClearStructureButton; }
    const std::shared_ptr<zemUI::cImageButton>& getNumberButton() const { return mNumberButton; }
    const std::vector<std::shared_ptr<zemUI::cCircularColorButton>>& getColorButtons() const { return mColorButtons; }
    const std::shared_ptr<zemUI::cButton>& getDeleteButton() const { return mDeleteButton; }
    const std::shared_ptr<cPinEditorRelatedStructureManager>& getRelatedStructures() const {
        return mRelatedStructures;
    }

private:
    void buildContent();
    std::shared_ptr<zemUI::cComponent> buildLabelRow();
    std::shared_ptr<zemUI::cComponent> buildStructureRow();
    std::shared_ptr<zemUI::cComponent> buildColorRow();
    std::shared_ptr<zemUI::cComponent> buildDeleteRow();
    void updateSuggestionInset();
    void refreshSuggestions();
    void refreshFromPin();
    void onLabelTextChanged(const zemCore::cString& text);
    void nameFromStructure();
    void numberPin();
    void clearStructure();
    void deletePin();
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<zemVolumeApp::cPin> mPin;
    zemVolumeApp::PinSetType mPinSetType = zemVolumeApp::PinSetType::None;
    // Weak: the scene's pin manager keeps this popup, and the scene goes
    // with its view while the popup may still be open.
    std::weak_ptr<zemVolumeApp::cPinScene> mScene;
    std::shared_ptr<cPinEditorRelatedStructureManager> mRelatedStructures;
    zemVolumeApp::PinEditAction mEditAction = zemVolumeApp::PinEditAction::Deselect;
    std::shared_ptr<zemUI::cTextField> mLabelField;
    std::shared_ptr<zemUI::cLabel> mStructureLabel;
    std::shared_ptr<zemUI::cImageButton> mStructureNameButton;
    std::shared_ptr<zemUI::cImageButton> mClearStructureButton;
    std::shared_ptr<zemUI::cImageButton> mNumberButton;
    std::vector<std::shared_ptr<zemUI::cCircularColorButton>> mColorButtons;
    std::shared_ptr<zemUI::cButton> mDeleteButton;
    // While the popup itself changes the pin, the pin's change notification
    // leaves the label field alone.
    bool mUpdatingPin = false;
    bool mContentBuilt = false;
};

}  // namespace Lumivor
