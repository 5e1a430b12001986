// Decoding and encoding a 2048 × 2048 picture through our PNG and JPEG
// codecs, beside libpng and libjpeg called directly on the same bytes with
// the same transformations (blue-first rows, one row at a time), so the
// difference is what our codec layer costs. Throughput is in bytes of
// pixels per second.
#include "canvas/image/cImage.h"
#include "canvas/image/cJpegStreamIO.h"
#include "canvas/image/cPngStreamIO.h"
#include "io/cByteSpanInputStream.h"
#include "io/cOutputStream.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>

#include <jpeglib.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <vector>

namespace {

using namespace zemImaging;

constexpr unsigned side = 2048;

// A photograph-like picture: smooth shading with a little noise (fixed seed).
const cImage& picture() {
    // Built on the first call and shared afterwards, so that all the runs work on the same pixels.
    static const cImage image = [] {
        cImage made(RowOrder::TopDown, {side, side}, PixelFormat::BGR, componentType8Bit);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> noise(-6, 6);
        for (unsigned y = 0; y < side; ++y) {
            std::uint8_t* row = made.data() + std::size_t{y} * made.rowBytes();
            for (unsigned x = 0; x < side; ++x) {
                // The wave stays between 16 and 176, so with noise of at most 6 either way the
                // blue byte lies between 10 and 182.
                const double wave = 96 + 80 * std::sin(x / 97.0) * std::cos(y / 131.0);
                row[3 * x + 0] = static_cast<std::uint8_t>(std::clamp(wave + noise(random), 0.0, 255.0));
                // x / 8 climbs from 0 to 255.875 along the row, so here the noise can pass either
                // end. The clamp keeps the value within what a byte can hold before the cast.
                row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(x / 8.0 + noise(random), 0.0, 255.0));
                row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(y / 8.0 + noise(random), 0.0, 255.0));
            }
        }
        return made;
    }();
    return image;
}

// The same sink as the bare runs (a growing vector), so only the codecs differ.
class cVectorOutputStream : public zemIO::cOutputStream {
public:
    void close() override {}
    void flush() override {}
    std::size_t write(const unsigned char* bytes, std::size_t count) override {
        mBytes.insert(mBytes.end(), bytes, bytes + count);
        return count;
    }
    // The stream only appends, so the position is the number of bytes written so far; seeking is
    // refused with -1.
    std::int64_t getPosition() override { return static_cast<std::int64_t>(mBytes.size()); }
    std::int64_t setPosition(std::int64_t) override { return -1; }
    bool canSeek() const override { return false; }

    std::vector<unsigned char> mBytes;
};

template <typename Codec>
std::vector<unsigned char> encodeOurs(const cImage& image) {
    cVectorOutputStream out;
    // The codec is a temporary: it is made for this one picture and destroyed before the bytes are
    // taken out of the stream. Its construction is part of the measured time.
    Codec().writeImage(image, out, 0);
    // A member of a local object is not moved on return by itself; without std::move the whole
    // encoded file would be copied.
    return std::move(out.mBytes);
}

const std::vector<unsigned char>& pngBytes() {
    // Encoded once by our codec and kept, so both PNG decoders read identical input. The decode
    // runs ask for the bytes ahead of their timing loops, which keeps this encoding out of the
    // result.
    static const auto bytes = encodeOurs<cPngStreamIO>(picture());
    return bytes;
}

const std::vector<unsigned char>& jpegBytes() {
    static const auto bytes = encodeOurs<cJpegStreamIO>(picture());
    return bytes;
}

void countPixels(benchmark::State& state) {
    // One round counts 2048 × 2048 × 3 = 12,582,912 bytes, whatever the encoded size. The cast
    // stands first so that the whole product is computed in 64 bits. To be called after the timing
    // loop, when the number of iterations is final.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * side * side * 3);
}

template <typename Codec>
void decodeOurs(benchmark::State& state, const std::vector<unsigned char>& bytes) {
    for (auto _ : state) {
        // A new stream each round, so that decoding starts at the first byte again.
        zemIO::cByteSpanInputStream in(std::as_bytes(std::span(bytes)));
        benchmark::DoNotOptimize(Codec().readImage(in, 0));
    }
    countPixels(state);
}

void pngDecodeOurs(benchmark::State& state) { decodeOurs<cPngStreamIO>(state, pngBytes()); }
void jpegDecodeOurs(benchmark::State& state) { decodeOurs<cJpegStreamIO>(state, jpegBytes()); }

void pngEncodeOurs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(encodeOurs<cPngStreamIO>(picture()));
    countPixels(state);
}

void jpegEncodeOurs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(encodeOurs<cJpegStreamIO>(picture()));
    countPixels(state);
}

