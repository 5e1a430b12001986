/*
 * Keeps custom cursors in one table for the whole process, guarded by a single lock. Making one
 * checks the picture, fills a record and enters it in the table, which gives the handle. Finding
 * shares that record, and destroying drops only the table's reference.
 */
#include "host/window/cursors.h"

#include "host/window/cHandleTable.h"

#include <mutex>
#include <utility>

namespace host {
namespace {

struct sCursorTable {
    std::mutex lock;
    cHandleTable<std::shared_ptr<const sCustomCursor>> cursors;
};

sCursorTable& cursorTable() {
    // Never destroyed: cursors may be released while the process exits.
    static auto* table = new sCursorTable;
    return *table;
}

}  // namespace

std::shared_ptr<const sCustomCursor> makeCustomCursor(std::int32_t width, std::int32_t height,
                                                      std::vector<std::uint8_t> pixels, std::int32_t hotX,
                                                      std::int32_t hotY) {
    // Widened before multiplying, as 32-bit sides could overflow; even the largest sides fit in 64
    // bits. A 32 × 32 picture needs 4096 bytes.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4)
        return nullptr;
    auto cursor = std::make_shared<sCustomCursor>();
    cursor->width = width;
    cursor->height = height;
    cursor->pixels = std::move(pixels);
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    auto& table = cursorTable();
    std::lock_guard held(table.lock);
    // The handle is written while the lock is held, so no finder sees the record without it.
    cursor->handle = table.cursors.add(cursor);
    return cursor->handle != 0 ? cursor : nullptr;
}

std::shared_ptr<const sCustomCursor> findCustomCursor(CursorHandle handle) {
    auto& table = cursorTable();
    std::lock_guard held(table.lock);
    const auto* found = table.cursors.find(handle);
    return found ? *found : nullptr;
}

bool destroyCustomCursor(CursorHandle handle) {
    auto& table = cursorTable();
    std::lock_guard held(table.lock);
    return table.cursors.remove(handle).has_value();
}

}  // namespace host
