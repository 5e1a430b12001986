#pragma once

#include "ui/input/InputEventTypes.h"
#include "ui/input/cKeyType.h"

#include "core/EventBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace zemUI {
class cKeyEvent;
class cWindow;
}

namespace Lumivor {

// The interaction tools of the 3D and cross-section views.
enum class ToolType : std::int32_t {
    None = 0,
    Highlight = 1,
    Dissect = 2,
    Pins = 3,
    Move = 4,
    Rotate = 5,
};

// The current interaction tool: chosen by a letter (R, M, H, D and, with
// pins on at construction, P) typed into the main window, switched for as
// long as Shift or Control is held, and the cursor the views show for it
// over the structure under the pointer. The menus, the toolbar and the
// views read and set it and follow toolChanged; the toolbar follows the
// typed keys that choose no tool.
//
// Made once at start-up (KVRProperty::ToolManager); it joins the main window's
// keys once the UI manager is published (KVRProperty::UIManager) and leaves
// them, and the property store, when destroyed. Main thread.
class cToolManager {
public:
    zemCore::EventBase<ToolType> toolChanged;
    // A typed key without a tool; a listener may consume it through the action.
    zemCore::EventBase<zemUI::KeyType, zemUI::KeyEventAction&> unhandledKey;

    // Reads the table gestures (KVRProperty::TableGestures) once; Dissect at
    // the end, without an event.
    cToolManager();
    cToolManager(const cToolManager&) = delete;
    cToolManager& operator=(const cToolManager&) = delete;
    virtual ~cToolManager();

    ToolType getTool() const { return mTool; }
    // Fires only for a change.
    void setTool(ToolType tool);
    // Every key event of the main window.
    void handleKeyEvent(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action);
    // The cursor type for the tool over the hovered structure
    // (KVRProperty::HoveredStructure) of the active dataset: 1 without a
    // dataset and for Move and Rotate, 0 for a cursor name the cursor table
    // lacks. Throws std::bad_any_cast for a highlight colour
    // (KVRProperty::HighlightColor) of another type.
    std::int32_t getCursorType() const;

private:
    void joinMainWindow();
    void bindKey(zemUI::KeyType key, ToolType tool);

    ToolType mTool = ToolType::Highlight;
    // The tool a held modifier switched away from, None while no switch is
    // held, and the modifiers of that switch.
    ToolType mSavedTool = ToolType::None;
    zemUI::ModifierFlags mHeldModifiers = 0;
    std::map<zemUI::KeyType, ToolType> mKeyBindings;
    std::map<std::pair<ToolType, zemUI::ModifierFlags>, ToolType> mModifierBindings;
    bool mTableGestures = false;
    std::weak_ptr<zemUI::cWindow> mMainWindow;
};

}  // namespace Lumivor
