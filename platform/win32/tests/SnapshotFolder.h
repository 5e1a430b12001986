#pragma once

#include "host/gdi/snapshots.h"
#include "host/window/windowPos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zemUITest {

// Where the tests leave what the peers draw, for a person to look at: the
// snapshots folder of the build.
inline std::filesystem::path snapshotFolder() {
    const std::filesystem::path folder(LUMIVOR_TEST_OUTPUT);
    std::filesystem::create_directories(folder);
    return folder;
}

// Writes the window's snapshot as "<name>.png" in the snapshots folder when
// LUMIVOR_SNAPSHOTS is set, for a person to look at; otherwise only checks
// that the window can be pictured. What a picture must show is probed by
// the tests themselves.
inline void saveSnapshot(host::HWND window, const std::string& name) {
    if (std::getenv("LUMIVOR_SNAPSHOTS") == nullptr) {
        EXPECT_TRUE(host::takeSnapshot(window).has_value()) << name;
        return;
    }
    EXPECT_TRUE(host::writeSnapshotPng(window, snapshotFolder() / (name + ".png")));
}

// How many pixels of a window under the top-level differ clearly from the
// colour most of them have (text, a border, a mark): 0 for an area painted
// in one colour, or for a window that is not pictured.
inline int inkIn(const host::sSnapshot& snapshot, host::HWND top, host::HWND window) {
    host::RECT topRect{};
    host::RECT rect{};
    if (!host::getWindowRect(top, topRect) || !host::getWindowRect(window, rect)) return 0;
    std::map<std::uint32_t, int> counts;
    const auto colourAt = [&](int x, int y) {
        const std::uint8_t* p = &snapshot.pixels[static_cast<std::size_t>(y * snapshot.width + x) * 4];
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
    };
    const int left = std::max(0, rect.left - topRect.left), top_ = std::max(0, rect.top - topRect.top);
    const int right = std::min(snapshot.width, rect.right - topRect.left);
    const int bottom = std::min(snapshot.height, rect.bottom - topRect.top);
    for (int y = top_; y < bottom; ++y)
        for (int x = left; x < right; ++x) ++counts[colourAt(x, y)];
    if (counts.empty()) return 0;
    std::uint32_t common = counts.begin()->first;
    for (const auto& [colour, count] : counts)
        if (count > counts[common]) common = colour;
    const auto distance = [](std::uint32_t a, std::uint32_t b) {
        int sum = 0;
        for (int shift : {0, 8, 16}) sum += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
        return sum;
    };
    int ink = 0;
    for (int y = top_; y < bottom; ++y)
        for (int x = left; x < right; ++x) ink += distance(colourAt(x, y), common) > 96 ? 1 : 0;
    return ink;
}

}  // namespace zemUITest
