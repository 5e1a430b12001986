#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zemTest {

// The sample volumes made from the installed mricron-data package by
// tools/sample-data/make-sample-dataset.py: the small set (factor 4) that the
// test build makes in its own folder, and the full set with the 512^3
// benchmark volume that the benchmark build makes once for the source tree.
// A missing set is a failure that names the command making it, never a skip:
// a test that silently skips its real data proves nothing.
enum class SampleSet { Small, Full };

inline std::filesystem::path sampleDataFolder(SampleSet set = SampleSet::Small) {
    return set == SampleSet::Small ? LUMIVOR_SAMPLE_DATA_SMALL : LUMIVOR_SAMPLE_DATA_FULL;
}

inline std::string sampleDataCommand(SampleSet set = SampleSet::Small) {
    std::string command = std::string("/usr/bin/python3 ") + LUMIVOR_SOURCE_ROOT +
                          "/tools/sample-data/make-sample-dataset.py";
    command += set == SampleSet::Small ? " --factor 4" : " --factor 1 --bench-volume";
    return command + " --out " + sampleDataFolder(set).string();
}

// The path of one file of a set.
inline std::filesystem::path sampleDataFile(const std::string& name, SampleSet set = SampleSet::Small) {
    return sampleDataFolder(set) / name;
}

// ASSERT_TRUE(sampleDataPresent()) before a test reads the set. The probe
// list is written last, so its presence says the set is complete.
inline ::testing::AssertionResult sampleDataPresent(SampleSet set = SampleSet::Small) {
    if (std::filesystem::exists(sampleDataFile("probes.json", set)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the sample volumes are missing in " << sampleDataFolder(set)
                                         << "; make them with: " << sampleDataCommand(set);
}

}  // namespace zemTest
