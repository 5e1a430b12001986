/*
 * Tests a colour volume that reads its bricks from a stream on demand and keeps a few of them in a
 * ring of slots, using files built in memory and a sample file. sStreamedFile lays out a header,
 * brick-index tables and brick data, and cCountingStream feeds those bytes to the volume while it
 * counts the reads and, where asked, holds them at a gate. The volume owns its stream, so tests
 * keep a plain reference and count reads from a point after construction. Expected positions and
 * images come from the same bytes loaded whole through loadVolumeFile.
 */
#include "volume/cColor6BitBrickVolume.h"
#include "volume/cSliceImageGenerator.h"
#include "volume/cStreamedColorVolume.h"
#include "volume/loadVolumeFile.h"
#include "volume/testing/VolumeFileWriter.h"
#include "volume/tests/VolumeTestSupport.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferInputStream.h"
#include "io/cInputStream.h"
#include "testing/MainLoopTestSupport.h"
#include "testing/SampleDataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using zemImaging::c3DImage;
using zemImaging::cStreamedColorVolume;
using zemImagingTest::Bytes;

namespace {

// A file in memory that can move, counts the reads that reach it, can hold
// them at a gate, and can claim more bytes than it has (a file cut short
// after it was measured).
class cCountingStream : public zemIO::cInputStream {
public:
    explicit cCountingStream(Bytes bytes, std::uint64_t claimedExtra = 0)
        : bytes(std::move(bytes)), claimedExtra(claimedExtra) {}

    // With claimedExtra at 100, a stream read to its end still reports 100 bytes, so a check
    // against the size passes and the read itself then comes back short.
    std::uint64_t available() override { return bytes.size() - position + claimedExtra; }
    void close() override {}
    std::size_t read(unsigned char* out, std::size_t count) override {
        // Counted before the gate, so a read still held there is already in the total.
        reads.fetch_add(1);
        {
            std::unique_lock held(gateLock);
            // Adds 1 only while the gate is closed. The count never goes down, so
            // awaitReaderAtGate also returns if the reader was held and released before the call.
            waiting += gateClosed;
            // One condition variable serves both directions: this wakes a test in
            // awaitReaderAtGate, and openGate wakes the reads held on the next line.
            gateChanged.notify_all();
            gateChanged.wait(held, [&] { return !gateClosed; });
        }
        // No lock is held from here on although position moves, so the caller must not let two
        // reads overlap. A request past the end gives what is left, down to 0 bytes, and no error.
        const std::size_t piece = std::min(count, bytes.size() - position);
        std::memcpy(out, bytes.data() + position, piece);
        position += piece;
        return piece;
    }
    std::int64_t getPosition() override { return static_cast<std::int64_t>(position); }
    std::int64_t setPosition(std::int64_t to) override {
        // Clamping to the end keeps bytes.size() - position from wrapping round in available and
        // read. A negative target becomes a huge unsigned value and so lands at the end as well.
        position = std::min<std::size_t>(static_cast<std::size_t>(to), bytes.size());
        return static_cast<std::int64_t>(position);
    }
    bool canSeek() const override { return true; }

    // Close it only after the volume is constructed. The constructor reads the header on the
    // calling thread and would wait for an openGate that the same thread has yet to reach.
    void closeGate() {
        std::lock_guard held(gateLock);
        gateClosed = true;
    }
    void openGate() {
        std::lock_guard held(gateLock);
        gateClosed = false;
        gateChanged.notify_all();
    }
    // Until a read waits at the closed gate.
    void awaitReaderAtGate() {
        std::unique_lock held(gateLock);
        gateChanged.wait(held, [&] { return waiting > 0; });
    }

