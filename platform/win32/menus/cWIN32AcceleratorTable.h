#pragma once

#include "ui/input/cKeyType.h"

#include "host/window/accelerators.h"

#include <cstdint>
#include <vector>

namespace zemUI {

// The application's Control accelerators and the counter of menu command
// ids. Every change rebuilds the Windows table, so the handle changes too:
// whoever keeps it (the menu bar's menu data) takes it again after a change.
// Main thread only.
class cWIN32AcceleratorTable {
public:
    cWIN32AcceleratorTable() = default;
    cWIN32AcceleratorTable(const cWIN32AcceleratorTable&) = delete;
    cWIN32AcceleratorTable& operator=(const cWIN32AcceleratorTable&) = delete;
    ~cWIN32AcceleratorTable();

    // The one table of the application.
    static cWIN32AcceleratorTable& application();

    // The next command id: 1 first, then counting up.
    std::uint16_t takeCommandId();

    // Control plus the key, with Shift when asked or when the key is typed
    // with Shift anyway.
    void registerAccelerator(std::uint16_t commandId, KeyType key, bool shift);
    // Every entry of the command id.
    void removeAccelerators(std::uint16_t commandId);

    // Null while there are no entries.
    host::HACCEL getHandle() const { return mHandle; }
    const std::vector<host::ACCEL>& getEntries() const { return mEntries; }

private:
    void rebuild();

    int mNextCommandId = 1;
    std::vector<host::ACCEL> mEntries;
    host::HACCEL mHandle = nullptr;
};

}  // namespace zemUI
