/*
 * Checks how resource items become text: which item is read, how its bytes are decoded and which
 * encoding is reported. Two readers, one with a producer of its own and one going through the
 * factory, run over the same cases because they should agree as long as no producer is registered.
 * The encoding is an in-out value that changes only when something was read, so tests preset it to
 * a value that no reader would report. The registered producer and the current language are shared
 * state, which the fixture sets and resets around each test.
 */
#include "system/ResourceText.h"

#include "system/TextTags.h"

#include "io/InputStreamProducerFactory.h"
#include "io/cByteSpanInputStream.h"
#include "io/cURI.h"

#include "core/testing/LocaleTestSupport.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace {

using zemCore::cString;
using zemIO::TextEncoding;
using zemTest::units;
using zemUtilities::readResourceText;
using zemUtilities::readResourceTextViaFactory;

// No encoding: shows that a reader left the caller's value alone.
constexpr auto untouched = static_cast<TextEncoding>(77);

using Reader = cString (*)(const cString&, TextEncoding&);

// Pairs a reader with the name shown in failure messages, so that one loop can run both.
struct sReader {
    const char* what;
    Reader read;
};

constexpr sReader readers[] = {
    {"new resource producer", &readResourceText},
    {"producer factory", &readResourceTextViaFactory},
};

// The items of tests/data/resources/manifest.
class cResourceTextTest : public zemTest::cLocaleFixture {
protected:
    // The items exist in more than one language, so English is fixed here and the expected texts
    // do not depend on the machine's settings.
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
    }
    // The registered producer is process-wide; left in place it would answer the factory reads of
    // later tests.
    void TearDown() override {
        zemIO::setRegisteredResourceProducer(nullptr);
        cLocaleFixture::TearDown();
    }
};

