#pragma once

#include "core/text/cString.h"
#include "io/cContentKey.h"

namespace zemImaging {

// The content key of a dataset, made from the description's
// "partialKeyIdentifier" and "partialKey". Its key bytes are the UTF-8 of
// the identifier, then ":", then the partial key; whoever writes enciphered
// dataset files derives their key from the same bytes. The two texts are
// secret: never log or show them.
class cDatasetContentKey final : public zemCrypto::cContentKey {
public:
    cDatasetContentKey(const zemCore::cString& identifier, const zemCore::cString& partialKey);

    std::vector<std::uint8_t> getKeyBytes() const override;

private:
    zemCore::cString mIdentifier;
    zemCore::cString mPartialKey;
};

}  // namespace zemImaging
