#include "system/JsonFile.h"

#include "io/cFile.h"
#include "io/nativePath.h"
#include "testing/StreamTestSupport.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemIO::cFile;
using zemTest::bytesOf;
using zemTest::cMemoryInputStream;
using zemUtilities::readJsonFile;
using zemUtilities::readJsonStream;

std::string littleEndianUtf16(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class cJsonFileTest : public host::testing_support::cScratchFolderTest {
protected:
    cFile fileWith(std::string_view name, const std::string& bytes) {
        writeText(at(name), bytes);
        return cFile(zemIO::locationFromNativePath(at(name)));
    }
};

std::string bigEndianUtf16(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

TEST_F(cJsonFileTest, ReadsFilesInEveryDetectedEncoding) {
    const struct {
        const char* what;
        std::string bytes;
        std::string name = "caf\xC3\xA9";
    } cases[] = {
        {"plain", R"({"name": "caf\u00e9", "n": 2})"},
        {"utf-8 with mark", "\xEF\xBB\xBF{\"name\": \"caf\xC3\xA9\", \"n\": 2}"},
        {"utf-16 with mark", "\xFF\xFE" + littleEndianUtf16(u"{\"name\": \"caf\u00E9\", \"n\": 2}")},
        {"utf-16 big-endian with mark and an odd last byte",
         "\xFE\xFF" + bigEndianUtf16(u"{\"name\": \"caf\u00E9\", \"n\": 2}") + "\n"},
        {"utf-16 with a lone surrogate", "\xFF\xFE" + littleEndianUtf16(u"{\"name\": \"caf\xD800\", \"n\": 2}"),
         "caf\xEF\xBF\xBD"},
        {"with comments", "// made by hand\n{\"name\": \"caf\xC3\xA9\", /* two */ \"n\": 2}"},
        // Ill-formed UTF-8 reads as U+FFFD, one for each maximal ill-formed
        // part, as every text does.
        {"latin-1 byte", "{\"name\": \"caf\xE9\", \"n\": 2}", "caf\xEF\xBF\xBD"},
        {"stray continuation and cut sequence", "{\"name\": \"caf\x80\xE2\x82\", \"n\": 2}",
         "caf\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"encoded surrogate", "{\"name\": \"caf\xED\xA0\x80\", \"n\": 2}", "caf\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"four-byte character", "{\"name\": \"caf\xF0\x9F\x98\x80\", \"n\": 2}", "caf\xF0\x9F\x98\x80"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const json11::Json value = readJsonFile(fileWith("file.json", item.bytes));
        EXPECT_EQ(value["name"].string_value(), item.name);
        EXPECT_EQ(value["n"].int_value(), 2);
    }
}

TEST_F(cJsonFileTest, EmptyFileIsNull) {
    EXPECT_TRUE(readJsonFile(fileWith("empty.json", "")).is_null());
    EXPECT_TRUE(readJsonFile(fileWith("marked.json", "\xEF\xBB\xBF")).is_null());
}

TEST_F(cJsonFileTest, ParseFailureNamesTheFileByItsWholePath) {
    const struct {
        const char* bytes;
        const char* cause;
    } cases[] = {
        {"x", "expected value, got 'x' (120)"},
        {"{}x", "unexpected trailing 'x' (120)"},
        {"{\"a\": ", "unexpected end of input"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.bytes);
        const cFile file = fileWith("bad.json", item.bytes);
        try {
            readJsonFile(file);
            ADD_FAILURE() << "parsed";
        } catch (const cExceptionBase& failure) {
            EXPECT_EQ(failure.message,
                      cString::format("Failed to parse file '%s' (%s)", at("bad.json").c_str(), item.cause));
        }
    }
}

TEST_F(cJsonFileTest, FailuresToOpenPassThroughUnchanged) {
    const cFile missing(zemIO::locationFromNativePath(at("missing.json")));
    try {
        readJsonFile(missing);
        ADD_FAILURE() << "opened";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "Could not open file '" + missing.getPath().toString() + "' for read.");
    }
    try {
        readJsonFile(cFile());
        ADD_FAILURE() << "opened";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "A file stream cannot be opened on empty path.");
    }
}

TEST(JsonStreamTest, NullStreamIsNullAndAStreamIsReadWhole) {
    EXPECT_TRUE(readJsonStream(std::shared_ptr<zemIO::cInputStream>()).is_null());

    const auto stream = std::make_shared<cMemoryInputStream>(bytesOf("[1, 2]"));
    const json11::Json value = readJsonStream(stream);
    EXPECT_EQ(value, json11::Json(json11::Json::array{1, 2}));
    EXPECT_EQ(stream->mCloseCount, 1);

    cMemoryInputStream bad(bytesOf("[1,"));
    EXPECT_THROW(readJsonStream(bad), cExceptionBase);
}

TEST(JsonStreamTest, ASharedStreamThatDoesNotParseIsNull) {
    for (const char* text : {"[1,", "{\"a\":}", "nul", "\xff\xfe["}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(readJsonStream(std::make_shared<cMemoryInputStream>(bytesOf(text))).is_null());
    }
}

}  // namespace