    // Atomic because readers on other threads add to it. Tests also set it to 0 to leave out the
    // reads of construction.
    std::atomic<int> reads{0};

private:
    Bytes bytes;
    // Raises available only; read and setPosition go by the real size.
    std::uint64_t claimedExtra;
    std::size_t position = 0;
    std::mutex gateLock;
    std::condition_variable gateChanged;
    bool gateClosed = false;
    int waiting = 0;
};

// The low two bytes of the index and a fixed 7: brick 300 (0x12C) gives {44, 1, 7}. The 7 makes
// brick 0 {0, 0, 7}, so the zeros that voxelOf starts from cannot pass for it. Colours repeat from
// brick 65536 on.
zemImagingTest::sColour colourOfBrick(std::uint32_t brick) {
    return {static_cast<std::uint8_t>(brick), static_cast<std::uint8_t>(brick >> 8), 7};
}

// A version-4 colour file with brick-index tables of one colour per brick
// (colourOfBrick), or the bytes that brickBytes gives; damage may change
// the tables after they are made.
struct sStreamedFile {
    std::uint32_t size[3] = {8, 8, 8};
    int version = 4;
    bool brickIndexFlag = true;
    float axes[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    // Gives the encoded bytes of a brick by its index. When empty, write makes one-colour bricks
    // of 4 bytes.
    std::function<Bytes(std::uint32_t)> brickBytes;
    // Gets the slab starts and the brick ends, in that order; the brick data is out of its reach.
    std::function<void(std::vector<std::uint64_t>&, std::vector<std::uint32_t>&)> damage;

    // Builds the data first, because the tables hold offsets into it, and then appends tables and
    // data behind the header. Without version 4 and the flag, the data follows the header
    // directly.
    Bytes write() const {
        zemImagingTest::sHeaderFields h;
        h.type = "Color6BitBrickVolume";
        h.version = version;
        h.brickIndexFlag = brickIndexFlag;
        std::copy(std::begin(size), std::end(size), h.size);
        for (int axis = 0; axis < 3; ++axis) std::copy(axes[axis], axes[axis] + 3, h.axes[axis]);
        Bytes file = zemImagingTest::typedHeader(h);
        // Rounds up, so a partly filled brick at the edge counts: 8 voxels give 1 brick, 9 give 2
        // and 96 give 12.
        const std::uint32_t counts[3] = {(size[0] + 7) / 8, (size[1] + 7) / 8, (size[2] + 7) / 8};
        std::vector<std::uint64_t> slabs;
        std::vector<std::uint32_t> ends;
        Bytes data;
        for (std::uint32_t z = 0; z < counts[2]; ++z) {
            // A slab is one layer of bricks in z. Its start counts from the beginning of the brick
            // data, while the ends below count from the start of their own slab. Two slabs of four
            // 4-byte bricks have the starts 0 and 16, and the ends 4, 8, 12 and 16 in both.
            slabs.push_back(data.size());
            for (std::uint32_t i = 0; i < counts[0] * counts[1]; ++i) {
                // Numbered with x fastest, then y, then z: among 2 x 2 x 2 bricks, brick (1, 1, 1)
                // is 1 * 4 + 3 = 7.
                const std::uint32_t brick = z * counts[0] * counts[1] + i;
                zemImagingTest::append(
                    data, brickBytes ? brickBytes(brick) : zemImagingTest::colourBrick({}, {colourOfBrick(brick)}));
                ends.push_back(static_cast<std::uint32_t>(data.size() - slabs.back()));
            }
        }
        // Runs once the last offset is recorded and before the tables are written, so the file
        // carries changed tables over unchanged data.
        if (damage) damage(slabs, ends);
        if (version >= 4 && brickIndexFlag) {
            // The slab starts all come before the first brick end. A start has 64 bits and goes
            // out as its low half, then its high half; an end has 32 bits.
            for (std::uint64_t slab : slabs)
                zemImagingTest::put32(file, static_cast<std::uint32_t>(slab)),
                    zemImagingTest::put32(file, static_cast<std::uint32_t>(slab >> 32));
            for (std::uint32_t end : ends) zemImagingTest::put32(file, end);
        }
        zemImagingTest::append(file, data);
        return file;
    }
};

// Copies the bytes, so the stream does not depend on the caller's vector. The buffer counts in
// int, which limits this to files below 2 GiB.
std::shared_ptr<zemIO::cInputStream> memoryStream(const Bytes& bytes) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    buffer->resize(static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer->data());
    return std::make_shared<zemIO::cBufferInputStream>(buffer);
}

// Turns the outcome into one string to compare: the message of a cExceptionBase, or a text that
// stands for no exception. Other exceptions pass through and fail the test.
std::string streamedFailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const zemCore::cExceptionBase& error) {
        return error.message.utf8();
    }
    return "(nothing thrown)";
}

