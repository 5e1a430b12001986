/*
 * Keeps icon pictures in one process-wide table and hands out handles to them. Both sources of
 * icons end in createIconFromPicture: loadIcon decodes an ICO resource and remembers the handle by
 * number, while loadIconMetric paints the runs of shieldRuns into a blank picture and makes a new
 * icon on each successful call. Table access happens under the table's lock, and readers get
 * copies, so no pointer into the table outlives it.
 */
#include "host/window/icons.h"

#include "host/system/resources.h"
#include "host/window/cHandleTable.h"
#include "host/window/systemMetrics.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <utility>

namespace host {
namespace {

struct sIconTable {
    std::mutex lock;
    cHandleTable<sIconPicture> icons;
};

sIconTable& iconTable() {
    // Never destroyed: icons may be released while the process exits.
    static auto* table = new sIconTable;
    return *table;
}

// The value does not fit a positive 32-bit integer, so it becomes negative, which is how a caller
// testing the sign recognises failure.
constexpr auto kIconInvalidArgument = static_cast<std::int32_t>(0x80070057u);

// Builds the value byte by byte, so neither alignment nor the machine's byte order matters: the
// bytes 20 00 (hex) read as 16 bits give 32. Nothing is checked here; the caller makes sure that
// `at` plus the value's size lies within the span.
template <typename Value>
Value readLittleEndian(std::span<const std::byte> bytes, std::size_t at) {
    Value value = 0;
    for (std::size_t i = 0; i < sizeof(Value); ++i)
        value = static_cast<Value>(value | static_cast<Value>(std::to_integer<std::uint8_t>(bytes[at + i])) << (8 * i));
    return value;
}

// The 32-bit picture of an ICO file whose side is closest to `side`.
std::optional<sIconPicture> pictureOfIcoFile(std::span<const std::byte> file, int side) {
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kEntry = 16;
    constexpr std::size_t kBitmapHeader = 40;
    if (file.size() < kHeader || readLittleEndian<std::uint16_t>(file, 0) != 0 ||
        readLittleEndian<std::uint16_t>(file, 2) != 1)
        return std::nullopt;
    const std::size_t count = readLittleEndian<std::uint16_t>(file, 4);
    std::optional<sIconPicture> best;
    // The directory's count is not relied on: the loop also ends at the first entry that does not
    // fit whole, so a file of 38 bytes yields at most two entries.
    for (std::size_t i = 0; i < count && kHeader + (i + 1) * kEntry <= file.size(); ++i) {
        const std::size_t entry = kHeader + i * kEntry;
        const std::size_t size = readLittleEndian<std::uint32_t>(file, entry + 8);
        const std::size_t offset = readLittleEndian<std::uint32_t>(file, entry + 12);
        // The offset is compared first so that the subtraction cannot wrap around. The minimum
        // size keeps the header reads below inside the image.
        if (offset > file.size() || size > file.size() - offset || size < kBitmapHeader) continue;
        const auto image = file.subspan(offset, size);
        const auto width = readLittleEndian<std::int32_t>(image, 4);
        const auto doubleHeight = readLittleEndian<std::int32_t>(image, 8);
        // Only uncompressed 32-bit pictures, whose height counts the mask too.
        if (readLittleEndian<std::uint32_t>(image, 0) != kBitmapHeader || width <= 0 || width > 256 ||
            doubleHeight != 2 * width || readLittleEndian<std::uint16_t>(image, 14) != 32 ||
            readLittleEndian<std::uint32_t>(image, 16) != 0)
            continue;
        const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(width);
        // Mask rows hold one bit a pixel and are padded to four bytes: a width of 48 needs 6 bytes
        // but takes 8.
        const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
        // Covers each byte the copying loops read: at width 32 that is 40 + 4096 + 128 = 4264
        // bytes.
        if (size < kBitmapHeader + pixels * 4 + maskStride * static_cast<std::size_t>(width)) continue;
        // On a tie the earlier entry stays: for a side of 40, pictures of 32 and 48 are both 8
        // away, and the first in the file wins.
        if (best && std::abs(best->width - side) <= std::abs(width - side)) continue;
        sIconPicture picture;
        picture.width = picture.height = width;
        picture.pixels.resize(pixels);
        picture.mask.resize(pixels);
        for (std::int32_t y = 0; y < width; ++y) {
            // Rows bottom-up, the mask's after the colours'.
            const std::size_t row = static_cast<std::size_t>(width - 1 - y);
            for (std::int32_t x = 0; x < width; ++x) {
                const std::size_t at = kBitmapHeader + (row * static_cast<std::size_t>(width) + x) * 4;
                const auto channel = [&](std::size_t c) {
                    return static_cast<std::uint32_t>(std::to_integer<std::uint8_t>(image[at + c]));
                };
                const std::uint32_t alpha = channel(3);
                // Adding 127 rounds to the nearest value instead of down: 200 at alpha 127 gives
                // 100, where plain division would give 99.
                const auto premultiplied = [&](std::size_t c) { return (channel(c) * alpha + 127) / 255; };
                const std::size_t to = static_cast<std::size_t>(y) * width + x;
                picture.pixels[to] = alpha << 24 | premultiplied(2) << 16 | premultiplied(1) << 8 | premultiplied(0);
                const auto maskByte = std::to_integer<std::uint8_t>(
                    image[kBitmapHeader + pixels * 4 + row * maskStride + static_cast<std::size_t>(x) / 8]);
                // The leftmost pixel is the highest bit of its byte: x = 10 tests 0x20 in the
                // row's second byte.
                picture.mask[to] = (maskByte & (0x80u >> (x % 8))) != 0 ? 1 : 0;
            }
        }
        best = std::move(picture);
    }
    return best;
}

std::uint32_t opaque(const std::uint8_t (&rgb)[3]) {
    return 0xFF000000u | (static_cast<std::uint32_t>(rgb[0]) << 16) | (static_cast<std::uint32_t>(rgb[1]) << 8) |
           rgb[2];
}

}  // namespace

HICON createIconFromPicture(sIconPicture picture) {
    // Counted in 64 bits so that two large sides cannot overflow an int. A negative side turns
    // into a huge factor here, but the sign test below rejects it.
    const auto count = static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height);
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != count || picture.mask.size() != count)
        return nullptr;
    auto& table = iconTable();
    std::lock_guard held(table.lock);
    return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(table.icons.add(std::move(picture))));
}

