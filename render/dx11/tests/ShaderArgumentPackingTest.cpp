/*
 * Checks how shader arguments are laid out as 32-bit words in registers of four words. arguments()
 * builds a list whose words are numbered from 1, and the tests compare the byte count and the
 * packed words with layouts worked out by hand, so a misplaced word shows by its number.
 */
#include "render/dx11/detail/ShaderArgumentPacking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using zemGraphics::ShaderArgument;
using zemGraphics::ShaderArgumentType;
using zemGraphics::detail::packShaderArguments;
using zemGraphics::detail::shaderArgumentBytes;

namespace {

// One argument's shape: rows is the width of an element in words and columns the number of
// elements, so {3, 2} is an array of two float3.
struct sArgumentSpec {
    std::uint32_t rows;
    std::uint32_t columns;
};

// Arguments whose words count up from 1 across all of them, so that every
// word's place shows in the packed buffer.
zemCore::cArray<ShaderArgument> arguments(const std::vector<sArgumentSpec>& specs) {
    zemCore::cArray<ShaderArgument> result;
    std::uint32_t next = 1;
    for (const auto& spec : specs) {
        ShaderArgument argument;
        argument.type = ShaderArgumentType::Float;
        argument.rows = spec.rows;
        argument.columns = spec.columns;
        // The values lie element after element without gaps; the padding is left to the packing
        // under test.
        for (std::uint32_t i = 0; i < spec.rows * spec.columns; ++i)
            argument.values.push_back(next++);
        result.append(argument);
    }
    return result;
}

TEST(ShaderArgumentPackingTest, ArgumentsFillRegistersAsTheShadersRead) {
    const struct {
        const char* what;
        std::vector<sArgumentSpec> specs;
        std::vector<std::uint32_t> words;
    } cases[] = {
        {"nothing", {}, {}},
        {"one float fills a register", {{1, 1}}, {1, 0, 0, 0}},
        {"a float3 after a float shares its register", {{1, 1}, {3, 1}}, {1, 2, 3, 4}},
        {"a float4 after a float starts the next register", {{1, 1}, {4, 1}}, {1, 0, 0, 0, 2, 3, 4, 5}},
        {"a float2 that would straddle moves on", {{3, 1}, {2, 1}}, {1, 2, 3, 0, 4, 5, 0, 0}},
        {"array elements lie a register apart", {{2, 3}}, {1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0}},
        // The count and the two plane arrays of the clip-plane program.
        {"an array after a scalar starts a register",
         {{1, 1}, {3, 2}, {3, 2}},
         {1, 0, 0, 0, 2, 3, 4, 0, 5, 6, 7, 0, 8, 9, 10, 0, 11, 12, 13, 0}},
        {"a small array after a float still starts a register", {{1, 1}, {1, 2}}, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
        {"a float after an array takes the next register", {{1, 2}, {1, 1}}, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
    };
    for (const auto& testCase : cases) {
        const auto packed = arguments(testCase.specs);
        // The size includes padding: a float and then a float4 take 8 words, 32 bytes, though five
        // carry values.
        EXPECT_EQ(shaderArgumentBytes(packed), testCase.words.size() * 4) << testCase.what;
        EXPECT_EQ(packShaderArguments(packed), testCase.words) << testCase.what;
    }
}

TEST(ShaderArgumentPackingTest, ClipPlaneArgumentsFillElevenRegisters) {
    // "clipPlaneCount", then 3 × 5 positions and 3 × 5 normals.
    const auto packed = arguments({{1, 1}, {3, 5}, {3, 5}});
    // One register for the count and five for each array make 11 registers of 16 bytes.
    EXPECT_EQ(shaderArgumentBytes(packed), 176u);
    const auto words = packShaderArguments(packed);
    // Position i starts at word 4 + 4 * i. One count and four whole positions come before, so the
    // z is value 1 + 12 + 3 = 16.
    EXPECT_EQ(words[4 + 4 * 4 + 2], 16u);  // the fifth position's z
    EXPECT_EQ(words[24], 17u);             // the first normal's x
}

}  // namespace
