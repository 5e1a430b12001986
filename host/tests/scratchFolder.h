#pragma once

#include "host/testing/cScratchFolder.h"

#include <fstream>
#include <iterator>
#include <string>

// Each including test file gets its own copy: nothing here is shared across
// the test executable.
namespace {

using lumivorTesting::cScratchFolder;

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeWholeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

}  // namespace
