#include "host/window/icons.h"

#include "host/window/cHandleTable.h"
#include "host/window/systemMetrics.h"

#include <mutex>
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

constexpr auto kIconInvalidArgument = static_cast<std::int32_t>(0x80070057u);

std::uint32_t opaque(const std::uint8_t (&rgb)[3]) {
    return 0xFF000000u | (static_cast<std::uint32_t>(rgb[0]) << 16) | (static_cast<std::uint32_t>(rgb[1]) << 8) |
           rgb[2];
}

}  // namespace

HICON createIconFromPicture(sIconPicture picture) {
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
    return *found;
}

bool destroyIcon(HICON icon) {
    auto& table = iconTable();
    std::lock_guard held(table.lock);
    return table.icons.remove(reinterpret_cast<std::uintptr_t>(icon)).has_value();
}

std::size_t liveIconCount() {
    auto& table = iconTable();
    std::lock_guard held(table.lock);
    return table.icons.size();
}

std::vector<sShieldRun> shieldRuns(int left, int top, int width, int height) {
    std::vector<sShieldRun> runs;
    const int half = width / 2;
    const int middleX = left + half;
    const int straightRows = height / 2;
    const int split = top + height * 9 / 20;
    for (int row = 0; row < height; ++row) {
        const int reach = row < straightRows ? half : half * (height - row) / (height - straightRows);
        if (reach <= 0) continue;
        const int y = top + row;
        const bool upper = y < split;
        runs.push_back({middleX - reach, y, reach, upper});
        runs.push_back({middleX, y, reach, !upper});
    }
    return runs;
}

std::int32_t loadIconMetric(void* instance, std::uintptr_t name, int metric, HICON* icon) {
    if (icon == nullptr || instance != nullptr || name != IDI_SHIELD || (metric != LIM_SMALL && metric != LIM_LARGE))
        return kIconInvalidArgument;
    const int side = metric == LIM_SMALL ? getSystemMetrics(SM_CXSMICON) : getSystemMetrics(SM_CXICON);
    sIconPicture picture;
    picture.width = picture.height = side;
    picture.pixels.assign(static_cast<std::size_t>(side) * side, 0);
    picture.mask.assign(static_cast<std::size_t>(side) * side, 1);
    // The shield's proportions (12 by 14 at 16 pixels), centred.
    const int width = side * 3 / 4;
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
