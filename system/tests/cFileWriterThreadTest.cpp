#include "system/cFileWriterThread.h"

#include "testing/StreamTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using zemTest::bytesOf;
using zemUtilities::cFileWriterThread;

class cFileWriterThreadTest : public host::testing_support::cScratchFolderTest {};

// Every version is a whole line of its own length: a reader that looks
// while writes run sees only whole versions, and the last one handed over
// is the one that stays.
TEST_F(cFileWriterThreadTest, AReaderSeesOnlyWholeVersionsAndTheLastStays) {
    const std::string path = at("file.txt");
    const auto version = [](int n) { return std::string(static_cast<std::size_t>(1000 + n), 'a' + n % 26) + "\n"; };
    std::set<std::string> versions;
    for (int n = 0; n < 200; ++n) versions.insert(version(n));

    std::atomic<bool> writing{true};
    std::vector<std::string> torn;
    std::thread reader([&] {
        while (writing) {
            const std::string seen = readText(path);
            if (!seen.empty() && !versions.count(seen)) torn.push_back(seen.substr(0, 20));
        }
    });
    {
        cFileWriterThread writer(path);
        for (int n = 0; n < 200; ++n) writer.write(bytesOf(version(n)));
        EXPECT_TRUE(writer.waitUntilWritten(std::chrono::seconds(60)));
        EXPECT_TRUE(writer.lastSucceeded());
        EXPECT_EQ(readText(path), version(199));
    }
    writing = false;
    reader.join();
    EXPECT_TRUE(torn.empty()) << torn.size() << " torn reads, the first " << torn.front();
}

// The writer's end writes what still waits; a write that cannot be made
// is told by finish and lastSucceeded.
TEST_F(cFileWriterThreadTest, TheEndWritesWhatWaitsAndAFailureIsTold) {
    const std::string path = at("file.txt");
    { cFileWriterThread(path).write(bytesOf("kept\n")); }
    EXPECT_EQ(readText(path), "kept\n");

    writeText(at("blocked"), "not a folder");
    cFileWriterThread blocked(at("blocked/file.txt"));
    blocked.write(bytesOf("lost\n"));
    EXPECT_FALSE(blocked.finish());
    EXPECT_FALSE(blocked.lastSucceeded());
    EXPECT_TRUE(blocked.waitUntilWritten(std::chrono::milliseconds(0)));
}

}  // namespace
