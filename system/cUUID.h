#pragma once

#include "core/text/cString.h"
#include "host/system/uuid.h"

namespace zemUtilities {

// A universally unique identifier held as text, which pins, states and other
// records carry so that they can be recognised across files and shares.
// Either made new or taken over unchanged from text read from a file. A
// value: copies are independent; one thread at a time.
class cUUID {
public:
    // A new random identifier: five groups of 8, 4, 4, 4 and 12 upper-case
    // hexadecimal digits joined by "-", no braces. The empty text when the
    // system has no random bytes to give.
    cUUID();
    // The same from another source of random bytes; tests give their own.
    explicit cUUID(const host::RandomFill& fillRandom);
    // The text as it stands: not validated, its case not changed.
    explicit cUUID(const zemCore::cString& text);
    virtual ~cUUID() = default;

    // A copy of the text.
    virtual zemCore::cString toString() const;

private:
    zemCore::cString mText;
};

}  // namespace zemUtilities
