#pragma once

#include "io/TextEncoding.h"

namespace zemIO {
class cInputStream;
class cOutputStream;
}  // namespace zemIO

namespace zemUtilities {

// A text document read from a stream and written to one as it was read.
class cDocument {
public:
    virtual void load(zemIO::cInputStream& stream) = 0;
    virtual void writeTo(zemIO::cOutputStream& stream) = 0;
    virtual zemIO::TextEncoding getEncoding() const = 0;
    virtual ~cDocument() = default;
};

}  // namespace zemUtilities
