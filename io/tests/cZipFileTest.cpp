/*
 * Checks cZipFile, an archive that is itself a cFile, through its two ways to an entry: findEntry
 * with openEntry, and the producer from getProducer. The tests write small files into a scratch
 * folder and read them back by name. They also settle what lasts when state changes: a new
 * location changes which archive is read, a producer keeps the archive it was taken from, and the
 * content key stays with the archive object and reaches producers handed out earlier.
 */
#include "io/cZipFile.h"

#include "io/cFileOutputStream.h"
#include "io/cURI.h"
#include "io/nativePath.h"
#include "io/tests/ArchiveTestSupport.h"
#include "testing/crypto/EncipheredZipTestSupport.h"
#include "io/writeZipArchive.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zemIO::cFile;
using zemIO::cURI;
using zemIO::cZipEntryBufferOutput;
using zemIO::cZipFile;
using zemIO::ZipEntryCompression;
using zemTest::bufferOf;
using zemTest::readToEnd;

class cZipFileTest : public host::testing_support::cScratchFolderTest {
protected:
    cFile fileAt(const std::string& name) const { return cFile(zemIO::locationFromNativePath(at(name))); }

    // Writes one deflated and one stored entry, so a test that reads both covers both forms. Two
    // packs made with different json differ in one known entry.
    void writePack(const std::string& name, const std::string& json) {
        zemIO::cFileOutputStream output(fileAt(name), zemIO::FileWriteMode::Truncate);
        zemIO::writeZipArchive(
            {std::make_shared<cZipEntryBufferOutput>("bookmarks-v6.json", bufferOf(json), ZipEntryCompression::Deflated),
             std::make_shared<cZipEntryBufferOutput>("thumbs/A1.png", bufferOf("png"), ZipEntryCompression::Stored)},
            output);
        // Tests open the pack by name right after this call, so the output is finished here.
        output.close();
    }
};

TEST_F(cZipFileTest, ListsFindsAndOpensTheEntriesOfItsFile) {
    writePack("pack.kbm", "{\"version\":\"2.0\"}");
    const auto pack = std::make_shared<cZipFile>(fileAt("pack.kbm"));
    EXPECT_EQ(pack->getPath(), fileAt("pack.kbm").getPath());
    ASSERT_EQ(pack->getEntries().size(), 2u);
    const auto entry = pack->findEntry("bookmarks-v6.json", "");
    ASSERT_TRUE(entry);
    const auto json = pack->openEntry(entry);
    ASSERT_TRUE(json);
    EXPECT_EQ(readToEnd(*json), "{\"version\":\"2.0\"}");
    // The missing name goes from findEntry into openEntry unchecked; the pair must end in null,
    // not in an exception.
    EXPECT_FALSE(pack->openEntry(pack->findEntry("favorites.json", "")));
    const auto thumbnail = pack->getProducer()->open(cURI("thumbs/A1.png", true));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(readToEnd(*thumbnail), "png");
}

TEST_F(cZipFileTest, FilesThatAreNoArchivesHaveNoEntries) {
    writeText(at("text.kbm"), "not a zip archive");
    // Four ways to have no archive: plain text, a path with nothing there, a folder and a cFile
    // without a location. None may throw, and each must still hand out a producer, which then
    // opens nothing.
    for (const cFile& file : {fileAt("text.kbm"), fileAt("missing.kbm"), cFile(zemIO::locationFromNativePath(mRoot, true)), cFile()}) {
        SCOPED_TRACE(file.getPath().toString().toStdString());
        cZipFile archive(file);
        EXPECT_TRUE(archive.getEntries().empty());
        EXPECT_FALSE(archive.findEntry("bookmarks-v6.json", ""));
        ASSERT_TRUE(archive.getProducer());
        EXPECT_FALSE(archive.getProducer()->open(cURI("bookmarks-v6.json", true)));
    }
}

