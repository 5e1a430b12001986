#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Icons of the window system: a picture and its transparency mask kept
// under a handle until destroyed, and the system's own icons as
// LoadIconMetric gives them (Comctl32.dll, looked up by name: procedures.h).
// The drawing side (the icon's bitmaps) is host/gdi/icons.h. Any thread.
namespace host {

struct sOpaqueIcon;
using HICON = sOpaqueIcon*;

// The administrator shield.
inline constexpr std::uintptr_t IDI_SHIELD = 32518;
// LoadIconMetric's sizes: the small icon (SM_CXSMICON) and the large one.
inline constexpr int LIM_SMALL = 0;
inline constexpr int LIM_LARGE = 1;

// An icon's picture: rows top-down without gaps, each pixel blue, green,
// red, alpha with the colour multiplied by alpha; and the AND mask, one byte
// a pixel, non-zero where the picture is transparent. An icon whose every
// alpha is 0 is one without an alpha channel: the mask alone says what shows.
struct sIconPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> mask;
};

// Keeps the picture as a new icon; null when a side is not positive or the
// pixel or mask count is not width × height.
[[nodiscard]] HICON createIconFromPicture(sIconPicture picture);
// Nothing for no icon (any more).
[[nodiscard]] std::optional<sIconPicture> getIconPicture(HICON icon);
bool destroyIcon(HICON icon);

// LoadIconW on the executable's own module with a numbered icon: the data
// item of type "ICON" named by the number in decimal (resources/manifest),
// an ICO file, of which the 32-bit picture whose side is closest to
// SM_CXICON is taken (its alpha premultiplied, rows turned top-down, the AND
// mask a byte a pixel). One icon per number for the process, never to be
// destroyed; null when there is no such item or no 32-bit picture in it.
[[nodiscard]] HICON loadIcon(std::uint16_t id);

// LoadIconMetric with no instance and a system icon id: IDI_SHIELD at the
// small or large size. 0 (S_OK) with a new icon the caller destroys;
// E_INVALIDARG (0x80070057) for another id, an instance, another size or a
// null out-pointer.
using LoadIconMetricProc = std::int32_t (*)(void* instance, std::uintptr_t name, int metric, HICON* icon);
std::int32_t loadIconMetric(void* instance, std::uintptr_t name, int metric, HICON* icon);

// The shield as whole-pixel runs in a width × height box at (left, top):
// straight sides for its upper half, then narrowing to a point, blue and
// yellow crosswise. Task dialog buttons paint the same runs.
struct sShieldRun {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    bool blue = false;
};
[[nodiscard]] std::vector<sShieldRun> shieldRuns(int left, int top, int width, int height);
// The shield's colours, red, green, blue.
inline constexpr std::uint8_t kShieldBlue[3] = {31, 92, 204};
inline constexpr std::uint8_t kShieldYellow[3] = {250, 199, 31};

}  // namespace host
