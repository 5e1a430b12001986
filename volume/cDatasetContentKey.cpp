/*
 * Joins the identifier and the partial key with a colon on each request, so the object itself
 * never holds the finished key bytes.
 */
#include "volume/cDatasetContentKey.h"

namespace zemImaging {

cDatasetContentKey::cDatasetContentKey(const zemCore::cString& identifier, const zemCore::cString& partialKey)
    : mIdentifier(identifier), mPartialKey(partialKey) {}

std::vector<std::uint8_t> cDatasetContentKey::getKeyBytes() const {
    const std::string text = mIdentifier.toStdString() + ":" + mPartialKey.toStdString();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace zemImaging