TEST_F(cZipFileTest, FollowsItsLocationToTheNextArchive) {
    writePack("one.kbm", "1");
    writePack("two.kbm", "2");
    cZipFile archive(fileAt("one.kbm"));
    const auto firstProducer = archive.getProducer();
    // Assigns only the cFile part of the archive. The calls below must answer for the new location
    // without being told to reload.
    static_cast<cFile&>(archive) = fileAt("two.kbm");
    EXPECT_EQ(archive.getPath(), fileAt("two.kbm").getPath());
    const auto json = archive.openEntry(archive.findEntry("bookmarks-v6.json", ""));
    ASSERT_TRUE(json);
    EXPECT_EQ(readToEnd(*json), "2");
    // A producer handed out before stays with the archive it came from.
    const auto old = firstProducer->open(cURI("bookmarks-v6.json", true));
    ASSERT_TRUE(old);
    EXPECT_EQ(readToEnd(*old), "1");

    static_cast<cFile&>(archive) = fileAt("missing.kbm");
    EXPECT_TRUE(archive.getEntries().empty());
}

// The message of the failure to open the entry through the archive and
// through its producer, which must agree; "opened" when both open it.
std::string failureOf(const cZipFile& archive, const char* name) {
    // Three outcomes are told apart: "opened", "null" when no stream came back, or the exception's
    // message. The streams are dropped unread, so "opened" says nothing about the content.
    std::string direct = "opened", produced = "opened";
    try {
        if (!archive.openEntry(archive.findEntry(name, ""))) direct = "null";
    } catch (const zemCore::cExceptionBase& error) {
        direct = error.message.utf8();
    }
    try {
        if (!archive.getProducer()->open(cURI(name, true))) produced = "null";
    } catch (const zemCore::cExceptionBase& error) {
        produced = error.message.utf8();
    }
    // A disagreement fails the test but does not stop it: the caller still gets the direct result.
    EXPECT_EQ(direct, produced) << name;
    return direct;
}

TEST_F(cZipFileTest, ItsContentKeyOpensEncipheredEntriesOfEveryArchiveItReads) {
    namespace zip = zemTest::zip;
    writeText(at("one.zip"), zip::archiveOf({zip::encipheredEntry("model.obj", "one", 8, "content key"),
                                              zip::plainEntry("readme.txt", "plain")}));
    writeText(at("two.zip"), zip::archiveOf({zip::encipheredEntry("model.obj", "two", 0, "content key", 3)}));
    const auto archive = std::make_shared<cZipFile>(fileAt("one.zip"));
    const auto producer = archive->getProducer();
    EXPECT_EQ(failureOf(*archive, "model.obj"), "Missing content key for an enciphered entry");
    // A missing key is an error of the enciphered entry, not of the archive: its plain neighbour
    // opens without one.
    EXPECT_EQ(failureOf(*archive, "readme.txt"), "opened");

    archive->setContentKey(std::make_shared<zemTest::cTextContentKey>("content key"));
    ASSERT_TRUE(archive->getContentKey());
    EXPECT_EQ(failureOf(*archive, "model.obj"), "opened");
    // The producer handed out before the key was given has it too.
    const auto early = producer->open(cURI("model.obj", true));
    ASSERT_TRUE(early);
    EXPECT_EQ(readToEnd(*early), "one");

    // The key is not given again; it must outlast the change of location.
    static_cast<cFile&>(*archive) = fileAt("two.zip");
    const auto two = archive->openEntry(archive->findEntry("model.obj", ""));
    ASSERT_TRUE(two);
    EXPECT_EQ(readToEnd(*two), "two");

    archive->setContentKey(std::make_shared<zemTest::cTextContentKey>("another key"));
    EXPECT_EQ(failureOf(*archive, "model.obj"), "Encrypted file failed authentication");
    // Null takes the key away and brings back the message from before one was set.
    archive->setContentKey(nullptr);
    EXPECT_EQ(failureOf(*archive, "model.obj"), "Missing content key for an enciphered entry");
}

}  // namespace
