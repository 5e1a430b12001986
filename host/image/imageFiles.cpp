#include "host/image/imageFiles.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace host {

namespace {

constexpr int largestSide = 1 << 15;

// The loader of the bytes' format, by their signature; null for any other.
const char* loaderOf(std::span<const std::uint8_t> bytes) {
    auto startsWith = [&](std::initializer_list<std::uint8_t> signature) {
        return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    if (startsWith({'B', 'M'})) return "bmp";
    if (startsWith({'G', 'I', 'F', '8', '7', 'a'}) || startsWith({'G', 'I', 'F', '8', '9', 'a'})) return "gif";
    if (startsWith({0, 0, 1, 0})) return "ico";
    if (startsWith({'I', 'I', 42, 0}) || startsWith({'M', 'M', 0, 42})) return "tiff";
    return nullptr;
}

// The BMP loader sizes a buffer by the info header's own size field, and
// then by the offset of the pixel data, before it checks either, so a file
// of a few hundred bytes could make it allocate gigabytes. No BMP info
// header is longer than 124 bytes (version 5), and the pixels of a real
// file start inside it.
bool claimsAnAbsurdBmpHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 18) return false;
    auto field = [&](std::size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
    };
    return field(14) > 124 || field(10) > bytes.size();
}

// Told the size before the loader allocates the picture: a refused size
// becomes 0 x 0, which every loader stops at without allocating.
void onSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer refused) {
    if (width > largestSide || height > largestSide || width <= 0 || height <= 0 ||
        std::uint64_t(width) * std::uint64_t(height) > largestDecodedPixels) {
        *static_cast<bool*>(refused) = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

std::optional<sDecodedImage> packedRows(GdkPixbuf* pixbuf) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
        (channels != 3 && channels != 4) || width < 0 || height < 0)
        return std::nullopt;
    std::optional<sDecodedImage> result(std::in_place);
    result->width = static_cast<std::uint32_t>(width);
    result->height = static_cast<std::uint32_t>(height);
    result->channels = static_cast<std::uint32_t>(channels);
    // gdk-pixbuf pads its rows; ours are packed.
    const std::size_t rowBytes = std::size_t(width) * channels;
    const std::size_t stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
    const guint8* rows = gdk_pixbuf_read_pixels(pixbuf);
    result->pixels.resize(rowBytes * height);
    for (int y = 0; y < height; ++y) std::memcpy(result->pixels.data() + y * rowBytes, rows + y * stride, rowBytes);
    return result;
}

}  // namespace

std::optional<sDecodedImage> decodeImage(std::span<const std::uint8_t> bytes) {
    const char* type = loaderOf(bytes);
    if (!type) return std::nullopt;
    if (std::strcmp(type, "bmp") == 0 && claimsAnAbsurdBmpHeader(bytes)) return std::nullopt;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, nullptr);
    if (!loader) return std::nullopt;
    bool refused = false;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &refused);
    // Written in pieces, so that a refused size stops the rest.
    constexpr std::size_t pieceBytes = 1 << 16;
    bool written = true;
    for (std::size_t at = 0; at < bytes.size() && written && !refused; at += pieceBytes) {
        const std::size_t count = std::min(pieceBytes, bytes.size() - at);
        written = gdk_pixbuf_loader_write(loader, bytes.data() + at, count, nullptr);
    }
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    std::optional<sDecodedImage> result;
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (written && closed && !refused && pixbuf) result = packedRows(pixbuf);
    g_object_unref(loader);
    return result;
}

}  // namespace host
