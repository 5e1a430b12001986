/*
 * Decodes an image file through gdk-pixbuf into tightly packed 8-bit RGB or RGBA rows. A file that
 * does not load, or a pixel layout other than these, gives an empty result.
 */
#include "platform/host/image/imageFiles.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <string>

namespace host {

std::optional<sDecodedImage> decodeImageFile(std::string_view path) {
    // The view need not end in a null character, which the C call requires.
    const std::string text(path);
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
        // With 3 RGB pixels a row is 9 bytes here; a source stride of 12 would leave 3 padding
        // bytes to skip.
        const std::size_t stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
        const guint8* rows = gdk_pixbuf_read_pixels(pixbuf);
        result->pixels.resize(rowBytes * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(result->pixels.data() + y * rowBytes, rows + y * stride, rowBytes);
    }
    // Reached for unsupported layouts too, so the pixbuf is released on both paths.
    g_object_unref(pixbuf);
    return result;
}

}  // namespace host
