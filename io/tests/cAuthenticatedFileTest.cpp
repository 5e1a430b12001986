#include "io/cAuthenticatedFile.h"

#include "io/nativePath.h"

#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using zemIO::cAuthenticatedFile;
using zemIO::cFile;
using zemIO::locationFromNativePath;

class cAuthenticatedFileTest : public host::testing_support::cScratchFolderTest {};

TEST_F(cAuthenticatedFileTest, DoesNothingAndReportsFailure) {
    writeText(at("source.txt"), "data");
    const cFile plainFolder(locationFromNativePath(at("made/deeper"), true));
    cAuthenticatedFile folder(plainFolder);
    EXPECT_EQ(folder.getPath(), plainFolder.getPath());
    EXPECT_FALSE(folder.createDirectories());
    EXPECT_FALSE(fs::exists(at("made")));

    const cAuthenticatedFile file{cFile(locationFromNativePath(at("source.txt")))};
    EXPECT_FALSE(file.copyTo(cFile(locationFromNativePath(at("copy.txt")))));
    EXPECT_FALSE(fs::exists(at("copy.txt")));
    EXPECT_EQ(readText(at("source.txt")), "data");
}

}  // namespace
