#pragma once

#include <filesystem>
#include <string>

namespace zemTest {

// Where the sample volumes made from the installed mricron-data package by
// tools/sample-data/make-sample-dataset.py lie: the small set (factor 4) that
// the test build makes in its own folder, and the full set with the 512^3
// benchmark volume that the benchmark build makes once for the source tree.
// Free of gtest, so that benchmarks use it too.
enum class SampleSet { Small, Full };

inline std::filesystem::path sampleDataFolder(SampleSet set = SampleSet::Small) {
    return set == SampleSet::Small ? LUMIVOR_SAMPLE_DATA_SMALL : LUMIVOR_SAMPLE_DATA_FULL;
}

// The command that makes a set.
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

}  // namespace zemTest
