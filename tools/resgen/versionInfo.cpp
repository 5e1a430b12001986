#include "tools/resgen/versionInfo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

namespace resgen {
namespace {

constexpr std::uint16_t binaryValue = 0;
constexpr std::uint16_t textValue = 1;

// Appends native-order words; the reader takes them back the same way.
class cVersionWriter {
public:
    std::vector<std::uint8_t> bytes;

    template <typename T>
    void put(T value) {
        std::array<std::uint8_t, sizeof(T)> raw;
        std::memcpy(raw.data(), &value, sizeof(T));
        bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    void putText(std::u16string_view text) {
        for (char16_t unit : text)
            put<std::uint16_t>(unit);
        put<std::uint16_t>(0);
    }
    void align() {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }

    // Writes the header and key and returns where the node starts, for close.
    std::size_t open(std::u16string_view key, std::uint16_t valueLength, std::uint16_t type) {
        align();
        const std::size_t start = bytes.size();
        put<std::uint16_t>(0);
        put(valueLength);
        put(type);
        putText(key);
        align();
        return start;
    }
    void close(std::size_t start) {
        const auto length = static_cast<std::uint16_t>(bytes.size() - start);
        std::memcpy(bytes.data() + start, &length, sizeof length);
    }

    void textNode(std::u16string_view key, std::u16string_view value) {
        const std::size_t node = open(key, static_cast<std::uint16_t>(value.size() + 1), textValue);
        putText(value);
        close(node);
    }
};

std::vector<std::uint16_t> numbersOf(std::string_view text, std::string_view what) {
    std::vector<std::uint16_t> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        unsigned number = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + dot;
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc() || end != last || number > 0xFFFF)
            throw std::runtime_error(std::string(what) + " '" + std::string(text) +
                                     "' must be numbers from 0 to 65535 separated by '.'");
        numbers.push_back(static_cast<std::uint16_t>(number));
        if (dot == text.size())
            return numbers;
        start = dot + 1;
    }
}

std::u16string asciiToUtf16(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

std::vector<std::uint8_t> versionInfo(std::string_view productVersion, std::string_view fileVersion) {
    std::vector<std::uint16_t> parts = numbersOf(productVersion, "The product version");
    const std::vector<std::uint16_t> build = numbersOf(fileVersion, "The file version");
    parts.resize(3);
    parts.push_back(build.front());
    const std::uint32_t high = (std::uint32_t{parts[0]} << 16) | parts[1];
    const std::uint32_t low = (std::uint32_t{parts[2]} << 16) | parts[3];

    constexpr std::uint16_t fixedInfoSize = 13 * 4;
    cVersionWriter out;
    const std::size_t root = out.open(u"VS_VERSION_INFO", fixedInfoSize, binaryValue);
    out.put<std::uint32_t>(0xFEEF04BD);  // signature
    out.put<std::uint32_t>(0x00010000);  // structure version 1.0
    out.put(high);                       // file version
    out.put(low);
    out.put(high);                       // product version
    out.put(low);
    out.put<std::uint32_t>(0x3F);        // every file flag is meaningful
    out.put<std::uint32_t>(0);           // none set: a release build
    out.put<std::uint32_t>(0x00040004);  // for 32-bit Windows NT
    out.put<std::uint32_t>(1);           // an application
    out.put<std::uint32_t>(0);           // no subtype
    out.put<std::uint32_t>(0);           // no date
    out.put<std::uint32_t>(0);

    const std::size_t strings = out.open(u"StringFileInfo", 0, textValue);
    const std::size_t block = out.open(u"040904b0", 0, textValue);
    out.textNode(u"ProductVersion", asciiToUtf16(productVersion));
    out.textNode(u"FileVersion", asciiToUtf16(fileVersion));
    out.close(block);
    out.close(strings);

    const std::size_t variables = out.open(u"VarFileInfo", 0, textValue);
    const std::size_t translation = out.open(u"Translation", 4, binaryValue);
    out.put<std::uint16_t>(0x0409);  // English (United States)
    out.put<std::uint16_t>(0x04B0);  // code page 1200, UTF-16
    out.close(translation);
    out.close(variables);

    out.close(root);
    return out.bytes;
}

}  // namespace resgen
