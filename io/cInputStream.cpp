#include "io/cInputStream.h"

#include "io/cOutputStream.h"

#include <algorithm>
#include <memory>

namespace zemIO {

namespace {

constexpr std::uint64_t copyPieceSize = 16384;

}  // namespace

std::uint64_t cInputStream::skip(std::uint64_t count) {
    if (count == 0) return 0;
    if (canSeek()) {
        const std::int64_t position = getPosition();
        if (position >= 0) {
            const std::uint64_t step = std::min(count, available());
            if (setPosition(position + static_cast<std::int64_t>(step)) >= 0) return step;
        }
    }
    const std::size_t scratchSize = static_cast<std::size_t>(std::min(count, copyPieceSize));
    const auto scratch = std::make_unique<unsigned char[]>(scratchSize);
    std::uint64_t skipped = 0;
    while (skipped < count) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count - skipped, scratchSize));
        const std::size_t got = read(scratch.get(), piece);
        skipped += got;
        if (got < piece) break;
    }
    return skipped;
}

std::uint64_t cInputStream::copyTo(cOutputStream& output, std::uint64_t count) {
    if (count == 0) return 0;
    const std::size_t scratchSize = static_cast<std::size_t>(std::min(count, copyPieceSize));
    const auto scratch = std::make_unique<unsigned char[]>(scratchSize);
    std::uint64_t copied = 0;
    while (copied < count) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count - copied, scratchSize));
        const std::size_t got = read(scratch.get(), piece);
        if (got == 0) break;
        const std::size_t taken = output.write(scratch.get(), got);
        copied += std::min(taken, got);
        if (taken < got || got < piece) break;
    }
    return copied;
}

std::uint64_t cInputStream::copyAllTo(cOutputStream& output) {
    const auto scratch = std::make_unique<unsigned char[]>(copyPieceSize);
    std::uint64_t copied = 0;
    for (;;) {
        const std::size_t got = read(scratch.get(), copyPieceSize);
        if (got == 0) break;
        const std::size_t taken = output.write(scratch.get(), got);
        copied += std::min(taken, got);
        if (taken < got) break;
    }
    return copied;
}

}  // namespace zemIO
