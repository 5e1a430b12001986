#pragma once

#include "core/text/cString.h"

#include <cstdint>

namespace zemUtilities {

// Marker tags in HTML-like text, such as the comment "<!--#image -->" that a
// built-in template marks a place with. A tag named N begins with "<N"
// (case-sensitive) followed by whitespace (' ', '\t', '\r', '\n') or '>', and
// ends at the first '>' after that: the one of "-->" for a comment marker.
// "<imgx>" is therefore no img tag, nor is "<img" at the end of the text.
// No state; a text is used by one thread at a time.

// Finds the first tag named tagName at or after start (negative: from the
// beginning). start becomes the index of its '<' and end that of its '>';
// both become -1 when there is no such tag or no '>' follows it.
void findTag(const zemCore::cString& text, const zemCore::cString& tagName, std::int32_t& start, std::int32_t& end);

// Replaces the first tag of the text, from its '<' to its '>', by the
// replacement. False, with the text unchanged, when there is none.
bool replaceTag(zemCore::cString& text, const zemCore::cString& tagName, const zemCore::cString& replacement);

// A copy of the text without the first tag at or after start (negative: from
// the beginning); an unchanged copy when there is none.
zemCore::cString removeTag(const zemCore::cString& text, const zemCore::cString& tagName, std::int32_t start);

}  // namespace zemUtilities
