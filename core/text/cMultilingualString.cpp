/*
 * Keeps the per-language map and the inherited shown text in step: assign writes both, setText
 * only the map, and showCurrentText copies from the map to the shown text.
 */
#include "core/text/cMultilingualString.h"

#include "core/text/languageFromCode.h"

namespace zemCore {

cMultilingualString::cMultilingualString(const cString& englishText) : mCurrentLanguage(languageEnglish) {
    mTexts[languageEnglish].assign(englishText);
    showCurrentText();
}

cMultilingualString::~cMultilingualString() = default;

void cMultilingualString::setText(std::int32_t language, const cString& text) {
    mTexts[language].assign(text);
}

cString cMultilingualString::getText(std::int32_t language) const {
    const auto found = mTexts.find(language);
    return found == mTexts.end() ? cString() : found->second;
}

bool cMultilingualString::assign(const cString& other) {
    if (mCurrentLanguage != languageUnknown)
        mTexts[mCurrentLanguage].assign(other);
    return cString::assign(other);
}

// Calls the base assign directly; the override would store the empty text of a missing language as
// its entry.
void cMultilingualString::showCurrentText() {
    const auto found = mTexts.find(mCurrentLanguage);
    cString::assign(found == mTexts.end() ? cString() : found->second);
}

}  // namespace zemCore
