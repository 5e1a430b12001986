#pragma once

#include <filesystem>

namespace zemUITest {

// Where the tests leave what the peers draw, for a person to look at: the
// snapshots folder of the build.
inline std::filesystem::path snapshotFolder() {
    const std::filesystem::path folder(LUMIVOR_TEST_OUTPUT);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace zemUITest
