#pragma once

#include "core/math/Color3.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zemUI {
class cColorPalette;
}

namespace Lumivor {

// The value of property BackgroundColorChoices: the colours the background
// menu offers, each with its name in the interface language.
using BackgroundColorChoiceList = std::vector<std::pair<zemMath::Color3<float>, zemCore::cString>>;

// Black, dark gray, light gray, white, blue, green, named in the current
// interface language.
BackgroundColorChoiceList makeBackgroundColorChoices();

// One palette, "Default Colors", of the twelve colours offered for pins and
// highlights.
std::vector<std::shared_ptr<zemUI::cColorPalette>> makeDefaultColorPalettes();

// Writes the built-in property values into cPropertyStore::instance(), before
// the command line and the managed preferences override some of them;
// ForceUpdateCheck gets none. Datasets are unloaded on a switch when the
// machine has less than 12,000,000,000 bytes of physical memory.
void applyDefaultProperties();
// As above with the machine's memory given, for tests.
void applyDefaultProperties(std::uint64_t physicalMemoryBytes);

}  // namespace Lumivor
