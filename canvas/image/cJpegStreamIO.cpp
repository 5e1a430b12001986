#include "canvas/image/cJpegStreamIO.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "canvas/image/detail/runInCallback.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"
#include "system/LogOutputs.h"

#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {
constexpr std::size_t bufferBytes = 4096;
// What libjpeg may take for a picture held whole while it decodes (a
// progressive or multi-scan file's coefficients, 128 bytes a block).
constexpr long jpegMemoryLimit = 1L << 31;
// A block costs at least one bit of every scan that codes it: a file holds
// at most 8 blocks a byte, here with room for small files.
constexpr std::uint64_t blocksPerByte = 8;
constexpr std::uint64_t blockSlack = 1 << 16;
}

// libjpeg reports errors through its error manager; no C++ exception may
// pass through its C frames, so the handlers record the message and jump
// back to the guard around the library call, which throws.
struct cJpegStreamIO::sState {
    enum class Mode : std::uint8_t { Reading = 0, Writing = 1 };
    Mode mode = Mode::Reading;
    jpeg_error_mgr errors{};
    jpeg_decompress_struct decompressor{};
    jpeg_compress_struct compressor{};
    jpeg_source_mgr source{};
    jpeg_destination_mgr destination{};
    bool created = false;
    zemIO::cInputStream* input = nullptr;
    zemIO::cOutputStream* output = nullptr;
    unsigned char buffer[bufferBytes];
    std::jmp_buf jump;
    std::string message;
    // The stream ended before the end-of-image marker.
    bool truncated = false;
    // Why the input stream failed, if it did: the cause of whatever libjpeg
    // then makes of the end-of-image marker put in its place.
    std::string streamMessage;
    // A warning that means damaged data (a bad code, a lost segment).
    bool corrupt = false;
    std::string corruptMessage;
    std::vector<std::uint8_t> row;
    bool failed = false;
    // The stream's error text (naming the file), for the log's entries.
    std::string errorText;
};

namespace {

using sJpegState = cJpegStreamIO::sState;

sJpegState& stateOf(j_common_ptr info) { return *static_cast<sJpegState*>(info->client_data); }

// libjpeg's message with its values filled in.
std::string messageOf(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, text);
    return text;
}

[[noreturn]] void onJpegError(j_common_ptr info) {
    sJpegState& state = stateOf(info);
    detail::runInCallback(state.message, [&] {
        state.message = messageOf(info);
        return true;
    });
    std::longjmp(state.jump, 1);
}

// Warnings of damaged data become errors once the call returns; the rest
// (extraneous bytes, unknown revisions) go to the log.
void onJpegMessage(j_common_ptr info, int level) {
    if (level != -1) return;
    sJpegState& state = stateOf(info);
    switch (info->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        if (!state.corrupt)
            detail::runInCallback(state.corruptMessage, [&] {
                state.corruptMessage = messageOf(info);
                return true;
            });
        state.corrupt = true;
        break;
    default: {
        std::string ignored;
        detail::runInCallback(ignored, [&] {
            zemUtilities::writeLogEntry(std::make_shared<zemCore::cError>(
                1, cString(state.errorText) + cString("libjpeg: " + messageOf(info))));
            return true;
        });
        break;
    }
    }
}

void onSourceStart(j_decompress_ptr) {}
void onSourceEnd(j_decompress_ptr) {}

boolean onSourceFill(j_decompress_ptr info) {
    sJpegState& state = stateOf(reinterpret_cast<j_common_ptr>(info));
    std::size_t count = 0;
    // A stream that fails reads as one that ends: the end-of-image marker
    // below stops libjpeg, and the picture is refused as truncated.
    detail::runInCallback(state.streamMessage, [&] {
        count = state.input->read(state.buffer, bufferBytes);
        return true;
    });
    if (count == 0) {
        // An end-of-image marker lets libjpeg stop cleanly; the picture is
        // refused once the call returns.
        state.truncated = true;
        state.buffer[0] = 0xFF;
        state.buffer[1] = JPEG_EOI;
        count = 2;
    }
    state.source.next_input_byte = state.buffer;
    state.source.bytes_in_buffer = count;
    return TRUE;
}

void onSourceSkip(j_decompress_ptr info, long count) {
    sJpegState& state = stateOf(reinterpret_cast<j_common_ptr>(info));
    while (count > 0 && static_cast<std::size_t>(count) > state.source.bytes_in_buffer) {
        count -= static_cast<long>(state.source.bytes_in_buffer);
        onSourceFill(info);
        if (state.truncated) return;
    }
    if (count > 0) {
        state.source.next_input_byte += count;
        state.source.bytes_in_buffer -= static_cast<std::size_t>(count);
    }
}

