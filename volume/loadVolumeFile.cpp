/*
 * Turns a stream into a volume by trying the typed header first and, when there is none, going
 * back to the starting position to try the legacy raw layout. The type string picks one loader,
 * which takes the stream where the header reader left it. The loaders here check the header's
 * geometry before they make a volume. Voxels stored without bricks go through readVoxels, which
 * makes the volume only once its bytes are known to be there or have arrived.
 */
#include "volume/loadVolumeFile.h"

#include "volume/cColor6BitBrickVolume.h"
#include "volume/cRawVolume.h"
#include "volume/cVariableBitBrickVolume.h"
#include "volume/readBrickIndexTables.h"
#include "volume/readNrrdVolume.h"
#include "volume/readVolumeBricks.h"
#include "volume/readVolumeHeader.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "io/cInputStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

// Upper bound of one read from a stream that cannot move: a header claiming gigabytes over a
// stream of ten bytes costs about one such piece.
constexpr std::size_t voxelReadPiece = 1 << 20;

[[noreturn]] void fileEnded() { throw cExceptionBase(cString("End of file reached prematurely.")); }

zemMath::Vector3<std::uint32_t> sizeOf(const sVolumeHeader& header) {
    return {header.size[0], header.size[1], header.size[2]};
}

// The axes go in as unit vectors: the rotation made of them takes them as
// such, and a file's lengths are the voxel size's business.
void placeVolume(c3DImage& volume, const sVolumeHeader& header) {
    volume.setAxes(header.axes[0].normalized(), header.axes[1].normalized(), header.axes[2].normalized());
    volume.setFileVersion(header.version);
}

template <class Volume>
void setBrickGeometry(Volume& volume, const sVolumeHeader& header) {
    volume.setBrickGeometry(sizeOf(header), {header.originOffset[0], header.originOffset[1], header.originOffset[2]},
                            {header.voxelSize[0], header.voxelSize[1], header.voxelSize[2]}, header.brickEdge);
    placeVolume(volume, header);
}

// Reads count voxel bytes into the volume's array. A stream that can move
// says how much it holds, which is checked first; any other is read into a
// buffer that grows only as its bytes arrive, so no size in the file makes
// a large allocation on its own.
template <class Make>
std::unique_ptr<cUncompressedVolume> readVoxels(zemIO::cInputStream& stream, std::uint64_t count, Make make,
                                                const char* shortMessage) {
    // The length test comes before make(), so a size the stream cannot fill is refused without its
    // allocation.
    if (stream.canSeek()) {
        if (stream.available() < count) throw cExceptionBase(cString(shortMessage));
        auto volume = make();
        if (stream.read(volume->getVoxels(), static_cast<std::size_t>(count)) != count)
            throw cExceptionBase(cString(shortMessage));
        return volume;
    }
    std::vector<std::uint8_t> bytes;
    // A count of 2,500,000 asks for 1,048,576, again 1,048,576, then 402,848 bytes, so nothing
    // after the voxels is consumed.
    while (bytes.size() < count) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(voxelReadPiece, count - bytes.size()));
        const std::size_t before = bytes.size();
        bytes.resize(before + piece);
        const std::size_t got = stream.read(bytes.data() + before, piece);
        // Cuts the vector back to what arrived, so the next piece joins on without a gap. A short
        // read is no error here; only a read of nothing is.
        bytes.resize(before + got);
        if (got == 0) throw cExceptionBase(cString(shortMessage));
    }
    // The loop ends with exactly count bytes, and make() must give an array of at least that size.
    // Both copies exist until the return, so this path briefly needs twice the memory.
    auto volume = make();
    std::memcpy(volume->getVoxels(), bytes.data(), bytes.size());
    return volume;
}

// The cast makes the whole product 64 bits wide: 2048 x 2048 x 1024 voxels would come out as 0 in
// 32 bits. Callers run checkVolumeSize on the sizes first.
std::uint64_t voxelBytesOf(const std::uint32_t (&size)[3], std::uint64_t bytesPerVoxel) {
    return static_cast<std::uint64_t>(size[0]) * size[1] * size[2] * bytesPerVoxel;
}

std::unique_ptr<c3DImage> loadMask(zemIO::cInputStream& stream, const sVolumeHeader& header, bool swap,
                                   const std::shared_ptr<zemCore::cProgress>& progress) {
    if (header.version == 1) throw cExceptionBase(cString("Legacy mask volume files not supported."));
    // The index flag counts only from version 4 on; in older headers it is ignored.
    if (header.version >= 4 && header.brickIndexFlag != 0)
        throw cExceptionBase(cString("Mask volume files with brick-index tables are not supported."));
    const BrickCoordinates counts = checkBrickGeometry(header, false);
    checkVolumeGeometry(header);
    auto volume = std::make_unique<cVariableBitBrickVolume>(header.brickEdge);
    setBrickGeometry(*volume, header);
    // The two corners are the first and last brick, so the whole grid is read: counts of 4, 4, 2
    // give a last brick of 3, 3, 1.
    readVariableBitBricks(header, *volume, stream, counts, {0, 0, 0}, {counts[0] - 1, counts[1] - 1, counts[2] - 1},
                          swap, progress);
    return volume;
}

