#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zemVolumeApp {

// What a section plane shows.
enum class PlaneDrawState : std::int32_t {
    Hidden = 0,
    // The quad's outline in the plane colour, opaque.
    Outlined = 1,
    // The quad in the plane colour, with transparency 1 - opacity.
    Filled = 2,
    // The slice image; the only state in which the plane may clip.
    Image = 3,
};

// Whether a section plane clips the 3D scene, and which side it keeps.
enum class PlaneClipState : std::int32_t {
    Disabled = 0,
    Enabled = 1,
    // Clips with the kept side inverted.
    Inverted = 2,
};

// The words of the application's state files: "hidden", "outlined",
// "filled", "image"; "disabled", "enabled", "inverted". A word outside them
// (the words are case-sensitive) is no state.
std::string_view planeDrawStateWord(PlaneDrawState state);
[[nodiscard]] std::optional<PlaneDrawState> planeDrawStateForWord(std::string_view word);
std::string_view planeClipStateWord(PlaneClipState state);
[[nodiscard]] std::optional<PlaneClipState> planeClipStateForWord(std::string_view word);

}  // namespace zemVolumeApp
