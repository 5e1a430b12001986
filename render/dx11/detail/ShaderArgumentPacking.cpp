/*
 * Lays shader arguments out in 16-byte registers. One walk, layOut, decides the offsets for both
 * the size and the packing, so the two cannot disagree.
 */
#include "render/dx11/detail/ShaderArgumentPacking.h"

namespace zemGraphics::detail {

namespace {

// Calls place(argument, byte offset) for each argument and returns the
// packed size before rounding.
template <class Place>
std::uint32_t layOut(const zemCore::cArray<ShaderArgument>& arguments, Place place) {
    // Bytes used in the current register; 0 means that the next argument starts a fresh one.
    std::uint32_t inRegister = 0;
    std::uint32_t total = 0;
    for (std::uint64_t i = 0; i < arguments.count(); ++i) {
        const ShaderArgument& argument = arguments.at(i);
        const std::uint32_t bytes = argument.rows * argument.columns * 4;
        // An array always starts a register: the shader reads element 0 at a
        // register's start, wherever the previous value ended.
        const bool array = argument.columns > 1;
        // Three floats followed by two would need 12 + 8 = 20 bytes, so 4 bytes are skipped and
        // the pair lies at offset 16.
        if (inRegister != 0 && (array || inRegister + bytes > 16)) {
            total += 16 - inRegister;
            inRegister = 0;
        }
        place(argument, total);
        if (array) {
            // Each element takes a full register, so inRegister stays 0 for the next argument.
            total += argument.columns * 16;
        } else {
            total += argument.rows * 4;
            inRegister = (inRegister + argument.rows * 4) % 16;
        }
    }
    return total;
}

}  // namespace

std::uint32_t shaderArgumentBytes(const zemCore::cArray<ShaderArgument>& arguments) {
    const std::uint32_t total = layOut(arguments, [](const ShaderArgument&, std::uint32_t) {});
    // Rounds up to whole registers: 24 becomes 32, and 0 stays 0.
    return (total + 15) / 16 * 16;
}

std::vector<std::uint32_t> packShaderArguments(const zemCore::cArray<ShaderArgument>& arguments) {
    std::vector<std::uint32_t> words(shaderArgumentBytes(arguments) / 4, 0);
    layOut(arguments, [&words](const ShaderArgument& argument, std::uint32_t offset) {
        const std::uint32_t stride = argument.columns > 1 ? 4 : argument.rows;
        for (std::uint32_t column = 0; column < argument.columns; ++column)
            for (std::uint32_t row = 0; row < argument.rows; ++row) {
                // The values lie without gaps in the source but on register starts in the buffer.
                // For two elements of three rows at offset 16, column 1, row 1 moves from value 4
                // to word 4 + 4 + 1 = 9.
                const std::size_t source = std::size_t(column) * argument.rows + row;
                const std::size_t target = offset / 4 + std::size_t(column) * stride + row;
                // Values that are missing from the argument leave their words zero.
                if (source < argument.values.size() && target < words.size())
                    words[target] = argument.values[source];
            }
    });
    return words;
}

}  // namespace zemGraphics::detail
