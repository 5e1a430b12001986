/*
 * Writes a ZIP archive front to back into an output that need not seek. writeZipArchive hands its
 * entries to a cArchiveWriter, which reads the data of an entry twice through pumpData: the first
 * pass measures CRC-32 and sizes for the local header, the second sends the bytes out. The
 * writer's running byte count gives the offsets, and a record is kept of each written entry.
 * writeDirectory makes the central directory from those records, so it has to come last. Values
 * too large for the classic fields go into ZIP64 fields and records.
 */
#include "io/writeZipArchive.h"

#include "io/detail/LittleEndian.h"
#include "io/detail/ZipRecords.h"

#include "core/cExceptionBase.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace zemIO {

using namespace detail;

namespace {

constexpr std::size_t pieceSize = 65536;
// Versions needed to extract, times ten: 1.0 for stored data, 2.0 for deflate, 4.5 for ZIP64.
constexpr std::uint16_t storedVersion = 10;
constexpr std::uint16_t deflatedVersion = 20;
constexpr std::uint16_t zip64Version = 45;
// The host of "version made by" whose names are taken as the bytes they
// are, and the external attributes of a file there: a regular file that
// its owner may write and everybody read (mode 0100644 in the upper half).
constexpr std::uint16_t unixHost = 3;
// 0100644 octal is 0x81A4, so this is 0x81A40000. The u suffix matters, as the shifted value does
// not fit a signed 32-bit int.
constexpr std::uint32_t regularFileAttributes = 0100644u << 16;

using ByteSink = std::function<void(const unsigned char*, std::size_t)>;

// What an entry's data came to: its CRC-32, its size and the size of the
// bytes kept in the archive.
struct sDataMeasure {
    std::uint32_t crc32 = 0;
    std::uint64_t size = 0;
    std::uint64_t storedSize = 0;

