#include "tools/resgen/manifest.h"

#include "tools/resgen/utf16.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace resgen {
namespace {

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

char16_t asciiUpper(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

bool equalIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return asciiUpper(x) == asciiUpper(y); });
}

}  // namespace

void readManifest(const std::filesystem::path& manifest, std::vector<sManifestEntry>& entries) {
    std::ifstream in(manifest, std::ios::binary);
    if (!in)
        throw std::runtime_error(manifest.string() + ": cannot be read");
    const std::filesystem::path folder = std::filesystem::absolute(manifest).parent_path();

    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto fail = [&](const std::string& why) {
            throw std::runtime_error(manifest.string() + ":" + std::to_string(lineNumber) + ": " + why);
        };
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto fields = fieldsOf(line);
        if (fields.empty() || fields.front().front() == '#')
            continue;
        if (fields.size() != 4)
            fail("expected four fields (type name language file), found " + std::to_string(fields.size()));

        sManifestEntry entry;
        entry.line = lineNumber;
        const auto type = utf16FromUtf8(fields[0]);
        const auto name = utf16FromUtf8(fields[1]);
        if (!type || !name)
            fail("the type or name is not UTF-8");
        entry.type = *type;
        entry.name = *name;

        unsigned language = 0;
        const auto [end, error] = std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), language);
        if (error != std::errc() || end != fields[2].data() + fields[2].size() || language > 0xFFFF)
            fail("the language must be a Windows language id from 0 to 65535, not '" + std::string(fields[2]) + "'");
        entry.language = static_cast<std::uint16_t>(language);

        if (entry.type == stringTableType && entry.name != u"-")
            fail("a string table's name must be '-': its blocks are named by number");

        entry.file = folder / std::filesystem::path(std::string(fields[3]));
        if (!std::filesystem::is_regular_file(entry.file))
            fail("no such file: " + entry.file.string());

        const bool duplicate = std::ranges::any_of(entries, [&](const sManifestEntry& other) {
            return other.language == entry.language && equalIgnoringAsciiCase(other.type, entry.type) &&
                   equalIgnoringAsciiCase(other.name, entry.name);
        });
        if (duplicate)
            fail("the same type, name and language are listed twice");
        entries.push_back(std::move(entry));
    }
}

}  // namespace resgen
