#include "canvas/image/resampleBilinear.h"

#include <algorithm>
#include <cmath>

namespace zemImaging {

namespace {

bool usable(const sPixelBlock& block) {
    return block.width > 0 && block.height > 0 && block.channels >= 1 && block.channels <= 4;
}

}  // namespace

void resampleBilinear(std::uint8_t* dst, const sPixelBlock& dstBlock, const zemMath::Rectangle<float>& dstRect,
                      const std::uint8_t* src, const sPixelBlock& srcBlock, const zemMath::Rectangle<float>& srcRect) {
    if (!dst || !src || !usable(dstBlock) || !usable(srcBlock)) return;
    // An empty or non-finite rectangle has no step to walk by.
    if (!(dstRect.width > 0 && dstRect.height > 0) || !std::isfinite(dstRect.x) || !std::isfinite(dstRect.y) ||
        !std::isfinite(dstRect.width) || !std::isfinite(dstRect.height) || !std::isfinite(srcRect.x) ||
        !std::isfinite(srcRect.y) || !std::isfinite(srcRect.width) || !std::isfinite(srcRect.height))
        return;
    const long dstWidth = dstBlock.width, dstHeight = dstBlock.height;
    const long firstRow = std::clamp<long>(static_cast<long>(std::clamp(dstRect.y, -1e9f, 1e9f)), 0, dstHeight - 1);
    const long firstColumn = std::clamp<long>(static_cast<long>(std::clamp(dstRect.x, -1e9f, 1e9f)), 0, dstWidth - 1);
    // Clamped before the conversion: a rectangle ending far before the block
    // would not fit a long.
    const long endRow =
        static_cast<long>(std::clamp(std::ceil(double(dstRect.y) + dstRect.height), 0.0, double(dstHeight)));
    const long endColumn =
        static_cast<long>(std::clamp(std::ceil(double(dstRect.x) + dstRect.width), 0.0, double(dstWidth)));
    // Source coordinates are walked in double and truncated with trunc, not
    // by conversion to an integer: a huge finite source rectangle (or a tiny
    // destination one) gives steps and coordinates far beyond any integer,
    // and beyond a float.
    const double sy = double(srcRect.height) / dstRect.height;
    const double sx = double(srcRect.width) / dstRect.width;

    const std::uint32_t srcChannels = srcBlock.channels, dstChannels = dstBlock.channels;
    const std::uint32_t common = std::min(srcChannels, dstChannels);
    const long srcWidth = srcBlock.width, srcHeight = srcBlock.height;
    auto sample = [&](long row, long column, std::uint32_t channel) -> float {
        if (row < 0 || column < 0 || row >= srcHeight || column >= srcWidth) return 0.0f;
        return src[(static_cast<std::size_t>(row) * srcWidth + column) * srcChannels + channel];
    };

    double v = std::trunc(std::trunc(firstRow - double(dstRect.y)) * sy) + srcRect.y + 0.5;
    const double u0 = std::trunc(std::trunc(firstColumn - double(dstRect.x)) * sx) + srcRect.x + 0.5;
    for (long row = firstRow; row < endRow; ++row, v += sy) {
        double u = u0;
        for (long column = firstColumn; column < endColumn; ++column, u += sx) {
            if (v < 0 || u < 0) continue;
            // Past the source's last row or column plus one every neighbour is
            // zero whatever the fraction; clamping there keeps the index and
            // the fraction finite.
            const double vIn = std::min(v, static_cast<double>(srcHeight) + 1);
            const double uIn = std::min(u, static_cast<double>(srcWidth) + 1);
            const long i = static_cast<long>(vIn);
            const long j = static_cast<long>(uIn);
            const float fy = static_cast<float>(vIn - static_cast<double>(i));
            const float fx = static_cast<float>(uIn - static_cast<double>(j));
            auto interpolate = [&](std::uint32_t channel) {
                const float upper = sample(i, j + 1, channel) * fx + sample(i, j, channel) * (1 - fx);
                const float lower = sample(i + 1, j + 1, channel) * fx + sample(i + 1, j, channel) * (1 - fx);
                return static_cast<std::uint8_t>(upper * (1 - fy) + lower * fy);
            };
            std::uint8_t* out = dst + (static_cast<std::size_t>(row) * dstWidth + column) * dstChannels;
            for (std::uint32_t channel = 0; channel < std::min(common, 3u); ++channel) out[channel] = interpolate(channel);
            if (common < 3) continue;
            if (srcChannels == 4) {
                const std::uint8_t alpha = interpolate(3);
                if (dstChannels == 4) {
                    out[3] = alpha;
                } else {
                    for (std::uint32_t channel = 0; channel < 3; ++channel)
                        out[channel] = static_cast<std::uint8_t>(out[channel] * alpha / 255.0f + 0.5f);
                }
            } else if (dstChannels == 4) {
                out[3] = 255;
            }
        }
    }
}

}  // namespace zemImaging