    friend bool operator==(const sDataMeasure&, const sDataMeasure&) = default;
};

// Raw deflate (no zlib wrapper: window bits -15) into a sink.
class cDeflater {
public:
    cDeflater() {
        if (deflateInit2(&mStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw zemCore::cExceptionBase("Could not start the deflate compressor.");
    }
    cDeflater(const cDeflater&) = delete;
    cDeflater& operator=(const cDeflater&) = delete;
    ~cDeflater() { deflateEnd(&mStream); }

    // Feeds one piece and passes on the output zlib has ready. Without finish zlib may keep bytes
    // back, so one last call with finish set has to follow the data.
    void deflate(const unsigned char* bytes, std::size_t count, bool finish, const ByteSink& sink) {
        // zlib does not write through next_in; its declaration predates const.
        mStream.next_in = const_cast<Bytef*>(bytes);
        mStream.avail_in = static_cast<uInt>(count);
        int result = Z_OK;
        // A full output buffer may mean that more is waiting, so the loop goes round again.
        // Without finish, if exactly 65,536 bytes were waiting, the extra round yields none and
        // returns Z_BUF_ERROR, which zlib does not count as fatal. With finish the loop runs on
        // until Z_STREAM_END.
        do {
            mStream.next_out = mOutput.data();
            mStream.avail_out = static_cast<uInt>(mOutput.size());
            result = ::deflate(&mStream, finish ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) throw zemCore::cExceptionBase("The deflate compressor failed.");
            sink(mOutput.data(), mOutput.size() - mStream.avail_out);
        } while (mStream.avail_out == 0 || (finish && result != Z_STREAM_END));
    }

private:
    z_stream mStream{};
    std::array<unsigned char, pieceSize> mOutput{};
};

// Reads the entry's data once, hands the bytes as the archive keeps them to
// the sink and measures them.
sDataMeasure pumpData(const cZipEntryOutput& entry, const ByteSink& sink) {
    const auto data = entry.openData();
    std::optional<cDeflater> deflater;
    if (entry.getCompression() == ZipEntryCompression::Deflated) deflater.emplace();
    sDataMeasure measure;
    measure.crc32 = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    // Counts behind the compressor, so storedSize is what the archive holds, while size below
    // counts the bytes read.
    const ByteSink keep = [&](const unsigned char* bytes, std::size_t count) {
        measure.storedSize += count;
        if (count > 0) sink(bytes, count);
    };
    std::array<unsigned char, pieceSize> piece{};
    for (;;) {
        const std::size_t got = data->read(piece.data(), piece.size());
        if (got == 0) break;
        measure.crc32 = static_cast<std::uint32_t>(crc32(measure.crc32, piece.data(), static_cast<uInt>(got)));
        measure.size += got;
        if (deflater)
            deflater->deflate(piece.data(), got, false, keep);
        else
            keep(piece.data(), got);
    }
    // Needed even when nothing was read: an empty deflate stream still takes two bytes, so such an
    // entry has size 0 and storedSize 2.
    if (deflater) deflater->deflate(nullptr, 0, true, keep);
    data->close();
    return measure;
}

// The MS-DOS date and time of the local time, clamped to the years the
// fields can hold, 1980 to 2107.
std::pair<std::uint16_t, std::uint16_t> dosDateAndTime(const host::sSystemTime& time) {
    if (time.year < 1980) return {(1 << 5) | 1, 0};
    if (time.year > 2107) return {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};
    // For 2024-02-29 13:45:37 the date is 44 << 9 | 2 << 5 | 29 = 0x585D and the time is 13 << 11
    // | 45 << 5 | 18 = 0x6DB2. Seconds are kept in halves, so this reads back as :36.
    return {static_cast<std::uint16_t>((time.year - 1980) << 9 | time.month << 5 | time.day),
            static_cast<std::uint16_t>(time.hour << 11 | time.minute << 5 | time.second / 2)};
}

// What the central directory repeats of an entry.
struct sWrittenEntry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t version = 0;
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    sDataMeasure measure;
    // Counted from the first byte of the archive, wherever the output stood at that moment.
    std::uint64_t headerOffset = 0;
};

// A value equal to the mark counts as too large, because the mark in a classic field tells readers
// to look in the ZIP64 extra field.
bool needsZip64(std::uint64_t value) {
    return value >= zip64SizeMark;
}

// Gives the mark where a plain cast would cut: 4 GiB + 1 MiB would come out as 1,048,576.
std::uint32_t classic(std::uint64_t value) {
    return needsZip64(value) ? zip64SizeMark : static_cast<std::uint32_t>(value);
}

// Call writeEntry for the entries in order, then writeDirectory once. The output is held by
// reference and has to outlive the writer.
class cArchiveWriter {
public:
    explicit cArchiveWriter(cOutputStream& output) : mOutput(output) {}

    void writeEntry(const cZipEntryOutput& entry);
    void writeDirectory();

private:
    void write(const unsigned char* bytes, std::size_t count, const std::function<cString()>& failure);
    std::vector<unsigned char> localHeader(const sWrittenEntry& entry) const;
    std::vector<unsigned char> centralHeader(const sWrittenEntry& entry) const;

