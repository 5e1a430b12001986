#pragma once

#include "volume/cBrickVolume.h"
#include "volume/readBrickIndexTables.h"

#include "core/text/cString.h"
#include "io/cInputStream.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zemImaging {

// A colour volume read brick by brick from its open file while it is
// sampled: a version-4 colour file with brick-index tables, whose tables are
// read once. Bricks are loaded into a ring cache of fixed size shared by all
// threads (ten slabs of bricks unless told otherwise), and each thread
// decodes from its own copy of the last brick it fetched, so memory stays
// bounded whatever the size of the file and any number of threads sample one
// volume at once. Subclasses decode the voxels.
class cStreamedBrickVolume : public cBrickVolume {
public:
    // The bytes of a cache slot: a 6-bit colour brick is at most 578.
    static constexpr std::uint32_t slotBytes = 580;

    // One slot of the ring: the brick it holds and its bytes. Read without
    // the lock while another thread may reload it, so every field is atomic;
    // the brick index is the slot's version (noBrick while it is loaded).
    struct sCachedBrick {
        static constexpr std::uint32_t noBrick = 0xFFFFFFFFu;
        std::atomic<std::uint32_t> brickIndex{noBrick};
        std::atomic<std::uint32_t> words[slotBytes / 4];
    };

    // Takes the stream, reads the header and the tables. name: the file's
    // name for messages. slotCount: the ring's size, 0 for ten slabs of
    // bricks. Throws "Only version 4 or later files with brick indices can be
    // used to construct cStreamedBrickVolume." for any other file, and the
    // header and table errors of the readers.
    cStreamedBrickVolume(std::unique_ptr<zemIO::cInputStream> stream, const zemCore::cString& name,
                         std::uint32_t slotCount = 0);
    cStreamedBrickVolume(const cStreamedBrickVolume&) = delete;
    cStreamedBrickVolume& operator=(const cStreamedBrickVolume&) = delete;
    ~cStreamedBrickVolume() override;

    // Nothing: the bricks stay in the file.
    void allocateBrickStore(std::uint64_t size) override;

    // The bytes of brick (bx, by, bz), valid on the calling thread until its
    // next fetchBrick on any streamed volume. Throws naming the file and the
    // brick when the brick is damaged or cannot be read; the cache keeps
    // nothing of it.
    const std::uint8_t* fetchBrick(std::uint32_t bx, std::uint32_t by, std::uint32_t bz) const;

    std::uint32_t getCacheCapacity() const { return cacheCapacity; }
    // The slot that holds brick b, -1 for none (what the next fetch trusts
    // only after checking the slot).
    std::int32_t getSlotOfBrick(std::uint32_t brick) const;
    // How many fetches found no copy of their brick in the ring without the
    // lock and took it (reads and lost races): what the lock costs.
    std::uint64_t getLockedFetchCount() const { return lockedFetches.load(std::memory_order_relaxed); }

private:
    // Copies slot s into the thread's brick when it holds brick b
    // throughout the copy.
    bool copyFromSlot(std::uint32_t s, std::uint32_t brick, std::uint8_t* to) const;
    // Reads brick b of slab bz from the file into bytes (under cacheMutex)
    // and checks it.
    void readBrick(std::uint32_t brick, std::uint32_t bx, std::uint32_t by, std::uint32_t bz,
                   std::uint8_t* bytes) const;
    [[noreturn]] void brickFailure(std::uint32_t brick, std::uint32_t bx, std::uint32_t by, std::uint32_t bz,
                                   const char* what) const;

    std::unique_ptr<zemIO::cInputStream> stream;
    zemCore::cString name;
    // Tells this volume's thread copies apart from those of a volume that
    // lived at the same address before.
    std::uint64_t identity;
    std::uint64_t dataStart = 0;
    std::uint64_t streamEnd = 0;
    sBrickIndexTables tables;
    std::uint32_t cacheCapacity = 0;
    std::unique_ptr<sCachedBrick[]> cacheSlots;
    std::unique_ptr<std::atomic<std::int32_t>[]> slotOfBrick;
    // The next slot to load, under cacheMutex.
    mutable std::uint32_t ringPosition = 0;
    mutable std::atomic<std::uint64_t> lockedFetches{0};
    mutable std::mutex cacheMutex;
};

}  // namespace zemImaging
