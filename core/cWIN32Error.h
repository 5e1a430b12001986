#pragma once

#include "core/cError.h"

#include <cstdint>
#include <memory>

namespace zemCore {

// An error record made from the error number of a failed system call, with
// the system's text for that number in its message.
//
// On this platform the number is the errno value the failing call left (the
// stand-in for the thread's last Win32 error), and the system text is the C
// library's text for it. The record's own code stays -1: the number lives in
// win32Code and in the message.
class cWIN32Error : public cError {
public:
    // The message is text, " - ", the number in decimal, ": " and the system
    // text, or without text and " - " when text is empty. The system text is
    // trimmed of " \t\r\n" and empty for a number the system does not know.
    cWIN32Error(std::int32_t severity, std::int32_t win32Code, const cString& text);
    cWIN32Error(const cWIN32Error& other) = default;

    std::shared_ptr<cError> clone() const override;

    std::int32_t win32Code() const { return mWin32Code; }

private:
    std::int32_t mWin32Code;
};

}  // namespace zemCore
