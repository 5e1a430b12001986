#include "volume/readNrrdVolume.h"

#include "core/cBuffer.h"

#include "volume/cUncompressedVolume.h"
#include "volume/readVolumeHeader.h"

#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/text/cString.h"
#include "io/cInputStream.h"
#include "io/cTextStreamReader.h"
#include "io/cZLibDecompressor.h"


#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

constexpr std::size_t inflateChunk = 65536;
constexpr int gzipExtra = 4;
constexpr int gzipName = 8;
constexpr int gzipComment = 16;
constexpr int gzipHeaderCrc = 2;

[[noreturn]] void nrrdEndOfFile() { throw cExceptionBase(cString("End of file reached prematurely.")); }

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const cString& text) {
    std::string value = text.toStdString();
    const auto begin = value.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const auto end = value.find_last_not_of(" \t\r");
    return value.substr(begin, end - begin + 1);
}

zemMath::Vector3<float> readTriple(zemIO::cTextStreamReader& reader) {
    reader.expectChar('(');
    const double x = reader.readDouble();
    reader.expectChar(',');
    const double y = reader.readDouble();
    reader.expectChar(',');
    const double z = reader.readDouble();
    reader.expectChar(')');
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// The compressed bytes after the header, read in pieces of the stream. The
// inflater takes a piece in place; what it leaves once a member's data ends
// is that member's trailer and the next member's header.
class cMemberInput {
public:
    explicit cMemberInput(zemIO::cInputStream& stream) : mStream(stream), mBuffer(inflateChunk) {}

    // False at the stream's end.
    bool fill() {
        if (mAt < mEnd) return true;
        mAt = 0;
        mEnd = mStream.read(mBuffer.data(), mBuffer.size());
        return mEnd > 0;
    }
    std::uint8_t readByte() {
        if (!fill()) nrrdEndOfFile();
        return mBuffer[mAt++];
    }
    void read(std::uint8_t* out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out[i] = readByte();
    }
    void skip(std::size_t count) {
        while (count > 0) {
            if (!fill()) nrrdEndOfFile();
            const std::size_t piece = std::min(count, mEnd - mAt);
            mAt += piece;
            count -= piece;
        }
    }
    // Hands the rest of the piece to the inflater.
    void feed(zemIO::cZLibDecompressor& inflater) {
        inflater.setInput(mBuffer.data() + mAt, mEnd - mAt);
        mAt = mEnd;
    }
    // Takes back what the inflater did not use of the last piece fed.
    void takeBack(std::size_t unused) { mAt = mEnd - unused; }

private:
    zemIO::cInputStream& mStream;
    std::vector<std::uint8_t> mBuffer;
    std::size_t mAt = 0;
    std::size_t mEnd = 0;
};

// Passes over a gzip member's header (RFC 1952): the fixed ten bytes, then
// the optional extra field, file name, comment and header CRC.
void skipGzipHeader(cMemberInput& input) {
    std::uint8_t fixed[10];
    std::size_t got = 0;
    while (got < sizeof fixed && input.fill()) fixed[got++] = input.readByte();
    if (got < sizeof fixed || fixed[0] != 0x1F || fixed[1] != 0x8B)
        throw cExceptionBase(cString("Data is not gzip compressed."));
    if (fixed[2] != 8)
        throw cExceptionBase(cString::format("NRRD gzip data uses compression method %u; expected 8 (deflate).", fixed[2]));
    const int flags = fixed[3];
    if (flags & gzipExtra) {
        const std::uint32_t low = input.readByte();
        input.skip(low | (static_cast<std::uint32_t>(input.readByte()) << 8));
    }
    for (int text : {gzipName, gzipComment})
        if (flags & text)
            while (input.readByte() != 0) {
            }
    if (flags & gzipHeaderCrc) input.skip(2);
}

void setProgress(const std::shared_ptr<zemCore::cProgress>& progress, float value) {
    if (!progress) return;
    value = std::clamp(value, 0.0f, 1.0f);
    if (value != progress->progress()) progress->setProgress(value);
}

// Inflates gzip members one after another until total bytes came out, into
// an array that grows as they come: a header's sizes claim nothing before
// the data bears them out, so a damaged file costs what it really inflates
// to, never what it claims. Each member's trailer (CRC-32 and length of its
// bytes) is checked; more bytes than the sizes hold are refused.
std::unique_ptr<std::uint8_t[]> inflateMembers(cMemberInput& input, std::uint64_t total,
                                               const std::shared_ptr<zemCore::cProgress>& progress) {
    constexpr std::uint64_t firstCapacity = 1 << 20;
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint64_t capacity = 0;
    std::uint64_t done = 0;
    const auto grow = [&] {
        const std::uint64_t next = std::min(total, std::max(firstCapacity, capacity * 2));
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(next));
        if (done > 0) std::memcpy(larger.get(), bytes.get(), static_cast<std::size_t>(done));
        bytes = std::move(larger);
        capacity = next;
    };
    zemIO::cZLibDecompressor inflater;
    while (done < total) {
        skipGzipHeader(input);
        inflater.reset();
        const std::uint64_t memberStart = done;
        while (!inflater.isFinished()) {
            if (inflater.hasFailed()) throw cExceptionBase(cString("NRRD gzip data is damaged: it is no deflate data."));
            if (inflater.needsInput()) {
                if (!input.fill()) nrrdEndOfFile();
                input.feed(inflater);
                continue;
            }
            if (done == total) {
                // Room for one more byte tells the data's end from more data.
                std::uint8_t extra;
                if (inflater.inflate(&extra, 1) != 0)
                    throw cExceptionBase(cString("NRRD gzip data holds more bytes than its sizes give voxels."));
                continue;
            }
            if (done == capacity) grow();
            const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(inflateChunk, capacity - done));
            done += inflater.inflate(bytes.get() + done, piece);
            setProgress(progress, static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
        }
        input.takeBack(inflater.getRemainingInput());
        std::uint8_t trailer[8];
        input.read(trailer, 8);
        const std::uint32_t crc = trailer[0] | (trailer[1] << 8) | (trailer[2] << 16) |
                                  (static_cast<std::uint32_t>(trailer[3]) << 24);
        const std::uint32_t length = trailer[4] | (trailer[5] << 8) | (trailer[6] << 16) |
                                     (static_cast<std::uint32_t>(trailer[7]) << 24);
        const std::uint64_t memberBytes = done - memberStart;
        const std::uint32_t actual =
            zemCore::detail::crc32OfBytes(bytes.get() + memberStart, static_cast<std::size_t>(memberBytes));
        if (crc != actual || length != static_cast<std::uint32_t>(memberBytes))
            throw cExceptionBase(cString("NRRD gzip data is damaged: its CRC-32 or length does not match."));
    }
    return bytes;
}

