#include "host/image/imageFiles.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace host {

namespace {

// Sides beyond any texture or screen; a picture claiming more is not
// decoded, so that a few bytes of header cannot make the loaders allocate
// gigabytes for pixels the file does not hold.
constexpr int largestSide = 1 << 15;

// The BMP loader sizes a buffer by the info header's own size field, and
// then by the offset of the pixel data, before it checks either, so a file
// of a few hundred bytes could make it allocate gigabytes. No BMP info
// header is longer than 124 bytes (version 5), and the pixels of a real
// file start inside it.
bool claimsAnAbsurdBmpHeader(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char start[18] = {};
    const std::size_t read = std::fread(start, 1, sizeof start, file);
    const bool sized = std::fseek(file, 0, SEEK_END) == 0;
    const long fileSize = sized ? std::ftell(file) : -1;
    std::fclose(file);
    if (read < sizeof start || start[0] != 'B' || start[1] != 'M') return false;
    auto field = [&](int at) {
        return start[at] | start[at + 1] << 8 | start[at + 2] << 16 | std::uint32_t{start[at + 3]} << 24;
    };
    return field(14) > 124 || fileSize < 0 || field(10) > static_cast<unsigned long>(fileSize);
}

}  // namespace

std::optional<sDecodedImage> decodeImageFile(std::string_view path) {
    const std::string text(path);
    if (claimsAnAbsurdBmpHeader(text)) return std::nullopt;
    // The size first: reading it stops the loaders before they allocate
    // the pixels.
    int claimedWidth = 0, claimedHeight = 0;
    if (!gdk_pixbuf_get_file_info(text.c_str(), &claimedWidth, &claimedHeight)) return std::nullopt;
    if (claimedWidth > largestSide || claimedHeight > largestSide) return std::nullopt;
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(text.c_str(), &error);
    if (error) g_error_free(error);
    if (!pixbuf) return std::nullopt;
    std::optional<sDecodedImage> result;
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    if (gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
        (channels == 3 || channels == 4) && width >= 0 && height >= 0) {
        result.emplace();
        result->width = static_cast<std::uint32_t>(width);
        result->height = static_cast<std::uint32_t>(height);
        result->channels = static_cast<std::uint32_t>(channels);
        // gdk-pixbuf pads its rows; ours are packed.
        const std::size_t rowBytes = std::size_t(width) * channels;
        const std::size_t stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
        const guint8* rows = gdk_pixbuf_read_pixels(pixbuf);
        result->pixels.resize(rowBytes * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(result->pixels.data() + y * rowBytes, rows + y * stride, rowBytes);
    }
    g_object_unref(pixbuf);
    return result;
}

}  // namespace host