// The encoded bytes and how far libpng has read them; the read callback moves offset forward.
struct sMemory {
    const unsigned char* data;
    std::size_t size, offset;
};

void pngDecodeBare(benchmark::State& state) {
    const auto& bytes = pngBytes();
    for (auto _ : state) {
        // Reading starts behind the 8-byte PNG signature. png_set_sig_bytes below tells libpng
        // that those bytes are already consumed, so the two numbers have to agree.
        sMemory memory{bytes.data(), bytes.size(), 8};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // The lambda captures nothing, as libpng takes a plain function pointer; its state arrives
        // through the io pointer.
        png_set_read_fn(png, &memory, [](png_structp p, png_bytep out, png_size_t length) {
            auto* m = static_cast<sMemory*>(png_get_io_ptr(p));
            std::memcpy(out, m->data + m->offset, length);
            m->offset += length;
        });
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        // Has to come before png_read_update_info, which settles the transformations for the rows
        // that follow.
        png_set_bgr(png);
        png_read_update_info(png, info);
        std::vector<std::uint8_t> pixels(std::size_t{side} * side * 3);
        for (unsigned y = 0; y < side; ++y) png_read_row(png, pixels.data() + std::size_t{y} * side * 3, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    countPixels(state);
}

void pngEncodeBare(benchmark::State& state) {
    const cImage& image = picture();
    for (auto _ : state) {
        std::vector<unsigned char> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // The second callback is the flush, empty because a vector holds nothing back.
        png_set_write_fn(
            png, &out,
            [](png_structp p, png_bytep data, png_size_t length) {
                auto* o = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
                o->insert(o->end(), data, data + length);
            },
            [](png_structp) {});
        // PNG has no blue-first colour type, so the file is declared RGB, and png_set_bgr below
        // makes libpng turn the rows round as it writes them.
        png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_set_bgr(png);
        // libpng copies each row into a buffer of its own before transforming it, so the shared
        // picture stays unchanged in spite of the const_cast.
        for (unsigned y = 0; y < side; ++y)
            png_write_row(png, const_cast<png_bytep>(image.data() + std::size_t{y} * image.rowBytes()));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
    }
    countPixels(state);
}

void jpegDecodeBare(benchmark::State& state) {
    const auto& bytes = jpegBytes();
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // The error manager has to be in place before the decompressor is created, since creation
        // can already report errors through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        std::vector<std::uint8_t> pixels(std::size_t{side} * side * 3);
        while (info.output_scanline < info.output_height) {
            // Computed before the read, because jpeg_read_scanlines advances output_scanline.
            std::uint8_t* row = pixels.data() + std::size_t{info.output_scanline} * side * 3;
            jpeg_read_scanlines(&info, &row, 1);
            // libjpeg delivers red first; exchanging the outer bytes of each pixel gives the
            // blue-first order.
            for (unsigned x = 0; x < side; ++x) std::swap(row[3 * x], row[3 * x + 2]);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
    countPixels(state);
}

void jpegEncodeBare(benchmark::State& state) {
    const cImage& image = picture();
    // Allocated once and reused for every row and round, so the allocation is not measured.
    std::vector<std::uint8_t> row(std::size_t{side} * 3);
    for (auto _ : state) {
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        // libjpeg allocates this buffer and enlarges it as needed; out and size hold their final
        // values only after jpeg_finish_compress.
        jpeg_mem_dest(&info, &out, &size);
        info.image_width = side;
        info.image_height = side;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, which is therefore set first. They also set a
        // quality, so jpeg_set_quality has to follow them.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 100, TRUE);
        jpeg_start_compress(&info, TRUE);
        for (unsigned y = 0; y < side; ++y) {
            const std::uint8_t* from = image.data() + std::size_t{y} * image.rowBytes();
            for (unsigned x = 0; x < side; ++x) {
                // The channels are reordered in a separate row, because the picture is shared with
                // the other runs and must not change.
                row[3 * x] = from[3 * x + 2];
                row[3 * x + 1] = from[3 * x + 1];
                row[3 * x + 2] = from[3 * x];
            }
            JSAMPROW line = row.data();
            jpeg_write_scanlines(&info, &line, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(out);
        // The buffer belongs to the caller, and jpeg_destroy_compress does not release it.
        std::free(out);
    }
    countPixels(state);
}

}  // namespace

// Each run through our codec is registered next to its bare counterpart, so the two stand together
// in the report.
BENCHMARK(pngDecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(pngDecodeBare)->Unit(benchmark::kMillisecond);
BENCHMARK(pngEncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(pngEncodeBare)->Unit(benchmark::kMillisecond);
BENCHMARK(jpegDecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(jpegDecodeBare)->Unit(benchmark::kMillisecond);
BENCHMARK(jpegEncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(jpegEncodeBare)->Unit(benchmark::kMillisecond);
