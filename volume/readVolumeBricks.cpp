/*
 * Steps through a file's bricks with x running fastest, then y, then z, and puts the wanted ones
 * into a volume's store, telling the volume where each begins. Bricks vary in length and only
 * their first unit gives it, so a brick is found by stepping over those before it. The walk is
 * written once, as templates over sMaskBricks and sColourBricks, which supply the unit, the length
 * rule and the byte order. Both entry points prepare the stream, then readBricks checks the range
 * and takes either one bulk sweep or two passes. Short or damaged data throws, which can leave the
 * volume partly filled.
 */
#include "volume/readVolumeBricks.h"

#include "volume/cColor6BitBrickVolume.h"
#include "volume/cVariableBitBrickVolume.h"

#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/text/cString.h"
#include "io/cBufferableInputStream.h"
#include "io/cInputStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

constexpr std::size_t readBufferSize = 65536;
// Large enough that a read costs little beside its copy, small enough that
// progress moves while a large file is read.
constexpr std::size_t bulkReadBytes = 256 << 10;

[[noreturn]] void endOfFile() { throw cExceptionBase(cString("End of file reached prematurely.")); }

// A short read counts as the end of the file, so code after this call can rely on every byte being
// there.
void readExactly(zemIO::cInputStream& stream, void* bytes, std::size_t count) {
    if (stream.read(static_cast<unsigned char*>(bytes), count) != count) endOfFile();
}

void skipExactly(zemIO::cInputStream& stream, std::uint64_t count) {
    if (stream.skip(count) != count) endOfFile();
}

// Must run before the first read: the two-pass path asks for one or two bytes at a time, which is
// slow without a buffer. The buffer is only enlarged, and a stream that is not bufferable is left
// as it is.
void prepareStream(zemIO::cInputStream& stream, const std::shared_ptr<zemCore::cProgress>& progress) {
    if (progress && progress->progress() != 0.0f) progress->setProgress(0.0f);
    if (auto* bufferable = dynamic_cast<zemIO::cBufferableInputStream*>(&stream))
        if (bufferable->getBufferSize() < readBufferSize) bufferable->setBufferSize(readBufferSize);
}

// Both ends belong to the range: first 2 and last 4 take in bricks 2, 3 and 4.
bool inside(const BrickCoordinates& at, const BrickCoordinates& first, const BrickCoordinates& last) {
    for (int axis = 0; axis < 3; ++axis)
        if (at[axis] < first[axis] || at[axis] > last[axis]) return false;
    return true;
}

// Relies on checkRange having held last below counts, so that last + 1 cannot wrap to 0.
bool wholeVolume(const BrickCoordinates& counts, const BrickCoordinates& first, const BrickCoordinates& last) {
    for (int axis = 0; axis < 3; ++axis)
        if (first[axis] != 0 || last[axis] + 1 != counts[axis]) return false;
    return true;
}

// The order matters: once first <= last < counts holds, last - first + 1 cannot wrap. The volume
// may be larger than the range but not smaller, so bricks 4 to 6 need at least 3 bricks along that
// axis.
void checkRange(const cBrickVolume& volume, const BrickCoordinates& counts, const BrickCoordinates& first,
                const BrickCoordinates& last) {
    for (int axis = 0; axis < 3; ++axis)
        if (first[axis] > last[axis] || last[axis] >= counts[axis])
            throw cExceptionBase(cString::format("Bricks %u to %u along axis %d lie outside the file's %u bricks.",
                                                 first[axis], last[axis], axis, counts[axis]));
    const std::uint32_t wanted[3] = {last[0] - first[0] + 1, last[1] - first[1] + 1, last[2] - first[2] + 1};
    if (wanted[0] > volume.getBricksX() || wanted[1] > volume.getBricksY() || wanted[2] > volume.getBricksZ())
        throw cExceptionBase(cString("The bricks to read do not fit the volume."));
}

void reportSlab(const std::shared_ptr<zemCore::cProgress>& progress, std::uint32_t done, std::uint32_t slabs) {
    if (!progress) return;
    // Slab 3 of 12 gives 0.25. A value equal to the current one is not set again.
    const float value = std::clamp(static_cast<float>(done) / static_cast<float>(slabs), 0.0f, 1.0f);
    if (value != progress->progress()) progress->setProgress(value);
}

// What the two brick encodings differ in: the unit (16-bit words or bytes),
// how the first unit gives the brick's length, and where a brick goes.
struct sMaskBricks {
    cVariableBitBrickVolume& volume;
    bool swap;
    std::uint32_t voxelsPerBrick;

