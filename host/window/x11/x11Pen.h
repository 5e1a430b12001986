#pragma once

#include "host/window/input.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host::x11 {

// A tablet pen's pointer input, as the server sends it once the raw events
// before it have told the pen's device, made into the window system's pen
// contacts: the tip (the first button) going down begins the contact, moves
// while it is down move it, the tip's release ends it; the barrel button
// (the second or third, as the tablet's driver maps it) held is told with
// each contact, and so is the pressure its device told last (setPressure).
// A pen that hovers makes no contact. The display's thread only.
class cPenContact {
public:
    // A press or release of one of the pen's buttons; `held` is the X
    // button mask before the event.
    [[nodiscard]] std::optional<sTouchContact> button(unsigned button, unsigned held, bool down, POINT screen);
    // A move, with the X button mask at it.
    [[nodiscard]] std::optional<sTouchContact> motion(unsigned held, POINT screen);
    // The pressure the contacts from now on carry (0 to 1024), none for a
    // device that tells none.
    void setPressure(std::optional<std::uint32_t> pressure) { mPressure = pressure; }

private:
    [[nodiscard]] sTouchContact contact(POINT screen, TouchPhase phase) const;

    bool mDown = false;
    bool mBarrel = false;
    std::optional<std::uint32_t> mPressure;
};

// A valuator (an axis) of an XInput device as the server describes it: its
// number, the name of its label atom, its range.
struct sValuatorAxis {
    int number = 0;
    std::string label;
    double min = 0;
    double max = 0;
};
// Where a pen's device tells its pressure: the valuator labelled "Abs
// Pressure" with a range that is not empty; none without one.
[[nodiscard]] std::optional<sValuatorAxis> pressureAxisOf(const std::vector<sValuatorAxis>& axes);
// The value of valuator `number` in an XInput 2 event: the mask's bits (the
// lowest bit of the first byte is valuator 0) say which valuators the event
// carries, their values follow in that order. None when it is not carried.
[[nodiscard]] std::optional<double> valuatorValueOf(std::span<const unsigned char> mask, const double* values,
                                                    int number);
// A value of the pressure axis as the window system's pen pressure: 0 to
// 1024 over the axis's range (clamped), as Windows gives it.
[[nodiscard]] std::uint32_t penPressureOf(const sValuatorAxis& axis, double value);

}  // namespace host::x11
