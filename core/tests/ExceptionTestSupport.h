#pragma once

#include "core/cExceptionBase.h"

#include <string>

namespace coreTest {

// The message of the cExceptionBase that the call throws, or "nothing thrown".
template <typename Call>
std::string thrownMessage(Call call) {
    try {
        call();
    } catch (const zemCore::cExceptionBase& e) {
        return e.message.toStdString();
    }
    return "nothing thrown";
}

}  // namespace coreTest
