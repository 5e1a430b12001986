#pragma once

#include "core/cError.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>

namespace Lumivor {

// The product's error record: the errors the user is shown in an option
// pane when they are reported (every other error class is only logged).
// Made from texts or from string-table ids.
class cLumivorError : public zemCore::cError {
public:
    // Code -1; the detail only when it is not empty.
    cLumivorError(std::int32_t severity, const zemCore::cString& message, const zemCore::cString& detail);
    // The texts of the ids in the current language; a detail id of -1 (any
    // negative id) means no detail.
    cLumivorError(std::int32_t severity, std::int32_t messageId, std::int32_t detailId);
    cLumivorError(const cLumivorError& other) = default;
    ~cLumivorError() override;

    [[nodiscard]] std::shared_ptr<zemCore::cError> clone() const override;
};

}  // namespace Lumivor
