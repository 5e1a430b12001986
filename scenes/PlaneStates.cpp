#include "scenes/PlaneStates.h"

#include <array>
#include <cstddef>

namespace zemVolumeApp {

namespace {

// Indexed by the states' values.
constexpr std::array<std::string_view, 4> kPlaneDrawStateWords{"hidden", "outlined", "filled", "image"};
constexpr std::array<std::string_view, 3> kPlaneClipStateWords{"disabled", "enabled", "inverted"};

template <typename State, std::size_t count>
std::string_view planeStateWord(const std::array<std::string_view, count>& words, State state) {
    const auto index = static_cast<std::size_t>(state);
    // A value read from outside (a state file's number, a peer's byte) may
    // lie beyond the enumeration; it has no word.
    return index < count ? words[index] : std::string_view();
}

template <typename State, std::size_t count>
std::optional<State> planeStateForWord(const std::array<std::string_view, count>& words, std::string_view word) {
    for (std::size_t i = 0; i < count; ++i)
        if (words[i] == word) return static_cast<State>(i);
    return std::nullopt;
}

}  // namespace

std::string_view planeDrawStateWord(PlaneDrawState state) {
    return planeStateWord(kPlaneDrawStateWords, state);
}

std::optional<PlaneDrawState> planeDrawStateForWord(std::string_view word) {
    return planeStateForWord<PlaneDrawState>(kPlaneDrawStateWords, word);
}

std::string_view planeClipStateWord(PlaneClipState state) {
    return planeStateWord(kPlaneClipStateWords, state);
}

std::optional<PlaneClipState> planeClipStateForWord(std::string_view word) {
    return planeStateForWord<PlaneClipState>(kPlaneClipStateWords, word);
}

}  // namespace zemVolumeApp
