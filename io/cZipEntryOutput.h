#pragma once

#include "io/cFile.h"
#include "io/cInputStream.h"

#include "core/cBuffer.h"
#include "core/text/cString.h"

#include "host/time/datetime.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zemIO {

using zemCore::cString;

// How writeZipArchive keeps an entry's bytes. The values are the entry
// switch that callers pass: 0 for data that deflate makes smaller (text,
// JSON), 1 for data that is compressed already (PNG images).
enum class ZipEntryCompression : std::int32_t {
    Deflated = 0,
    Stored = 1,
};

// One entry for writeZipArchive: its name in the archive, how it is kept,
// and where its bytes come from. Its bytes are read twice, once to measure
// them and once to write them, so they must not change meanwhile. Used by
// one thread at a time.
class cZipEntryOutput {
public:
    virtual ~cZipEntryOutput() = default;

    // Written as given: '/'-separated, from the archive's root.
    cString getName() const { return mName; }
    ZipEntryCompression getCompression() const { return mCompression; }

    // False for an entry that has nothing to be written from: it is left
    // out of the archive.
    virtual bool hasData() const { return true; }
    // A new stream over the entry's bytes from the first on. Throws
    // cExceptionBase when they cannot be read.
    virtual std::unique_ptr<cInputStream> openData() const = 0;
    // The entry's local date and time; none for the time of writing.
    virtual std::optional<host::sSystemTime> getModificationTime() const { return std::nullopt; }

protected:
    cZipEntryOutput(const cString& name, ZipEntryCompression compression) : mName(name), mCompression(compression) {}

private:
    cString mName;
    ZipEntryCompression mCompression;
};

// An entry holding the bytes of a buffer, which is shared, not copied; a
// null buffer makes an empty entry. Dated with the time of writing.
class cZipEntryBufferOutput : public cZipEntryOutput {
public:
    cZipEntryBufferOutput(const cString& name, std::shared_ptr<const zemCore::cBuffer<unsigned char, int>> buffer,
                          ZipEntryCompression compression);

    std::unique_ptr<cInputStream> openData() const override;

private:
    std::shared_ptr<const zemCore::cBuffer<unsigned char, int>> mBuffer;
};

// An entry holding the bytes of a file, dated with the file's last change.
// An empty name takes the file's own name; a file object without a location
// has no data. The file is opened when the archive is written.
class cZipEntryFileOutput : public cZipEntryOutput {
public:
    cZipEntryFileOutput(const cFile& file, ZipEntryCompression compression, const cString& name = cString());

    bool hasData() const override { return !mFile.getPath().isEmpty(); }
    // Throws cExceptionBase "Could not open file '%ls' for read." when the
    // file cannot be opened.
    std::unique_ptr<cInputStream> openData() const override;
    std::optional<host::sSystemTime> getModificationTime() const override;

private:
    cFile mFile;
};

}  // namespace zemIO
