/*
 * Checks the device query, which answers one question, the ids of the keyboards, from a text in
 * the format of the kernel's input device list. A guard points the process-wide file path at a
 * fixture, a missing file or an empty one. The last test hands its text straight to
 * keyboardDeviceIds and so needs no file; it covers what makes a device a keyboard.
 */
#include "host/system/devices.h"

#include <gtest/gtest.h>

using host::DeviceQueryStatus;

namespace {

const std::string kFixture = std::string(LUMIVOR_TEST_DATA) + "/inputDevices.txt";

class cDevicesFileGuard {
public:
    // Setting the path returns the one before, which the destructor puts back, so a failed
    // assertion cannot leave later tests with the wrong file.
    explicit cDevicesFileGuard(std::string path) : mPrevious(host::setInputDevicesFile(std::move(path))) {}
    ~cDevicesFileGuard() { host::setInputDevicesFile(mPrevious); }

private:
    std::string mPrevious;
};

// One device of the kernel's list, as the fields the query looks at.
std::string device(const std::string& name, const std::string& sysfs, const std::string& handlers,
                   const std::string& events, const std::string& keys) {
    std::string text = "I: Bus=0003 Vendor=046d Product=c31c Version=0110\n";
    // An empty name or path leaves out its whole line, which is how a device without one is
    // described here.
    if (!name.empty())
        text += "N: Name=\"" + name + "\"\n";
    if (!sysfs.empty())
        text += "S: Sysfs=" + sysfs + "\n";
    // The blank line closes the device, so the results of several calls can be joined into one
    // list.
    return text + "H: Handlers=" + handlers + "\nB: EV=" + events + "\nB: KEY=" + keys + "\n\n";
}

TEST(hostDevicesTest, FindsTheKeyboardAmongTheFixturesDevices) {
    cDevicesFileGuard devices(kFixture);
    // The second spelling varies the case and the white space, with a tab and a blank at the end;
    // neither may matter.
    for (const char* query : {"select * from Win32_Keyboard", "SELECT  *\tFROM win32_KEYBOARD "}) {
        SCOPED_TRACE(query);
        for (const char* property : {"DeviceID", "deviceid"}) {
            const auto result = host::queryDevices(query, property);
            EXPECT_EQ(result.status, DeviceQueryStatus::Success);
            EXPECT_EQ(result.values, std::vector<std::string>{"/devices/platform/i8042/serio0/input/input2"})
                << "the power button and the mouse are no keyboards";
        }
    }
}

TEST(hostDevicesTest, AnswersOnlyTheKeyboardQuery) {
    cDevicesFileGuard devices(kFixture);
    struct sCase {
        const char* query;
        const char* property;
        DeviceQueryStatus expected;
    };
    // The query must match as a whole, so a condition or a named column is refused rather than
    // ignored. The property is judged apart from it and has a status of its own.
    const sCase cases[] = {
        {"select * from Win32_Mouse", "DeviceID", DeviceQueryStatus::UnsupportedQuery},
        {"select * from Win32_Keyboard where DeviceID = 1", "DeviceID", DeviceQueryStatus::UnsupportedQuery},
        {"select DeviceID from Win32_Keyboard", "DeviceID", DeviceQueryStatus::UnsupportedQuery},
        {"select * from", "DeviceID", DeviceQueryStatus::UnsupportedQuery},
        {"", "DeviceID", DeviceQueryStatus::UnsupportedQuery},
        {"select * from Win32_Keyboard", "Name", DeviceQueryStatus::UnsupportedProperty},
        {"select * from Win32_Keyboard", "", DeviceQueryStatus::UnsupportedProperty},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " / " + c.property);
        const auto result = host::queryDevices(c.query, c.property);
        EXPECT_EQ(result.status, c.expected);
        EXPECT_TRUE(result.values.empty());
    }
}

TEST(hostDevicesTest, AMissingDeviceListIsAFailureAndAnEmptyOneIsNot) {
    {
        cDevicesFileGuard devices(std::string(LUMIVOR_TEST_DATA) + "/no-such-devices-file");
        EXPECT_EQ(host::queryDevices("select * from Win32_Keyboard", "DeviceID").status,
                  DeviceQueryStatus::Unreadable);
    }
    // Reading /dev/null ends at once without an error: the list is readable but empty, so the
    // query succeeds with no values.
    cDevicesFileGuard devices("/dev/null");
    const auto result = host::queryDevices("select * from Win32_Keyboard", "DeviceID");
    EXPECT_EQ(result.status, DeviceQueryStatus::Success);
    EXPECT_TRUE(result.values.empty());
}

TEST(hostDevicesTest, TellsKeyboardsFromOtherKeyDevices) {
    // Key bitmaps (hexadecimal words, low word last): 7f07fc3ff0000 holds the
    // letters, key codes 16-25, 30-38 and 44-50; fffffffe holds codes 1-31.
    struct sCase {
        const char* why;
        std::string text;
        std::vector<std::string> expected;
    };
    // The event mask is hexadecimal too, and bit 1 stands for key events: 3 and 13 have it, 1 does
    // not. 7f07fc3ef0000 differs from the full letter set by 0x10000, which is bit 16, so a single
    // missing letter is enough to refuse the device. In "fffffffe 0" the low word is empty, so its
    // keys have high codes and do not count. Handlers match as whole words, so "kbdx" is not
    // "kbd".
    const sCase cases[] = {
        {"letters only", device("Pad", "/devices/pad", "kbd event3", "3", "7f07fc3ff0000"), {"/devices/pad"}},
        {"first 32 keys only", device("Row", "/devices/row", "kbd event3", "3", "fffffffe"), {"/devices/row"}},
        {"one letter missing", device("Pad", "/devices/pad", "kbd event3", "3", "7f07fc3ef0000"), {}},
        {"keys in a higher word only", device("Media", "/devices/m", "kbd", "13", "fffffffe 0"), {}},
        {"no kbd handler", device("Raw", "/devices/raw", "event3 kbdx", "3", "fffffffe"), {}},
        {"no key events", device("Odd", "/devices/odd", "kbd", "1", "fffffffe"), {}},
        {"no sysfs path: the name", device("USB Keyboard", "", "kbd", "3", "fffffffe"), {"USB Keyboard"}},
        {"neither path nor name", device("", "", "kbd", "3", "fffffffe"), {}},
        {"two keyboards in order",
         device("B", "/devices/b", "kbd", "3", "fffffffe") + device("A", "/devices/a", "kbd", "3", "fffffffe"),
         {"/devices/b", "/devices/a"}},
        {"carriage returns, no closing blank line",
         "N: Name=\"K\"\r\nS: Sysfs=/devices/k\r\nH: Handlers=kbd\r\nB: EV=3\r\nB: KEY=fffffffe",
         {"/devices/k"}},
        {"empty list", "", {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Vectors compare in order, so "/devices/b" before "/devices/a" shows that the ids keep
        // the order of the list and are not sorted.
        EXPECT_EQ(host::keyboardDeviceIds(c.text), c.expected);
    }
}

}  // namespace
