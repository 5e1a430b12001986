#include "core/cError.h"

namespace zemCore {

cError::cError(std::int32_t severity, const cString& message) : mSeverity(severity), mMessage(message) {}

cError::cError(std::int32_t severity, const cString& message, const cString& detail)
    : mSeverity(severity), mMessage(message), mDetail(detail) {}

std::shared_ptr<cError> cError::clone() const {
    return std::make_shared<cError>(*this);
}

void cError::setMessage(const cString& message) {
    mMessage = message;
}

void cError::setCode(std::int32_t code) {
    mCode = code;
}

void cError::setDetail(const cString& detail) {
    mDetail = detail;
}

cString cError::message() const {
    return mMessage;
}

}  // namespace zemCore
