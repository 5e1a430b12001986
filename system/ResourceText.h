#pragma once

#include "io/TextEncoding.h"

#include "core/text/cString.h"

#include <memory>

namespace zemIO {
class cInputStream;
}  // namespace zemIO

namespace zemUtilities {

// Whole built-in texts (shader sources, HTML templates) read from the data
// items inside the executable, "resource:///" followed by the name, in the
// current locale's language. Each is decoded by the encoding its bytes
// reveal, which is also handed out so that a file written from the text can
// use the same encoding. A missing item gives the empty text and leaves the
// encoding as the caller set it; failures of the stream or of the decoding
// pass through. No state; any thread.

// Through a new resource producer.
zemCore::cString readResourceText(const zemCore::cString& name, zemIO::TextEncoding& encoding);

// Through the producer that makeInputStreamProducer chooses for the URI: the
// registered resource producer when there is one.
zemCore::cString readResourceTextViaFactory(const zemCore::cString& name, zemIO::TextEncoding& encoding);

// The rest of the stream as text, decoded by the encoding that its
// byte-order mark or XML declaration names, else as 8-bit text (UTF-8),
// which is also the encoding of a stream without bytes. A stream with bytes
// is closed. A null stream gives the empty text and leaves the encoding
// unchanged.
zemCore::cString readStreamText(std::shared_ptr<zemIO::cInputStream> stream, zemIO::TextEncoding& encoding);

}  // namespace zemUtilities
