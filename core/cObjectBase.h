#pragma once

#include <cstdint>

namespace zemCore {

class cString;

// The root of the core library's classes: identity, a hash code and a text
// form, each of which a class may override. Holds no data.
class cObjectBase {
public:
    virtual ~cObjectBase() = default;

    // True exactly when other is this very object.
    virtual bool isSame(const cObjectBase* other) const;

    // The low 32 bits of the object's address.
    virtual std::uint32_t hashCode() const;

    // The run-time class name, such as "zemCore::cVersion" (template
    // arguments without spaces).
    virtual cString toString() const;
};

}  // namespace zemCore