// Places the volume so that voxel axis i runs along space direction i: the
// voxel size holds the lengths, setAxes takes unit vectors, and its image
// transform is half a turn about x from the rotation of its axes, so each
// direction goes in with y and z negated. Only a rotated grid can be placed:
// directions not at right angles are refused (a mirrored frame is turned
// into a rotated one first, by mirroredToRotated).
void placeByDirections(c3DImage& volume, const std::array<zemMath::Vector3<float>, 3>& directions) {
    std::array<zemMath::Vector3<float>, 3> unit;
    for (int i = 0; i < 3; ++i) unit[i] = directions[i].normalized();
    constexpr float rightAngle = 1e-3f;
    if (std::abs(dot(unit[0], unit[1])) > rightAngle || std::abs(dot(unit[0], unit[2])) > rightAngle ||
        std::abs(dot(unit[1], unit[2])) > rightAngle)
        throw cExceptionBase(cString("NRRD space directions are not at right angles to one another."));
    const auto turned = [](const zemMath::Vector3<float>& v) { return zemMath::Vector3<float>(v.x, -v.y, -v.z); };
    volume.setAxes(turned(unit[0]), turned(unit[1]), turned(unit[2]));
}

// A mirrored (left-handed) frame is the rotated one whose last axis steps
// the other way: the slices are taken in the other order, the last
// direction negated and the origin moved to the last slice, so that every
// voxel keeps its world position.
void mirroredToRotated(std::array<zemMath::Vector3<float>, 3>& directions, std::optional<zemMath::Vector3<float>>& origin,
                       std::uint8_t* voxels, const zemMath::Vector3<std::uint32_t>& size) {
    if (dot(cross(directions[0], directions[1]), directions[2]) >= 0.0f) return;
    const std::size_t slice = std::size_t{2} * size.x * size.y;
    for (std::uint32_t front = 0, back = size.z - 1; front < back; ++front, --back)
        std::swap_ranges(voxels + front * slice, voxels + (front + 1) * slice, voxels + back * slice);
    if (origin) *origin = *origin + directions[2] * static_cast<float>(size.z - 1);
    directions[2] = -directions[2];
}

