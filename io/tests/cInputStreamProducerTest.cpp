/*
 * Checks how a producer derives another producer for a folder, and that URIs opened through it are
 * resolved against that folder. An in-memory producer plays the parent: getProducer returns a
 * folder producer that joins its folder with the requested URI and asks the parent for the result,
 * so the parent's record shows the exact text. A file producer is tested on real files and must
 * answer getProducer with another file producer whose base path is the folder.
 */
#include "io/cInputStreamProducer.h"

#include "io/cFileInputStreamProducer.h"
#include "io/cURI.h"
#include "io/nativePath.h"
#include "io/tests/ArchiveTestSupport.h"

#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemIO::cInputStream;
using zemIO::cInputStreamProducer;
using zemIO::cURI;

// Items by the text of their URI; records what it was asked for.
class cMapProducer : public cInputStreamProducer {
public:
    explicit cMapProducer(std::map<std::string, std::string> items) : mItems(std::move(items)) {}

    std::unique_ptr<cInputStream> open(const cURI& uri) override {
        const std::string key = uri.toString().toStdString();
        // Recorded before the lookup, so requests for missing items appear as well. exists records
        // nothing, which leaves the last entry to the most recent open.
        mAsked.push_back(key);
        const auto found = mItems.find(key);
        // A null stream, not an exception, tells the caller that there is no such item.
        if (found == mItems.end()) return nullptr;
        return std::make_unique<zemIO::cBufferInputStream>(zemTest::bufferOf(found->second));
    }
    bool exists(const cURI& uri) override { return mItems.contains(uri.toString().toStdString()); }

    std::vector<std::string> mAsked;

private:
    std::map<std::string, std::string> mItems;
};

TEST(cInputStreamProducerTest, FolderProducerResolvesAgainstTheFolderAndAsksItsParent) {
    // The keys are URIs as they look after resolution, so an item is found only if the folder
    // producer joined the parts correctly.
    const auto parent = std::make_shared<cMapProducer>(std::map<std::string, std::string>{
        {"models/m1.iv", "one"}, {"models/sub/m2.iv", "two"}, {"top.json", "top"}, {"/abs/x", "abs"}});
    // Against "models/", the URI "../top.json" climbs out and becomes "top.json", while "/abs/x"
    // is absolute and ignores the folder. Null contents mark an item that must not be found.
    const struct {
        const char* folder;
        const char* uri;
        const char* asked;
        const char* contents;
    } cases[] = {
        {"models/", "m1.iv", "models/m1.iv", "one"},
        // Named without its '/', the folder is a folder still.
        {"models", "m1.iv", "models/m1.iv", "one"},
        {"models/", "sub/m2.iv", "models/sub/m2.iv", "two"},
        {"models/", "../top.json", "top.json", "top"},
        {"models/", "/abs/x", "/abs/x", "abs"},
        {"models/", "missing.iv", "models/missing.iv", nullptr},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.folder) + " + " + item.uri);
        const auto folder = parent->getProducer(cURI(item.folder, true));
        const cURI uri(item.uri, true);
        EXPECT_EQ(folder->exists(uri), item.contents != nullptr);
        const auto stream = folder->open(uri);
        // open ran just before, so the last recorded request is the one it passed on, even when
        // the item is missing.
        EXPECT_EQ(parent->mAsked.back(), item.asked);
        ASSERT_EQ(stream != nullptr, item.contents != nullptr);
        if (stream) {
            EXPECT_EQ(zemTest::readToEnd(*stream), item.contents);
        }
    }
}

TEST(cInputStreamProducerTest, FolderProducerKeepsItsParentAlive) {
    std::shared_ptr<cInputStreamProducer> folder;
    {
        const auto parent =
            std::make_shared<cMapProducer>(std::map<std::string, std::string>{{"dir/a.txt", "a"}});
        // parent goes out of scope right after this, and folder alone must keep the map producer
        // alive for the open below.
        folder = parent->getProducer(cURI("dir/", true));
    }
    const auto stream = folder->open(cURI("a.txt", true));
    ASSERT_TRUE(stream);
    EXPECT_EQ(zemTest::readToEnd(*stream), "a");
}

class cFileProducerFolderTest : public host::testing_support::cScratchFolderTest {};

TEST_F(cFileProducerFolderTest, FileProducerGivesAFileProducerOfTheFolder) {
    std::filesystem::create_directories(at("base/models/sub"));
    writeText(at("base/models/sub/m.iv"), "mesh");
    const auto base = zemIO::makeFileInputStreamProducer(zemIO::locationFromNativePath(at("base")));
    // The cast succeeds only if the result is a file producer; a general folder producer that
    // merely asks its parent would give null here.
    const auto models = std::dynamic_pointer_cast<zemIO::cFileInputStreamProducer>(
        base->getProducer(cURI("models", true)));
    ASSERT_TRUE(models);
    EXPECT_EQ(models->getBasePath(), zemIO::locationFromNativePath(at("base/models"), true));
    const auto stream = models->open(cURI("sub/m.iv", true));
    ASSERT_TRUE(stream);
    EXPECT_EQ(zemTest::readToEnd(*stream), "mesh");
    // The file lies one level deeper, in "sub", and subfolders are not searched.
    EXPECT_FALSE(models->exists(cURI("m.iv", true)));
}

}  // namespace