TEST_F(cResourceTextTest, DecodesEachItemByTheEncodingItsBytesReveal) {
    const struct {
        const char16_t* name;
        std::u16string_view text;
        TextEncoding encoding;
    } cases[] = {
        {u"Template.html", u"<p>Café <!--#image --></p>\r\n", TextEncoding::Utf8},
        {u"Wide-LE.txt", u"Grüße ☃ 𝄞", TextEncoding::Utf16LittleEndian},
        {u"Wide-BE.txt", u"Grüße ☃ 𝄞", TextEncoding::Utf16BigEndian},
        {u"plain.TXT", u"plain text, é", TextEncoding::EightBit},
        {u"Declared.xml", u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a>é</a>", TextEncoding::Utf8},
        // Nothing to detect from: the encoding of text without a mark.
        {u"Empty.txt", u"", TextEncoding::EightBit},
    };
    for (const sReader& reader : readers) {
        for (const auto& item : cases) {
            SCOPED_TRACE(std::string(reader.what) + ": " + cString(item.name).toStdString());
            // Set anew for each item, so a result left over from the one before cannot pass for a
            // new one.
            TextEncoding encoding = untouched;
            EXPECT_EQ(units(reader.read(cString(item.name), encoding)), item.text);
            EXPECT_EQ(encoding, item.encoding);
        }
    }
}

// The language chooses the item before decoding: Template.html gives its Japanese text, while
// Plain.txt has none and falls back to English.
TEST_F(cResourceTextTest, ReadsTheTextOfTheCurrentLanguage) {
    setCurrentCode(u"ja");
    for (const sReader& reader : readers) {
        SCOPED_TRACE(reader.what);
        TextEncoding encoding = untouched;
        EXPECT_EQ(units(reader.read(cString(u"Template.html"), encoding)), u"<p>画像 <!--#image --></p>\r\n");
        EXPECT_EQ(encoding, TextEncoding::Utf8);
        // An item in English only is read in English.
        EXPECT_EQ(units(reader.read(cString(u"Plain.txt"), encoding)), u"plain text, é");
    }
}

// A name must match whole, so "Template" does not find Template.html. The unchanged encoding is
// what lets a caller tell a missing item from an empty one, which reports EightBit.
TEST_F(cResourceTextTest, MissingItemGivesTheEmptyTextAndLeavesTheEncoding) {
    for (const sReader& reader : readers) {
        for (const char16_t* name : {u"Missing.txt", u"", u"Template"}) {
            SCOPED_TRACE(std::string(reader.what) + ": " + cString(name).toStdString());
            TextEncoding encoding = untouched;
            EXPECT_EQ(units(reader.read(cString(name), encoding)), u"");
            EXPECT_EQ(encoding, untouched);
        }
    }
}

TEST_F(cResourceTextTest, TemplateMarkerIsFilledIn) {
    TextEncoding encoding = untouched;
    cString page = readResourceText(u"Template.html", encoding);
    // The tag is given without its angle brackets, and the marker is replaced as a whole,
    // including the " -->" that the name leaves out.
    ASSERT_TRUE(zemUtilities::replaceTag(page, u"!--#image", u"<img src=\"a.png\">"));
    EXPECT_EQ(units(page), u"<p>Café <img src=\"a.png\"></p>\r\n");
}

// Hands out one item of its own, in UTF-16 with a mark.
class cRegisteredProducer : public zemIO::cInputStreamProducer {
public:
    std::unique_ptr<zemIO::cInputStream> open(const zemIO::cURI& uri) override {
        if (!exists(uri)) return nullptr;
        // FF FE marks little-endian UTF-16, followed by "ok" at two bytes a character. The array
        // is static so that the span given to the stream stays valid after open returns.
        static constexpr unsigned char bytes[] = {0xFF, 0xFE, 'o', 0, 'k', 0};
        return std::make_unique<zemIO::cByteSpanInputStream>(std::as_bytes(std::span(bytes)));
    }
    // The item is asked for as "Registered.txt", but its path in the URI begins with a slash.
    bool exists(const zemIO::cURI& uri) override { return uri.getPath().toString() == u"/Registered.txt"; }
};

// A registered producer takes the place of the built-in one for the factory and is not merely
// asked first. readResourceText takes no notice of it, so each reader finds just the item the
// other misses.
TEST_F(cResourceTextTest, FactoryReadsThroughTheRegisteredProducer) {
    zemIO::setRegisteredResourceProducer(std::make_shared<cRegisteredProducer>());
    TextEncoding encoding = untouched;
    EXPECT_EQ(units(readResourceTextViaFactory(u"Registered.txt", encoding)), u"ok");
    EXPECT_EQ(encoding, TextEncoding::Utf16LittleEndian);

    // The built-in items are no longer asked, while a new producer still is.
    encoding = untouched;
    EXPECT_EQ(units(readResourceTextViaFactory(u"Plain.txt", encoding)), u"");
    EXPECT_EQ(encoding, untouched);
    EXPECT_EQ(units(readResourceText(u"Plain.txt", encoding)), u"plain text, é");
    EXPECT_EQ(units(readResourceText(u"Registered.txt", encoding)), u"");
}

TEST(ReadStreamTextTest, ClosesTheStreamItReadAndIgnoresNone) {
    static constexpr std::string_view bytes = "\xEF\xBB\xBFtext";
    // Held by a shared pointer so that the test can still question the stream after the reader is
    // done with it.
    auto stream = std::make_shared<zemIO::cByteSpanInputStream>(std::as_bytes(std::span(bytes.data(), bytes.size())));
    TextEncoding encoding = untouched;
    EXPECT_EQ(units(zemUtilities::readStreamText(stream, encoding)), u"text");
    EXPECT_EQ(encoding, TextEncoding::Utf8);
    // A position of -1 is how a closed stream answers.
    EXPECT_EQ(stream->getPosition(), -1);

    encoding = untouched;
    EXPECT_EQ(units(zemUtilities::readStreamText(nullptr, encoding)), u"");
    EXPECT_EQ(encoding, untouched);
}

}  // namespace
