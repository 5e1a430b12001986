// libFuzzer target: JPEG files of any content through the JPEG reader.
#include "FuzzSupport.h"
#include "canvas/image/cJpegStreamIO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    zemImaging::fuzzing::readAll<zemImaging::cJpegStreamIO>(data + 1, size - 1, data[0] & 7);
    return 0;
}
