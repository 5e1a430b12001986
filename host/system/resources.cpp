/*
 * Answers resource lookups by a linear scan of an index table linked into the executable, then
 * decodes the bytes found. The search runs in two steps: entries matching type and name are
 * gathered first, and a preference list of languages picks one of them. String and version lookups
 * both start from that search with the neutral language and parse the returned bytes in place,
 * checking lengths against the end of the block or node before reading. The file keeps no mutable
 * state of its own, and results that are texts are copies, while a found resource is a view into
 * the linked-in data.
 */
#include "host/system/resources.h"

#include "host/system/detail/languageIds.h"
#include "host/system/locale.h"

#include <unicode/uchar.h>

#include <cstring>
#include <vector>

namespace host::detail {

// One resource of the index that tools/resgen writes (assembly.h there holds
// the other half of this layout): seven address-sized words.
struct sResourceIndexEntry {
    std::uintptr_t typeNumber;  // 0 when typeText names the type
    const char16_t* typeText;   // NUL-terminated; null when typeNumber names it
    std::uintptr_t nameNumber;
    const char16_t* nameText;
    const std::byte* bytes;
    std::uintptr_t size;
    std::uintptr_t language;
};

}  // namespace host::detail

// Weak, so that an executable without resources links with both at address 0.
extern "C" {
extern const host::detail::sResourceIndexEntry lumivorResourceIndex[] __attribute__((weak));
extern const std::uintptr_t lumivorResourceCount __attribute__((weak));
}

