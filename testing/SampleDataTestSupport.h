#pragma once

#include "testing/SampleDataPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zemTest {

// ASSERT_TRUE(sampleDataPresent()) before a test reads a sample set. A
// missing set is a failure that names the command making it, never a skip: a
// test that silently skips its real data proves nothing. The probe list is
// written last, so its presence says the set is complete.
inline ::testing::AssertionResult sampleDataPresent(SampleSet set = SampleSet::Small) {
    if (std::filesystem::exists(sampleDataFile("probes.json", set))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the sample volumes are missing in " << sampleDataFolder(set)
                                         << "; make them with: " << sampleDataCommand(set);
}

}  // namespace zemTest