// An exception from the volume passes through, which is how streamedFailureOf gets the message of
// a damaged brick.
std::vector<std::uint8_t> voxelOf(const c3DImage& volume, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    std::uint8_t voxel[3] = {};
    EXPECT_TRUE(volume.getVoxelRel(x, y, z, voxel));
    return {voxel[0], voxel[1], voxel[2]};
}

std::vector<std::uint8_t> colourBytes(zemImagingTest::sColour colour) { return {colour.b0, colour.b1, colour.b2}; }

}  // namespace

TEST(cStreamedBrickVolumeTest, RefusesFilesWithoutBrickIndices) {
    const std::string onlyIndexed =
        "Only version 4 or later files with brick indices can be used to construct cStreamedBrickVolume.";
    sStreamedFile version3;
    version3.version = 3;
    sStreamedFile flagless;
    flagless.brickIndexFlag = false;
    sStreamedFile backwards;
    backwards.size[2] = 16;
    // Two bricks of 4 bytes put the slabs at 0 and 4. Moving slab 0 to 8 makes the starts fall,
    // which gives the two numbers in the message.
    backwards.damage = [](std::vector<std::uint64_t>& slabs, std::vector<std::uint32_t>&) { slabs[0] = 8; };
    const struct {
        const char* name;
        Bytes file;
        std::string message;
    } cases[] = {
        {"version 3", version3.write(), onlyIndexed},
        {"version 4 without the flag", flagless.write(), onlyIndexed},
        {"not a volume file", Bytes(3000, 'x'), onlyIndexed},
        {"slabs going backwards", backwards.write(), "Brick-index table: slab 1 starts at 4, before slab 0 at 8."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Construction alone must throw; no voxel is asked for.
        EXPECT_EQ(streamedFailureOf([&] { cStreamedColorVolume(std::make_unique<cCountingStream>(c.file), "a.vol"); }),
                  c.message);
    }
}

// The ring of C slots in order; a thread's own copy serves its last brick
// without reading; a brick the ring no longer holds is read again.
TEST(cStreamedBrickVolumeTest, FetchesThroughTheThreadCopyAndTheRing) {
    sStreamedFile file;
    file.size[2] = 8 * 12;  // 12 bricks in a column: a ring of 10 slots
    auto owned = std::make_unique<cCountingStream>(file.write());
    // Stays valid after the move below, since the volume then owns the same object, but only for
    // as long as the volume lives.
    cCountingStream& stream = *owned;
    const cStreamedColorVolume volume(std::move(owned), "column.vol");
    ASSERT_EQ(volume.getCacheCapacity(), 10u);
    // Drops the reads made by construction, so the counts below are brick loads, one read for
    // each.
    stream.reads = 0;

    // Loads brick 0 into slot 0. The next voxel is the far corner of the same brick, so the
    // thread's copy serves it without a read.
    EXPECT_EQ(voxelOf(volume, 0, 0, 3), colourBytes(colourOfBrick(0)));
    EXPECT_EQ(voxelOf(volume, 7, 7, 7), colourBytes(colourOfBrick(0)));
    EXPECT_EQ(stream.reads, 1);
    // Bricks 1 to 9 fill slots 1 to 9, then brick 10 wraps round to slot 0 and pushes brick 0 out.
    // With brick 0 that makes 11 reads.
    for (std::uint32_t brick = 1; brick <= 10; ++brick)
        EXPECT_EQ(voxelOf(volume, 1, 2, 8 * brick), colourBytes(colourOfBrick(brick)));
    EXPECT_EQ(stream.reads, 11);
    EXPECT_EQ(volume.getSlotOfBrick(10), 0);
    EXPECT_EQ(voxelOf(volume, 0, 0, 8 * 11), colourBytes(colourOfBrick(11)));
    EXPECT_EQ(volume.getSlotOfBrick(11), 1);
    // Brick 5 is still in the ring; brick 0 lost its slot to brick 10.
    EXPECT_EQ(voxelOf(volume, 0, 0, 8 * 5), colourBytes(colourOfBrick(5)));
    // Brick 11 was the twelfth read. Brick 5 added none, although the thread had just fetched
    // brick 11, so the ring itself answered.
    EXPECT_EQ(stream.reads, 12);
    EXPECT_EQ(voxelOf(volume, 0, 0, 0), colourBytes(colourOfBrick(0)));
    EXPECT_EQ(stream.reads, 13);
    // The hit on brick 5 did not move the ring on: the slot after brick 11's slot 1 is the next to
    // be reused.
    EXPECT_EQ(volume.getSlotOfBrick(0), 2);

    // The thread's copy belongs to one volume: brick 0 of another file is
    // that file's.
    sStreamedFile other = file;
    // Adding 100 makes brick 0 differ between the files: {100, 0, 7} here, {0, 0, 7} in the first.
    other.brickBytes = [](std::uint32_t brick) { return zemImagingTest::colourBrick({}, {colourOfBrick(brick + 100)}); };
    const cStreamedColorVolume second(std::make_unique<cCountingStream>(other.write()), "other.vol");
    // Comes right after brick 0 of the first volume on the same thread, so a copy matched by brick
    // index alone would give the wrong colour. The next line checks the way back.
    EXPECT_EQ(voxelOf(second, 0, 0, 0), colourBytes(colourOfBrick(100)));
    EXPECT_EQ(voxelOf(volume, 0, 0, 0), colourBytes(colourOfBrick(0)));
}

// Once the ring has wrapped, the bricks of the previous lap that no reload
// has replaced are still hits: found by their slot's brick index, without the
// lock and without a read.
TEST(cStreamedBrickVolumeTest, HitsInTheSlotsOfThePreviousLapTakeNoLock) {
    sStreamedFile file;
    file.size[2] = 8 * 12;  // 12 bricks in a column: a ring of 10 slots
    auto owned = std::make_unique<cCountingStream>(file.write());
    cCountingStream& stream = *owned;
    const cStreamedColorVolume volume(std::move(owned), "column.vol");
    // Bricks 10 and 11 wrap into slots 0 and 1 and replace bricks 0 and 1, which leaves bricks 2
    // to 9 in slots 2 to 9.
    for (std::uint32_t brick = 0; brick < 12; ++brick) voxelOf(volume, 0, 0, 8 * brick);
    ASSERT_EQ(volume.getSlotOfBrick(11), 1);
    // Both counters are noted after the fill, because the fill itself reads and locks.
    const int reads = stream.reads;
    const std::uint64_t locked = volume.getLockedFetchCount();
    // Each step asks for a different brick than the one before, and the first differs from brick
    // 11, so the thread's own copy cannot answer and the ring has to.
    for (std::uint32_t brick = 9; brick >= 2; --brick) {
        SCOPED_TRACE(brick);
        EXPECT_EQ(voxelOf(volume, 3, 4, 8 * brick + 1), colourBytes(colourOfBrick(brick)));
    }
    EXPECT_EQ(stream.reads, reads);
    EXPECT_EQ(volume.getLockedFetchCount(), locked);
    // A brick whose slot was taken is still found missing and read again.
    EXPECT_EQ(voxelOf(volume, 0, 0, 0), colourBytes(colourOfBrick(0)));
    EXPECT_EQ(stream.reads, reads + 1);
    EXPECT_EQ(volume.getLockedFetchCount(), locked + 1);
}

// The second thread asking for a brick that the first is reading finds it
// loaded under the lock, or by the probe once the first has published it.
TEST(cStreamedBrickVolumeTest, TwoThreadsAskingForOneBrickReadItOnce) {
    sStreamedFile file;
    auto owned = std::make_unique<cCountingStream>(file.write());
    cCountingStream& stream = *owned;
    const cStreamedColorVolume volume(std::move(owned), "one.vol");
    stream.reads = 0;
    stream.closeGate();
    std::vector<std::uint8_t> first, second;
    std::thread reader([&] { first = voxelOf(volume, 1, 1, 1); });
    // Without this wait the gate could open before the first read began, and the second request
    // might not fall into a load at all.
    stream.awaitReaderAtGate();
    // Nothing forces the follower to ask before the gate opens. Both orders must end in one read,
    // so the result does not hang on timing.
    std::thread follower([&] { second = voxelOf(volume, 2, 2, 2); });
    // Must come before the joins, since the reader cannot finish while the gate is closed.
    stream.openGate();
    reader.join();
    follower.join();
    EXPECT_EQ(stream.reads, 1);
    EXPECT_EQ(first, colourBytes(colourOfBrick(0)));
    EXPECT_EQ(second, first);
}

// A damaged brick is an error naming the file and the brick, leaves nothing
// in the cache, and the bricks around it still read.
TEST(cStreamedBrickVolumeTest, DamagedBricksAreErrorsNamingTheFileAndTheBrick) {
    // Brick 1 grows from 4 to 600 bytes and the tables follow, because write measures the data.
    // Brick 2 then starts at 604 and must still be found.
    const auto longBrick = [](std::uint32_t brick) {
        Bytes bytes = zemImagingTest::colourBrick({}, {colourOfBrick(brick)});
        if (brick == 1) bytes.resize(600, 0);
        return bytes;
    };
    // Changes only the first byte of brick 1, so the tables stay consistent and just the brick's
    // content is at odds with its length.
    const auto paletteClaim = [](std::uint8_t k) {
        return [k](std::uint32_t brick) {
            Bytes bytes = zemImagingTest::colourBrick({}, {colourOfBrick(brick)});
            if (brick == 1) bytes[0] = k;
            return bytes;
        };
    };
    // The four 4-byte bricks end at 4, 8, 12 and 16. An end of 500 for brick 3 lies beyond what
    // the stream reports. An end of 20 passes that check thanks to the 100 claimed bytes, but the
    // read then gives only 4 of the 8 bytes.
    const struct {
        const char* name;
        std::function<Bytes(std::uint32_t)> brickBytes;
        std::function<void(std::vector<std::uint64_t>&, std::vector<std::uint32_t>&)> damage;
        std::uint64_t claimedExtra;
        // The brick's index, and in a single row also its x in bricks, so it fills both places in
        // the message.
        std::uint32_t damaged;
        const char* what;
    } cases[] = {
        {"longer than a slot", longBrick, {}, 0, 1, "is longer than a colour brick"},
        {"ending beyond the file", {}, [](auto&, auto& ends) { ends[3] = 500; }, 0, 3, "ends beyond the file"},
        // The stream claims 100 bytes more than it gives.
        {"cut short", {}, [](auto&, auto& ends) { ends[3] = 20; }, 100, 3, "is cut short"},
        {"a palette its length cannot hold", paletteClaim(5), {}, 0, 1, "does not hold a colour brick of its length"},
        {"more than 64 colours", paletteClaim(64), {}, 0, 1, "does not hold a colour brick of its length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sStreamedFile file;
        file.size[0] = 32;  // bricks 0 to 3 in a row
        file.brickBytes = c.brickBytes;
        file.damage = c.damage;
        const std::uint32_t damaged = c.damaged;
        // Construction must succeed here: the damage comes to light only when a voxel of the brick
        // is asked for.
        cStreamedColorVolume volume(std::make_unique<cCountingStream>(file.write(), c.claimedExtra), "damaged.vol");
        EXPECT_EQ(streamedFailureOf([&] { voxelOf(volume, 8 * damaged, 0, 0); }),
                  "Volume file 'damaged.vol': brick " + std::to_string(damaged) + " (" + std::to_string(damaged) +
                      ", 0, 0) " + c.what + ".");
        // -1 means that no slot holds the brick.
        EXPECT_EQ(volume.getSlotOfBrick(damaged), -1);
        EXPECT_EQ(voxelOf(volume, 0, 0, 0), colourBytes(colourOfBrick(0)));
        // The last voxel of brick 2, which no case damages. It lies between bricks 1 and 3, so
        // trouble spreading from either neighbour would show here.
        EXPECT_EQ(voxelOf(volume, 23, 7, 7), colourBytes(colourOfBrick(2)));
    }
}

// A slice worker that meets a damaged brick fails its run, which the
// generator logs; nothing is published.
TEST(cStreamedBrickVolumeTest, ASliceRunThroughADamagedBrickFailsAndIsLogged) {
    sStreamedFile file;
    // Makes 2 x 2 x 2 bricks, four to a slab. With damage in both slabs, the slice through the
    // centre, at the border between them, meets it on either side.
    file.size[0] = file.size[1] = file.size[2] = 16;
    // Brick (1, 1) of both slabs ends beyond the file.
    file.damage = [](auto&, auto& ends) { ends[3] = ends[7] = 500; };
    auto volume = std::make_shared<cStreamedColorVolume>(std::make_unique<cCountingStream>(file.write()), "cut.vol");
    zemImaging::cSliceImageGenerator generator(volume, zemImaging::RowOrder::TopDown, 0, 2, zemCore::cString("Cut"));
    // Atomic, as the listener may be called from a thread of the generator.
    std::atomic<int> published{0};
    generator.imageGenerated.addListener(1, [&](auto*, const auto&, const auto&, bool) { ++published; });
    // Opened before generate, so that it is in place when the run fails.
    lumivorTesting::cScopedEventLog log;
    generator.generate({16, 16}, 4, zemMath::RigidBodyTransformT<float>(volume->getCenter(), zemMath::IdentityRotation),
                       {16, 16}, false, 0);
    // The checks below mean something only for a finished run, so running out of guard time ends
    // the test here.
    ASSERT_TRUE(generator.waitUntilFinished(zemImagingTest::kRunGuardMs));
    EXPECT_EQ(published, 0);
    bool logged = false;
    for (const auto& entry : log.entries()) {
        const std::string text(entry.text);
        // Matches the brick's x and y but leaves its z open, because the damaged brick of either
        // slab may be the one reported.
        logged |= text.find("Slice image generation failed: Volume file 'cut.vol': brick ") != std::string::npos &&
                  text.find("(1, 1, ") != std::string::npos && text.find("ends beyond the file.") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// The header's axes place the streamed volume where the whole read puts it.
TEST(cStreamedBrickVolumeTest, LiesWhereTheFileReadWholeLies) {
    sStreamedFile file;
    file.size[0] = 24;
    // A quarter turn about z. It has to differ from the default axes, or two readers that both
    // ignored the header would agree; the last check guards against that.
    const float turned[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    std::memcpy(file.axes, turned, sizeof turned);
    const Bytes bytes = file.write();
    const auto whole = zemImaging::loadVolumeFile(memoryStream(bytes), nullptr);
    const cStreamedColorVolume streamed(std::make_unique<cCountingStream>(bytes), "turned.vol");
    EXPECT_EQ(streamed.getFileVersion(), 3);
    // Two opposite corners of the 24 x 8 x 8 voxels and a point with a fraction, so that a shift,
    // a swapped axis or a rounded coordinate would show.
    for (const zemMath::Vector3<float> voxel : {zemMath::Vector3<float>{0, 0, 0}, {23, 7, 7}, {5.5f, 2, 1}}) {
        const auto a = whole->voxelToWorld(voxel);
        const auto b = streamed.voxelToWorld(voxel);
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    // Not the default placement.
    EXPECT_GT(zemMath::length(whole->voxelToWorld({23, 0, 0}) - whole->voxelToWorld({0, 0, 0}) -
                              zemMath::Vector3<float>{23, 0, 0}),
              1.0f);
}

namespace {

// Binary mode keeps the bytes untranslated. A missing file gives an empty result and no error,
// which is why the tests assert sampleDataPresent first.
Bytes sampleColourFile() {
    std::ifstream in(zemTest::sampleDataFile("color.vol"), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(cStreamedBrickVolumeTest, EveryVoxelOfTheSampleIsWhatTheWholeReadGives) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const Bytes bytes = sampleColourFile();
    const auto whole = zemImaging::loadVolumeFile(memoryStream(bytes), nullptr);
    const cStreamedColorVolume streamed(std::make_unique<cCountingStream>(bytes), "color.vol");
    // Sizes come first, since the loops take their bounds from the whole volume and use them for
    // both.
    ASSERT_EQ(streamed.getWidth(), whole->getWidth());
    ASSERT_EQ(streamed.getHeight(), whole->getHeight());
    ASSERT_EQ(streamed.getDepth(), whole->getDepth());
    ASSERT_EQ(streamed.getOriginOffset().x, whole->getOriginOffset().x);
    std::uint8_t a[3], b[3];
    for (std::uint32_t z = 0; z < whole->getDepth(); ++z)
        for (std::uint32_t y = 0; y < whole->getHeight(); ++y)
            for (std::uint32_t x = 0; x < whole->getWidth(); ++x) {
                whole->getVoxelRel(x, y, z, a);
                streamed.getVoxelRel(x, y, z, b);
                // An ASSERT, so that a wrong brick stops the test at its first voxel and does not
                // report hundreds.
                ASSERT_EQ(std::memcmp(a, b, 3), 0) << x << ", " << y << ", " << z;
            }
}

// Threads sampling random planes at once through a ring of a few slots,
// reloaded all the time, get the images of the volume read whole.
TEST(cStreamedBrickVolumeTest, ThreadsSamplingThroughAFewSlotsGetTheWholeReadsImages) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const Bytes bytes = sampleColourFile();
    const auto whole = zemImaging::loadVolumeFile(memoryStream(bytes), nullptr);
    // With 3 slots for 4 threads, a slot can come up for reuse while another thread still wants
    // its brick.
    const cStreamedColorVolume streamed(std::make_unique<cCountingStream>(bytes), "color.vol", 3);
    ASSERT_EQ(streamed.getCacheCapacity(), 3u);
    constexpr unsigned edge = 64;
    // The threads only count; the checks run after the joins.
    std::atomic<int> mismatches{0};
    std::atomic<int> withVoxels{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // A fixed seed per thread gives each its own planes, and the same ones on the next
            // run.
            std::mt19937 random(7100 + t);
            std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
            std::vector<std::uint8_t> expected(edge * edge * 4), actual(edge * edge * 4);
            for (int plane = 0; plane < 12; ++plane) {
                // Between 20 and 60 on each axis; the steps u and v lie between -1 and 1, so the
                // planes are tilted and cross brick borders.
                const zemMath::Vector3<float> origin(40 + 20 * unit(random), 40 + 20 * unit(random),
                                                     40 + 20 * unit(random));
                const zemMath::Vector3<float> u(unit(random), unit(random), unit(random));
                const zemMath::Vector3<float> v(unit(random), unit(random), unit(random));
                const int interpolation = plane % 2 == 0 ? c3DImage::Nearest : c3DImage::Trilinear;
                // Clears both images, so pixels that neither call writes compare equal and nothing
                // of the plane before shows through.
                std::fill(expected.begin(), expected.end(), 0);
                std::fill(actual.begin(), actual.end(), 0);
                whole->sampleSlice(expected.data(), 4, origin, u, v, edge, 0, edge, interpolation, nullptr);
                streamed.sampleSlice(actual.data(), 4, origin, u, v, edge, 0, edge, interpolation, nullptr);
                if (expected != actual) ++mismatches;
                if (std::any_of(expected.begin(), expected.end(), [](std::uint8_t b) { return b != 0; })) ++withVoxels;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, 0);
    // 4 threads with 12 planes each make 48. More than half must hold something other than zeros,
    // or pairs of empty images could pass the test.
    EXPECT_GT(withVoxels, 24);
}
