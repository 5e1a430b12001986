/*
 * Answers one fixed device query, the ids of the keyboards, from the kernel's text list of input
 * devices. queryDevices checks the query and the property, reads the file and passes its text to
 * keyboardDeviceIds, which collects one block of lines at a time and judges it when the block
 * ends. The verdict rests on the handlers and on two bitmaps that the kernel prints in
 * hexadecimal. The file's path is shared state behind a mutex and can be replaced.
 */
#include "host/system/devices.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>

namespace host {
namespace {

constexpr unsigned kEvKey = 1;
// The letters, by key code: Q to P, A to L, Z to M.
constexpr unsigned kLetterRanges[][2] = {{16, 25}, {30, 38}, {44, 50}};
// The kernel prints its bitmaps in words of its own long.
constexpr unsigned kWordBits = sizeof(unsigned long) * CHAR_BIT;

std::mutex gDevicesFileMutex;  // guards devicesFile()

// Made on first use, so that a query made while other static objects are
// made, before this file's own would be, finds it.
std::string& devicesFile() {
    static std::string path = "/proc/bus/input/devices";
    return path;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The results are views into the text, which has to outlive them. Runs of blanks yield no empty
// words.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < text.size()) {
        if (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' || text[start] == '\n') {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '\n')
            ++end;
        result.push_back(text.substr(start, end - start));
        start = end;
    }
    return result;
}

// A bitmap as printed: hexadecimal words, the most significant first.
class cBitmap {
public:
    explicit cBitmap(std::string_view text) {
        std::vector<std::string_view> parts = words(text);
        // Reversed so that a word's index gives its bit position. With 64-bit words "1 0" becomes
        // {0, 1}, which sets bit 64 alone.
        std::reverse(parts.begin(), parts.end());
        for (std::string_view part : parts) {
            std::uint64_t word = 0;
            for (char c : part) {
                const int digit = c >= '0' && c <= '9' ? c - '0'
                    : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                    : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                       : 0;
                word = word << 4 | static_cast<std::uint64_t>(digit);
            }
            mWords.push_back(word);
        }
    }

    // The kernel leaves out leading zero words, so a bit beyond the last stored word is simply not
    // set. With 64-bit words bit 70 is bit 6 of word 1.
    bool has(unsigned bit) const {
        const unsigned index = bit / kWordBits;
        return index < mWords.size() && (mWords[index] >> (bit % kWordBits) & 1) != 0;
    }

    // Both ends are included.
    bool hasAll(unsigned first, unsigned last) const {
        for (unsigned bit = first; bit <= last; ++bit) {
            if (!has(bit))
                return false;
        }
        return true;
    }

private:
    std::vector<std::uint64_t> mWords;  // least significant first
};

// One block of the list, as raw text. A line that is absent leaves its field empty, and an empty
// bitmap has no bit set.
struct sInputDevice {
    std::string name;
    std::string sysfs;
    std::string handlers;
    std::string events;
    std::string keys;
};

bool isKeyboard(const sInputDevice& device) {
    const auto handlers = words(device.handlers);
    // Compared as a whole word. The handler alone does not settle it, since the kernel attaches
    // "kbd" to things like power buttons too; the key bitmap below decides.
    if (std::find(handlers.begin(), handlers.end(), "kbd") == handlers.end())
        return false;
    // In "EV=120013" the lowest digits 13 are binary 10011, so bit 1 is set and the device reports
    // keys.
    if (!cBitmap(device.events).has(kEvKey))
        return false;
    const cBitmap keys(device.keys);
    // Either test is enough. A lowest word of fffffffffffffffe has bits 1 to 63 set and passes
    // both; one gap among the codes 1 to 31 still leaves the letters to decide.
    const bool typingRow = keys.hasAll(1, 31);
    const bool letters = std::all_of(std::begin(kLetterRanges), std::end(kLetterRanges),
                                     [&](const unsigned(&range)[2]) { return keys.hasAll(range[0], range[1]); });
    return typingRow || letters;
}

// An empty value is distinct from no match: the bare prefix gives an empty text, another line
// gives nothing. substr shortens itself to the line, so a line shorter than the prefix is no
// special case.
std::optional<std::string_view> after(std::string_view line, std::string_view prefix) {
    if (line.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    return line.substr(prefix.size());
}

// "N: Name=\"AT keyboard\"" gives the text between the quotes.
std::string unquoted(std::string_view value) {
    // The length test keeps a single quote from serving as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

}  // namespace

std::vector<std::string> keyboardDeviceIds(std::string_view devicesText) {
    std::vector<std::string> ids;
    sInputDevice device;
    // Closes a block: judges it, then clears the fields so that nothing carries over to the next
    // device. An empty block is no keyboard, so repeated blank lines add nothing.
    auto finish = [&] {
        if (isKeyboard(device)) {
            // The sysfs path is preferred because two devices of the same model can share a name.
            // A keyboard with neither is left out.
            std::string id = !device.sysfs.empty() ? device.sysfs : device.name;
            if (!id.empty())
                ids.push_back(std::move(id));
        }
        device = {};
    };
    std::size_t start = 0;
    // "<=" gives a text that ends in a newline one last empty line at its end; start then moves
    // past the size and the loop stops.
    while (start <= devicesText.size()) {
        std::size_t end = devicesText.find('\n', start);
        if (end == std::string_view::npos)
            end = devicesText.size();
        std::string_view line = devicesText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;
        if (line.empty()) {
            finish();
            continue;
        }
        if (auto value = after(line, "N: Name="))
            device.name = unquoted(*value);
        else if (auto value = after(line, "S: Sysfs="))
            device.sysfs = *value;
        else if (auto value = after(line, "H: Handlers="))
            device.handlers = *value;
        else if (auto value = after(line, "B: EV="))
            device.events = *value;
        else if (auto value = after(line, "B: KEY="))
            device.keys = *value;
    }
    // The last block may end without a blank line behind it. If one was there, the fields are
    // already clear and this adds nothing.
    finish();
    return ids;
}

sDeviceQueryResult queryDevices(std::string_view query, std::string_view property) {
    static constexpr std::string_view kKeyboardQuery[] = {"select", "*", "from", "Win32_Keyboard"};
    const auto queryWords = words(query);
    // The four words must match in order and number; case and spacing do not matter. "SELECT *
    // FROM Win32_Keyboard WHERE x" has six words and is unsupported.
    const bool known = std::equal(queryWords.begin(), queryWords.end(), std::begin(kKeyboardQuery),
                                  std::end(kKeyboardQuery), equalsIgnoringCase);
    if (!known)
        return {DeviceQueryStatus::UnsupportedQuery, {}};
    if (!equalsIgnoringCase(property, "DeviceID"))
        return {DeviceQueryStatus::UnsupportedProperty, {}};

    std::string path;
    {
        // Only the path is copied under the lock, so a slow read does not hold up
        // setInputDevicesFile.
        std::lock_guard lock(gDevicesFileMutex);
        path = devicesFile();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {DeviceQueryStatus::Unreadable, {}};
    std::ostringstream text;
    // Read to the end rather than by size, as files under /proc report a size of zero. An empty
    // file is a success without ids.
    text << in.rdbuf();
    if (in.bad())
        return {DeviceQueryStatus::Unreadable, {}};
    return {DeviceQueryStatus::Success, keyboardDeviceIds(text.str())};
}

// Returns the former path, so that a caller can put it back afterwards.
std::string setInputDevicesFile(std::string path) {
    std::lock_guard lock(gDevicesFileMutex);
    std::swap(devicesFile(), path);
    return path;
}

}  // namespace host
