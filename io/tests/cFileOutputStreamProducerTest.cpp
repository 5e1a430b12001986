#include "io/cFileOutputStreamProducer.h"

#include "io/cFile.h"
#include "io/cURI.h"
#include "io/nativePath.h"

#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using zemCore::cString;
using zemIO::cFile;
using zemIO::cFileOutputStreamProducer;
using zemIO::cURI;

class cFileOutputStreamProducerTest : public host::testing_support::cScratchFolderTest {
protected:
    cURI uriOf(const std::string& name) const {
        return cFile(zemIO::locationFromNativePath(at(name))).toURI();
    }
};

TEST_F(cFileOutputStreamProducerTest, OpensTheFileOfAFileUriAfresh) {
    writeText(at("state with blank.txt"), "old content");
    const cFileOutputStreamProducer producer;
    for (const char* name : {"state with blank.txt", "new/folder/state.txt"}) {
        SCOPED_TRACE(name);
        const auto stream = producer.open(uriOf(name));
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->write(reinterpret_cast<const unsigned char*>("12 7 "), 5), 5u);
        stream->close();
        EXPECT_EQ(readText(at(name)), "12 7 ");
    }
}

TEST_F(cFileOutputStreamProducerTest, NoStreamForAnEmptyPathOrAFileThatCannotBeOpened) {
    fs::create_directory(at("folder"));
    const cFileOutputStreamProducer producer;
    for (const cURI& uri : {cURI(), cURI(u"file://", true), cURI(u"file:///?query", true), uriOf("folder/")}) {
        SCOPED_TRACE(uri.toString().toStdString());
        EXPECT_FALSE(producer.open(uri));
    }
}

}  // namespace
