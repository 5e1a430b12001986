#include "system/XmlFile.h"

#include "system/cBufferedDocument.h"

#include "io/cFile.h"
#include "io/cFileInputStream.h"

#include "core/cExceptionBase.h"

#include <string>

namespace zemUtilities {

using zemCore::cString;

zemCore::XmlDocumentPtr parseXmlStream(zemIO::cInputStream& stream, cString& text) {
    const cBufferedDocument document(stream, zemIO::TextEncoding::Native);
    text = document.text();
    if (text.isEmpty()) return nullptr;
    return zemCore::parseXml(std::string(text.utf8(), static_cast<std::size_t>(text.utf8Length())));
}

zemCore::XmlDocumentPtr parseXmlFile(const zemIO::cFile& file, cString& text) {
    try {
        zemIO::cFileInputStream stream(file);
        return parseXmlStream(stream, text);
    } catch (const zemCore::cExceptionBase& failure) {
        throw zemCore::cExceptionBase(cString::format("Failed to parse file '%s' (%s)", file.toWindowsPath().utf8(),
                                                      failure.message.utf8()));
    }
}

zemCore::XmlDocumentPtr parseXmlFile(const zemIO::cFile& file) {
    cString text;
    return parseXmlFile(file, text);
}

}  // namespace zemUtilities
