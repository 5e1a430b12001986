#pragma once

#include "core/cExceptionBase.h"

#include <exception>
#include <string>

namespace zemImaging::detail {

// The text of the exception being handled, whatever its type.
inline std::string describeCurrentException() {
    try {
        throw;
    } catch (const zemCore::cExceptionBase& e) {
        return e.message.toStdString();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "An unknown failure ended the stream.";
    }
}

// Runs body inside a callback that libpng or libjpeg calls. No exception
// may unwind through the library's C frames, so every one ends here: its
// text goes to message, for the guard around the library call to throw
// once the library has returned or jumped back. Answers what body answers,
// false after an exception.
template <typename Body>
bool runInCallback(std::string& message, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        try {
            message = describeCurrentException();
        } catch (...) {
            // No memory even for the text: the earlier text, if any, stays.
        }
        return false;
    }
}

}  // namespace zemImaging::detail
