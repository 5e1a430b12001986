#pragma once

#include "volume/testing/VolumeFileWriter.h"

#include "host/text/Json.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cUNCPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Small dataset folders for the dataset tests: files written byte by byte
// and a producer over the folder.
namespace zemImagingTest {

inline void writeFixtureFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void writeFixtureFile(const std::filesystem::path& path, const Bytes& bytes) {
    writeFixtureFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::shared_ptr<zemIO::cFileInputStreamProducer> folderProducer(const std::filesystem::path& folder) {
    return std::make_shared<zemIO::cFileInputStreamProducer>(
        zemIO::cUNCPath(zemCore::cString(folder.string() + "/")));
}

inline json11::Json parseFixtureJson(const std::string& text) {
    std::string error;
    json11::Json value = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error << " in " << text;
    return value;
}

// An uncompressed signed 16-bit volume file of the values (x fastest).
inline Bytes signed16VolumeFile(const std::vector<std::int16_t>& values, std::uint32_t width, std::uint32_t height,
                                std::uint32_t depth, float voxelSize = 1.0f) {
    sHeaderFields h;
    h.type = "UncompressedVolume";
    h.size[0] = width;
    h.size[1] = height;
    h.size[2] = depth;
    h.voxelSize[0] = h.voxelSize[1] = h.voxelSize[2] = voxelSize;
    Bytes file = typedHeader(h);
    put32(file, 1);
    for (std::int16_t value : values) put16(file, static_cast<std::uint16_t>(value));
    return file;
}

// A mask file of one voxel holding the label (one brick of one colour).
inline Bytes oneLabelMaskFile(std::uint16_t label) {
    sHeaderFields h;
    h.version = 2;
    Bytes file = typedHeader(h);
    appendWords(file, {0, label}, true);
    return file;
}

}  // namespace zemImagingTest
