#include "canvas/image/cPngStreamIO.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "canvas/image/detail/runInCallback.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"
#include "system/LogOutputs.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

// libpng reports errors by calling back into us; no C++ exception may pass
// through its C frames, so the handlers record the message and jump back to
// the guard around the library call, which throws.
struct cPngStreamIO::sState {
    enum class Mode : std::uint8_t { Reading = 0, Writing = 1 };
    Mode mode = Mode::Reading;
    png_structp png = nullptr;
    png_infop info = nullptr;
    zemIO::cInputStream* input = nullptr;
    zemIO::cOutputStream* output = nullptr;
    std::string message;
    // The stream's error text (naming the file), for the log's entries.
    std::string errorText;
    // libpng only warned of damaged image data (a wrong zlib checksum):
    // the rows are wrong, and the read fails once the call returns.
    bool damaged = false;
    std::string damageMessage;
    // Every pass of an interlaced file touches every row: read whole, it goes
    // straight into the image's rows; read in parts, it is decoded whole
    // into wholeImage on the first part and handed out from there.
    bool interlaced = false;
    std::unique_ptr<std::uint8_t[]> wholeImage;
    std::uint32_t rowsDelivered = 0;
    // The format writeHeader was given; with alpha dropped the codec's own
    // format is its three-channel form.
    PixelFormat headerFormat = PixelFormat::RGB;
};

namespace {

using sPngState = cPngStreamIO::sState;

const png_byte pngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<sPngState*>(png_get_error_ptr(png));
    detail::runInCallback(state->message, [&] {
        state->message = message ? message : "libpng error";
        return true;
    });
    png_longjmp(png, 1);
}

// Warnings go to the log. Those of the image data (libpng names the chunk
// first) mean rows decoded wrong: they fail the read.
void onPngWarning(png_structp png, png_const_charp message) {
    auto* state = static_cast<sPngState*>(png_get_error_ptr(png));
    detail::runInCallback(state->damageMessage, [&] {
        const std::string text = message ? message : "libpng warning";
        if (!state->damaged && text.starts_with("IDAT")) {
            state->damaged = true;
            state->damageMessage = text;
        }
        zemUtilities::writeLogEntry(std::make_shared<zemCore::cError>(
            1, zemCore::cString(state->errorText) + zemCore::cString("libpng: " + text)));
        return true;
    });
}

// Reads into the library's buffer; a stream that fails or ends early jumps
// back with a message (libpng would otherwise decode whatever its buffer
// held before).
void onPngRead(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<sPngState*>(png_get_io_ptr(png));
    const bool read = detail::runInCallback(state->message, [&] {
        if (state->input->read(data, length) == length) return true;
        state->message = "Read Error: the PNG data end early.";
        return false;
    });
    if (!read) png_longjmp(png, 1);
}

void onPngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<sPngState*>(png_get_io_ptr(png));
    const bool written = detail::runInCallback(state->message, [&] {
        if (state->output->write(data, length) == length) return true;
        state->message = "Write Error: the stream took fewer bytes.";
        return false;
    });
    if (!written) png_longjmp(png, 1);
}

void onPngFlush(png_structp png) {
    auto* state = static_cast<sPngState*>(png_get_io_ptr(png));
    const bool flushed = detail::runInCallback(state->message, [&] {
        state->output->flush();
        return true;
    });
    if (!flushed) png_longjmp(png, 1);
}

// Runs body, whose libpng calls may jump back here on an error; body must
// hold no object with a destructor while it calls the library. Damage that
// libpng only warned of throws too.
template <typename Body>
void guardedPng(sPngState& state, const cString& errorText, Body&& body) {
    if (setjmp(png_jmpbuf(state.png))) throw cExceptionBase(errorText + cString(state.message));
    body();
    if (state.damaged) throw cExceptionBase(errorText + cString(state.damageMessage));
}

// The ancillary chunks libpng knows and this reader does not use (colour
// management, text, times, histograms, ...): passed over unread, whatever
// length they claim, so that no claim allocates. tRNS is used.
const png_byte unusedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
constexpr int unusedChunkCount = static_cast<int>(sizeof unusedChunks / 5);

