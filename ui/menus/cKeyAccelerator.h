#pragma once

#include "ui/input/cKeyType.h"

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

// A free-standing Control accelerator that the application keeps beside its
// menus. Whoever binds it to a key table fires `triggered` with it when its
// key is pressed; it does nothing of its own. Made with make_shared; main
// thread.
class cKeyAccelerator : public std::enable_shared_from_this<cKeyAccelerator> {
public:
    explicit cKeyAccelerator(KeyType key) : mKey(key) {}
    virtual ~cKeyAccelerator() = default;

    KeyType getKey() const { return mKey; }

    zemCore::EventBase<std::shared_ptr<cKeyAccelerator>> triggered;

private:
    KeyType mKey;
};

}  // namespace zemUI
