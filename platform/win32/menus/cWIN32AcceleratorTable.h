#pragma once

#include "ui/input/cKeyType.h"

#include "host/window/accelerators.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zemUI {

class cKeyAccelerator;

// The application's Control accelerators, the command ids that have one
// (each with the free-standing accelerator that its window's peer fires, or
// none for a menu item's), and the counter of menu command ids. Every change
// makes the Windows table anew, so the handle changes too: whoever keeps it
// (the menu bar's menu data) takes it again after a change. Main thread only.
class cWIN32AcceleratorTable {
public:
    cWIN32AcceleratorTable() = default;
    cWIN32AcceleratorTable(const cWIN32AcceleratorTable&) = delete;
    cWIN32AcceleratorTable& operator=(const cWIN32AcceleratorTable&) = delete;
    ~cWIN32AcceleratorTable();

    // The one table of the application, made on first use.
    static cWIN32AcceleratorTable& instance();

    // The next free command id after the last one handed out (1 first),
    // never 0 or 0xFFFF, which mean none; the count wraps round past the
    // free ones, so an id just given back is the last to come again.
    // Throws cExceptionBase when every id is in use.
    std::uint16_t nextCommandId();
    // The id may be handed out again; ids never handed out are ignored.
    void releaseCommandId(std::uint16_t commandId);

    // Control plus the key, with Shift when asked or when the key is typed
    // with Shift anyway ("?"). One more entry each call, also for an id that
    // has one already; the id keeps the accelerator it was first added with.
    void addAccelerator(std::shared_ptr<cKeyAccelerator> accelerator, std::uint16_t commandId, KeyType key,
                        bool withShift);
    // The id's first entry, and the id's accelerator; nothing when the id
    // has no entry.
    void removeAccelerator(std::uint16_t commandId);
    // The accelerator the id was added with; null for none or a menu item's.
    std::shared_ptr<cKeyAccelerator> findAccelerator(std::uint16_t commandId) const;

    // Null while no shortcut was ever added.
    host::HACCEL getHandle() const { return mHandle; }
    const std::vector<host::ACCEL>& getEntries() const { return mEntries; }

private:
    void rebuild();

    static constexpr std::size_t kIdCount = 0x10000;
    std::uint16_t mLastCommandId = 0;
    std::size_t mIdsInUse = 0;
    std::bitset<kIdCount> mInUse;
    std::vector<host::ACCEL> mEntries;
    std::map<std::uint16_t, std::shared_ptr<cKeyAccelerator>> mCommands;
    host::HACCEL mHandle = nullptr;
};

}  // namespace zemUI