// zlib's largest ratio of output to input (about 1032:1), with room for a
// few small chunks: the most that compressed data can stand for.
constexpr std::uint64_t largestInflation = 1032;
constexpr std::uint64_t inflationSlack = 1 << 16;

// Sides beyond any texture or screen: a file that claims more is refused
// before anything of its size is allocated.
constexpr png_uint_32 largestSide = 1u << 15;

bool hasFourChannels(PixelFormat format) { return channelsOfFormat(format) == 4; }
bool blueFirst(PixelFormat format) { return format == PixelFormat::BGR || format == PixelFormat::BGRA; }

}  // namespace

cPngStreamIO::cPngStreamIO() = default;

cPngStreamIO::~cPngStreamIO() {
    try {
        close();
    } catch (...) {
        // Nobody is left to hear of a failed end of writing.
    }
}

zemMath::Dimension2<unsigned> cPngStreamIO::readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                                       std::int32_t& componentType, int readFlags) {
    png_byte signature[8] = {};
    if (in.read(signature, 8) != 8 || std::memcmp(signature, pngSignature, 8) != 0)
        throw cExceptionBase("Not valid PNG file.");

    releaseState();
    mState = std::make_unique<sState>();
    sState& state = *mState;
    state.input = &in;
    setReadError(in);
    state.errorText = mErrorText.utf8();
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    if (!state.png) throw cExceptionBase(mErrorText + "libpng cannot start reading.");
    state.info = png_create_info_struct(state.png);
    if (!state.info) throw cExceptionBase(mErrorText + "libpng cannot start reading.");

    // A colour file asked for in grey arrives in colour: the grey formats
    // would not fit its rows.
    PixelFormat wanted = format;
    if (channelsOfFormat(wanted) < 3) wanted = PixelFormat::BGR;
    const bool addAlpha = (readFlags & readFlagAddAlpha) != 0;
    PixelFormat delivered = wanted;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0;
    std::uint64_t fileRowBytes = 0;
    bool keyed = false;

    guardedPng(state, mErrorText, [&] {
        png_set_read_fn(state.png, &state, onPngRead);
        png_set_user_limits(state.png, largestSide, largestSide);
        png_set_keep_unknown_chunks(state.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
        png_set_keep_unknown_chunks(state.png, PNG_HANDLE_CHUNK_NEVER, unusedChunks, unusedChunkCount);
        png_set_sig_bytes(state.png, 8);
        png_read_info(state.png, state.info);
        fileRowBytes = png_get_rowbytes(state.png, state.info);
        keyed = png_get_valid(state.png, state.info, PNG_INFO_tRNS) != 0;
        width = png_get_image_width(state.png, state.info);
        height = png_get_image_height(state.png, state.info);
        bitDepth = png_get_bit_depth(state.png, state.info);
        const int colourType = png_get_color_type(state.png, state.info);
        const png_uint_32 opaque = bitDepth == 16 ? 0xFFFF : 0xFF;
        switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
            if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(state.png);
            // A transparency key (one grey value) becomes a real alpha channel.
            if (keyed)
                png_set_tRNS_to_alpha(state.png);
            else if (addAlpha)
                png_set_add_alpha(state.png, opaque, PNG_FILLER_AFTER);
            delivered = keyed || addAlpha ? PixelFormat::GreyAlpha : PixelFormat::Grey;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            delivered = PixelFormat::GreyAlpha;
            break;
        case PNG_COLOR_TYPE_RGB:
        case PNG_COLOR_TYPE_PALETTE: {
            bool alpha = addAlpha || hasFourChannels(wanted);
            if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(state.png);
            // Transparent palette entries, or the one transparent colour of
            // a colour picture, become a real alpha channel.
            if (keyed) {
                png_set_tRNS_to_alpha(state.png);
                alpha = true;
            } else if (alpha) {
                png_set_add_alpha(state.png, opaque, PNG_FILLER_AFTER);
            }
            if (blueFirst(wanted)) png_set_bgr(state.png);
            if (alpha)
                delivered = blueFirst(wanted) ? PixelFormat::BGRA : PixelFormat::RGBA;
            else
                delivered = blueFirst(wanted) ? PixelFormat::BGR : PixelFormat::RGB;
            break;
        }
        case PNG_COLOR_TYPE_RGB_ALPHA:
            if (blueFirst(wanted)) png_set_bgr(state.png);
            delivered = blueFirst(wanted) ? PixelFormat::BGRA : PixelFormat::RGBA;
            break;
        default: break;
        }
        if (bitDepth == 16) png_set_swap(state.png);
        state.interlaced = png_get_interlace_type(state.png, state.info) != PNG_INTERLACE_NONE;
        if (state.interlaced) png_set_interlace_handling(state.png);
        png_read_update_info(state.png, state.info);
    });

    beginPicture({width, height}, delivered, bitDepth == 16 ? componentType16Bit : componentType8Bit);
    // The rows libpng will hand out must be exactly the rows of the format
    // reported, or they would run past the image's.
    const std::uint64_t rowBytes =
        std::uint64_t{width} * channelsOfFormat(delivered) * (bitDepth == 16 ? 2 : 1);
    if (png_get_rowbytes(state.png, state.info) != rowBytes) throw cExceptionBase("Not valid PNG file.");
    // An image's buffer is counted in 32 bits.
    if (rowBytes * height > 0xFFFFFFFFu)
        throw cExceptionBase(mErrorText + cString::format("A PNG picture of %u x %u is too large.", width, height));
    // An interlaced picture is held whole until its last pass: its filtered
    // rows must fit what the rest of the stream can inflate to.
    if (state.interlaced && in.canSeek() &&
        (fileRowBytes + 1) * height > in.available() * largestInflation + inflationSlack)
        throw cExceptionBase(mErrorText + cString::format("The PNG picture of %u x %u claims more than its data holds.",
                                                          width, height));
    format = delivered;
    componentType = mComponentType;
    return {mWidth, mHeight};
}

