#include "tools/resgen/stringTable.h"

#include "tools/resgen/utf16.h"

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace resgen {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void readStringTable(const std::filesystem::path& file, StringTable& table) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");

    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto fail = [&](const std::string& why) {
            throw std::runtime_error(file.string() + ":" + std::to_string(lineNumber) + ": " + why);
        };
        if (lineNumber == 1 && line.starts_with(byteOrderMark))
            line.erase(0, byteOrderMark.size());
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;

        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            fail("expected an id, a tab and the text");
        unsigned id = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + tab, id);
        if (error != std::errc() || end != line.data() + tab || id > 0xFFFF)
            fail("the id must be a decimal number from 0 to 65535");

        std::string text;
        for (std::size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] != '\\') {
                text.push_back(line[i]);
                continue;
            }
            const char escaped = i + 1 < line.size() ? line[++i] : '\0';
            switch (escaped) {
            case 'n': text.push_back('\n'); break;
            case 'r': text.push_back('\r'); break;
            case 't': text.push_back('\t'); break;
            case '\\': text.push_back('\\'); break;
            default: fail("a backslash must start \\n, \\r, \\t or \\\\");
            }
        }
        const auto units = utf16FromUtf8(text);
        if (!units)
            fail("the text is not UTF-8");
        if (units->size() > 0xFFFF)
            fail("the text is longer than 65535 UTF-16 units");
        if (!table.emplace(static_cast<std::uint16_t>(id), *units).second)
            fail("the id " + std::to_string(id) + " is listed twice");
    }
}

std::map<std::uint16_t, std::vector<char16_t>> stringBlocks(const StringTable& table) {
    std::map<std::uint16_t, std::vector<char16_t>> blocks;
    auto it = table.begin();
    while (it != table.end()) {
        const unsigned high = it->first >> 4;
        std::vector<char16_t>& block = blocks[static_cast<std::uint16_t>(high + 1)];
        for (unsigned position = 0; position < 16; ++position) {
            if (it != table.end() && it->first == ((high << 4) | position)) {
                block.push_back(static_cast<char16_t>(it->second.size()));
                block.insert(block.end(), it->second.begin(), it->second.end());
                ++it;
            } else {
                block.push_back(0);
            }
        }
    }
    return blocks;
}

}  // namespace resgen