    using Unit = std::uint16_t;
    // Returns the word already in the machine's order, ready for length() and for storing as the
    // brick's first word. With swap, 0x3412 becomes 0x1234.
    Unit first(zemIO::cInputStream& stream) const {
        Unit word;
        readExactly(stream, &word, 2);
        return swap ? static_cast<Unit>((word >> 8) | (word << 8)) : word;
    }
    // The low 12 bits hold the label count less one and the high 4 bits the index width code:
    // 0x3004 means 5 labels and code 3. The length follows from the label count alone, so a code
    // that disagrees is refused rather than ignored. The result includes the header word itself.
    std::uint64_t length(Unit header, std::uint32_t brick) const {
        const std::uint32_t entries = (header & 0x0FFFu) + 1;
        const std::uint32_t code = header >> 12;
        if (code != (entries == 1 ? 0u : cVariableBitBrickVolume::widthCodeFor(entries)))
            throw cExceptionBase(cString::format("Mask brick %u has %u labels but index width code %u.", brick,
                                                 entries, code));
        return cVariableBitBrickVolume::brickWordsFor(entries, voxelsPerBrick);
    }
    // count leaves out the first word, which first() has already taken from the stream and
    // converted.
    void readRest(zemIO::cInputStream& stream, Unit* at, std::uint64_t count) const {
        readExactly(stream, at, static_cast<std::size_t>(count) * 2);
        if (swap)
            for (std::uint64_t i = 0; i < count; ++i) at[i] = static_cast<Unit>((at[i] >> 8) | (at[i] << 8));
    }
    // Words read in bulk, in the machine's order.
    void arrived(Unit* at, std::uint64_t count) const {
        if (swap)
            for (std::uint64_t i = 0; i < count; ++i) at[i] = static_cast<Unit>((at[i] >> 8) | (at[i] << 8));
    }
    Unit* store() { return volume.getBrickWords(); }
    void place(std::uint32_t brick, const Unit* at) { volume.setBrickStart(brick, at); }
    static constexpr std::uint64_t unitBytes = 2;
    // A brick of one label: the header and the label.
    static constexpr std::uint64_t smallestBrick = 2;
};

struct sColourBricks {
    cColor6BitBrickVolume& volume;

    using Unit = std::uint8_t;
    Unit first(zemIO::cInputStream& stream) const {
        Unit k;
        readExactly(stream, &k, 1);
        return k;
    }
    // k is the highest palette index, so 0 means one colour and 63 means 64. The bound is tested
    // before a length is derived from k. As with masks, the length includes the first unit.
    std::uint64_t length(Unit k, std::uint32_t brick) const {
        if (k > 63)
            throw cExceptionBase(
                cString::format("Colour brick %u has %u palette colours; at most 64 are possible.", brick, k + 1u));
        return cColor6BitBrickVolume::brickBytesFor(k);
    }
    void readRest(zemIO::cInputStream& stream, Unit* at, std::uint64_t count) const {
        readExactly(stream, at, static_cast<std::size_t>(count));
    }
    // Single bytes have no order to put right, but the bulk reader calls this for either encoding.
    void arrived(Unit*, std::uint64_t) const {}
    Unit* store() { return volume.getBrickBytes(); }
    void place(std::uint32_t brick, const Unit* at) { volume.setBrickStart(brick, at); }
    static constexpr std::uint64_t unitBytes = 1;
    // A brick of one colour: k and the colour.
    static constexpr std::uint64_t smallestBrick = 4;
};

// Where the volume keeps brick (x, y, z) of the file, a brick of the range.
std::uint32_t placeOf(const cBrickVolume& volume, std::uint32_t x, std::uint32_t y, std::uint32_t z,
                      const BrickCoordinates& first) {
    // With first = (4, 3, 1), file brick (5, 3, 2) becomes volume brick (1, 0, 1), at one slab
    // stride plus 1. The strides are the volume's own, since it may be larger than the range.
    return (z - first[2]) * volume.getBrickSlabStride() + (y - first[1]) * volume.getBrickRowStride() + (x - first[0]);
}

