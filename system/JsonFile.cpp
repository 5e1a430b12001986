#include "system/JsonFile.h"

#include "system/cBufferedDocument.h"

#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/nativePath.h"

#include "core/JsonText.h"
#include "core/cExceptionBase.h"

namespace zemUtilities {

using zemCore::cString;

json11::Json readJsonFile(const zemIO::cFile& file) {
    zemIO::cFileInputStream stream(file);
    try {
        return readJsonStream(stream);
    } catch (const zemCore::cExceptionBase& failure) {
        throw zemCore::cExceptionBase(cString::format("Failed to parse file '%s' (%s)",
                                                      zemIO::displayPathText(file.getPath()).utf8(),
                                                      failure.message.utf8()));
    }
}

json11::Json readJsonStream(const std::shared_ptr<zemIO::cInputStream>& stream) {
    if (!stream) return json11::Json();
    try {
        return readJsonStream(*stream);
    } catch (const zemCore::cExceptionBase&) {
        return json11::Json();
    }
}

json11::Json readJsonStream(zemIO::cInputStream& stream) {
    const cBufferedDocument document(stream, zemIO::TextEncoding::Native);
    return zemCore::parseJson(document.text());
}

}  // namespace zemUtilities
