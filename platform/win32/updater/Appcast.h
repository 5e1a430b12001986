#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zemUI {

// One release an appcast feed announces.
struct sAppcastItem {
    zemCore::cString version;       // compared
    zemCore::cString shortVersion;  // shown; empty when the feed gives none
    zemCore::cString page;          // the release notes or the item's link
};

struct sAppcastReading {
    std::vector<sAppcastItem> items;  // in the feed's order
    zemCore::cString failure;         // empty when the feed could be read
};

// The RSS items of an appcast (rss, channel, item) for `os`: the
// "sparkle:version" of the item or of its enclosure ("sparkle:shortVersionString"
// likewise), the page from "sparkle:releaseNotesLink", else the item's
// "link". Items of another "sparkle:os" (on the item or its enclosure) and
// items without a version are left out.
[[nodiscard]] sAppcastReading readAppcast(std::span<const std::uint8_t> bytes, std::string_view os);

// The item with the highest version; none for no items.
[[nodiscard]] std::optional<sAppcastItem> newestItem(const std::vector<sAppcastItem>& items);

}  // namespace zemUI
