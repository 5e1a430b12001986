// libFuzzer target: PNG files of any content through the PNG reader.
#include "FuzzSupport.h"
#include "canvas/image/cPngStreamIO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the reading flags, so alpha and row orders are fuzzed too.
    if (size == 0) return 0;
    zemImaging::fuzzing::readAll<zemImaging::cPngStreamIO>(data + 1, size - 1, data[0] & 7);
    return 0;
}
