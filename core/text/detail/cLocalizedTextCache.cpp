/*
 * Finds numbered texts in the host's string resources and remembers each answer by id and
 * language. On a miss, get asks its source in one of two ways, depending on whether the
 * application locale has a code, and stores the outcome even when no text was found.
 */
#include "core/text/detail/cLocalizedTextCache.h"

#include "core/cLocale.h"
#include "core/detail/processLocales.h"
#include "host/system/resources.h"

#include <utility>

namespace zemCore::detail {
namespace {

constexpr std::int32_t largestStringId = 0xFFFF;

// The platform's string loader is given room for 499 units and the NUL.
constexpr std::size_t loadBufferUnits = 500;

bool hasStringId(std::int32_t id) {
    return id >= 0 && id <= largestStringId;
}

}  // namespace

std::u16string cBuiltInStringTables::findText(std::int32_t id, std::uint16_t languageId) const {
    if (!hasStringId(id))
        return {};
    // Strings lie in blocks of 16, numbered from 1: id 35 is entry 3 of block 3.
    const auto block =
        host::findResource(host::resourceTypeString, static_cast<std::uint16_t>(id / 16 + 1), languageId);
    if (!block)
        return {};
    return host::stringBlockEntry(block->bytes, static_cast<unsigned>(id % 16)).value_or(std::u16string());
}

std::u16string cBuiltInStringTables::loadText(std::int32_t id, std::size_t bufferUnits) const {
    if (!hasStringId(id))
        return {};
    return host::loadString(static_cast<std::uint16_t>(id), bufferUnits);
}

cLocalizedTextCache::cLocalizedTextCache(std::shared_ptr<const cStringTableSource> source)
    : mSource(std::move(source)) {}

const cString& cLocalizedTextCache::get(std::int32_t id) {
    // Held during the lookup in the source as well, so two threads missing the same key do not
    // both load it.
    std::lock_guard lock(mMutex);
    const std::uint16_t languageId = cLocale::current().languageId();
    const sKey key{id, languageId};
    if (const auto found = mTexts.find(key); found != mTexts.end())
        return found->second;

    const bool localeWasSet = !applicationLocale().getCode().isEmpty();
    const std::u16string text = localeWasSet ? mSource->findText(id, languageId)
                                             : mSource->loadText(id, loadBufferUnits);
    // A positive id without text shows as its own number, so 1234 gives "1234"; zero and negative
    // ids give an empty text.
    cString entry = text.empty() && id > 0 ? cString(id)
                                           : cString(text.data(), 0, static_cast<std::int32_t>(text.size()));
    return mTexts.emplace(key, std::move(entry)).first->second;
}

}  // namespace zemCore::detail
