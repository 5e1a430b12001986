#include "io/cFileInputStreamProducer.h"

#include "io/cURI.h"
#include "io/nativePath.h"
#include "io/tests/ArchiveTestSupport.h"

#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using zemCore::cString;
using zemIO::cFileInputStreamProducer;
using zemIO::cInputStream;
using zemIO::cInputStreamProducer;
using zemIO::cURI;
using zemIO::locationFromNativePath;
using zemTest::readAll;

class cFileInputStreamProducerTest : public host::testing_support::cScratchFolderTest {
protected:
    void SetUp() override {
        cScratchFolderTest::SetUp();
        fs::create_directories(at("base/sub"));
        writeText(at("base/top.json"), "top");
        writeText(at("base/sub/inner.json"), "inner");
        writeText(at("outside.json"), "outside");
    }
};

TEST_F(cFileInputStreamProducerTest, OpensFilesByUriBelowTheBaseFolder) {
    // Given without its trailing '/', the base is still a folder.
    const auto producer = zemIO::makeFileInputStreamProducer(locationFromNativePath(at("base")));
    EXPECT_EQ(producer->getBasePath(), locationFromNativePath(at("base"), true));
    const struct {
        cString uri;
        const char* contents;
    } cases[] = {
        {"top.json", "top"},
        {"sub/inner.json", "inner"},
        {"sub/../top.json", "top"},
        {"../outside.json", "outside"},
        {"file://" + locationFromNativePath(at("outside.json")).toString(), "outside"},
        {"missing.json", nullptr},
        {"sub", nullptr},
        {"sub/", nullptr},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.uri.toStdString());
        const cURI uri(item.uri, true);
        const auto stream = producer->open(uri);
        EXPECT_EQ(producer->exists(uri), item.contents != nullptr);
        ASSERT_EQ(stream != nullptr, item.contents != nullptr);
        if (stream) {
            EXPECT_EQ(readAll(*stream), item.contents);
        }
    }
}

TEST_F(cFileInputStreamProducerTest, ProducerSharesItselfThroughItsBase) {
    std::shared_ptr<cInputStreamProducer> producer = zemIO::makeFileInputStreamProducer(locationFromNativePath(at("base")));
    EXPECT_EQ(producer->shared_from_this(), producer);
}

}  // namespace
