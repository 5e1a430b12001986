/*
 * Fills a cError from ready texts or from string-table ids, and sets a detail only where one is
 * given.
 */
#include "app/core/cLumivorError.h"

#include "core/text/LocalizedString.h"

namespace Lumivor {

cLumivorError::cLumivorError(std::int32_t severity, const zemCore::cString& message, const zemCore::cString& detail)
    : zemCore::cError(severity, message) {
    if (!detail.isEmpty()) setDetail(detail);
}

cLumivorError::cLumivorError(std::int32_t severity, std::int32_t messageId, std::int32_t detailId)
    : zemCore::cError(severity, zemCore::getLocalizedString(messageId)) {
    // Zero counts as a usable id; only a negative one means no detail.
    if (detailId >= 0) setDetail(zemCore::getLocalizedString(detailId));
}

cLumivorError::~cLumivorError() = default;

std::shared_ptr<zemCore::cError> cLumivorError::clone() const {
    return std::make_shared<cLumivorError>(*this);
}

}  // namespace Lumivor
