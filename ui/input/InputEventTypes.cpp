/*
 * Turns input enum values and modifier bits into names. Each getName overload passes its own table
 * to nameAt, which uses the enum's number as the index, so the order of a table must follow the
 * numbers of its enum. Modifier names are chosen by a switch instead, because the flags are bits,
 * and two of them come from the key-type table.
 */
#include "ui/input/InputEventTypes.h"

#include "ui/input/cKeyType.h"

#include <iterator>

namespace zemUI {
namespace {

template <typename Enum, std::size_t Count>
cString nameAt(const char16_t* const (&names)[Count], Enum value) {
    const auto index = static_cast<std::int32_t>(value);
    // A negative number is ruled out before the cast to an unsigned type. With the 11 mouse action
    // names, 10 gives "scroll" and 11 gives an empty string.
    return index >= 0 && static_cast<std::size_t>(index) < Count ? cString(names[index]) : cString();
}

// The empty first entry holds place 0 for None, so that Clicked finds its name at 1.
constexpr const char16_t* mouseEventActionNames[] = {
    u"",      u"clicked", u"double clicked", u"dragged", u"entered", u"exited", u"moved", u"pressed",
    u"pressed and held", u"released", u"scroll",
};
constexpr const char16_t* mouseButtonNames[] = {u"Left", u"Center", u"Right", u"None"};
constexpr const char16_t* scrollPhaseNames[] = {u"Began", u"Changed", u"Ended", u"None"};
constexpr const char16_t* keyEventKindNames[] = {u"pressed", u"released", u"typed"};
constexpr const char16_t* eventSourceNames[] = {u"Mouse", u"Gesture"};
constexpr const char16_t* touchActionNames[] = {u"Contact", u"Held", u"Released", u"Tapped", u"DoubleTapped",
                                                u"NoTapped"};
constexpr const char16_t* dragTargetActionNames[] = {u"None", u"Translate", u"Rotate"};
// "Delate" is the delay filter's name as the system has always written it.
constexpr const char16_t* fingerCountFilterNames[] = {u"None", u"Delate", u"MinimumFingerCount",
                                                      u"RequiredFingerCount"};

constexpr KeyType fourthModifierKey = 15;
constexpr KeyType shiftKey = 63;

}  // namespace

cString getName(MouseEventAction action) { return nameAt(mouseEventActionNames, action); }
cString getName(MouseButton button) { return nameAt(mouseButtonNames, button); }
cString getName(ScrollPhase phase) { return nameAt(scrollPhaseNames, phase); }
cString getName(KeyEventKind kind) { return nameAt(keyEventKindNames, kind); }
cString getName(EventSource source) { return nameAt(eventSourceNames, source); }
cString getName(TouchAction action) { return nameAt(touchActionNames, action); }
cString getName(DragTargetAction action) { return nameAt(dragTargetActionNames, action); }
cString getName(FingerCountFilter filter) { return nameAt(fingerCountFilterNames, filter); }

cString getModifierName(ModifierFlags modifier) {
    // A combination of bits matches no case and gives an empty string, so a caller must ask for
    // one bit at a time.
    switch (modifier) {
        case AltModifier: return cString(u"Alt");
        case FourthModifier: return getKeyText(fourthModifierKey);
        case ControlModifier: return cString(u"Control");
        case ShiftModifier: return getKeyText(shiftKey);
        default: return cString();
    }
}

}  // namespace zemUI
