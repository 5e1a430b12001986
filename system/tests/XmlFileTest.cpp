/*
 * Feeds XML bytes to parseXmlStream from memory and to parseXmlFile from files in a scratch
 * folder. Both hand back a tinyxml2 document and can also fill a string with the decoded text. The
 * tests separate three outcomes: a document, a null result for input of no bytes, and a
 * cExceptionBase for a file that cannot be opened or parsed.
 */
#include "system/XmlFile.h"

#include "io/cFile.h"
#include "io/nativePath.h"
#include "testing/StreamTestSupport.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <string_view>

namespace {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemIO::cFile;
using zemTest::bytesOf;
using zemTest::cMemoryInputStream;
using zemUtilities::parseXmlFile;
using zemUtilities::parseXmlStream;

class cXmlFileTest : public host::testing_support::cScratchFolderTest {
protected:
    // Writes the bytes under the name, then returns a cFile for that path. A loop may use one name
    // for several rows, as each row is parsed before the next one writes.
    cFile fileWith(std::string_view name, const std::string& bytes) {
        writeText(at(name), bytes);
        return cFile(zemIO::locationFromNativePath(at(name)));
    }
};

// ASCII text as UTF-16 little-endian units.
std::string utf16(std::string_view text) {
    std::string bytes;
    for (const char unit : text) {
        // The high byte is a plain zero, which is right only for characters up to 7F: 'a' becomes
        // 61 00.
        bytes += unit;
        bytes += '\0';
    }
    return bytes;
}

TEST(XmlStreamTest, EmptyStreamGivesNoDocumentAndNoError) {
    cMemoryInputStream stream({});
    // The old content proves that an empty stream clears the string rather than leaving it alone.
    cString text("previous");
    EXPECT_EQ(parseXmlStream(stream, text), nullptr);
    EXPECT_TRUE(text.isEmpty());
}

TEST(XmlStreamTest, StreamGivesItsTextAndDocument) {
    // The three mark bytes must not reach the text. The accented letter is one unit, U+00E9, in
    // the string but the two bytes C3 A9 in the document, because tinyxml2 holds UTF-8.
    cMemoryInputStream stream(bytesOf("\xEF\xBB\xBF<a b=\"1\">caf\xC3\xA9</a>"));
    cString text;
    const auto document = parseXmlStream(stream, text);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(text, u"<a b=\"1\">caf\u00E9</a>");
    EXPECT_STREQ(document->RootElement()->GetText(), "caf\xC3\xA9");
}

TEST_F(cXmlFileTest, ReadsAFileInTheEncodingItsDeclarationNames) {
    const std::string xml = R"(<?xml version="1.0" encoding="utf-16"?><prefs><flag>true</flag></prefs>)";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"utf-16 with mark", "\xFF\xFE" + utf16(xml)},
        {"utf-8 by declaration", R"(<?xml version="1.0" encoding="UTF-8"?><prefs><flag>true</flag></prefs>)"},
        {"no declaration", "<prefs><flag>true</flag></prefs>"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        cString text;
        const auto document = parseXmlFile(fileWith("prefs.xml", item.bytes), text);
        ASSERT_NE(document, nullptr);
        // Only the end is compared, because the declaration in front of it differs from row to
        // row.
        EXPECT_TRUE(text.endsWith("<prefs><flag>true</flag></prefs>"));
        EXPECT_STREQ(document->RootElement()->FirstChildElement("flag")->GetText(), "true");
    }
    EXPECT_EQ(parseXmlFile(fileWith("empty.xml", "")), nullptr);
}

TEST_F(cXmlFileTest, EveryFailureNamesTheFileByItsWindowsPath) {
    const cFile missing(zemIO::locationFromNativePath(at("missing.xml")));
    // A file of blanks is an error here, whereas one of no bytes gives a null document.
    const struct {
        const char* what;
        cFile file;
        cString cause;
    } cases[] = {
        {"parse", fileWith("bad.xml", "<a>"), "XML_ERROR_MISMATCHED_ELEMENT"},
        {"blank", fileWith("blank.xml", "  \n"), "XML_ERROR_EMPTY_DOCUMENT"},
        {"open", missing, "Could not open file '" + missing.getPath().toString() + "' for read."},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        try {
            parseXmlFile(item.file);
            ADD_FAILURE() << "parsed";
        } catch (const cExceptionBase& failure) {
            // The outer message carries the Windows form of the path; the cause of an open failure
            // repeats the path in the form that getPath().toString() gives.
            EXPECT_EQ(failure.message, cString::format("Failed to parse file '%s' (%s)",
                                                       zemIO::windowsPathText(item.file.getPath()).utf8(),
                                                       item.cause.utf8()));
        }
    }
}

}  // namespace
