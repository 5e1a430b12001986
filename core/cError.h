#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <memory>

namespace zemCore {

// A failure or notice that a user or the log should hear about, reported and
// carried on rather than thrown. Always held by a shared pointer once reported,
// so that listeners share one record: a listener that changes the message
// changes it for the listeners after it.
//
// Severity: 0 Information, 1 Warning, 2 Error, 3 FatalError. A suppressed
// record is dropped by reporting unless suppressed errors are shown.
class cError {
public:
    // Code -1 (none), empty detail, not suppressed.
    cError(std::int32_t severity, const cString& message);
    cError(std::int32_t severity, const cString& message, const cString& detail);
    // All five fields; listeners of the copied strings stay behind.
    cError(const cError& other) = default;
    virtual ~cError() = default;

    // A new copy of the whole record, of the record's own class.
    virtual std::shared_ptr<cError> clone() const;
    virtual void setMessage(const cString& message);
    virtual void setCode(std::int32_t code);
    virtual void setDetail(const cString& detail);
    virtual cString message() const;

    cString detail() const { return mDetail; }
    std::int32_t severity() const { return mSeverity; }
    std::int32_t code() const { return mCode; }
    bool isSuppressed() const { return mSuppressed; }
    void setSuppressed(bool suppressed) { mSuppressed = suppressed; }

private:
    std::int32_t mSeverity;
    cString mMessage;
    std::int32_t mCode = -1;
    cString mDetail;
    bool mSuppressed = false;
};

}  // namespace zemCore
