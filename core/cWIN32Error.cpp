/*
 * Builds the complete message before the base class is constructed: code 2 with text "open" gives
 * "open - 2: " and the system text.
 */
#include "core/cWIN32Error.h"

#include "host/system/errors.h"

namespace zemCore {
namespace {

cString messageFor(std::int32_t code, const cString& text) {
    const cString systemText = cString(host::systemErrorText(code)).trim();
    cString message = cString(code) + ": " + systemText;
    return text.isEmpty() ? message : text + " - " + message;
}

}  // namespace

cWIN32Error::cWIN32Error(std::int32_t severity, std::int32_t win32Code, const cString& text)
    : cError(severity, messageFor(win32Code, text)), mWin32Code(win32Code) {}

// Copies the full derived object, so win32Code survives behind a cError pointer.
std::shared_ptr<cError> cWIN32Error::clone() const {
    return std::make_shared<cWIN32Error>(*this);
}

}  // namespace zemCore
