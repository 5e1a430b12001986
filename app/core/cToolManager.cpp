/*
 * Chooses the current tool from typed letters and held modifier keys, and picks the mouse cursor
 * that shows what the tool would do to the hovered structure. The constructor fills the binding
 * tables and follows the UI manager through the property store; the main window found there
 * supplies the key events. Those end in setTool, which announces each change. The cursor is worked
 * out afresh on every call from the tool, the active dataset and the hovered structure.
 */
#include "app/core/cToolManager.h"

#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"

#include "volume/cLumivorDataset.h"

#include "termdb/cColorTable.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cMouseCursorType.h"
#include "ui/windows/cFrame.h"

#include "core/Number.h"
#include "core/math/Color4.h"
#include "core/text/cString.h"

#include <any>

namespace Lumivor {

namespace {

// The key types of the letters: 'A', 'a', 'B', 'b', ... from 118.
constexpr zemUI::KeyType kFirstLetterKey = 118;
// 26 letters with two key types each make 52, so 'z' is 118 + 51 = 169.
constexpr zemUI::KeyType kLastLetterKey = kFirstLetterKey + 51;

// Takes 'A' to 'Z' only; 'R' gives 118 + 2 * 17 = 152.
constexpr zemUI::KeyType upperCaseKey(char letter) { return kFirstLetterKey + 2 * (letter - 'A'); }

// A lower-case letter's key type becomes its upper-case one.
zemUI::KeyType foldedKey(zemUI::KeyType key) {
    // Lower-case letters lie at odd offsets: 'r' is 153, offset 35, and becomes 152.
    if (key >= kFirstLetterKey && key <= kLastLetterKey && (key - kFirstLetterKey) % 2 == 1) return key - 1;
    return key;
}

}  // namespace

cToolManager::cToolManager() {
    cPropertyStore& store = cPropertyStore::instance();
    // Read once, so a later change of the property does not alter the modifier bindings made
    // below.
    mTableGestures = store.getBool(KVRProperty::TableGestures);
    // Runs at once when a UI manager is already published, so the window may be joined right here.
    store.connect(KVRProperty::UIManager, this, [this](KVRProperty, const std::any&) { joinMainWindow(); });

    bindKey(upperCaseKey('R'), ToolType::Rotate);
    bindKey(upperCaseKey('M'), ToolType::Move);
    bindKey(upperCaseKey('H'), ToolType::Highlight);
    bindKey(upperCaseKey('D'), ToolType::Dissect);
    if (store.getBool(KVRProperty::PinsEnabled)) bindKey(upperCaseKey('P'), ToolType::Pins);

    using zemUI::ControlModifier;
    using zemUI::ShiftModifier;
    // The modifiers must match exactly: Shift together with another modifier does not find a Shift
    // binding.
    mModifierBindings[{ToolType::Move, ShiftModifier}] = ToolType::Rotate;
    mModifierBindings[{ToolType::Rotate, ShiftModifier}] = ToolType::Move;
    if (!mTableGestures) {
        mModifierBindings[{ToolType::Dissect, ShiftModifier}] = ToolType::Highlight;
        mModifierBindings[{ToolType::Dissect, ShiftModifier | ControlModifier}] = ToolType::Rotate;
        mModifierBindings[{ToolType::Dissect, ControlModifier}] = ToolType::Move;
        mModifierBindings[{ToolType::Highlight, ShiftModifier}] = ToolType::Dissect;
        mModifierBindings[{ToolType::Highlight, ShiftModifier | ControlModifier}] = ToolType::Rotate;
        mModifierBindings[{ToolType::Highlight, ControlModifier}] = ToolType::Move;
    }
    // Set directly, so no toolChanged is fired for the initial tool.
    mTool = ToolType::Dissect;
}

cToolManager::~cToolManager() {
    // The store and the window both refer to this object by address, so both ties are cut here;
    // the window may already be gone.
    cPropertyStore::instance().removeListeners(this);
    if (const auto window = mMainWindow.lock()) window->keyEvent.disconnect(this, &cToolManager::handleKeyEvent);
}

// The first binding of a key wins; a later one for the same key is ignored.
void cToolManager::bindKey(zemUI::KeyType key, ToolType tool) { mKeyBindings.try_emplace(key, tool); }

void cToolManager::joinMainWindow() {
    const auto manager = uiManager();
    const std::shared_ptr<zemUI::cWindow> window = manager ? manager->getMainWindow() : nullptr;
    // Without a new window the present connection stays, and the same window is not connected
    // twice.
    if (!window || window == mMainWindow.lock()) return;
    if (const auto previous = mMainWindow.lock()) previous->keyEvent.disconnect(this, &cToolManager::handleKeyEvent);
    mMainWindow = window;
    // Connections fire in the order they joined, before the function
    // listeners: the tool manager sees a key after the connections that
    // joined earlier.
    window->keyEvent.connect(this, &cToolManager::handleKeyEvent);
}

void cToolManager::setTool(ToolType tool) {
    if (tool == mTool) return;
    mTool = tool;
    toolChanged.fire(tool);
}

void cToolManager::handleKeyEvent(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action) {
    // Letters typed into a text field must not switch the tool.
    if (event.action() == zemUI::KeyEventKind::Typed && !event.isFromTextInput()) {
        const zemUI::KeyType key = foldedKey(event.keyType());
        const auto bound = mKeyBindings.find(key);
        if (bound != mKeyBindings.end()) {
            setTool(bound->second);
            action = zemUI::KeyConsumed;
        } else {
            unhandledKey.fire(key, action);
        }
    }
    const zemUI::ModifierFlags modifiers = event.modifiers();
    ToolType tool = mTool;
    if (modifiers != 0 && event.keyType() == 0) {
        // Bindings start from the tool of before the switch. With Dissect, Control gives Move;
        // adding Shift then looks up Dissect with both and gives Rotate, whereas Move has no
        // binding for both.
        const ToolType base = mSavedTool != ToolType::None ? mSavedTool : mTool;
        const auto bound = mModifierBindings.find({base, modifiers});
        if (bound != mModifierBindings.end()) tool = bound->second;
    }
    if (event.action() == zemUI::KeyEventKind::Released) {
        // A modifier key went up: back to the tool of before the switch.
        if (mSavedTool != ToolType::None && modifiers != 0) {
            // Back to 0, so that the next modifier press saves the tool anew.
            mHeldModifiers = 0;
            setTool(mSavedTool);
            mSavedTool = ToolType::None;
        }
        return;
    }
    // Repeated events with unchanged modifiers stop here. The tool is saved only when leaving 0,
    // or the temporary tool would overwrite the one to return to.
    if (mHeldModifiers == modifiers) return;
    if (mHeldModifiers == 0) mSavedTool = mTool;
    mHeldModifiers = modifiers;
    setTool(tool);
}

std::int32_t cToolManager::getCursorType() const {
    cPropertyStore& store = cPropertyStore::instance();
    const std::shared_ptr<cLumivorDataset> dataset = activeDataset(store);
    if (!dataset) return 1;
    const std::shared_ptr<zemCore::Number<int>> hovered = store.getIntNumber(KVRProperty::HoveredStructure);
    const int hoveredId = hovered ? hovered->getValue() : 0;
    const auto structure = static_cast<std::uint16_t>(hoveredId);
    const auto objects = dataset->getObjectStateModel();
    const std::uint8_t state = hoveredId != 0 && objects ? objects->getState(structure) : 0;
    const auto table = dataset->getColorTable();

    // HighlightColor must hold a colour by now, whatever the tool: an empty entry throws
    // std::bad_any_cast.
    zemMath::Color4<unsigned char> click = std::any_cast<zemMath::Color4<unsigned char>>(
        store.valueSlot(KVRProperty::HighlightColor));
    if (click == zemMorphidex::cColorTable::noColor && table) click = table->getColor(structure, true);

    const bool added = hoveredId != 0 && (state & zemMorphidex::ObjectStateBit::Added) != 0;
    const char16_t* name = nullptr;
    switch (mTool) {
    case ToolType::Highlight: {
        const bool sameColour = table && table->getColor(structure, false) == click;
        // Minus only when the structure is already highlighted in the colour a click would give;
        // highlighted in another colour, it still shows plus.
        name = !added ? u"HighlightInvalid"
               : (state & zemMorphidex::ObjectStateBit::Highlighted) != 0 && sameColour ? u"HighlightMinus"
                                                                       : u"HighlightPlus";
        break;
    }
    case ToolType::Dissect:
        name = !added ? u"DissectInvalid" : (state & zemMorphidex::ObjectStateBit::Visible) != 0 ? u"DissectMinus" : u"DissectPlus";
        break;
    case ToolType::Pins:
        name = hoveredId != 0 ? u"HighlightPlus" : u"HighlightInvalid";
        break;
    default:
        return 1;
    }
    // Each case that gets here has set a name; the other tools returned 1 above.
    return zemUI::findMouseCursorTypeId(zemCore::cString(name));
}

}  // namespace Lumivor
