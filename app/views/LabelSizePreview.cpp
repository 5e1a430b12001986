/*
 * Builds the label size text from a localized caption and the number, so only the caption depends
 * on the language.
 */
#include "app/views/LabelSizePreview.h"

#include "core/text/LocalizedString.h"

#include <cstdint>

namespace Lumivor {

namespace {

// "Label Size".
constexpr std::int32_t kLabelSizeString = 705;

}  // namespace

zemCore::cString labelSizePreview(int size) {
    return zemCore::getLocalizedString(kLabelSizeString) + zemCore::cString::format(": %d", size);
}

}  // namespace Lumivor
