#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zemUtilities {

using zemCore::cString;

// Option names to values. Names compare unit by unit, so lookups are exact
// and case-sensitive. An option given without a value holds the empty text.
using OptionMap = std::map<cString, cString>;

// The options among the arguments from the first index on: an argument that
// begins with "-" names an option (the name is the rest, only one dash taken
// off), and the argument after it is its value unless it begins with "-"
// too. The first occurrence of a name wins; other arguments are ignored.
OptionMap parseCommandLineOptions(const std::vector<cString>& arguments, std::uint64_t first);

// The command-line options of the program, a base of the product's
// application class. Filled once on the main thread at start-up; read from
// any thread afterwards, which the map allows as long as nothing writes.
class cUtilityApplication {
public:
    cUtilityApplication() = default;
    virtual ~cUtilityApplication() = default;

    // No arguments at all change nothing. Otherwise replace makes the map
    // exactly the parsed options; without it a parsed option is added only
    // when the map has none of that name.
    void parseOptions(const std::vector<cString>& arguments, std::uint64_t first, bool replace);
    bool hasOption(const cString& name) const;
    // The empty text both for an option given without value and for one not
    // given; hasOption tells them apart.
    cString option(const cString& name) const;

private:
    OptionMap mOptions;
};

}  // namespace zemUtilities
