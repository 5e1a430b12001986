#pragma once

#include "core/text/XmlDocument.h"
#include "core/text/cString.h"

namespace zemIO {
class cFile;
class cInputStream;
}  // namespace zemIO

namespace zemUtilities {

// Reads the rest of the stream as a text document (encoding from a
// byte-order mark or the XML declaration, else UTF-8), stores the decoded
// text in text and parses it. No document for an empty text; a text that is
// not XML throws cExceptionBase with tinyxml2's name of the error.
zemCore::XmlDocumentPtr parseXmlStream(zemIO::cInputStream& stream, zemCore::cString& text);

// parseXmlStream over the whole file. Every failure, opening the file
// included, throws cExceptionBase "Failed to parse file '%s' (%s)" with the
// file's Windows path text and the cause.
zemCore::XmlDocumentPtr parseXmlFile(const zemIO::cFile& file, zemCore::cString& text);
zemCore::XmlDocumentPtr parseXmlFile(const zemIO::cFile& file);

}  // namespace zemUtilities
