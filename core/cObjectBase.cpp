#include "core/cObjectBase.h"

#include "core/text/cString.h"

#include <typeinfo>

namespace zemCore {

bool cObjectBase::isSame(const cObjectBase* other) const {
    return other == this;
}

std::uint32_t cObjectBase::hashCode() const {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
}

cString cObjectBase::toString() const {
    return cString(typeid(*this));
}

}  // namespace zemCore