void cPngStreamIO::readImage(cImage& image, zemIO::cInputStream& in, int readFlags) {
    PixelFormat format = image.pixelFormat();
    std::int32_t componentType = image.componentType();
    readHeader(in, format, componentType, readFlags);
    if (mState->interlaced)
        readRows(image, mRowsLeft, false);
    else
        readAllRows(image);
    image.updateTransparency();
    close();
}

std::unique_ptr<cImage> cPngStreamIO::readImage(zemIO::cInputStream& in, int readFlags) {
    auto image = newEmptyImage(
        (readFlags & (readFlagBottomUp | readFlagBottomUpTexture)) ? RowOrder::BottomUp : RowOrder::TopDown);
    readImage(*image, in, readFlags);
    return image;
}

unsigned cPngStreamIO::readRows(cImage& image, unsigned count, bool append) {
    if (!mState || mState->mode != sState::Mode::Reading)
        throw cExceptionBase("No PNG header was read.");
    sState& state = *mState;
    const unsigned n = std::min(count, mRowsLeft);
    const std::uint32_t oldHeight = prepareRows(image, n, append);
    const std::size_t rowBytes = image.rowBytes();
    if (state.interlaced && state.rowsDelivered == 0 && n == mHeight) {
        std::vector<png_bytep> rows(n);
        for (unsigned k = 0; k < n; ++k) rows[k] = rowForReading(image, oldHeight, k);
        png_bytepp rowPointers = rows.data();
        guardedPng(state, mErrorText, [&] { png_read_image(state.png, rowPointers); });
    } else if (state.interlaced) {
        if (!state.wholeImage && n > 0) {
            // Every byte is written by the passes before a row is handed out.
            auto whole = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes * mHeight);
            std::vector<png_bytep> rows(mHeight);
            for (std::uint32_t r = 0; r < mHeight; ++r) rows[r] = whole.get() + r * rowBytes;
            png_bytepp rowPointers = rows.data();
            guardedPng(state, mErrorText, [&] { png_read_image(state.png, rowPointers); });
            state.wholeImage = std::move(whole);
        }
        for (unsigned k = 0; k < n; ++k)
            std::memcpy(rowForReading(image, oldHeight, k),
                        state.wholeImage.get() + std::size_t{state.rowsDelivered + k} * rowBytes, rowBytes);
    } else {
        guardedPng(state, mErrorText, [&] {
            for (unsigned k = 0; k < n; ++k) png_read_row(state.png, rowForReading(image, oldHeight, k), nullptr);
        });
    }
    state.rowsDelivered += n;
    mRowsLeft -= n;
    return mRowsLeft;
}

