#pragma once

#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zemImaging::testing {

inline std::string dataPath(const std::string& name) { return std::string(LUMIVOR_TEST_DATA) + "/" + name; }

inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Pixels as red, green, blue, alpha samples (16-bit pictures keep their
// 16-bit values, 8-bit ones their bytes), so pictures of any layout compare.
struct sRGBAPixels {
    unsigned width = 0, height = 0;
    std::vector<std::uint16_t> samples;
};

// A PAM file (as ImageMagick writes it: GRAYSCALE, GRAYSCALE_ALPHA, RGB,
// RGB_ALPHA; MAXVAL 255 or 65535, samples big-endian).
inline sRGBAPixels readPam(const std::string& path) {
    const auto bytes = readBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t end = text.find("ENDHDR\n");
    std::istringstream header(text.substr(0, end));
    std::string key, tuple;
    unsigned depth = 0, maxval = 0;
    sRGBAPixels pixels;
    while (header >> key) {
        if (key == "WIDTH") header >> pixels.width;
        else if (key == "HEIGHT") header >> pixels.height;
        else if (key == "DEPTH") header >> depth;
        else if (key == "MAXVAL") header >> maxval;
        else if (key == "TUPLTYPE") header >> tuple;
    }
    const std::size_t sampleBytes = maxval > 255 ? 2 : 1;
    const unsigned char* at = bytes.data() + end + 7;
    auto next = [&] {
        const std::uint16_t value = sampleBytes == 2 ? static_cast<std::uint16_t>(at[0] << 8 | at[1]) : at[0];
        at += sampleBytes;
        return value;
    };
    for (unsigned i = 0; i < pixels.width * pixels.height; ++i) {
        std::uint16_t s[4] = {0, 0, 0, static_cast<std::uint16_t>(maxval)};
        if (depth <= 2) {
            s[0] = s[1] = s[2] = next();
            if (depth == 2) s[3] = next();
        } else {
            for (unsigned c = 0; c < depth; ++c) s[c] = next();
        }
        pixels.samples.insert(pixels.samples.end(), s, s + 4);
    }
    return pixels;
}

// The picture upright, whatever its row order and channel order.
inline sRGBAPixels toRGBA(const cImage& image) {
    sRGBAPixels pixels{image.width(), image.height(), {}};
    const bool wide = image.componentType() != componentType8Bit;
    const std::uint16_t opaque = wide ? 0xFFFF : 0xFF;
    std::vector<std::uint8_t> pixel(image.bytesPerPixel());
    for (unsigned y = 0; y < image.height(); ++y) {
        const unsigned row = image.rowOrder() == RowOrder::TopDown ? y : image.height() - 1 - y;
        for (unsigned x = 0; x < image.width(); ++x) {
            image.getPixel(x, row, pixel.data());
            std::uint16_t v[4] = {};
            for (unsigned c = 0; c < image.channels(); ++c)
                v[c] = wide ? static_cast<std::uint16_t>(pixel[2 * c] | pixel[2 * c + 1] << 8) : pixel[c];
            std::uint16_t s[4] = {0, 0, 0, opaque};
            switch (image.pixelFormat()) {
            case PixelFormat::Grey: s[0] = s[1] = s[2] = v[0]; break;
            case PixelFormat::GreyAlpha: s[0] = s[1] = s[2] = v[0]; s[3] = v[1]; break;
            case PixelFormat::RGB: s[0] = v[0]; s[1] = v[1]; s[2] = v[2]; break;
            case PixelFormat::RGBA: s[0] = v[0]; s[1] = v[1]; s[2] = v[2]; s[3] = v[3]; break;
            case PixelFormat::BGR: s[0] = v[2]; s[1] = v[1]; s[2] = v[0]; break;
            case PixelFormat::BGRA: s[0] = v[2]; s[1] = v[1]; s[2] = v[0]; s[3] = v[3]; break;
            }
            pixels.samples.insert(pixels.samples.end(), s, s + 4);
        }
    }
    return pixels;
}

// Every sample within tolerance; the first difference is reported.
inline ::testing::AssertionResult samePixels(const sRGBAPixels& actual, const sRGBAPixels& expected,
                                             int tolerance = 0) {
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                             << expected.width << "x" << expected.height;
    for (std::size_t i = 0; i < expected.samples.size(); ++i) {
        const int difference = int(actual.samples[i]) - int(expected.samples[i]);
        if (difference > tolerance || -difference > tolerance)
            return ::testing::AssertionFailure() << "pixel " << (i / 4) % actual.width << "," << (i / 4) / actual.width
                                                 << " channel " << i % 4 << ": " << actual.samples[i] << ", expected "
                                                 << expected.samples[i];
    }
    return ::testing::AssertionSuccess();
}

// The message of the cExceptionBase that the action throws, or
// "(nothing thrown)".
inline std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const zemCore::cExceptionBase& e) {
        return e.message.toStdString();
    }
    return "(nothing thrown)";
}

using host::testing_support::cScratchFolderTest;

// The most the process's resident memory grew to since the object was made,
// beyond what it then held: the cost of what a reader allocated and
// touched. Read from Linux's /proc (the peak is reset at construction);
// nullopt where that is missing.
class cResidentGrowth {
public:
    cResidentGrowth() {
        std::ofstream("/proc/self/clear_refs") << "5";
        mStart = statusKilobytes("VmRSS:");
    }
    std::optional<std::uint64_t> bytes() const {
        const auto peak = statusKilobytes("VmHWM:");
        if (!peak || !mStart) return std::nullopt;
        return (*peak > *mStart ? *peak - *mStart : 0) * 1024;
    }

private:
    static std::optional<std::uint64_t> statusKilobytes(const std::string& field) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with(field)) return std::stoull(line.substr(field.size()));
        return std::nullopt;
    }

    std::optional<std::uint64_t> mStart;
};

// What a read of a few bytes claiming a large picture may cost at most.
inline constexpr std::uint64_t modestGrowth = std::uint64_t{64} << 20;

}  // namespace zemImaging::testing

namespace zemImaging::testing {

// Streams that fail with an exception of no known type, as a stream of a
// plug-in might: the codecs must turn it into their own error rather than
// let it unwind through libpng's or libjpeg's C frames. The input serves
// the first bytes of a file, then fails.
class cFailingInputStream : public zemIO::cInputStream {
public:
    explicit cFailingInputStream(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}
    std::uint64_t available() override { return mBytes.size() - mPosition + 1; }
    void close() override {}
    std::size_t read(unsigned char* bytes, std::size_t count) override {
        if (mPosition == mBytes.size()) throw 42;
        const std::size_t n = std::min(count, mBytes.size() - mPosition);
        std::copy_n(mBytes.begin() + static_cast<std::ptrdiff_t>(mPosition), n, bytes);
        mPosition += n;
        return n;
    }

private:
    std::vector<unsigned char> mBytes;
    std::size_t mPosition = 0;
};

class cFailingOutputStream : public zemIO::cOutputStream {
public:
    void close() override {}
    void flush() override { throw 42; }
    std::size_t write(const unsigned char*, std::size_t) override { throw 42; }
    std::int64_t getPosition() override { return 0; }
    std::int64_t setPosition(std::int64_t) override { return -1; }
    bool canSeek() const override { return false; }
};

}  // namespace zemImaging::testing
