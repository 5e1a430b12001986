/*
 * Keeps the shortcuts in a vector and makes a fresh Windows table from it after each change, since
 * a table once created cannot be altered in place. Command ids are tracked apart from the entries,
 * by a bitset and a running count. A caller takes an id, adds accelerators under it and gives the
 * id back itself: removing an accelerator leaves the id in use.
 */
#include "platform/win32/menus/cWIN32AcceleratorTable.h"

#include "ui/input/KeyDisplayName.h"
#include "ui/input/VirtualKeyCode.h"
#include "ui/menus/cKeyAccelerator.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <utility>

namespace zemUI {

cWIN32AcceleratorTable::~cWIN32AcceleratorTable() {
    if (mHandle) host::destroyAcceleratorTable(mHandle);
}

cWIN32AcceleratorTable& cWIN32AcceleratorTable::instance() {
    static cWIN32AcceleratorTable table;
    return table;
}

std::uint16_t cWIN32AcceleratorTable::nextCommandId() {
    // 0 and 0xFFFF are never handed out.
    constexpr std::size_t kUsable = kIdCount - 2;
    // Tested before the search, which would never end with all 65534 usable ids taken.
    if (mIdsInUse == kUsable) throw zemCore::cExceptionBase(u"Every menu command id is in use");
    std::uint16_t id = mLastCommandId;
    do {
        // After 0xFFFE comes 1, so 0xFFFF and 0 are stepped over; the very first call goes from 0
        // to 1.
        id = static_cast<std::uint16_t>(id == 0xFFFE ? 1 : id + 1);
    } while (mInUse.test(id));
    mInUse.set(id);
    ++mIdsInUse;
    mLastCommandId = id;
    return id;
}

void cWIN32AcceleratorTable::releaseCommandId(std::uint16_t commandId) {
    // Keeps the count right when an id is given back twice.
    if (!mInUse.test(commandId)) return;
    mInUse.reset(commandId);
    --mIdsInUse;
}

void cWIN32AcceleratorTable::addAccelerator(std::shared_ptr<cKeyAccelerator> accelerator, std::uint16_t commandId,
                                            KeyType key, bool withShift) {
    std::uint8_t flags = host::FCONTROL | host::FVIRTKEY;
    if (withShift || keyImpliesShift(key)) flags |= host::FSHIFT;
    mEntries.push_back({flags, static_cast<std::uint16_t>(getVirtualKeyCode(key)), commandId});
    rebuild();
    mCommands.try_emplace(commandId, std::move(accelerator));
}

void cWIN32AcceleratorTable::removeAccelerator(std::uint16_t commandId) {
    const auto first = std::find_if(mEntries.begin(), mEntries.end(),
                                    [commandId](const host::ACCEL& entry) { return entry.cmd == commandId; });
    // Without an entry the handle stays valid, so its keepers need not take it again.
    if (first == mEntries.end()) return;
    mEntries.erase(first);
    mCommands.erase(commandId);
    rebuild();
}

std::shared_ptr<cKeyAccelerator> cWIN32AcceleratorTable::findAccelerator(std::uint16_t commandId) const {
    const auto found = mCommands.find(commandId);
    return found != mCommands.end() ? found->second : nullptr;
}

void cWIN32AcceleratorTable::rebuild() {
    if (mHandle) host::destroyAcceleratorTable(mHandle);
    mHandle = host::createAcceleratorTable(mEntries);
}

}  // namespace zemUI