void cPngStreamIO::writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size,
                               PixelFormat format, std::int32_t componentType, int writeOptions) {
    beginPicture(size, format, componentType);
    const bool dropAlpha = (writeOptions & writeOptionDropAlpha) != 0;
    int colourType = 0;
    switch (format) {
    case PixelFormat::Grey: colourType = PNG_COLOR_TYPE_GRAY; break;
    case PixelFormat::GreyAlpha: colourType = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case PixelFormat::RGB:
    case PixelFormat::BGR: colourType = PNG_COLOR_TYPE_RGB; break;
    case PixelFormat::RGBA:
    case PixelFormat::BGRA:
        colourType = dropAlpha ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
        if (dropAlpha) mPixelFormat = format == PixelFormat::RGBA ? PixelFormat::RGB : PixelFormat::BGR;
        break;
    default:
        throw cExceptionBase(cString::format("Image format not supported: %d", static_cast<int>(format)));
    }

    releaseState();
    mState = std::make_unique<sState>();
    sState& state = *mState;
    state.mode = sState::Mode::Writing;
    state.headerFormat = format;
    state.output = &out;
    setWriteError(out);
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, nullptr);
    if (!state.png) throw cExceptionBase(mErrorText + "libpng cannot start writing.");
    state.info = png_create_info_struct(state.png);
    if (!state.info) throw cExceptionBase(mErrorText + "libpng cannot start writing.");
    const int bitDepth = componentType != componentType8Bit ? 16 : 8;
    guardedPng(state, mErrorText, [&] {
        png_set_write_fn(state.png, &state, onPngWrite, onPngFlush);
        png_set_IHDR(state.png, state.info, size.width, size.height, bitDepth, colourType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(state.png, state.info);
        if (blueFirst(format)) png_set_bgr(state.png);
        if (bitDepth == 16) png_set_swap(state.png);
    });
}

unsigned cPngStreamIO::writeRows(const cImage& image) {
    if (!mState || mState->mode != sState::Mode::Writing) throw cExceptionBase("No PNG header was written.");
    sState& state = *mState;
    requireHeaderLayout(image, state.headerFormat, "PNG");
    const unsigned n = std::min(image.height(), mRowsLeft);
    const bool dropAlpha = image.pixelFormat() != mPixelFormat;
    const std::size_t sampleBytes = mComponentType != componentType8Bit ? 2 : 1;
    std::vector<std::uint8_t> narrow(dropAlpha ? std::size_t{mWidth} * 3 * sampleBytes : 0);
    std::uint8_t* narrowRow = narrow.data();
    guardedPng(state, mErrorText, [&] {
        for (unsigned k = 0; k < n; ++k) {
            const std::uint8_t* row = rowForWriting(image, k);
            if (dropAlpha) {
                // The first three samples of every four.
                for (std::uint32_t i = 0; i < mWidth; ++i)
                    std::memcpy(narrowRow + i * 3 * sampleBytes, row + i * 4 * sampleBytes, 3 * sampleBytes);
                row = narrowRow;
            }
            png_write_row(state.png, const_cast<png_bytep>(row));
        }
    });
    mRowsLeft -= n;
    return mRowsLeft;
}

void cPngStreamIO::close() {
    if (mState && mState->mode == sState::Mode::Writing) {
        sState& state = *mState;
        // Ending needs every row; a picture written in part, or one whose end
        // failed, is abandoned, and never put in place of an older file.
        if (mRowsLeft != 0) {
            releaseState();
            abandonOutput();
            throw cExceptionBase(mErrorText + "The picture was closed before its last row.");
        }
        try {
            guardedPng(state, mErrorText, [&] { png_write_end(state.png, state.info); });
        } catch (...) {
            releaseState();
            abandonOutput();
            throw;
        }
        releaseState();
        cImageStreamIO::close();
    } else {
        cImageStreamIO::close();
        releaseState();
    }
}

void cPngStreamIO::releaseState() {
    if (!mState) return;
    if (mState->mode == sState::Mode::Writing)
        png_destroy_write_struct(&mState->png, &mState->info);
    else
        png_destroy_read_struct(&mState->png, &mState->info, nullptr);
    mState.reset();
}

}  // namespace zemImaging
