/*
 * Serves single compressed bricks of an open colour volume file to any number of sampling threads.
 * The constructor checks the header, reads the index tables and sets up an empty ring of slots.
 * After that fetchBrick tries the thread's own copy, then the ring without a lock, and last takes
 * cacheMutex and reads the file. Lock-free readers and the loader agree through the slot's brick
 * index, which is withdrawn before the bytes change and set again after them.
 */
#include "volume/cStreamedBrickVolume.h"

#include "volume/cColor6BitBrickVolume.h"
#include "volume/readVolumeHeader.h"

#include "core/cExceptionBase.h"
#include "io/cInputStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

static_assert(sizeof(cStreamedBrickVolume::sCachedBrick) == 584, "a slot is the brick index and 580 bytes");

// Counts from 1, so that 0 in a thread's copy can mean it holds no brick.
std::atomic<std::uint64_t> nextStreamedVolumeIdentity{1};

// The calling thread's copy of the last brick it fetched from any streamed
// volume: storage of its own, so no other thread ever reads or moves it.
struct sThreadBrick {
    std::uint64_t volume = 0;
    std::uint32_t brick = 0;
    alignas(4) std::uint8_t bytes[cStreamedBrickVolume::slotBytes] = {};
};
thread_local sThreadBrick threadBrick;

constexpr std::uint64_t slabsCached = 10;

}  // namespace

cStreamedBrickVolume::cStreamedBrickVolume(std::unique_ptr<zemIO::cInputStream> owned, const cString& fileName,
                                           std::uint32_t slotCount)
    : cBrickVolume(cColor6BitBrickVolume::colourBrickEdge),
      stream(std::move(owned)),
      name(fileName),
      identity(nextStreamedVolumeIdentity.fetch_add(1)) {
    sVolumeHeader header;
    std::string type;
    bool swap = false;
    if (!readVolumeHeader(*stream, type, header, swap)) header.version = 0;
    if (header.version <= 3 || header.brickIndexFlag == 0)
        throw cExceptionBase(cString(
            "Only version 4 or later files with brick indices can be used to construct cStreamedBrickVolume."));
    if (!stream->canSeek())
        throw cExceptionBase(cString("A streamed volume needs a stream that can move to its bricks."));
    const BrickCoordinates counts = checkBrickGeometry(header, true);
    checkVolumeGeometry(header);
    setBrickGeometry({header.size[0], header.size[1], header.size[2]},
                     {header.originOffset[0], header.originOffset[1], header.originOffset[2]},
                     {header.voxelSize[0], header.voxelSize[1], header.voxelSize[2]}, header.brickEdge);
    // Placed as the same file read whole is placed; the file version stays 3.
    setAxes(header.axes[0].normalized(), header.axes[1].normalized(), header.axes[2].normalized());
    tables = readBrickIndexTables(*stream, counts);
    // Slab offsets count from the first byte after the tables, so the position is taken before
    // anything else moves the stream.
    dataStart = static_cast<std::uint64_t>(stream->getPosition());
    streamEnd = dataStart + stream->available();

    // A ring larger than the volume would never wrap.
    const std::uint64_t slots = slotCount != 0 ? slotCount : std::uint64_t(brickSlabStride) * slabsCached;
    // With 32 x 32 bricks a slab the default is 10,240 slots; a volume of 4 such slabs gets 4,096,
    // one for each brick.
    cacheCapacity = static_cast<std::uint32_t>(std::min<std::uint64_t>(slots, brickCount));
    cacheSlots = std::make_unique<sCachedBrick[]>(cacheCapacity);
    slotOfBrick = std::make_unique<std::atomic<std::int32_t>[]>(brickCount);
    // 0 is a real slot, so a brick not loaded needs -1; relaxed stores suffice while no other
    // thread has the object.
    for (std::uint32_t brick = 0; brick < brickCount; ++brick) slotOfBrick[brick].store(-1, std::memory_order_relaxed);
}

cStreamedBrickVolume::~cStreamedBrickVolume() = default;

void cStreamedBrickVolume::allocateBrickStore(std::uint64_t) {}

std::int32_t cStreamedBrickVolume::getSlotOfBrick(std::uint32_t brick) const {
    return slotOfBrick[brick].load(std::memory_order_acquire);
}

// Reads the index, the 145 words and the index again; the copy counts only when both index reads
// give the wanted brick. After false, the target may hold a mix of two bricks.
bool cStreamedBrickVolume::copyFromSlot(std::uint32_t s, std::uint32_t brick, std::uint8_t* to) const {
    const sCachedBrick& slot = cacheSlots[s];
    if (slot.brickIndex.load(std::memory_order_acquire) != brick) return false;
    for (std::uint32_t i = 0; i < slotBytes / 4; ++i) {
        const std::uint32_t word = slot.words[i].load(std::memory_order_relaxed);
        std::memcpy(to + 4 * i, &word, 4);
    }
    // A reload that began during the copy has changed the index by now.
    std::atomic_thread_fence(std::memory_order_acquire);
    return slot.brickIndex.load(std::memory_order_relaxed) == brick;
}