// Puts voxel 0 at the space origin, held to whole voxels: the grid moves by
// its origin offset, which setAxes leaves alone.
void placeAtOrigin(c3DImage& volume, const zemMath::Vector3<float>& origin) {
    const zemMath::Vector3<float> voxel = volume.worldToVoxel(origin);
    const float at[3] = {voxel.x, voxel.y, voxel.z};
    std::int32_t offset[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float nearest = std::floor(at[axis] + 0.5f);
        if (!(std::abs(nearest) <= 16777216.0f))
            throw cExceptionBase(cString::format("NRRD space origin (%g, %g, %g) lies beyond 16,777,216 voxels.",
                                                 static_cast<double>(origin.x), static_cast<double>(origin.y),
                                                 static_cast<double>(origin.z)));
        offset[axis] = static_cast<std::int32_t>(nearest);
    }
    volume.setOriginOffset({offset[0], offset[1], offset[2]});
}


}  // namespace

std::unique_ptr<cUncompressedVolume> readNrrdVolume(const std::shared_ptr<zemIO::cInputStream>& stream,
                                                    const std::shared_ptr<zemCore::cProgress>& progress) {
    if (progress && progress->progress() != 0.0f) progress->setProgress(0.0f);
    zemIO::cTextStreamReader reader(stream);
    std::optional<std::int32_t> kind;
    std::optional<std::array<std::uint32_t, 3>> sizes;
    std::optional<std::array<zemMath::Vector3<float>, 3>> directions;
    std::optional<zemMath::Vector3<float>> origin;
    for (;;) {
        const int current = reader.getCurrentChar();
        if (current < 0) throw cExceptionBase(cString("NRRD header ends before its data."));
        if (current == 0x1F) break;
        if (current == '\n' || current == '\r') {
            // A blank line ends a standard header.
            if (current == '\r') reader.expectChar('\r');
            reader.expectChar('\n');
            break;
        }
        if (current == '#') {
            reader.readString('\n');
            continue;
        }
        const std::string key = lowered(trimmed(reader.readString(':')));
        // "key:=value" lines carry the writer's own data, never a field, even
        // under a field's name.
        if (reader.getCurrentChar() == '=') {
            reader.readString('\n');
            continue;
        }
        if (key == "type") {
            const std::string value = lowered(trimmed(reader.readString('\n')));
            if (value == "short")
                kind = cUncompressedVolume::Signed16;
            else if (value == "unsigned short")
                kind = cUncompressedVolume::Unsigned16;
            else
                throw cExceptionBase(cString("Unsupported data type."));
        } else if (key == "dimension") {
            if (reader.readInteger() != 3) throw cExceptionBase(cString("Only 3-dimension volume files supported."));
            reader.readString('\n');
        } else if (key == "sizes") {
            std::array<std::uint32_t, 3> values{};
            for (auto& value : values) {
                const std::int64_t size = reader.readInteger();
                if (size < 1 || size > 0xFFFFFFFFLL)
                    throw cExceptionBase(cString::format("NRRD sizes value %lld is not a voxel count.",
                                                         static_cast<long long>(size)));
                value = static_cast<std::uint32_t>(size);
            }
            sizes = values;
            reader.readString('\n');
        } else if (key == "space directions") {
            std::array<zemMath::Vector3<float>, 3> values;
            for (auto& value : values) value = readTriple(reader);
            directions = values;
            reader.readString('\n');
        } else if (key == "space origin") {
            origin = readTriple(reader);
            reader.readString('\n');
        } else if (key == "endian") {
            if (lowered(trimmed(reader.readString('\n'))) != "little")
                throw cExceptionBase(cString("Data expected in little endian."));
        } else if (key == "encoding") {
            const std::string value = trimmed(reader.readString('\n'));
            if (lowered(value) != "gzip" && lowered(value) != "gz")
                throw cExceptionBase(cString::format("NRRD encoding '%s' is not supported; expected gzip.",
                                                     value.c_str()));
        } else if (key == "line skip" || key == "lineskip" || key == "byte skip" || key == "byteskip") {
            // Skips before the data are not read; a 0 skips nothing.
            const std::string value = trimmed(reader.readString('\n'));
            if (value != "0")
                throw cExceptionBase(cString::format("NRRD field '%s' is not supported.",
                                                     key.find(' ') != std::string::npos ? key.c_str()
                                                     : key == "lineskip"               ? "line skip"
                                                                                       : "byte skip"));
        } else if (key == "data file" || key == "datafile") {
            const std::string value = trimmed(reader.readString('\n'));
            throw cExceptionBase(cString::format("NRRD data file '%s' is detached; expected the data in the same file.",
                                                 value.c_str()));
        } else {
            reader.readString('\n');
        }
    }
    if (!kind) throw cExceptionBase(cString("NRRD header has no 'type' field."));
    if (!sizes) throw cExceptionBase(cString("NRRD header has no 'sizes' field."));
    if (!directions) throw cExceptionBase(cString("NRRD header has no 'space directions' field."));

    const std::int64_t dataStart = reader.getWindowOffset() + static_cast<std::int64_t>(reader.getWindowIndex());
    if (stream->setPosition(dataStart) != dataStart)
        throw cExceptionBase(cString("NRRD data cannot be reached: the stream cannot move."));

    const auto& d = *directions;
    const zemMath::Vector3<float> voxelSize(zemMath::length(d[0]), zemMath::length(d[1]), zemMath::length(d[2]));
    checkVoxelSize({voxelSize.x, voxelSize.y, voxelSize.z}, "space directions");
    const zemMath::Vector3<std::uint32_t> size{(*sizes)[0], (*sizes)[1], (*sizes)[2]};
    // Deflate packs at most about 1032 to 1: more voxels than that cannot
    // come out of what the stream holds.
    const double wanted = 2.0 * size.x * size.y * size.z;
    if (wanted > 1032.0 * static_cast<double>(stream->available()) + 1024.0) nrrdEndOfFile();

    cMemberInput input(*stream);
    auto voxels = inflateMembers(input, static_cast<std::uint64_t>(wanted), progress);
    std::array<zemMath::Vector3<float>, 3> steps = d;
    mirroredToRotated(steps, origin, voxels.get(), size);
    auto volume = std::make_unique<cUncompressedVolume>(*kind, size, zemMath::Vector3<std::int32_t>{}, voxelSize,
                                                        std::move(voxels));
    placeByDirections(*volume, steps);
    if (origin) placeAtOrigin(*volume, *origin);
    return volume;
}

}  // namespace zemImaging
