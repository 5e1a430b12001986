/*
 * Answers every text request from one cache that the whole process shares.
 */
#include "core/text/LocalizedString.h"

#include "core/text/detail/cLocalizedTextCache.h"

#include <memory>

namespace zemCore {
namespace {

// Made on first use and destroyed at process exit.
detail::cLocalizedTextCache& processTextCache() {
    static detail::cLocalizedTextCache cache(std::make_shared<detail::cBuiltInStringTables>());
    return cache;
}

}  // namespace

const cString& getLocalizedString(std::int32_t stringId) {
    return processTextCache().get(stringId);
}

cString formatLocalizedString(std::int32_t stringId, const cString& placeholder, const cString& value) {
    // The cached text is reached through a const reference and stays as it is; the replacement
    // yields a separate string.
    return getLocalizedString(stringId).replaceAll(placeholder, value);
}

}  // namespace zemCore
