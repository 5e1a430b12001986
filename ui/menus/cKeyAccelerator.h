#pragma once

#include "ui/input/cKeyType.h"

#include <memory>

namespace zemUI {

// A free-standing Control accelerator that the application keeps beside its
// menus. It is bound to no window or table and does nothing of its own.
// Made with make_shared; main thread.
class cKeyAccelerator : public std::enable_shared_from_this<cKeyAccelerator> {
public:
    explicit cKeyAccelerator(KeyType key) : mKey(key) {}
    virtual ~cKeyAccelerator() = default;

    KeyType getKey() const { return mKey; }

private:
    KeyType mKey;
};

}  // namespace zemUI