    cOutputStream& mOutput;
    std::uint64_t mWritten = 0;
    std::vector<sWrittenEntry> mEntries;
};

// mWritten grows after a complete write, so offsets taken from it match the bytes that are out.
// The message is built when a write fails, not before.
void cArchiveWriter::write(const unsigned char* bytes, std::size_t count, const std::function<cString()>& failure) {
    if (count == 0) return;
    if (mOutput.write(bytes, count) != count) throw zemCore::cExceptionBase(failure());
    mWritten += count;
}

// Makes 30 bytes plus the name, and 20 more with ZIP64: id, length and two 64-bit sizes. One large
// size moves both into the extra field, the uncompressed one first.
std::vector<unsigned char> cArchiveWriter::localHeader(const sWrittenEntry& entry) const {
    const bool zip64 = needsZip64(entry.measure.size) || needsZip64(entry.measure.storedSize);
    std::vector<unsigned char> header;
    appendUInt32(header, localHeaderSignature);
    appendUInt16(header, entry.version);
    appendUInt16(header, entry.flags);
    appendUInt16(header, entry.method);
    appendUInt16(header, entry.time);
    appendUInt16(header, entry.date);
    appendUInt32(header, entry.measure.crc32);
    // A ZIP64 local header carries both sizes in its extra field.
    appendUInt32(header, zip64 ? zip64SizeMark : classic(entry.measure.storedSize));
    appendUInt32(header, zip64 ? zip64SizeMark : classic(entry.measure.size));
    appendUInt16(header, static_cast<std::uint16_t>(entry.name.size()));
    appendUInt16(header, zip64 ? 20 : 0);
    header.insert(header.end(), entry.name.begin(), entry.name.end());
    if (zip64) {
        appendUInt16(header, zip64ExtraId);
        appendUInt16(header, 16);
        appendUInt64(header, entry.measure.size);
        appendUInt64(header, entry.measure.storedSize);
    }
    return header;
}

std::vector<unsigned char> cArchiveWriter::centralHeader(const sWrittenEntry& entry) const {
    // Only the fields that overflow go into the extra field, in this order.
    std::vector<unsigned char> extra;
    // A small entry behind 4 GiB of data gets one value here, its offset, in 8 bytes. A stored
    // entry of 4 GiB near the start gets its two sizes, in 16 bytes.
    for (const std::uint64_t value : {entry.measure.size, entry.measure.storedSize, entry.headerOffset})
        if (needsZip64(value)) appendUInt64(extra, value);
    // Can be higher than the version in the local header, which does not depend on the offset.
    const std::uint16_t version = extra.empty() ? entry.version : zip64Version;
    std::vector<unsigned char> header;
    appendUInt32(header, centralHeaderSignature);
    // Made by Unix: Info-ZIP's unzip reads the names of an MS-DOS archive
    // as code page 437 whatever the UTF-8 flag says, and a Unix archive
    // must then give each file its permissions.
    appendUInt16(header, static_cast<std::uint16_t>(unixHost << 8 | version));
    appendUInt16(header, version);
    appendUInt16(header, entry.flags);
    appendUInt16(header, entry.method);
    appendUInt16(header, entry.time);
    appendUInt16(header, entry.date);
    appendUInt32(header, entry.measure.crc32);
    appendUInt32(header, classic(entry.measure.storedSize));
    appendUInt32(header, classic(entry.measure.size));
    appendUInt16(header, static_cast<std::uint16_t>(entry.name.size()));
    appendUInt16(header, static_cast<std::uint16_t>(extra.empty() ? 0 : extra.size() + 4));
    appendUInt16(header, 0);
    appendUInt16(header, 0);
    appendUInt16(header, 0);
    appendUInt32(header, regularFileAttributes);
    appendUInt32(header, classic(entry.headerOffset));
    header.insert(header.end(), entry.name.begin(), entry.name.end());
    if (!extra.empty()) {
        appendUInt16(header, zip64ExtraId);
        appendUInt16(header, static_cast<std::uint16_t>(extra.size()));
        header.insert(header.end(), extra.begin(), extra.end());
    }
    return header;
}

void cArchiveWriter::writeEntry(const cZipEntryOutput& entry) {
    const cString name = entry.getName();
    sWrittenEntry written;
    written.name.assign(name.utf8(), static_cast<std::size_t>(name.utf8Length()));
    // The name length field has 16 bits. The check comes before the entry's first byte is written.
    if (written.name.size() > 0xFFFF)
        throw zemCore::cExceptionBase(cString::formatWide(u"Zip entry name too long: %ls", name.wideChars()));
    if (std::any_of(written.name.begin(), written.name.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }))
        written.flags |= utf8NameFlag;
    const bool deflated = entry.getCompression() == ZipEntryCompression::Deflated;
    written.method = deflated ? deflatedMethod : storedMethod;
    const auto [date, time] = dosDateAndTime(entry.getModificationTime().value_or(host::localTime()));
    written.date = date;
    written.time = time;
    // Taken before the header is written, as the directory has to point at that header.
    written.headerOffset = mWritten;

