#pragma once

#include "host/window/handles.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// Snapshots of a top-level window: its back buffer after the paints it and
// its children have due, as the headless display shows a window to tests.
namespace host {

struct sSnapshot {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Rows top-down, width × 4 bytes each: blue, green, red, alpha
    // premultiplied.
    std::vector<std::uint8_t> pixels;
};

// Sends the due WM_PAINT messages of the window's tree first (updateWindow).
// Null when the handle is no top-level window or the window has no area.
[[nodiscard]] std::optional<sSnapshot> takeSnapshot(HWND topLevel);
// The snapshot as a PNG file (straight alpha, as PNG stores it); false when
// there is none or the file cannot be written.
bool writeSnapshotPng(HWND topLevel, const std::filesystem::path& file);

}  // namespace host
