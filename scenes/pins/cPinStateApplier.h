#pragma once

#include <cstdint>

namespace zemVolumeApp {

class cPinSet;

// The short commands that menus and the pin manager give a whole pin set.
// Values outside these are ignored.
enum class PinStateCommand : std::int32_t {
    HidePins = 0,
    ShowPins = 1,
    HideAllLabels = 2,
    HideVisibleLabels = 3,
    ShowAllLabels = 4,
    ShowVisibleLabels = 5,
};

// What a command means for one set: hiding the user's own pins deletes them
// (clearOnHide), hiding a prosection's pins hides each pin. Each pin change
// is its own notification, so the set's listeners see one changed pair per
// pin whose flag actually changes. Held by its set; takes no lock of its own
// (clearing runs under the set's mutex through removeAllPins).
class cPinStateApplier {
public:
    explicit cPinStateApplier(bool clearOnHide);
    virtual ~cPinStateApplier();

    virtual void apply(PinStateCommand command, cPinSet& pinSet);

protected:
    // The label commands (2 to 5), shared by every kind of set.
    static void applyLabelCommand(PinStateCommand command, cPinSet& pinSet);

private:
    bool mClearOnHide;
};

}  // namespace zemVolumeApp
