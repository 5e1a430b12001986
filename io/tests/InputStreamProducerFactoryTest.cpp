/*
 * Tests which producer a URI gets: a resource URI the registered one or, with none registered, a
 * new built-in one; a file or scheme-less URI a file producer; the other schemes tried here none.
 * Where a false answer is expected, the pointer passed in is already filled, so that clearing it
 * can be seen. The registered producer is shared between tests, so the fixture empties the slot
 * after each.
 */
#include "io/InputStreamProducerFactory.h"

#include "io/cFileInputStreamProducer.h"
#include "io/cResourceInputStreamProducer.h"
#include "io/cURI.h"
#include "io/nativePath.h"

#include "core/testing/LocaleTestSupport.h"
#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zemCore::cString;
using zemIO::cInputStream;
using zemIO::cInputStreamProducer;
using zemIO::cURI;
using zemIO::makeInputStreamProducer;

// Knows one item and opens nothing: enough to see which producer was chosen.
class cOneItemProducer : public cInputStreamProducer {
public:
    std::unique_ptr<cInputStream> open(const cURI&) override { return nullptr; }
    // The comparison is exact, so the built-in item's name is missing here.
    bool exists(const cURI& uri) override { return uri.getPath().toString() == u"/Registered.txt"; }
};

// Every test leaves the slot as it found it: empty.
class cInputStreamProducerFactoryTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
    }
    void TearDown() override {
        // Done here and not at the end of a test body, because a failed ASSERT leaves the body
        // early and would hand the registered producer to the next test.
        zemIO::setRegisteredResourceProducer(nullptr);
        cLocaleFixture::TearDown();
    }

    // Something the factory must clear when it answers false.
    std::shared_ptr<cInputStreamProducer> mProducer = std::make_shared<cOneItemProducer>();
};

TEST_F(cInputStreamProducerFactoryTest, ResourceUriGetsANewResourceProducerWhileNoneIsRegistered) {
    ASSERT_EQ(zemIO::getRegisteredResourceProducer(), nullptr);
    // The name is in lower case here and "Greeting.txt" in a later test; the built-in data must
    // answer to both spellings.
    ASSERT_TRUE(makeInputStreamProducer(cURI(u"resource:///greeting.txt", true), mProducer));
    ASSERT_NE(std::dynamic_pointer_cast<zemIO::cResourceInputStreamProducer>(mProducer), nullptr);
    // Making a built-in producer must not register it as a side effect.
    EXPECT_EQ(zemIO::getRegisteredResourceProducer(), nullptr);
}

TEST_F(cInputStreamProducerFactoryTest, MissingResourceAnswersFalseAndClearsTheProducer) {
    EXPECT_FALSE(makeInputStreamProducer(cURI(u"resource:///Missing.txt", true), mProducer));
    EXPECT_EQ(mProducer, nullptr);
}

TEST_F(cInputStreamProducerFactoryTest, RegisteredProducerIsAskedInstead) {
    const auto registered = std::make_shared<cOneItemProducer>();
    zemIO::setRegisteredResourceProducer(registered);
    EXPECT_EQ(zemIO::getRegisteredResourceProducer(), registered);

    std::shared_ptr<cInputStreamProducer> producer;
    ASSERT_TRUE(makeInputStreamProducer(cURI(u"resource:///Registered.txt", true), producer));
    // Equal pointers show that the registered object itself is handed out, not a copy or wrapper.
    EXPECT_EQ(producer, registered);
    // An item that only the built-in data has is missing for the registered one.
    EXPECT_FALSE(makeInputStreamProducer(cURI(u"resource:///Greeting.txt", true), producer));
    EXPECT_EQ(producer, nullptr);

    zemIO::setRegisteredResourceProducer(nullptr);
    EXPECT_EQ(zemIO::getRegisteredResourceProducer(), nullptr);
    // The same URI succeeds once the slot is empty, so the refusal above came from the registered
    // producer and not from a missing item.
    EXPECT_TRUE(makeInputStreamProducer(cURI(u"resource:///Greeting.txt", true), producer));
}

class cFileUriFactoryTest : public host::testing_support::cScratchFolderTest {};

TEST_F(cFileUriFactoryTest, FileAndSchemeLessUrisGetAFileProducerThatOpensThem) {
    writeText(at("model.txt"), "model");
    const cString location = zemIO::locationFromNativePath(at("model.txt")).toString();
    for (const cString& text : {cString(u"file://") + location, location}) {
        SCOPED_TRACE(text.toStdString());
        const cURI uri(text, true);
        std::shared_ptr<cInputStreamProducer> producer;
        ASSERT_TRUE(makeInputStreamProducer(uri, producer));
        ASSERT_NE(std::dynamic_pointer_cast<zemIO::cFileInputStreamProducer>(producer), nullptr);
        // The type alone does not show that the producer understands both forms; reading the
        // content back does.
        const auto stream = producer->open(uri);
        ASSERT_NE(stream, nullptr);
        std::string bytes(5, '\0');
        EXPECT_EQ(stream->read(reinterpret_cast<unsigned char*>(bytes.data()), 5), 5u);
        EXPECT_EQ(bytes, "model");
    }
}

TEST(cInputStreamProducerFactoryOtherSchemeTest, OtherSchemesHaveNoProducer) {
    // The zip text has the same shape as a resource URI, so the scheme alone must decide.
    for (const char16_t* text : {u"http://example.com/a.txt", u"zip:///a.txt"}) {
        SCOPED_TRACE(cString(text).toStdString());
        // Filled anew in each round, since the round before leaves its pointer null.
        std::shared_ptr<cInputStreamProducer> producer = std::make_shared<cOneItemProducer>();
        EXPECT_FALSE(makeInputStreamProducer(cURI(text, true), producer));
        EXPECT_EQ(producer, nullptr);
    }
}

}  // namespace