bool writeToStream(sJpegState& state, std::size_t count) {
    return detail::runInCallback(state.message, [&] {
        if (state.output->write(state.buffer, count) == count) return true;
        state.message = "Write Error: the stream took fewer bytes.";
        return false;
    });
}

void onDestinationStart(j_compress_ptr info) {
    sJpegState& state = stateOf(reinterpret_cast<j_common_ptr>(info));
    state.destination.next_output_byte = state.buffer;
    state.destination.free_in_buffer = bufferBytes;
}

boolean onDestinationEmpty(j_compress_ptr info) {
    sJpegState& state = stateOf(reinterpret_cast<j_common_ptr>(info));
    if (!writeToStream(state, bufferBytes)) std::longjmp(state.jump, 1);
    state.destination.next_output_byte = state.buffer;
    state.destination.free_in_buffer = bufferBytes;
    return TRUE;
}

void onDestinationEnd(j_compress_ptr info) {
    sJpegState& state = stateOf(reinterpret_cast<j_common_ptr>(info));
    if (!writeToStream(state, bufferBytes - state.destination.free_in_buffer)) std::longjmp(state.jump, 1);
}

// Runs body, whose libjpeg calls may jump back here on an error; body must
// hold no object with a destructor while it calls the library. Damaged or
// truncated data that libjpeg only warned of throws too. After a failure
// the library state is only fit to be destroyed.
template <typename Body>
void guardedJpeg(sJpegState& state, const cString& errorText, Body&& body) {
    if (setjmp(state.jump)) {
        state.failed = true;
        throw cExceptionBase(errorText + cString(state.streamMessage.empty() ? state.message : state.streamMessage));
    }
    body();
    // A stream that failed says why, before what libjpeg made of its end.
    if (!state.streamMessage.empty()) {
        state.failed = true;
        throw cExceptionBase(errorText + cString(state.streamMessage));
    }
    if (state.corrupt) {
        state.failed = true;
        throw cExceptionBase(errorText + cString(state.corruptMessage));
    }
    if (state.truncated) {
        state.failed = true;
        throw cExceptionBase(errorText + "Premature end of JPEG file");
    }
}

// A row of RGB for libjpeg, from pixels of Stride bytes, reversed from
// blue-first when Reverse; one fixed shape per case, since this loop is a
// good part of the encoder's time.
template <int Stride, bool Reverse>
void toRedFirst(const std::uint8_t* from, std::uint8_t* to, std::uint32_t width) {
    for (std::uint32_t i = 0; i < width; ++i, from += Stride, to += 3) {
        to[0] = Reverse ? from[2] : from[0];
        to[1] = from[1];
        to[2] = Reverse ? from[0] : from[2];
    }
}

}  // namespace

cJpegStreamIO::cJpegStreamIO(int quality) : mQuality(quality) {}

cJpegStreamIO::~cJpegStreamIO() {
    try {
        close();
    } catch (...) {
        // Nobody is left to hear of a failed end of writing.
    }
}

