#pragma once

#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"
#include "io/cNEHash.h"
#include "io/cZipEntryOutput.h"
#include "io/writeZipArchive.h"
#include "core/cBuffer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace LumivorTest {

// One entry of a test pack: its name as stored, its bytes and whether it is
// deflated (else stored).
struct sPackEntry {
    std::string name;
    std::string bytes;
    bool deflated = true;
};

// A zip archive of the entries in their order, as the program's writer
// makes it: names as given, so a test can store names a pack must not be
// trusted with.
inline std::string zipBytes(const std::vector<sPackEntry>& entries) {
    std::vector<std::shared_ptr<zemIO::cZipEntryOutput>> outputs;
    for (const sPackEntry& entry : entries) {
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        buffer->resize(static_cast<int>(entry.bytes.size()));
        if (!entry.bytes.empty()) std::memcpy(buffer->data(), entry.bytes.data(), entry.bytes.size());
        outputs.push_back(std::make_shared<zemIO::cZipEntryBufferOutput>(
            zemCore::cString(entry.name), buffer,
            entry.deflated ? zemIO::ZipEntryCompression::Deflated : zemIO::ZipEntryCompression::Stored));
    }
    auto archive = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    zemIO::cBufferOutputStream output(archive);
    zemIO::writeZipArchive(outputs, output);
    return std::string(reinterpret_cast<const char*>(archive->constData()), static_cast<std::size_t>(archive->size()));
}

// A bookmark of the bookmarks JSON: identifier, name, and a thumbnail name
// when one is given.
inline std::string stateJson(const std::string& identifier, const std::string& name,
                             const std::string& thumbnail = std::string()) {
    std::string text = R"({"identifier": ")" + identifier + R"(", "version": "3.0", "name": ")" + name + "\"";
    if (!thumbnail.empty()) text += R"(, "thumbnail": ")" + thumbnail + "\"";
    return text + "}";
}

// A bookmarks JSON of the states (JSON objects) and a directory (a JSON
// object, or empty for none).
inline std::string packJson(const std::vector<std::string>& states, const std::string& directory) {
    std::string text = R"({"version": "2.0", "favorites": [)";
    for (std::size_t index = 0; index < states.size(); ++index) text += (index ? ", " : "") + states[index];
    text += "]";
    if (!directory.empty()) text += R"(, "directory": )" + directory;
    return text + "}";
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    if (!input) return "(none)";
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// The SHA-256 of the bytes in standard Base64.
inline std::string sha256Base64(const std::string& bytes) {
    zemIO::cByteSpanInputStream input(std::as_bytes(std::span(bytes.data(), bytes.size())));
    return zemCrypto::cNEHash(zemCrypto::HashAlgorithm::SHA256).hashStreamBase64(input).utf8();
}

}  // namespace LumivorTest
