#pragma once

#include "io/cInputStream.h"
#include "io/cZLibDecompressor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace zemIO {

// Inflates the raw deflate data that follows the source's position (the
// data of a gzip member after its header, of a zip entry) and reads as the
// inflated bytes. It takes the source's bytes in pieces of 16,384 and may
// take some beyond the data's end. Damaged data, or a source that ends
// first, ends the stream early; that is never an error.
//
// Shares the source with whoever made it, who must not read it meanwhile;
// closing this stream leaves the source open. Used by one thread at a time.
class cZipInputStream : public cInputStream {
public:
    static constexpr std::size_t inputPieceSize = 16384;

    // With an inflated size (a zip entry's) the stream gives that many bytes
    // at most and available() counts down from it.
    explicit cZipInputStream(std::shared_ptr<cInputStream> source,
                             std::optional<std::uint64_t> inflatedSize = std::nullopt);

    // With a size: what is left of it, 0 once the data ended early. Without
    // one the inflated size is not known: 1 until the data has ended (at
    // least one more byte may come), then 0.
    std::uint64_t available() override;
    void close() override;
    std::size_t read(unsigned char* bytes, std::size_t count) override;
    // The inflated bytes handed out so far; -1 once closed.
    std::int64_t getPosition() override;
    // Forward by inflating and dropping the bytes between. Backward only
    // when the source could tell its position at the start and can go back
    // there: inflating starts over. Answers the position reached, which is
    // short of the one asked for where the data ends; -1 when it cannot move.
    std::int64_t setPosition(std::int64_t position) override;
    // Moving costs inflating, so readers that may choose read instead.
    bool canSeek() const override { return false; }

private:
    bool hasEnded() const;

    std::shared_ptr<cInputStream> mSource;
    std::optional<std::uint64_t> mInflatedSize;
    // Where the data began in the source; -1 when the source did not say.
    std::int64_t mStart = -1;
    cZLibDecompressor mDecompressor;
    std::array<unsigned char, inputPieceSize> mInput{};
    std::uint64_t mPosition = 0;
    bool mSourceEnded = false;
};

}  // namespace zemIO
