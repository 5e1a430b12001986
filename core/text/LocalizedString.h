#pragma once

#include "core/text/cString.h"

#include <cstdint>

namespace zemCore {

// The user-interface text of a string id from the string tables built into
// the executable, in the current locale's language (cLocale::current). Each
// id and language is looked up once per process and kept: the reference
// stays valid, and its text unchanged, until the process ends, so it may be
// copied on any thread without a lock. Copy it before asking for its UTF-8
// form off the main thread, since that writes into the string.
//
// With a locale set the tables of the locale's language are searched,
// falling back as the resource loader does; without one the user's
// interface language is, and a text is cut to 499 units. A text that no
// table holds, or that is empty, shows as the id's number ("1234"); ids of 0
// and less have the empty text. Any thread.
const cString& getLocalizedString(std::int32_t stringId);

// A copy of the id's text with every occurrence of the placeholder (such as
// "<NAME>", "<FILENAME>", "<AMOUNT>" or "<>") replaced by the value, left to
// right; a value is never searched again.
cString formatLocalizedString(std::int32_t stringId, const cString& placeholder, const cString& value);

}  // namespace zemCore
