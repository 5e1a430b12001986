#pragma once

#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zemCore::detail {

// Where the texts of the built-in string tables come from. Any thread.
class cStringTableSource {
public:
    virtual ~cStringTableSource() = default;

    // The text of the id in the string block that the resource loader finds
    // for the language (FindResourceExW and LoadResource): block id / 16 + 1,
    // entry id % 16. Empty when the block or the text is missing.
    [[nodiscard]] virtual std::u16string findText(std::int32_t id, std::uint16_t languageId) const = 0;

    // The text of the id in the user's language as the platform's string
    // loader gives it into a buffer of that many units (LoadStringW): at
    // most bufferUnits - 1 units. Empty when missing.
    [[nodiscard]] virtual std::u16string loadText(std::int32_t id, std::size_t bufferUnits) const = 0;
};

// The string tables built into the executable. Ids outside 0 to 65535 have
// no text: string resources number their ids in 16 bits, and the platform's
// loader would otherwise take the low 16 bits and show another id's text.
class cBuiltInStringTables final : public cStringTableSource {
public:
    [[nodiscard]] std::u16string findText(std::int32_t id, std::uint16_t languageId) const override;
    [[nodiscard]] std::u16string loadText(std::int32_t id, std::size_t bufferUnits) const override;
};

// The localised texts looked up so far, keyed by string id and the current
// locale's language id, so a change of locale adds entries and never changes
// one. Entries are never changed or removed while the cache lives, so a
// returned reference stays valid and may be read and copied without the
// lock; each has storage, so that reading it writes nothing. Any thread.
class cLocalizedTextCache {
public:
    explicit cLocalizedTextCache(std::shared_ptr<const cStringTableSource> source);

    // The text of the id in the current locale's language. With a locale set
    // (the application locale has a code) the string tables are searched in
    // that language; without one the platform's loader finds the user's
    // language, cutting a text to 499 units. A missing or empty text shows
    // as the id's decimal number; ids of 0 and less then have the empty text.
    // Throws std::system_error when the lock cannot be taken.
    const cString& get(std::int32_t id);

private:
    struct sKey {
        std::int32_t id;
        std::uint16_t languageId;
        auto operator<=>(const sKey&) const = default;
    };

    const std::shared_ptr<const cStringTableSource> mSource;
    std::mutex mMutex;  // guards mTexts; held while a text is found
    std::map<sKey, cString> mTexts;
};

}  // namespace zemCore::detail
