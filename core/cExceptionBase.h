#pragma once

#include "core/text/cString.h"

namespace zemCore {

// The exception that the system's own code throws for every failure; thrown
// by value, caught by reference. Not a std::exception: code that must catch
// everything (thread bodies, the message loop) catches both.
class cExceptionBase {
public:
    explicit cExceptionBase(const cString& message);
    cExceptionBase(const cExceptionBase& other) = default;
    virtual ~cExceptionBase() = default;

    // A copy of the text given: later changes of that string do not reach it.
    cString message;
};

}  // namespace zemCore
