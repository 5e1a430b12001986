#include "io/cResourceInputStreamProducer.h"

#include "io/cURI.h"

#include "core/tests/LocaleTestSupport.h"
#include "core/tests/StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using zemCore::cString;
using zemIO::cInputStream;
using zemIO::cResourceInputStreamProducer;
using zemIO::cURI;

std::string readAll(cInputStream& stream) {
    std::string bytes(static_cast<std::size_t>(stream.available()), '\0');
    bytes.resize(stream.read(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()));
    return bytes;
}

// The items of tests/data/resources/manifest.
class cResourceInputStreamProducerTest : public zemTest::cLocaleFixture {
protected:
    // The item's bytes, or null when the producer finds none; exists must
    // agree with open.
    std::unique_ptr<std::string> itemText(const cString& uriText) {
        const cURI uri(uriText, true);
        const auto stream = mProducer->open(uri);
        EXPECT_EQ(mProducer->exists(uri), stream != nullptr);
        return stream ? std::make_unique<std::string>(readAll(*stream)) : nullptr;
    }

    std::shared_ptr<cResourceInputStreamProducer> mProducer = std::make_shared<cResourceInputStreamProducer>();
};

TEST_F(cResourceInputStreamProducerTest, FindsItemsByNameWithoutRegardToCase) {
    setCurrentCode(u"en");
    const struct {
        const char16_t* uri;
        const char* contents;
    } cases[] = {
        {u"resource:///Greeting.txt", "Hello"},
        {u"resource:///GREETING.TXT", "Hello"},
        {u"resource:///images/logo.txt", "logo"},
        // Decoded before the name is looked up.
        {u"resource:///Greeting%2Etxt", "Hello"},
        {u"resource:///Missing.txt", nullptr},
        {u"resource:///Logo.txt", nullptr},
        {u"resource:///", nullptr},
        {u"resource:///Greeting", nullptr},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(cString(item.uri).toStdString());
        const auto text = itemText(item.uri);
        ASSERT_EQ(text != nullptr, item.contents != nullptr);
        if (text) {
            EXPECT_EQ(*text, item.contents);
        }
    }
}

struct sLanguageCase {
    const char16_t* localeCode;  // null: no locale chosen
    std::uint16_t userLanguage;
    const char* contents;
};

// Each case starts afresh: the system locale keeps the first user language
// it recognises.
class cResourceLanguageTest : public cResourceInputStreamProducerTest,
                              public testing::WithParamInterface<sLanguageCase> {};

TEST_P(cResourceLanguageTest, TakesTheItemInTheCurrentLanguage) {
    const sLanguageCase& item = GetParam();
    setUserLanguage(item.userLanguage);
    if (item.localeCode) setCurrentCode(item.localeCode);
    const auto text = itemText(u"resource:///Greeting.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, item.contents);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, cResourceLanguageTest,
    testing::Values(sLanguageCase{u"ja", 1033, "こんにちは"}, sLanguageCase{u"en", 1041, "Hello"},
                    // The item lacks the chosen language: the loader falls
                    // back to the lowest language the item has.
                    sLanguageCase{u"pt-BR", 1041, "Hallo"}, sLanguageCase{nullptr, 1041, "こんにちは"},
                    // A user language outside the five still finds its own
                    // item, and one without an item gets English rather than
                    // the lowest language.
                    sLanguageCase{nullptr, 1031, "Hallo"}, sLanguageCase{nullptr, 1049, "Hello"}));

}  // namespace
