#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <map>

namespace zemCore {

// A string that keeps one text per language, keyed by the language numbers
// of languageFromCode, and shows the text of its current language, English
// (2). Assigning goes to the current language's text as well as to the shown
// one; texts of other languages wait in the map until asked for. No lock:
// the owner serialises access, as for any cString.
class cMultilingualString : public cString {
public:
    // The text becomes the English one and is shown.
    explicit cMultilingualString(const cString& englishText);
    ~cMultilingualString() override;

    // Stores the language's text; what is shown does not change, not even
    // for the current language.
    void setText(std::int32_t language, const cString& text);

    // The stored text of the language; the empty text when it has none.
    cString getText(std::int32_t language) const;

    // Stores the text for the current language (never for the unknown
    // language 10) and shows it, firing `changed` when the shown text
    // changes. Returns true.
    bool assign(const cString& other) override;
    using cString::operator=;

    // Shows the current language's stored text, or the empty text when it
    // has none.
    void showCurrentText();

private:
    std::int32_t mCurrentLanguage;
    std::map<std::int32_t, cString> mTexts;
};

}  // namespace zemCore