    // Measured first, so that the local header can hold the sizes and the
    // output needs no moving back.
    written.measure = pumpData(entry, [](const unsigned char*, std::size_t) {});
    const bool zip64 = needsZip64(written.measure.size) || needsZip64(written.measure.storedSize);
    written.version = zip64 ? zip64Version : deflated ? deflatedVersion : storedVersion;

    const auto failure = [&name] {
        return cString::formatWide(u"Could not write zip entry '%ls'.", name.wideChars());
    };
    const auto header = localHeader(written);
    write(header.data(), header.size(), failure);
    const sDataMeasure again =
        pumpData(entry, [&](const unsigned char* bytes, std::size_t count) { write(bytes, count, failure); });
    // The header with the first measure is already out and cannot be corrected, so a difference in
    // CRC-32 or in a size has to end the writing.
    if (again != written.measure)
        throw zemCore::cExceptionBase(
            cString::formatWide(u"Zip entry '%ls' changed while it was being written.", name.wideChars()));
    // Reached after success, so a failed entry is not recorded for the directory.
    mEntries.push_back(std::move(written));
}

void cArchiveWriter::writeDirectory() {
    const auto failure = [] { return cString("Could not write the zip directory."); };
    const std::uint64_t directoryOffset = mWritten;
    for (const sWrittenEntry& entry : mEntries) {
        const auto header = centralHeader(entry);
        write(header.data(), header.size(), failure);
    }
    const std::uint64_t directorySize = mWritten - directoryOffset;
    const std::uint64_t count = mEntries.size();

    std::vector<unsigned char> end;
    // One large value is enough to call for the ZIP64 record and its locator. The classic end
    // record follows in either case, with marks for what does not fit.
    if (count >= zip64CountMark || needsZip64(directorySize) || needsZip64(directoryOffset)) {
        const std::uint64_t recordOffset = mWritten;
        appendUInt32(end, zip64EndRecordSignature);
        // The size field leaves out the signature and itself, 4 + 8 = 12 bytes.
        appendUInt64(end, zip64EndRecordSize - 12);
        appendUInt16(end, zip64Version);
        appendUInt16(end, zip64Version);
        appendUInt32(end, 0);
        appendUInt32(end, 0);
        appendUInt64(end, count);
        appendUInt64(end, count);
        appendUInt64(end, directorySize);
        appendUInt64(end, directoryOffset);
        // The locator tells a reader coming from the end of the file where the ZIP64 record
        // starts.
        appendUInt32(end, zip64LocatorSignature);
        appendUInt32(end, 0);
        appendUInt64(end, recordOffset);
        appendUInt32(end, 1);
    }
    // A plain cast would turn 65,536 entries into 0; the limit gives the mark, which sends readers
    // to the ZIP64 record.
    const auto classicCount = static_cast<std::uint16_t>(std::min<std::uint64_t>(count, zip64CountMark));
    appendUInt32(end, endRecordSignature);
    appendUInt16(end, 0);
    appendUInt16(end, 0);
    appendUInt16(end, classicCount);
    appendUInt16(end, classicCount);
    appendUInt32(end, classic(directorySize));
    appendUInt32(end, classic(directoryOffset));
    appendUInt16(end, 0);
    write(end.data(), end.size(), failure);
}

}  // namespace

// Null entries and those whose hasData is false are skipped. An empty list still gives an archive,
// made of the 22-byte end record alone. After an exception the bytes written so far stay in the
// output, and closing it is left to the caller.
void writeZipArchive(const std::vector<std::shared_ptr<cZipEntryOutput>>& entries, cOutputStream& output) {
    cArchiveWriter writer(output);
    for (const auto& entry : entries)
        if (entry && entry->hasData()) writer.writeEntry(*entry);
    writer.writeDirectory();
    output.flush();
}

}  // namespace zemIO