void cStreamedBrickVolume::brickFailure(std::uint32_t brick, std::uint32_t bx, std::uint32_t by, std::uint32_t bz,
                                        const char* what) const {
    throw cExceptionBase(cString("Volume file '") + name +
                         cString::format("': brick %u (%u, %u, %u) %s.", brick, bx, by, bz, what));
}

// The caller holds cacheMutex because moving the stream and reading from it are two steps on one
// shared position.
void cStreamedBrickVolume::readBrick(std::uint32_t brick, std::uint32_t bx, std::uint32_t by, std::uint32_t bz,
                                     std::uint8_t* bytes) const {
    // Start and end count from the slab's own offset; an end below the start wraps to a huge
    // length and fails the next test.
    const std::uint64_t start = tables.brickStart(brick, bx == 0 && by == 0);
    const std::uint64_t length = tables.brickEnds[brick] - start;
    if (length > cColor6BitBrickVolume::largestBrickBytes) brickFailure(brick, bx, by, bz, "is longer than a colour brick");
    const std::uint64_t room = streamEnd - dataStart;
    const std::uint64_t slab = tables.slabOffsets[bz];
    // Testing slab first keeps room - slab from wrapping. With room 1000, slab 900, start 60 and
    // length 50, 110 > 100 is refused.
    if (slab > room || start + length > room - slab) brickFailure(brick, bx, by, bz, "ends beyond the file");
    const auto at = static_cast<std::int64_t>(dataStart + slab + start);
    if (stream->setPosition(at) != at) brickFailure(brick, bx, by, bz, "cannot be reached");
    if (stream->read(bytes, static_cast<std::size_t>(length)) != length) brickFailure(brick, bx, by, bz, "is cut short");
    if (length == 0 || bytes[0] > 63 || cColor6BitBrickVolume::brickBytesFor(bytes[0]) != length)
        brickFailure(brick, bx, by, bz, "does not hold a colour brick of its length");
}

const std::uint8_t* cStreamedBrickVolume::fetchBrick(std::uint32_t bx, std::uint32_t by, std::uint32_t bz) const {
    if (bx >= bricksX || by >= bricksY || bz >= bricksZ) throw cExceptionBase(cString("Index outside of array bounds"));
    const std::uint32_t brick = bx + by * brickRowStride + bz * brickSlabStride;
    sThreadBrick& mine = threadBrick;
    if (mine.volume == identity && mine.brick == brick) return mine.bytes;
    // Not this volume's brick while it is being replaced, should that fail.
    mine.volume = 0;

    const std::int32_t probed = slotOfBrick[brick].load(std::memory_order_acquire);
    // The slot's brick index alone decides a hit: a slot of the ring's last
    // lap that no reload has taken still holds its brick.
    const bool found = probed >= 0 && copyFromSlot(static_cast<std::uint32_t>(probed), brick, mine.bytes);
    if (!found) {
        std::lock_guard held(cacheMutex);
        lockedFetches.fetch_add(1, std::memory_order_relaxed);
        // Another thread may have loaded the brick while this one waited for the lock, so the ring
        // is asked again before the file.
        const std::int32_t cached = slotOfBrick[brick].load(std::memory_order_relaxed);
        if (cached < 0 || !copyFromSlot(static_cast<std::uint32_t>(cached), brick, mine.bytes)) {
            // Read into the thread's copy before a slot is chosen, so that a throw leaves the ring
            // as it was.
            readBrick(brick, bx, by, bz, mine.bytes);
            std::uint32_t s = ringPosition;
            // With 3 slots the loads go to 0, 1, 2 and then 0 again: the oldest load is replaced,
            // however recently it was read.
            if (s == cacheCapacity) s = 0;
            ringPosition = s + 1;
            sCachedBrick& slot = cacheSlots[s];
            // Readers copying the slot's old brick see the change of index.
            slot.brickIndex.store(sCachedBrick::noBrick, std::memory_order_relaxed);
            // Pairs with the acquire fence in copyFromSlot: a reader that copied a new word finds
            // the index changed when it looks again.
            std::atomic_thread_fence(std::memory_order_release);
            for (std::uint32_t i = 0; i < slotBytes / 4; ++i) {
                std::uint32_t word;
                std::memcpy(&word, mine.bytes + 4 * i, 4);
                slot.words[i].store(word, std::memory_order_relaxed);
            }
            // The replaced brick's entry is left as it is: when brick 20 takes slot 0 from brick
            // 7, slotOfBrick[7] stays 0, but the slot then says 20 and a fetch of 7 misses.
            slotOfBrick[brick].exchange(static_cast<std::int32_t>(s), std::memory_order_acq_rel);
            // Stored last and with release, so that a reader who sees the brick number also sees
            // its words.
            slot.brickIndex.store(brick, std::memory_order_release);
        }
    }
    mine.volume = identity;
    mine.brick = brick;
    return mine.bytes;
}

}  // namespace zemImaging
