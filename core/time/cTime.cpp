/*
 * Keeps a time of day as four plain numbers together with a platform record of the same values,
 * both written by set. The getters read the numbers, while isNull and the formatter read the
 * record. Milliseconds take a path of their own: format puts them in after the platform-style
 * picture has been printed, and parse reads them from an "ll" piece.
 */
#include "core/time/cTime.h"

#include "core/text/cStringTokenizer.h"
#include "core/detail/PictureFormat.h"
#include "host/time/datenames.h"

namespace zemCore {
namespace {

// Parsed fields are platform record fields: whatever a token gives is kept
// as the unsigned 16-bit number the record can hold.
int readRecordField(const cString& token) {
    // The cast wraps instead of clamping: a parsed 70000 is kept as 4464.
    return static_cast<std::uint16_t>(token.parseInt(false));
}

}  // namespace

cTime::cTime() = default;

cTime::cTime(int hour, int minute, int second, int millisecond) {
    set(hour, minute, second, millisecond);
}

cTime::cTime(std::int64_t durationMilliseconds) {
    // Each step divides what the step before left over: 90,061,001 ms gives 25 hours with 61,001
    // left, then 1 minute with 1,001 left, then 1 second and 1 millisecond.
    const std::int64_t hours = durationMilliseconds / 3'600'000;
    std::int64_t rest = durationMilliseconds % 3'600'000;
    const std::int64_t minutes = rest / 60'000;
    rest %= 60'000;
    set(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(rest / 1000),
        static_cast<int>(rest % 1000));
}

cTime::cTime(const cTime& other) {
    set(other.hour, other.minute, other.second, other.millisecond);
}

cTime::cTime(const host::sSystemTime& record) {
    set(record.hour, record.minute, record.second, record.milliseconds);
}

cTime::~cTime() = default;

cTime& cTime::operator=(const cTime& other) {
    set(other.hour, other.minute, other.second, other.millisecond);
    return *this;
}

int cTime::getHour() const {
    return hour;
}

int cTime::getMinute() const {
    return minute;
}

int cTime::getSecond() const {
    return second;
}

int cTime::getMillisecond() const {
    return millisecond;
}

bool cTime::isNull() const {
    return systemTime.hour == 0 && systemTime.minute == 0 && systemTime.second == 0 && systemTime.milliseconds == 0;
}

cString cTime::format(const cString& picture, bool force24Hour) const {
    const auto text = detail::formatTimePicture(
        systemTime, std::u16string_view(picture.wideChars(), static_cast<std::size_t>(picture.length())),
        force24Hour, *host::systemDateNames());
    if (!text || text->empty())
        return cString(u"");
    // The replacement runs on the finished text, so an "ll" that came from quoted text is replaced
    // too. With 5 s and 7 ms, "ss.ll" gives "05.7".
    return cString(text->data(), 0, static_cast<std::int32_t>(text->size()))
        .replaceAll(cString(u"ll"), cString(static_cast<std::int32_t>(millisecond)));
}

void cTime::parse(const cString& text, const cString& picture) {
    const cString separators(u":.");
    cStringTokenizer textTokens(text, separators, false);
    cStringTokenizer pictureTokens(picture, separators, false);
    // A leading ':' stands for an hour left out: the text's first piece belongs
    // to the picture's second.
    if (text.trim().startsWith(cString(u":")))
        pictureTokens.nextToken();

    int newHour = 0;
    int newMinute = 0;
    int newSecond = 0;
    int newMillisecond = 0;
    // For ":30:15" with "hh:mm:ss" the hh piece is already used up, so 30 pairs with mm and 15
    // with ss, and the hour stays 0. The shorter side ends the loop.
    while (textTokens.hasMoreTokens() && pictureTokens.hasMoreTokens()) {
        const cString token = textTokens.nextToken();
        const cString field = pictureTokens.nextToken();
        // Case is ignored, so "HH" reads the hour just as "hh" does, and "MM" reads the minute.
        if (detail::isAnyPicture(field, {"h", "hh"}))
            newHour = readRecordField(token);
        else if (detail::isAnyPicture(field, {"m", "mm"}))
            newMinute = readRecordField(token);
        else if (detail::isAnyPicture(field, {"s", "ss"}))
            newSecond = readRecordField(token);
        else if (detail::isAnyPicture(field, {"ll"}))
            newMillisecond = readRecordField(token);
    }
    set(newHour, newMinute, newSecond, newMillisecond);
}

std::int64_t cTime::getMillisecondsSinceMidnight() {
    const host::sSystemTime now = host::localTime();
    // The LL factors make the sum 64 bits wide. At 23:59:59.999 the result is 86,399,999, and a
    // moment later it is 0 again.
    return ((now.hour * 3600LL + now.minute * 60LL + now.second) * 1000LL) + now.milliseconds;
}

// Writes numbers and record together so that they stay in step; clearing the record first keeps
// its date fields at zero.
void cTime::set(int newHour, int newMinute, int newSecond, int newMillisecond) {
    hour = newHour;
    minute = newMinute;
    second = newSecond;
    millisecond = newMillisecond;
    systemTime = host::sSystemTime{};
    systemTime.hour = static_cast<std::uint16_t>(hour);
    systemTime.minute = static_cast<std::uint16_t>(minute);
    systemTime.second = static_cast<std::uint16_t>(second);
    systemTime.milliseconds = static_cast<std::uint16_t>(millisecond);
}

}  // namespace zemCore