namespace host {
namespace {

using detail::sResourceIndexEntry;

constexpr std::uint16_t textValue = 1;

std::span<const sResourceIndexEntry> resourceIndex() {
    // Tests the symbol's address, not its value: an unresolved weak symbol sits at address 0, and
    // reading the count there would crash.
    if (&lumivorResourceCount == nullptr)
        return {};
    return {lumivorResourceIndex, static_cast<std::size_t>(lumivorResourceCount)};
}

char16_t upper(char16_t unit) {
    // A lone surrogate has no mapping and stays as it is.
    return static_cast<char16_t>(u_toupper(unit));
}

bool equalIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

// A number and a text never match each other: the id 16 does not find an entry stored under the
// text "16".
bool names(std::uintptr_t storedNumber, const char16_t* storedText, const cResourceId& id) {
    if (id.isNumber())
        return storedText == nullptr && storedNumber == id.number();
    return storedText != nullptr && equalIgnoringCase(storedText, id.text());
}

// Keeps the low 10 bits, the primary language: 1033 (0x409) becomes 9.
std::uint16_t withNeutralSublanguage(std::uint16_t language) {
    return language & 0x3FF;
}

// Copies rather than casts, so the offset needs no alignment. Nothing is checked here; callers
// first make sure that offset + 2 lies within the data.
std::uint16_t readUnit(std::span<const std::byte> bytes, std::size_t offset) {
    std::uint16_t unit = 0;
    std::memcpy(&unit, bytes.data() + offset, sizeof unit);
    return unit;
}

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
std::size_t alignedTo4(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

// One node of the version tree: wLength, wValueLength, wType, the key, the
// value and the children, each aligned to 4 bytes from the resource's start.
struct sVersionNode {
    // Offsets count from the start of the resource, not of the node, so they stay usable after
    // moving down a level. The end excludes padding before the next sibling.
    std::size_t end = 0;
    std::u16string key;
    std::uint16_t type = 0;
    std::size_t valueStart = 0;
    std::size_t valueBytes = 0;
    std::size_t childrenStart = 0;
};

std::optional<sVersionNode> readVersionNode(std::span<const std::byte> bytes, std::size_t offset, std::size_t limit) {
    constexpr std::size_t headerBytes = 6;
    if (offset + headerBytes > limit)
        return std::nullopt;
    sVersionNode node;
    const std::size_t length = readUnit(bytes, offset);
    const std::uint16_t valueLength = readUnit(bytes, offset + 2);
    node.type = readUnit(bytes, offset + 4);
    node.end = offset + length;
    // A length below the header size must fail: with a length of 0 the caller's walk over siblings
    // would stay at the same offset forever.
    if (length < headerBytes || node.end > limit)
        return std::nullopt;

    std::size_t at = offset + headerBytes;
    for (;; at += 2) {
        if (at + 2 > node.end)
            return std::nullopt;
        const std::uint16_t unit = readUnit(bytes, at);
        if (unit == 0)
            break;
        node.key.push_back(static_cast<char16_t>(unit));
    }
    // For a node at 0 with the key "ABC", the terminator is at 12, so the value starts at 14
    // rounded up to 16.
    node.valueStart = alignedTo4(at + 2);
    // A text value's length counts UTF-16 units, a binary value's bytes.
    node.valueBytes = node.type == textValue ? std::size_t{valueLength} * 2 : valueLength;
    if (node.valueStart + node.valueBytes > node.end)
        return std::nullopt;
    // Rounding can carry this past the node's end when nothing follows the value; a caller must
    // compare it with the end before reading a child.
    node.childrenStart = alignedTo4(node.valueStart + node.valueBytes);
    return node;
}

}  // namespace

std::optional<sResource> findResource(const cResourceId& type, const cResourceId& name, std::uint16_t language) {
    std::vector<const sResourceIndexEntry*> found;
    for (const sResourceIndexEntry& entry : resourceIndex()) {
        if (names(entry.typeNumber, entry.typeText, type) && names(entry.nameNumber, entry.nameText, name))
            found.push_back(&entry);
    }
    if (found.empty())
        return std::nullopt;

    // Order is preference, and repeats are harmless because the first hit wins. Asking for 1046
    // tries 1046, 22, 0; asking for 0 with a user language of 1031 tries 0, 0, 1031, 7, 1033, 0.
    std::vector<std::uint16_t> order{language, withNeutralSublanguage(language)};
    if (withNeutralSublanguage(language) == languageNeutral) {
        const std::uint16_t user = userDefaultUILanguage();
        order.insert(order.end(), {user, withNeutralSublanguage(user), detail::englishUnitedStates});
    }
    order.push_back(languageNeutral);

    const sResourceIndexEntry* chosen = nullptr;
    for (std::uint16_t candidate : order) {
        for (const sResourceIndexEntry* entry : found) {
            if (entry->language == candidate) {
                chosen = entry;
                break;
            }
        }
        if (chosen != nullptr)
            break;
    }
    if (chosen == nullptr) {
        chosen = found.front();
        for (const sResourceIndexEntry* entry : found) {
            if (entry->language < chosen->language)
                chosen = entry;
        }
    }
    return sResource{{chosen->bytes, static_cast<std::size_t>(chosen->size)},
                     static_cast<std::uint16_t>(chosen->language)};
}

// Texts have no offset table, so each earlier one is stepped over by its unit count. An empty text
// still takes its 2 count bytes, which keeps later positions in step.
std::optional<std::u16string> stringBlockEntry(std::span<const std::byte> block, unsigned position) {
    std::size_t offset = 0;
    for (unsigned at = 0;; ++at) {
        if (offset + 2 > block.size())
            return std::nullopt;
        const std::size_t count = readUnit(block, offset);
        offset += 2;
        if (offset + count * 2 > block.size())
            return std::nullopt;
        if (at == position) {
            std::u16string text(count, u'\0');
            std::memcpy(text.data(), block.data() + offset, count * 2);
            return text;
        }
        offset += count * 2;
    }
}

std::u16string loadString(std::uint16_t id, std::size_t bufferUnits) {
    // Returning early also keeps bufferUnits - 1 below from wrapping around to a huge limit.
    if (bufferUnits == 0)
        return {};
    // Id 37 lies in block (37 >> 4) + 1 = 3, at position 37 & 15 = 5.
    const auto block = findResource(resourceTypeString, static_cast<std::uint16_t>((id >> 4) + 1), languageNeutral);
    if (!block)
        return {};
    std::u16string text = stringBlockEntry(block->bytes, id & 15).value_or(std::u16string());
    if (text.size() > bufferUnits - 1)
        text.resize(bufferUnits - 1);
    return text;
}

std::optional<std::u16string> executableVersionValue(std::u16string_view subBlock) {
    const auto resource = findResource(resourceTypeVersion, std::uint16_t{1}, languageNeutral);
    if (!resource)
        return std::nullopt;
    const std::span<const std::byte> bytes = resource->bytes;
    auto node = readVersionNode(bytes, 0, bytes.size());
    if (!node)
        return std::nullopt;

    // Stays false for a path such as "" or "\", which names no level below the root and so yields
    // no value.
    bool walked = false;
    while (!subBlock.empty()) {
        const std::size_t separator = subBlock.find(u'\\');
        const std::u16string_view key = subBlock.substr(0, separator);
        subBlock = separator == std::u16string_view::npos ? std::u16string_view() : subBlock.substr(separator + 1);
        // Skips the empty piece before a leading '\' and between doubled ones.
        if (key.empty())
            continue;
        std::optional<sVersionNode> match;
        for (std::size_t offset = node->childrenStart; offset < node->end && !match;) {
            const auto child = readVersionNode(bytes, offset, node->end);
            // A malformed child ends the whole lookup, since the next sibling can be located only
            // through this one's length.
            if (!child)
                return std::nullopt;
            if (equalIgnoringCase(child->key, key))
                match = child;
            offset = alignedTo4(child->end);
        }
        if (!match)
            return std::nullopt;
        node = match;
        walked = true;
    }
    if (!walked || node->type != textValue)
        return std::nullopt;

    // For a text node valueBytes is twice a unit count, so the halving is exact.
    std::u16string value(node->valueBytes / 2, u'\0');
    std::memcpy(value.data(), bytes.data() + node->valueStart, value.size() * 2);
    // The stored length may take in the terminator or padding after it; the text ends at the first
    // NUL.
    if (const std::size_t end = value.find(u'\0'); end != std::u16string::npos)
        value.resize(end);
    return value;
}

}  // namespace host
