#pragma once

#include "volume/c3DImage.h"

#include "host/process/threads.h"
#include "testing/MainLoopTestSupport.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace zemImagingTest {

using Vector3f = zemMath::Vector3<float>;

// How long a test waits for a generator's run: generous, so that only a hang
// fails it.
inline constexpr int kRunGuardMs = static_cast<int>(lumivorTesting::kMainLoopGuard.count());

// A volume that only answers the virtual accessors, so that every slice
// operation runs the base class's generic path. Voxels x fastest.
class cVectorVolume : public zemImaging::c3DImage {
public:
    cVectorVolume(unsigned bytesPerVoxel, const zemMath::Vector3<std::uint32_t>& size,
                  const zemMath::Vector3<std::int32_t>& offset = {}, const Vector3f& voxelSize = {1.0f, 1.0f, 1.0f})
        : c3DImage(size, offset, voxelSize),
          bytes(bytesPerVoxel),
          voxels(static_cast<std::size_t>(size.x) * size.y * size.z * bytesPerVoxel) {}

    unsigned getBytesPerVoxel() const override { return bytes; }
    bool getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override {
        return getVoxelRel(x - static_cast<std::uint32_t>(originOffset.x),
                           y - static_cast<std::uint32_t>(originOffset.y),
                           z - static_cast<std::uint32_t>(originOffset.z), out);
    }
    bool getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override {
        if (!checkVoxel(x, y, z)) return false;
        std::memcpy(out, &voxels[index(x, y, z)], bytes);
        return true;
    }
    void setVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in) override {
        setVoxelRel(x - static_cast<std::uint32_t>(originOffset.x), y - static_cast<std::uint32_t>(originOffset.y),
                    z - static_cast<std::uint32_t>(originOffset.z), in);
    }
    void setVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in) override {
        if (containsVoxel(x, y, z)) std::memcpy(&voxels[index(x, y, z)], in, bytes);
    }
    void getOutsideValue(std::uint8_t* out) const override { std::memcpy(out, outside, bytes); }

    std::size_t index(std::uint32_t x, std::uint32_t y, std::uint32_t z) const {
        return ((static_cast<std::size_t>(z) * height + y) * width + x) * bytes;
    }

    unsigned bytes;
    std::vector<std::uint8_t> voxels;
    std::uint8_t outside[3] = {0, 0, 0};
};

// Random voxels of any volume that takes setVoxelRel: 16-bit values over the
// whole signed range, or colours of which about a third are black (no data),
// so that the black-corner rules of the colour sampling come into play.
inline void fillRandomVoxels(zemImaging::c3DImage& volume, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> third(0, 2);
    for (std::uint32_t z = 0; z < volume.getDepth(); ++z)
        for (std::uint32_t y = 0; y < volume.getHeight(); ++y)
            for (std::uint32_t x = 0; x < volume.getWidth(); ++x) {
                std::uint8_t cell[3] = {static_cast<std::uint8_t>(byte(random)),
                                        static_cast<std::uint8_t>(byte(random)),
                                        static_cast<std::uint8_t>(byte(random))};
                if (volume.getBytesPerVoxel() == 3 && third(random) == 0) cell[0] = cell[1] = cell[2] = 0;
                volume.setVoxelRel(x, y, z, cell);
            }
}

// A volume of one value everywhere whose reads can be held at a gate, so
// that a test can keep a run in the middle of its rows. It also records the
// names of the threads that read it.
class cGateVolume : public zemImaging::c3DImage {
public:
    cGateVolume(unsigned bytesPerVoxel, const zemMath::Vector3<std::uint32_t>& size, std::uint8_t value = 7)
        : c3DImage(size, {}, {1.0f, 1.0f, 1.0f}), bytes(bytesPerVoxel), value(value) {}

    unsigned getBytesPerVoxel() const override { return bytes; }
    bool getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override {
        return getVoxelRel(x, y, z, out);
    }
    bool getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override {
        if (!containsVoxel(x, y, z)) return false;
        // Each thread is recorded once; an open gate costs no lock after that.
        thread_local const cGateVolume* recorded = nullptr;
        if (recorded != this) {
            std::lock_guard held(lock);
            readers.insert(host::threadName(host::currentThreadId()));
            recorded = this;
        }
        if (openNow.load()) {
            std::memset(out, value, bytes);
            return true;
        }
        std::unique_lock held(lock);
        ++waiting;
        opened.wait(held, [&] { return open; });
        --waiting;
        held.unlock();
        std::memset(out, value, bytes);
        return true;
    }
    void getOutsideValue(std::uint8_t* out) const override { std::memset(out, 0, bytes); }

    void close() {
        std::lock_guard held(lock);
        open = false;
        openNow = false;
    }
    void release() {
        std::lock_guard held(lock);
        open = true;
        openNow = true;
        opened.notify_all();
    }
    int waitingReaders() const {
        std::lock_guard held(lock);
        return waiting;
    }
    std::set<std::string> readerNames() const {
        std::lock_guard held(lock);
        return readers;
    }

private:
    unsigned bytes;
    std::uint8_t value;
    mutable std::mutex lock;
    mutable std::condition_variable opened;
    bool open = true;
    std::atomic<bool> openNow{true};
    mutable int waiting = 0;
    mutable std::set<std::string> readers;
};

}  // namespace zemImagingTest