std::unique_ptr<c3DImage> loadColour(zemIO::cInputStream& stream, const sVolumeHeader& header,
                                     const std::shared_ptr<zemCore::cProgress>& progress) {
    if (header.version == 1) throw cExceptionBase(cString("Legacy color volume files not supported."));
    const BrickCoordinates counts = checkBrickGeometry(header, true);
    checkVolumeGeometry(header);
    auto volume = std::make_unique<cColor6BitBrickVolume>(header.brickEdge);
    setBrickGeometry(*volume, header);
    // The bricks follow one another, so the tables are not needed; they are
    // still read and checked, since a file whose tables are damaged cannot
    // be streamed either.
    if (header.version > 3 && header.brickIndexFlag != 0) readBrickIndexTables(stream, counts);
    // The stream must stand at the first brick here. When the file has an index, reading the
    // tables above has also moved the stream past them.
    readColor6BitBricks(*volume, stream, counts, {0, 0, 0}, {counts[0] - 1, counts[1] - 1, counts[2] - 1}, progress);
    return volume;
}

std::unique_ptr<c3DImage> loadUncompressed(zemIO::cInputStream& stream, const sVolumeHeader& header) {
    std::uint8_t kindBytes[4];
    // The voxel kind is a separate four-byte value between the header and the voxels, so it has to
    // be taken before readVoxels runs.
    if (stream.read(kindBytes, 4) != 4) fileEnded();
    std::int32_t kind;
    std::memcpy(&kind, kindBytes, 4);
    checkVolumeSize(header.size);
    checkVolumeGeometry(header);
    // Refuses an unknown kind before anything is read.
    const std::uint64_t bytesPerVoxel = cUncompressedVolume::bytesOfKind(kind);
    const std::uint64_t count = voxelBytesOf(header.size, bytesPerVoxel);
    // The lambda holds the allocation back until readVoxels has its proof of the bytes, so the
    // header's sizes alone never cause it.
    auto volume = readVoxels(
        stream, count,
        [&] {
            return std::make_unique<cUncompressedVolume>(
                kind, sizeOf(header), zemMath::Vector3<std::int32_t>{header.originOffset[0], header.originOffset[1],
                                                                     header.originOffset[2]},
                zemMath::Vector3<float>{header.voxelSize[0], header.voxelSize[1], header.voxelSize[2]});
        },
        "End of file reached prematurely.");
    placeVolume(*volume, header);
    volume->chooseOutsideValue();
    return volume;
}

std::unique_ptr<c3DImage> loadRaw(zemIO::cInputStream& stream) {
    sRawVolumeHeader raw;
    if (!readRawVolumeHeader(stream, raw)) throw cExceptionBase(cString("Unrecognized file format."));
    // Data type 2 means two bytes per voxel; any other value that got through the header reader is
    // taken as three-byte colour. A 10 x 10 x 10 volume thus needs 2000 or 3000 bytes.
    const std::int32_t kind = raw.dataType == 2 ? cUncompressedVolume::Signed16 : cUncompressedVolume::Colour24;
    checkVolumeSize(raw.size);
    checkVoxelSize(raw.voxelSize, "voxel size");
    const std::uint64_t count = voxelBytesOf(raw.size, kind == cUncompressedVolume::Signed16 ? 2 : 3);
    return readVoxels(stream, count, [&] { return std::make_unique<cRawVolume>(kind, raw); },
                      "RawVolume: Could not read all data");
}

}  // namespace

std::unique_ptr<c3DImage> loadVolumeFile(const std::shared_ptr<zemIO::cInputStream>& stream,
                                         const std::shared_ptr<zemCore::cProgress>& progress) {
    // Taken before the header reader moves the stream, since the raw attempt below has to start
    // from the same byte.
    const std::int64_t start = stream->getPosition();
    sVolumeHeader header;
    std::string type;
    bool swap = false;
    if (readVolumeHeader(*stream, type, header, swap)) {
        // Only the start is compared, because an NRRD magic carries its format version behind the
        // name, as in NRRD0004. The other types must match whole.
        if (type.rfind("NRRD", 0) == 0) return readNrrdVolume(stream, progress);
        if (type == maskVolumeType) return loadMask(*stream, header, swap, progress);
        if (type == colourVolumeType) return loadColour(*stream, header, progress);
        if (type == uncompressedVolumeType) return loadUncompressed(*stream, header);
        // A readable header with an unknown type is refused at once and does not fall through to
        // the raw layout.
        throw cExceptionBase(cString("Unrecognized file format."));
    }
    // A negative start position is taken as 0. A stream that cannot get back there is refused,
    // since the raw header would be read from the wrong byte.
    const std::int64_t from = start < 0 ? 0 : start;
    if (stream->setPosition(from) != from) throw cExceptionBase(cString("Unrecognized file format."));
    return loadRaw(*stream);
}

}  // namespace zemImaging
