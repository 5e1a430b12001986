#include "io/cResourceInputStreamProducer.h"

#include "io/cURI.h"
#include "io/tests/ArchiveTestSupport.h"

#include "core/testing/LocaleTestSupport.h"
#include "testing/StringTestSupport.h"

#include "host/files/folders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using zemCore::cString;
using zemIO::cInputStream;
using zemIO::cResourceInputStreamProducer;
using zemIO::cURI;
using zemTest::readAll;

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

TEST_F(cResourceInputStreamProducerTest, ABasePathTakesRelativePathsBelowIt) {
    setCurrentCode(u"en");
    mProducer = std::make_shared<cResourceInputStreamProducer>(u"Images");
    EXPECT_EQ(mProducer->getBasePath(), u"Images/");
    const struct {
        const char16_t* uri;
        const char* contents;
    } cases[] = {
        {u"logo.txt", "logo"},
        {u"resource:///Greeting.txt", "Hello"},
        {u"../Greeting.txt", "Hello"},
        {u"Greeting.txt", nullptr},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(cString(item.uri).toStdString());
        const auto text = itemText(item.uri);
        ASSERT_EQ(text != nullptr, item.contents != nullptr);
        if (text) {
            EXPECT_EQ(*text, item.contents);
        }
    }
    EXPECT_TRUE(cResourceInputStreamProducer(u"").getBasePath().isEmpty());
}

// A file beside the test program, for the items that are not built in;
// removed again at the end.
class cApplicationFolderFile {
public:
    explicit cApplicationFolderFile(const std::string& contents)
        : mName("lumivor-io-resource-" + std::to_string(::getpid()) + ".txt"),
          mPath(host::executableDirectory().value_or("/nonexistent") + "/" + mName) {
        std::ofstream(mPath, std::ios::binary) << contents;
    }
    cApplicationFolderFile(const cApplicationFolderFile&) = delete;
    cApplicationFolderFile& operator=(const cApplicationFolderFile&) = delete;
    ~cApplicationFolderFile() { std::filesystem::remove(mPath); }

    const std::string mName;
    const std::string mPath;
};

TEST_F(cResourceInputStreamProducerTest, ResourceStreamsTakeTheLocalesItemElseTheApplicationsFile) {
    setCurrentCode(u"en");
    const cApplicationFolderFile file("beside the program");
    const std::string folderName = std::filesystem::path(*host::executableDirectory()).filename().string();
    const struct {
        std::string name;
        const char16_t* locale;
        const char* contents;
    } cases[] = {
        {"greeting.txt", u"ja", "こんにちは"},
        {"Greeting.txt", u"", "Hello"},
        {"Greeting.txt", u"fr", "Hello"},
        {"/Greeting.txt", u"en", "Hello"},
        {"images\\logo.txt", u"", "logo"},
        {file.mName, u"", "beside the program"},
        {"./" + file.mName, u"ja", "beside the program"},
        // Only names within the application folder name a file there.
        {"../" + folderName + "/" + file.mName, u"", nullptr},
        {file.mPath, u"", nullptr},
        {"missing.txt", u"", nullptr},
        {"", u"", nullptr},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name + " in " + cString(item.locale).toStdString());
        const zemCore::cLocale locale{cString(item.locale)};
        const auto stream = zemIO::openResourceStream(cString(item.name), locale);
        EXPECT_EQ(zemIO::resourceExists(cString(item.name), locale), item.contents != nullptr);
        ASSERT_EQ(stream != nullptr, item.contents != nullptr);
        if (stream) {
            EXPECT_EQ(readAll(*stream), item.contents);
        }
    }
}

// A ".." after a component that begins with two dots stays in the name,
// and the file system resolves it: through such a folder beside the
// program a name would lead out of the application folder and back.
TEST_F(cResourceInputStreamProducerTest, NamesThroughAFolderOfDotsDoNotLeaveTheApplicationFolder) {
    const cApplicationFolderFile file("beside the program");
    const std::string folderName = std::filesystem::path(*host::executableDirectory()).filename().string();
    const std::string dots = "..lumivor-io-" + std::to_string(::getpid());
    const std::filesystem::path dotsFolder = std::filesystem::path(*host::executableDirectory()) / dots;
    ASSERT_TRUE(std::filesystem::create_directory(dotsFolder));
    const std::string outAndBack = dots + "/../../" + folderName + "/" + file.mName;
    const bool exists = zemIO::resourceExists(cString(outAndBack), zemCore::cLocale{});
    const auto stream = zemIO::openResourceStream(cString(outAndBack), zemCore::cLocale{});
    std::filesystem::remove(dotsFolder);
    EXPECT_FALSE(exists);
    EXPECT_EQ(stream, nullptr);
}

}  // namespace