std::optional<sIconPicture> getIconPicture(HICON icon) {
    auto& table = iconTable();
    std::lock_guard held(table.lock);
    const auto* found = table.icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (!found) return std::nullopt;
    // The copy is made while the lock is held, so another thread may destroy the icon right
    // afterwards without touching the caller's picture.
    return *found;
}

bool destroyIcon(HICON icon) {
    auto& table = iconTable();
    std::lock_guard held(table.lock);
    return table.icons.remove(reinterpret_cast<std::uintptr_t>(icon)).has_value();
}

// Each row gives two runs of equal length that meet at the middle column, with the colours swapped
// below the split. For the 12 by 14 box at (2, 1), half is 6, the middle is 8 and the split is 1 +
// 126 / 20 = 7: rows at y 1 to 6 are blue on the left, later ones yellow.
std::vector<sShieldRun> shieldRuns(int left, int top, int width, int height) {
    std::vector<sShieldRun> runs;
    const int half = width / 2;
    const int middleX = left + half;
    const int straightRows = height / 2;
    const int split = top + height * 9 / 20;
    for (int row = 0; row < height; ++row) {
        // The lower rows shrink linearly with integer division: in that box row 12 reaches 6 * 2 /
        // 7 = 1 and row 13 reaches 0, so it gives no run. The divisor is at least 1 whenever the
        // loop runs.
        const int reach = row < straightRows ? half : half * (height - row) / (height - straightRows);
        if (reach <= 0) continue;
        const int y = top + row;
        const bool upper = y < split;
        runs.push_back({middleX - reach, y, reach, upper});
        runs.push_back({middleX, y, reach, !upper});
    }
    return runs;
}

HICON loadIcon(std::uint16_t id) {
    static std::mutex lock;
    static std::map<std::uint16_t, HICON> loaded;
    // Held through the lookup and decoding, so two threads asking for the same number first still
    // make only one icon. The icon table's lock is taken inside this one; keep that order.
    std::lock_guard held(lock);
    if (const auto found = loaded.find(id); found != loaded.end()) return found->second;
    const std::string digits = std::to_string(id);
    const std::u16string name(digits.begin(), digits.end());
    const auto resource = findResource(u"ICON", name, languageNeutral);
    auto picture = resource ? pictureOfIcoFile(resource->bytes, getSystemMetrics(SM_CXICON)) : std::nullopt;
    const HICON icon = picture ? createIconFromPicture(std::move(*picture)) : nullptr;
    // A failure is remembered too: a null handle stays the answer for this number, without another
    // search.
    loaded.emplace(id, icon);
    return icon;
}

std::int32_t loadIconMetric(void* instance, std::uintptr_t name, int metric, HICON* icon) {
    // Refused calls return before the out-pointer is written, so the caller's handle keeps its
    // value.
    if (icon == nullptr || instance != nullptr || name != IDI_SHIELD || (metric != LIM_SMALL && metric != LIM_LARGE))
        return kIconInvalidArgument;
    const int side = metric == LIM_SMALL ? getSystemMetrics(SM_CXSMICON) : getSystemMetrics(SM_CXICON);
    sIconPicture picture;
    picture.width = picture.height = side;
    picture.pixels.assign(static_cast<std::size_t>(side) * side, 0);
    // Starts fully transparent; only pixels under a run get a colour and a cleared mask.
    picture.mask.assign(static_cast<std::size_t>(side) * side, 1);
    // The shield's proportions (12 by 14 at 16 pixels), centred.
    const int width = side * 3 / 4;
    // At side 32 the box is 24 by 28 with its corner at (4, 2). It never exceeds the side, which
    // keeps the runs' indices inside the picture.
    const int height = side * 7 / 8;
    for (const auto& run : shieldRuns((side - width) / 2, (side - height) / 2, width, height)) {
        for (int x = run.x; x < run.x + run.width; ++x) {
            const auto at = static_cast<std::size_t>(run.y) * side + x;
            picture.pixels[at] = opaque(run.blue ? kShieldBlue : kShieldYellow);
            picture.mask[at] = 0;
        }
    }
    *icon = createIconFromPicture(std::move(picture));
    return 0;
}

}  // namespace host
