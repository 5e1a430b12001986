#include "platform/win32/menus/cWIN32AcceleratorTable.h"

#include "ui/input/KeyDisplayName.h"
#include "ui/input/VirtualKeyCode.h"

#include <algorithm>

namespace zemUI {

cWIN32AcceleratorTable::~cWIN32AcceleratorTable() {
    if (mHandle) host::destroyAcceleratorTable(mHandle);
}

cWIN32AcceleratorTable& cWIN32AcceleratorTable::application() {
    static cWIN32AcceleratorTable table;
    return table;
}

std::uint16_t cWIN32AcceleratorTable::takeCommandId() {
    return static_cast<std::uint16_t>(mNextCommandId++);
}

void cWIN32AcceleratorTable::registerAccelerator(std::uint16_t commandId, KeyType key, bool shift) {
    std::uint8_t flags = host::FCONTROL | host::FVIRTKEY;
    if (shift || isShiftedKeyType(key)) flags |= host::FSHIFT;
    mEntries.push_back({flags, static_cast<std::uint16_t>(getVirtualKeyCode(key)), commandId});
    rebuild();
}

void cWIN32AcceleratorTable::removeAccelerators(std::uint16_t commandId) {
    if (std::erase_if(mEntries, [commandId](const host::ACCEL& entry) { return entry.cmd == commandId; }) > 0)
        rebuild();
}

void cWIN32AcceleratorTable::rebuild() {
    if (mHandle) host::destroyAcceleratorTable(mHandle);
    mHandle = host::createAcceleratorTable(mEntries);
}

}  // namespace zemUI
