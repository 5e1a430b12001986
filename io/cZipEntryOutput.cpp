#include "io/cZipEntryOutput.h"

#include "io/cBufferInputStream.h"
#include "io/cFileInputStream.h"
#include "io/nativePath.h"

#include "host/files/files.h"

#include <chrono>
#include <utility>

namespace zemIO {

namespace {

host::sSystemTime utcRecordOf(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(floor<milliseconds>(time - day));
    host::sSystemTime record;
    record.year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
    record.month = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
    record.day = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
    record.hour = static_cast<std::uint16_t>(clock.hours().count());
    record.minute = static_cast<std::uint16_t>(clock.minutes().count());
    record.second = static_cast<std::uint16_t>(clock.seconds().count());
    record.milliseconds = static_cast<std::uint16_t>(clock.subseconds().count());
    return record;
}

}  // namespace

cZipEntryBufferOutput::cZipEntryBufferOutput(const cString& name,
                                             std::shared_ptr<const zemCore::cBuffer<unsigned char, int>> buffer,
                                             ZipEntryCompression compression)
    : cZipEntryOutput(name, compression), mBuffer(std::move(buffer)) {
    if (!mBuffer) mBuffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
}

std::unique_ptr<cInputStream> cZipEntryBufferOutput::openData() const {
    return std::make_unique<cBufferInputStream>(mBuffer);
}

cZipEntryFileOutput::cZipEntryFileOutput(const cFile& file, ZipEntryCompression compression, const cString& name)
    : cZipEntryOutput(name.isEmpty() ? file.getPath().getPath().getName() : name, compression), mFile(file) {}

std::unique_ptr<cInputStream> cZipEntryFileOutput::openData() const {
    return std::make_unique<cFileInputStream>(mFile);
}

std::optional<host::sSystemTime> cZipEntryFileOutput::getModificationTime() const {
    const auto path = nativePath(mFile.getPath());
    const auto attributes = path ? host::fileAttributes(*path) : std::nullopt;
    if (!attributes) return std::nullopt;
    return host::utcToLocalTime(utcRecordOf(attributes->lastWriteTime));
}

}  // namespace zemIO
