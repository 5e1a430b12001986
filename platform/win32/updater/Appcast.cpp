/*
 * Turns the bytes of an appcast feed into a list of releases and picks the highest version among
 * them. A feed that cannot be read gives a failure text and no items, while a readable one may
 * still give an empty list, so a caller looks at both. Neither function keeps state between calls,
 * which lets the updater run them on its fetch thread.
 */
#include "platform/win32/updater/Appcast.h"

#include "core/cVersion.h"

#include <tinyxml2.h>

#include <string>

namespace zemUI {
namespace {

using zemCore::cString;

// The element's text, or the enclosure's attribute of the same name.
cString itemValue(const tinyxml2::XMLElement& item, const char* name) {
    // An element that is there but has no text falls through to the enclosure, so an empty
    // "sparkle:version" does not hide the attribute.
    if (const auto* child = item.FirstChildElement(name); child != nullptr && child->GetText() != nullptr)
        return cString(child->GetText()).trimLeft().trimRight();
    if (const auto* enclosure = item.FirstChildElement("enclosure"))
        if (const char* value = enclosure->Attribute(name)) return cString(value).trimLeft().trimRight();
    return cString();
}

}  // namespace

sAppcastReading readAppcast(std::span<const std::uint8_t> bytes, std::string_view os) {
    sAppcastReading reading;
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS) {
        reading.failure = cString("the feed is no well-formed XML");
        return reading;
    }
    const auto* rss = document.FirstChildElement("rss");
    const auto* channel = rss != nullptr ? rss->FirstChildElement("channel") : nullptr;
    if (channel == nullptr) {
        reading.failure = cString("the feed is no RSS channel");
        return reading;
    }
    // The view need not end in a zero, so it is copied into a std::string before its pointer is
    // handed on.
    const cString ownSystem(std::string(os).c_str());
    for (const auto* item = channel->FirstChildElement("item"); item != nullptr; item = item->NextSiblingElement("item")) {
        const cString system = itemValue(*item, "sparkle:os");
        // An item that names no system counts for each one: for "linux", an item marked "windows"
        // is skipped and one marked "Linux" stays.
        if (!system.isEmpty() && !system.equalsIgnoreCase(ownSystem)) continue;
        sAppcastItem entry;
        entry.version = itemValue(*item, "sparkle:version");
        if (entry.version.isEmpty()) continue;
        entry.shortVersion = itemValue(*item, "sparkle:shortVersionString");
        entry.page = itemValue(*item, "sparkle:releaseNotesLink");
        if (entry.page.isEmpty()) entry.page = itemValue(*item, "link");
        reading.items.push_back(std::move(entry));
    }
    return reading;
}

std::optional<sAppcastItem> newestItem(const std::vector<sAppcastItem>& items) {
    std::optional<sAppcastItem> newest;
    // The comparison is strict, so of two items with equal versions the earlier one in the feed
    // stays.
    for (const auto& item : items)
        if (!newest || zemCore::cVersion(item.version) > zemCore::cVersion(newest->version)) newest = item;
    return newest;
}

}  // namespace zemUI
