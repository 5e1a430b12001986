#pragma once

#include "core/cVersion.h"

namespace zemCore {

// Versions that the program compares against, made on first use and
// destroyed at exit. Reading a cVersion writes nothing, so any thread may
// compare with them or copy them.

// No components: the version of something not known yet.
const cVersion& emptyVersion();

// "1.1", the version the web requests declare.
const cVersion& webRequestVersion();

// The pins files that can be read: from "1.0" to "1.0".
const cVersion& lowestPinsFileVersion();
const cVersion& highestPinsFileVersion();

// The datasets that can be used: from "3.2" to "3.6".
const cVersion& lowestDatasetVersion();
const cVersion& highestDatasetVersion();

}  // namespace zemCore