zemMath::Dimension2<unsigned> cJpegStreamIO::readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                                        std::int32_t& componentType, int readFlags) {
    releaseState();
    mState = std::make_unique<sState>();
    sState& state = *mState;
    state.input = &in;
    setReadError(in);
    j_decompress_ptr info = &state.decompressor;
    info->err = jpeg_std_error(&state.errors);
    state.errors.error_exit = onJpegError;
    state.errors.emit_message = onJpegMessage;
    info->client_data = &state;
    state.source.init_source = onSourceStart;
    state.source.fill_input_buffer = onSourceFill;
    state.source.skip_input_data = onSourceSkip;
    state.source.resync_to_restart = jpeg_resync_to_restart;
    state.source.term_source = onSourceEnd;
    state.errorText = mErrorText.utf8();
    guardedJpeg(state, mErrorText, [&] {
        jpeg_create_decompress(info);
        state.created = true;
        info->mem->max_memory_to_use = jpegMemoryLimit;
        info->src = &state.source;
        jpeg_read_header(info, TRUE);
    });
    // An image's buffer is counted in 32 bits.
    const std::uint64_t samples = std::uint64_t{info->image_width} * info->image_height *
                                  static_cast<std::uint64_t>(std::max(info->num_components, 1));
    if (samples > 0xFFFFFFFFu)
        throw cExceptionBase(mErrorText + cString::format("A JPEG picture of %u x %u is too large.",
                                                          info->image_width, info->image_height));
    // A file of several scans is held whole while it decodes: refused when
    // the rest of a stream that knows its size could not code that many blocks.
    if (jpeg_has_multiple_scans(info) && in.canSeek()) {
        const std::uint64_t blocks = (std::uint64_t{info->image_width} + 7) / 8 *
                                     ((std::uint64_t{info->image_height} + 7) / 8) *
                                     static_cast<std::uint64_t>(std::max(info->num_components, 1));
        const std::uint64_t bytesLeft = in.available() + state.source.bytes_in_buffer;
        if (blocks > bytesLeft * blocksPerByte + blockSlack)
            throw cExceptionBase(mErrorText +
                                 cString::format("The JPEG picture of %u x %u claims more than its data holds.",
                                                 info->image_width, info->image_height));
    }
    guardedJpeg(state, mErrorText, [&] { jpeg_start_decompress(info); });

    if (info->out_color_space == JCS_CMYK || info->out_color_space == JCS_YCCK)
        throw cExceptionBase(mErrorText + "JPG files in CMYK colours are not supported.");
    PixelFormat delivered = pixelFormatForChannels(static_cast<std::uint32_t>(info->output_components));
    if (readFlags == readFlagAddAlpha && info->output_components == 3) delivered = PixelFormat::BGRA;
    beginPicture({info->output_width, info->output_height}, delivered,
                 info->data_precision == 8 ? componentType8Bit : componentType16Bit);
    format = delivered;
    componentType = mComponentType;
    return {mWidth, mHeight};
}

void cJpegStreamIO::readImage(cImage& image, zemIO::cInputStream& in, int readFlags) {
    readImageInParts(image, in, readFlags);
}

std::unique_ptr<cImage> cJpegStreamIO::readImage(zemIO::cInputStream& in, int readFlags) {
    auto image = newEmptyImage(
        (readFlags & (readFlagBottomUp | readFlagBottomUpTexture)) ? RowOrder::BottomUp : RowOrder::TopDown);
    readImage(*image, in, readFlags);
    return image;
}

unsigned cJpegStreamIO::readRows(cImage& image, unsigned count, bool append) {
    if (!mState || mState->mode != sState::Mode::Reading || !mState->created || mState->failed)
        throw cExceptionBase("No JPEG header was read.");
    sState& state = *mState;
    j_decompress_ptr info = &state.decompressor;
    const unsigned n = std::min(count, mRowsLeft);
    const std::uint32_t oldHeight = prepareRows(image, n, append);
    const std::size_t components = static_cast<std::size_t>(info->output_components);
    const bool expand = image.channels() == 4;
    const bool swap = image.pixelFormat() == PixelFormat::BGR;
    const bool blueFirst = image.pixelFormat() == PixelFormat::BGRA;
    state.row.resize(expand ? mWidth * components : 0);
    std::uint8_t* temporary = state.row.data();
    const std::uint32_t width = mWidth;
    guardedJpeg(state, mErrorText, [&] {
        for (unsigned k = 0; k < n; ++k) {
            std::uint8_t* target = rowForReading(image, oldHeight, k);
            JSAMPROW line = expand ? temporary : target;
            jpeg_read_scanlines(info, &line, 1);
            // Rows past the end of the data or a damaged segment are filler:
            // stop at once rather than decode the rest of a claimed size.
            if (state.truncated || state.corrupt) return;
            if (expand) {
                for (std::uint32_t i = 0; i < width; ++i) {
                    const std::uint8_t* from = temporary + i * components;
                    std::uint8_t* to = target + i * 4;
                    to[0] = blueFirst ? from[2] : from[0];
                    to[1] = from[1];
                    to[2] = blueFirst ? from[0] : from[2];
                    to[3] = 255;
                }
            } else if (swap) {
                for (std::uint32_t i = 0; i < width; ++i) std::swap(target[i * 3], target[i * 3 + 2]);
            }
        }
        if (info->output_scanline == info->output_height) jpeg_finish_decompress(info);
    });
    mRowsLeft -= n;
    return mRowsLeft;
}

