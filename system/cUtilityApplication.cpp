#include "system/cUtilityApplication.h"

namespace zemUtilities {

namespace {

bool namesOption(const cString& argument) {
    return argument.length() > 0 && argument.wideChars()[0] == u'-';
}

}  // namespace

OptionMap parseCommandLineOptions(const std::vector<cString>& arguments, std::uint64_t first) {
    OptionMap options;
    for (std::uint64_t i = first; i < arguments.size(); ++i) {
        const cString& argument = arguments[i];
        if (!namesOption(argument))
            continue;
        // Made from the units, so that each text has storage of its own: a
        // text without storage would get it at its first comparison, and the
        // map is read from several threads.
        cString name(argument.wideChars() + 1);
        if (options.contains(name))
            continue;
        const bool hasValue = i + 1 < arguments.size() && !namesOption(arguments[i + 1]);
        options.emplace(std::move(name), cString(hasValue ? arguments[i + 1].wideChars() : u""));
    }
    return options;
}

void cUtilityApplication::parseOptions(const std::vector<cString>& arguments, std::uint64_t first, bool replace) {
    if (arguments.empty())
        return;
    OptionMap parsed = parseCommandLineOptions(arguments, first);
    if (replace) {
        mOptions = std::move(parsed);
        return;
    }
    mOptions.merge(parsed);
}

bool cUtilityApplication::hasOption(const cString& name) const {
    return mOptions.contains(name);
}

cString cUtilityApplication::option(const cString& name) const {
    const auto found = mOptions.find(name);
    return found != mOptions.end() ? found->second : cString(u"");
}

}  // namespace zemUtilities