// Reads what the stream holds into the store in large pieces and walks the
// bricks from slab 0 as their units arrive: one read per piece instead of
// two per brick. The store was sized by what the stream holds; bricks that
// run past what arrived end the file early.
template <class Bricks>
void readBricksInBulk(Bricks& bricks, cBrickVolume& volume, zemIO::cInputStream& stream,
                      const BrickCoordinates& counts, const BrickCoordinates& first, const BrickCoordinates& last,
                      std::uint64_t storeUnits, const std::shared_ptr<zemCore::cProgress>& progress) {
    using Unit = typename Bricks::Unit;
    volume.allocateBrickStore(storeUnits);
    // Fetched after the allocation, because the address belongs to the store just made.
    Unit* store = bricks.store();
    auto* bytes = reinterpret_cast<unsigned char*>(store);
    const std::uint64_t capacity = storeUnits * Bricks::unitBytes;
    std::uint64_t filled = 0;  // bytes read
    std::uint64_t ready = 0;   // whole units read
    std::uint64_t used = 0;    // units of the bricks walked
    std::uint32_t x = 0, y = 0, z = 0;
    for (;;) {
        // A brick's first unit must have arrived before its length can be asked for. Slabs beyond
        // last[2] are not walked at all.
        while (z <= last[2] && used < ready) {
            const std::uint32_t brick = (z * counts[1] + y) * counts[0] + x;
            const std::uint64_t length = bricks.length(store[used], brick);
            // The brick has only partly arrived. Nothing is advanced, so its first unit is
            // examined again after the next read: with 10 units ready, 7 used and a length of 5,
            // the walk waits.
            if (length > ready - used) break;
            // Bricks outside the range stay in the store without being placed; used simply moves
            // past them.
            if (inside({x, y, z}, first, last)) bricks.place(placeOf(volume, x, y, z, first), store + used);
            used += length;
            if (++x < counts[0]) continue;
            x = 0;
            if (++y < counts[1]) continue;
            y = 0;
            ++z;
            reportSlab(progress, z, last[2] + 1);
        }
        // The last piece may reach beyond the last brick, so the stream's position on return does
        // not mark where the bricks end.
        if (z > last[2]) return;
        // Must come before the read: with the store full the next piece would be 0 bytes, yet
        // bricks are still wanted.
        if (filled == capacity) endOfFile();
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(bulkReadBytes, capacity - filled));
        // Fewer bytes than asked for is no error here, as the loop asks again; only 0 ends the
        // file.
        const std::size_t got = stream.read(bytes + filled, piece);
        if (got == 0) endOfFile();
        filled += got;
        const std::uint64_t units = filled / Bricks::unitBytes;
        // Converts just the new units, since swapping a word twice would undo it. After 5 bytes of
        // 16-bit words 2 are ready, and the fifth byte waits for its partner.
        bricks.arrived(store + ready, units - ready);
        ready = units;
    }
}

// The bulk path also serves a partial range on a stream that cannot go back, at the price of a
// store that holds unwanted bricks too. The two-pass path stores wanted bricks only but needs
// setPosition.
template <class Bricks>
void readBricks(Bricks bricks, cBrickVolume& volume, zemIO::cInputStream& stream, const BrickCoordinates& counts,
                const BrickCoordinates& first, const BrickCoordinates& last,
                const std::shared_ptr<zemCore::cProgress>& progress) {
    checkRange(volume, counts, first, last);
    if (wholeVolume(counts, first, last) || !stream.canSeek()) {
        const std::uint64_t storeUnits = stream.available() / Bricks::unitBytes;
        // A store that cannot hold every brick of the file at its smallest
        // is refused before anything is made.
        const std::uint64_t fileBricks = std::uint64_t(counts[0]) * counts[1] * counts[2];
        // A mask file of 4 x 4 x 4 bricks needs at least 64 * 2 = 128 words, or 256 bytes. This
        // keeps a small file with huge brick counts from starting the walk.
        if (storeUnits / Bricks::smallestBrick < fileBricks) endOfFile();
        readBricksInBulk(bricks, volume, stream, counts, first, last, storeUnits, progress);
        return;
    }
    // First pass: the length of every brick up to the last slab, and the
    // units of those inside the range.
    std::uint64_t storeUnits = 0;
    // checkRange has made sure that first[2] <= last[2], so the loop below sets this before it is
    // used.
    std::int64_t rangeStart = -1;
    for (std::uint32_t z = 0; z <= last[2]; ++z) {
        if (z == first[2]) rangeStart = stream.getPosition();
        for (std::uint32_t y = 0; y < counts[1]; ++y)
            for (std::uint32_t x = 0; x < counts[0]; ++x) {
                const std::uint32_t brick = (z * counts[1] + y) * counts[0] + x;
                const std::uint64_t length = bricks.length(bricks.first(stream), brick);
                // first() has consumed one unit of the length, so only the others are skipped.
                skipExactly(stream, (length - 1) * Bricks::unitBytes);
                if (inside({x, y, z}, first, last)) storeUnits += length;
            }
    }
    // Goes back to the first wanted slab and not to slab 0, so the slabs before it are passed over
    // only once.
    if (stream.setPosition(rangeStart) != rangeStart) endOfFile();
    // Second pass: the bricks of the range into the store, the others passed.
    volume.allocateBrickStore(storeUnits);
    auto* store = bricks.store();
    std::uint64_t used = 0;
    const std::uint32_t slabs = last[2] - first[2] + 1;
    for (std::uint32_t z = first[2]; z <= last[2]; ++z) {
        for (std::uint32_t y = 0; y < counts[1]; ++y)
            for (std::uint32_t x = 0; x < counts[0]; ++x) {
                const std::uint32_t brick = (z * counts[1] + y) * counts[0] + x;
                const auto head = bricks.first(stream);
                const std::uint64_t length = bricks.length(head, brick);
                if (!inside({x, y, z}, first, last)) {
                    skipExactly(stream, (length - 1) * Bricks::unitBytes);
                    continue;
                }
                // The file changed between the passes.
                if (length > storeUnits - used) endOfFile();
                auto* at = store + used;
                // Stored in the machine's order, the same order in which readRest leaves the words
                // that follow.
                at[0] = head;
                bricks.readRest(stream, at + 1, length - 1);
                bricks.place(placeOf(volume, x, y, z, first), at);
                used += length;
            }
        // Counts only the slabs of the second pass; the first pass reports nothing.
        reportSlab(progress, z - first[2] + 1, slabs);
    }
}

