/*
 * Checks how command line arguments become named options, first through the free parsing function
 * and then through the application object that keeps the result. The parsing tests compare whole
 * maps, flattened to pairs of standard strings. The application tests call parseOptions repeatedly
 * on one object, so there each step depends on the options left by the step before.
 */
#include "system/cUtilityApplication.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using zemCore::cString;
using zemUtilities::cUtilityApplication;
using zemUtilities::OptionMap;
using zemUtilities::parseCommandLineOptions;

std::vector<cString> argumentsOf(std::initializer_list<const char16_t*> texts) {
    return std::vector<cString>(texts.begin(), texts.end());
}

// The pairs come out in the map's own order, so expected lists are written by name and not by
// position: \"-a -5\" expects \"5\" before \"a\".
std::vector<std::pair<std::string, std::string>> entriesOf(const OptionMap& options) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [name, value] : options)
        entries.emplace_back(name.toStdString(), value.toStdString());
    return entries;
}

TEST(cUtilityApplicationTest, ParsesOptionsAndTheirValues) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // An argument after an option is its value only if it is not empty and has no leading dash. In
    // the first case \"-console\" is followed by \"-debug-log\" and so gets an empty value, while
    // \"-debug-log\" takes \"C:/x.log\".
    const struct {
        const char* what;
        std::vector<cString> arguments;
        Entries expected;
    } cases[] = {
        {"switches and a value",
         argumentsOf({u"program", u"-console", u"-debug-log", u"C:/x.log"}),
         {{"console", ""}, {"debug-log", "C:/x.log"}}},
        {"the first occurrence wins", argumentsOf({u"program", u"-a", u"1", u"-a", u"2"}), {{"a", "1"}}},
        {"a later valueless occurrence changes nothing", argumentsOf({u"program", u"-a", u"1", u"-a"}), {{"a", "1"}}},
        {"a value cannot begin with a dash", argumentsOf({u"program", u"-a", u"-5"}), {{"5", ""}, {"a", ""}}},
        {"only one value is taken", argumentsOf({u"program", u"-a", u"x", u"y"}), {{"a", "x"}}},
        {"a lone dash names the empty option", argumentsOf({u"program", u"-", u"x"}), {{"", "x"}}},
        {"only one dash is taken off",
         argumentsOf({u"program", u"--display-monitor-names"}),
         {{"-display-monitor-names", ""}}},
        {"names are case-sensitive",
         argumentsOf({u"program", u"-Console", u"-console", u"on"}),
         {{"Console", ""}, {"console", "on"}}},
        {"an empty argument is no option and no value", argumentsOf({u"program", u"-a", u"", u"-b"}),
         {{"a", ""}, {"b", ""}}},
        {"a dash inside is no option", argumentsOf({u"program", u"file-name", u"-a", u"value-with-dash"}),
         {{"a", "value-with-dash"}}},
        {"only the program", argumentsOf({u"program"}), {}},
        {"no arguments", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting at index 1 skips the program name; the last case has no element at that index
        // and must still give an empty map.
        EXPECT_EQ(entriesOf(parseCommandLineOptions(c.arguments, 1)), c.expected);
    }
}

TEST(cUtilityApplicationTest, ParsingStartsAtTheFirstIndex) {
    const auto arguments = argumentsOf({u"-program-looks-like-an-option", u"-a", u"1"});
    // From index 0 the first argument counts as an option like any other, which gives two entries.
    // From index 2 only \"1\" is left, a value with no option before it, and index 99 lies past
    // the three arguments.
    EXPECT_EQ(entriesOf(parseCommandLineOptions(arguments, 0)).size(), 2u);
    EXPECT_EQ(entriesOf(parseCommandLineOptions(arguments, 2)), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_TRUE(parseCommandLineOptions(arguments, 99).empty());
}

TEST(cUtilityApplicationTest, OptionTellsNothingThatHasOptionDoesNot) {
    cUtilityApplication application;
    application.parseOptions(argumentsOf({u"program", u"-console", u"-locale", u"ja"}), 1, true);
    EXPECT_TRUE(application.hasOption(u"console"));
    // An option given without a value and one never given both read as the empty text, so only
    // hasOption can tell them apart.
    EXPECT_EQ(application.option(u"console"), cString(u""));
    EXPECT_FALSE(application.hasOption(u"verbose"));
    EXPECT_EQ(application.option(u"verbose"), cString(u""));
    EXPECT_EQ(application.option(u"locale"), cString(u"ja"));
    EXPECT_FALSE(application.hasOption(u"Locale"));
}

TEST(cUtilityApplicationTest, ReplacingOrAddingToEarlierOptions) {
    cUtilityApplication application;
    application.parseOptions(argumentsOf({u"program", u"-a", u"1", u"-b"}), 1, true);

    // With false as the last argument the new options are merged in: \"a\" stays \"1\", \"b\"
    // survives and \"c\" is added.
    application.parseOptions(argumentsOf({u"program", u"-a", u"2", u"-c", u"3"}), 1, false);
    EXPECT_EQ(application.option(u"a"), cString(u"1")) << "an existing entry keeps its value";
    EXPECT_TRUE(application.hasOption(u"b"));
    EXPECT_EQ(application.option(u"c"), cString(u"3"));

    // An empty argument list leaves the map alone even when replacing is asked for. The last step
    // differs, because its list holds the program name and merely yields no options.
    application.parseOptions({}, 1, true);
    EXPECT_TRUE(application.hasOption(u"a")) << "no arguments at all change nothing";

    application.parseOptions(argumentsOf({u"program", u"-d"}), 1, true);
    EXPECT_FALSE(application.hasOption(u"a"));
    EXPECT_TRUE(application.hasOption(u"d"));

    application.parseOptions(argumentsOf({u"program"}), 1, true);
    EXPECT_FALSE(application.hasOption(u"d")) << "replacing with nothing parsed empties the map";
}

}  // namespace
