#pragma once

#include "core/cError.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>

namespace zemUtilities {

// A sink of log lines. Reported errors become one line each: the level name,
// the code in parentheses directly after it when the code is above 0, " - "
// and the message ("Error(5) - Disk full", "Warning - Low memory"). Each sink
// decides where its lines go. One thread at a time.
class cLog {
public:
    virtual ~cLog() = default;

    // Writes the error's line; a null error writes nothing.
    virtual void logError(const std::shared_ptr<zemCore::cError>& error);
    virtual void write(const zemCore::cString& line) = 0;
    virtual bool isEmpty() = 0;

    // By severity: 0 "Information", 1 "Warning", 2 "Error", any other value
    // "FatalError".
    static zemCore::cString levelName(std::int32_t severity);
    static zemCore::cString lineFor(const zemCore::cError& error);
};

}  // namespace zemUtilities