void cJpegStreamIO::writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size,
                                PixelFormat format, std::int32_t componentType, int writeOptions) {
    releaseState();
    mState = std::make_unique<sState>();
    sState& state = *mState;
    state.mode = sState::Mode::Writing;
    state.output = &out;
    setWriteError(out);
    int components = 0;
    J_COLOR_SPACE colourSpace = JCS_UNKNOWN;
    switch (format) {
    case PixelFormat::Grey: components = 1; colourSpace = JCS_GRAYSCALE; break;
    case PixelFormat::GreyAlpha: components = 2; colourSpace = JCS_GRAYSCALE; break;
    case PixelFormat::RGB:
    case PixelFormat::BGR: components = 3; colourSpace = JCS_RGB; break;
    case PixelFormat::RGBA:
    case PixelFormat::BGRA:
        if ((writeOptions & writeOptionDropAlpha) == 0)
            throw cExceptionBase(mErrorText + "\n\nJPG does not support transparency.");
        components = 3;
        colourSpace = JCS_RGB;
        break;
    default: break;
    }
    j_compress_ptr info = &state.compressor;
    info->err = jpeg_std_error(&state.errors);
    state.errors.error_exit = onJpegError;
    state.errors.emit_message = onJpegMessage;
    info->client_data = &state;
    state.destination.init_destination = onDestinationStart;
    state.destination.empty_output_buffer = onDestinationEmpty;
    state.destination.term_destination = onDestinationEnd;
    const int quality = mQuality;
    guardedJpeg(state, mErrorText, [&] {
        jpeg_create_compress(info);
        state.created = true;
        info->dest = &state.destination;
        info->image_width = size.width;
        info->image_height = size.height;
        info->input_components = components;
        info->in_color_space = colourSpace;
        jpeg_set_defaults(info);
        info->data_precision = componentType != componentType8Bit ? 16 : 8;
        jpeg_set_quality(info, quality, TRUE);
        jpeg_start_compress(info, TRUE);
    });
    beginPicture(size, format, componentType);
}

unsigned cJpegStreamIO::writeRows(const cImage& image) {
    if (!mState || mState->mode != sState::Mode::Writing || !mState->created || mState->failed)
        throw cExceptionBase("No JPEG header was written.");
    requireHeaderLayout(image, mPixelFormat, "JPEG");
    sState& state = *mState;
    j_compress_ptr info = &state.compressor;
    const unsigned n = std::min(image.height(), mRowsLeft);
    const PixelFormat format = image.pixelFormat();
    const bool reverse = format == PixelFormat::BGR || format == PixelFormat::BGRA;
    const bool convert = reverse || channelsOfFormat(mPixelFormat) == 4;
    const std::size_t bytes = image.bytesPerPixel();
    state.row.resize(convert ? std::size_t{mWidth} * 3 : 0);
    std::uint8_t* temporary = state.row.data();
    const std::uint32_t width = mWidth;
    guardedJpeg(state, mErrorText, [&] {
        for (unsigned k = 0; k < n; ++k) {
            const std::uint8_t* row = rowForWriting(image, k);
            if (convert) {
                if (bytes == 3)
                    toRedFirst<3, true>(row, temporary, width);
                else if (reverse)
                    toRedFirst<4, true>(row, temporary, width);
                else
                    toRedFirst<4, false>(row, temporary, width);
                row = temporary;
            }
            JSAMPROW line = const_cast<JSAMPROW>(row);
            jpeg_write_scanlines(info, &line, 1);
        }
    });
    mRowsLeft -= n;
    return mRowsLeft;
}

void cJpegStreamIO::close() {
    if (mState && mState->mode == sState::Mode::Writing && mState->created && !mState->failed) {
        sState& state = *mState;
        j_compress_ptr info = &state.compressor;
        // A picture written in part, or one whose end fails, is abandoned and
        // never put in place of an older file.
        try {
            guardedJpeg(state, mErrorText, [&] { jpeg_finish_compress(info); });
        } catch (...) {
            releaseState();
            abandonOutput();
            throw;
        }
        releaseState();
        cImageStreamIO::close();
    } else if (mState && mState->mode == sState::Mode::Writing) {
        releaseState();
        abandonOutput();
    } else {
        cImageStreamIO::close();
        releaseState();
    }
}

void cJpegStreamIO::releaseState() {
    if (!mState) return;
    if (mState->created) {
        if (mState->mode == sState::Mode::Writing)
            jpeg_destroy_compress(&mState->compressor);
        else
            jpeg_destroy_decompress(&mState->decompressor);
    }
    mState.reset();
}

}  // namespace zemImaging
