#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Device queries in the management query language, answered from the
// kernel's list of input devices. The one query known is
// "select * from Win32_Keyboard" (words compared ignoring case, blanks free)
// with the property "DeviceID" (ignoring case).
//
// A keyboard is an input device that reports key events (EV_KEY), is served
// by the "kbd" handler and has the keys of a typing keyboard: either all of
// the first 32 key codes but the reserved one (Esc, the digits, Q to D), or
// all letters A to Z. Power buttons and media keys report keys too, but not
// these. Its DeviceID is its path below /sys ("Sysfs"), or its name when the
// list gives no path; a device with neither gives no value.
enum class DeviceQueryStatus {
    Success,
    UnsupportedQuery,
    UnsupportedProperty,
    Unreadable,  // the device list could not be read
};

struct sDeviceQueryResult {
    DeviceQueryStatus status = DeviceQueryStatus::Success;
    std::vector<std::string> values;  // in the order the list gives the devices
};

[[nodiscard]] sDeviceQueryResult queryDevices(std::string_view query, std::string_view property);

// The DeviceIDs of the keyboards in a text of the form of
// /proc/bus/input/devices.
[[nodiscard]] std::vector<std::string> keyboardDeviceIds(std::string_view devicesText);

// The file queryDevices reads, /proc/bus/input/devices until replaced; the
// previous one is returned. Tests point it at a fixture.
std::string setInputDevicesFile(std::string path);

}  // namespace host
