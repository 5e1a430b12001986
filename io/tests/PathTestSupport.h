#pragma once

#include "core/text/cString.h"

#include <string>

namespace zemTest {

// A path's or URI's text as UTF-8, to compare with literals.
inline std::string utf8(const zemCore::cString& text) { return text.toStdString(); }

}  // namespace zemTest