// The table is little-endian whatever the order of the brick words. A record is 26 bytes, a 2-byte
// label and six 4-byte numbers, so the 16-bit count limits the table to 65,535 * 26 = 1,703,910
// bytes.
void readLabelBoxes(cVariableBitBrickVolume& volume, zemIO::cInputStream& stream) {
    std::uint8_t countBytes[2];
    readExactly(stream, countBytes, 2);
    const std::uint32_t count = countBytes[0] | (countBytes[1] << 8);
    std::vector<std::uint8_t> records(static_cast<std::size_t>(count) * 26);
    readExactly(stream, records.data(), records.size());
    auto& boxes = volume.getLabelBoxes();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = records.data() + 26 * i;
        const std::uint16_t label = static_cast<std::uint16_t>(record[0] | (record[1] << 8));
        // Number k starts at byte 2 + 4k of the record, so the second corner begins at byte 14.
        // The top byte is widened to unsigned before its shift by 24, as 128 or more would reach
        // the sign bit of an int.
        std::uint32_t corner[6];
        for (int k = 0; k < 6; ++k)
            corner[k] = record[2 + 4 * k] | (record[3 + 4 * k] << 8) | (record[4 + 4 * k] << 16) |
                        (static_cast<std::uint32_t>(record[5 + 4 * k]) << 24);
        // A label already present keeps its first box.
        boxes.emplace(label, zemMath::cBoundingBox<std::uint32_t>({corner[0], corner[1], corner[2]},
                                                                  {corner[3], corner[4], corner[5]}));
    }
}

}  // namespace

void readVariableBitBricks(const sVolumeHeader& header, cVariableBitBrickVolume& volume, zemIO::cInputStream& stream,
                           const BrickCoordinates& counts, const BrickCoordinates& first,
                           const BrickCoordinates& last, bool swap,
                           const std::shared_ptr<zemCore::cProgress>& progress) {
    prepareStream(stream, progress);
    // The table lies before the first brick; left unread, its bytes would be taken for brick
    // headers.
    if (header.version >= 3) readLabelBoxes(volume, stream);
    const std::uint32_t edge = volume.getBrickEdge();
    // Edge 8 gives 512 voxels per brick, a number the length of each mask brick depends on.
    readBricks(sMaskBricks{volume, swap, edge * edge * edge}, volume, stream, counts, first, last, progress);
}

void readColor6BitBricks(cColor6BitBrickVolume& volume, zemIO::cInputStream& stream, const BrickCoordinates& counts,
                         const BrickCoordinates& first, const BrickCoordinates& last,
                         const std::shared_ptr<zemCore::cProgress>& progress) {
    prepareStream(stream, progress);
    // The volume goes in twice: inside sColourBricks for its store, and as a cBrickVolume for the
    // range check and strides.
    readBricks(sColourBricks{volume}, volume, stream, counts, first, last, progress);
}

}  // namespace zemImaging
