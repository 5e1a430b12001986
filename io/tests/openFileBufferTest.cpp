/*
 * Checks that openFileBuffer returns a file's whole content, and a buffer of length 0 when there
 * is nothing to read.
 */
#include "io/openFileBuffer.h"

#include "io/cFile.h"
#include "io/nativePath.h"
#include "io/tests/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class openFileBufferTest : public host::testing_support::cScratchFolderTest {};

TEST_F(openFileBufferTest, HoldsTheWholeFileOrNothing) {
    const std::string noise = zemTest::noise(300000);
    writeText(at("data.bin"), noise);
    writeText(at("empty.txt"), "");
    std::filesystem::create_directory(at("folder"));
    const auto whole = zemIO::openFileBuffer(zemIO::cFile(zemIO::locationFromNativePath(at("data.bin"))));
    ASSERT_TRUE(whole);
    EXPECT_TRUE(zemTest::sameBytes(zemTest::textOf(*whole), noise));
    // An empty file, a missing one and a folder all give the same result, an empty buffer and not
    // a null pointer. A caller can skip the null check here, but cannot tell these cases apart by
    // the buffer.
    for (const char* name : {"empty.txt", "missing.bin", "folder"}) {
        SCOPED_TRACE(name);
        const auto buffer = zemIO::openFileBuffer(zemIO::cFile(zemIO::locationFromNativePath(at(name))));
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer->length(), 0);
    }
    const auto none = zemIO::openFileBuffer(zemIO::cFile());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->length(), 0);
}

}  // namespace
