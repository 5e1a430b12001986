#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Byte-exact volume files for the reader tests, written from the layouts of
// the formats (independent of the sample-data tool): typed headers, both
// brick encodings, uncompressed payloads and the legacy raw header.
namespace zemImagingTest {

using Bytes = std::vector<std::uint8_t>;

inline void put32(Bytes& out, std::uint32_t value, bool little = true) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (little ? 8 * i : 8 * (3 - i))));
}

inline void put16(Bytes& out, std::uint16_t value, bool little = true) {
    out.push_back(static_cast<std::uint8_t>(little ? value : value >> 8));
    out.push_back(static_cast<std::uint8_t>(little ? value >> 8 : value));
}

inline void putFloat(Bytes& out, float value, bool little = true) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    put32(out, bits, little);
}

struct sHeaderFields {
    std::string type = "VariableBitBrickVolume";
    int version = 3;
    bool little = true;
    std::uint32_t edge = 8;
    std::uint32_t size[3] = {1, 1, 1};
    std::int32_t offset[3] = {0, 0, 0};
    float voxelSize[3] = {1, 1, 1};
    float axes[4][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 0}};
    bool brickIndexFlag = false;
};

inline Bytes typedHeader(const sHeaderFields& h) {
    Bytes out(h.type.begin(), h.type.end());
    out.push_back('\n');
    if (h.version == 1)
        out.push_back(h.little ? 0xFF : 0x00);
    else
        out.push_back(static_cast<std::uint8_t>(h.little ? (h.version | 0x80) : h.version));
    put32(out, h.edge, h.little);
    for (auto s : h.size) put32(out, s, h.little);
    for (auto o : h.offset) put32(out, static_cast<std::uint32_t>(o), h.little);
    for (auto v : h.voxelSize) putFloat(out, v, h.little);
    if (h.version >= 3) {
        for (const auto& axis : h.axes)
            for (float c : axis) putFloat(out, c, true);
        Bytes reserved(2000, 0);
        if (h.version >= 4 && h.brickIndexFlag) reserved[0] = 1;
        out.insert(out.end(), reserved.begin(), reserved.end());
    }
    return out;
}

// One variable-bit brick of `voxels` labels (x fastest) with the palette in
// the order given (every label of the brick must be in it).
inline std::vector<std::uint16_t> maskBrick(const std::vector<std::uint16_t>& labels,
                                            const std::vector<std::uint16_t>& palette) {
    const std::size_t n = palette.size();
    std::vector<std::uint16_t> words;
    if (n == 1) return {0, palette[0]};
    int bits;
    std::uint16_t code;
    if (n == 2) bits = 1, code = 0;
    else if (n <= 4) bits = 2, code = 1;
    else if (n <= 16) bits = 4, code = 3;
    else if (n <= 256) bits = 8, code = 7;
    else bits = 16, code = 15;
    words.push_back(static_cast<std::uint16_t>((n - 1) | (code << 12)));
    words.insert(words.end(), palette.begin(), palette.end());
    const int perWord = 16 / bits;
    for (std::size_t i = 0; i < labels.size(); i += perWord) {
        std::uint32_t word = 0;
        for (int k = 0; k < perWord; ++k) {
            std::size_t index = 0;
            while (palette[index] != labels[i + k]) ++index;
            word |= static_cast<std::uint32_t>(index) << (16 - bits * (k + 1));
        }
        words.push_back(static_cast<std::uint16_t>(word));
    }
    return words;
}

struct sColour {
    std::uint8_t b0, b1, b2;  // voxel bytes
    bool operator==(const sColour&) const = default;
};

// One 6-bit colour brick of 512 voxels with the palette given; colours are
// stored reversed (voxel bytes b0, b1, b2 as b2, b1, b0).
inline Bytes colourBrick(const std::vector<sColour>& voxels, const std::vector<sColour>& palette) {
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(palette.size() - 1));
    for (const auto& c : palette) out.insert(out.end(), {c.b2, c.b1, c.b0});
    if (palette.size() == 1) return out;
    std::vector<std::uint8_t> indices;
    for (const auto& v : voxels) {
        std::uint8_t index = 0;
        while (!(palette[index] == v)) ++index;
        indices.push_back(index);
    }
    for (std::size_t i = 0; i < indices.size(); i += 4) {
        out.push_back(static_cast<std::uint8_t>((indices[i] << 2) | (indices[i + 1] >> 4)));
        out.push_back(static_cast<std::uint8_t>(((indices[i + 1] & 15) << 4) | (indices[i + 2] >> 2)));
        out.push_back(static_cast<std::uint8_t>(((indices[i + 2] & 3) << 6) | indices[i + 3]));
    }
    out.push_back(0);  // the spare byte
    return out;
}

inline void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

inline void appendWords(Bytes& out, const std::vector<std::uint16_t>& words, bool little) {
    for (auto w : words) put16(out, w, little);
}

}  // namespace zemImagingTest
