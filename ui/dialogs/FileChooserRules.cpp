/*
 * Converts between the file dialogs' null-separated text and the program's strings, and completes
 * saved names. The functions keep no state and work on UTF-16 units, so embedded nulls are carried
 * by explicit lengths.
 */
#include "ui/dialogs/FileChooserRules.h"

#include "io/cExtensionFileFilter.h"

#include <cwctype>

namespace zemUI {

namespace {

std::u16string units(const cString& text) {
    return std::u16string(text.wideChars(), static_cast<size_t>(text.length()));
}

cString fromUnits(const std::u16string& text) {
    return cString(text.data(), 0, static_cast<std::int32_t>(text.size()));
}

std::u16string lowerCase(std::u16string text) {
    // Only ASCII units are lowered; others stay as they are, whatever the locale.
    for (auto& unit : text)
        if (unit < 0x80) unit = static_cast<char16_t>(std::towlower(unit));
    return text;
}

}  // namespace

std::u16string makeFilterText(const std::vector<std::shared_ptr<zemUtilities::cExtensionFileFilter>>& filters) {
    if (filters.empty()) return {};
    std::u16string text;
    for (const auto& filter : filters) {
        const std::u16string patterns = units(filter->getPatternText());
        text += units(filter->getDescription()) + u"( " + lowerCase(patterns) + u")";
        // Appended as a single unit: a u"\0" literal would count as an empty string and add
        // nothing.
        text += char16_t(0);
        text += patterns;
        text += char16_t(0);
    }
    text += char16_t(0);
    return text;
}

cString withFilterExtension(const cString& name, const zemUtilities::cExtensionFileFilter* filter) {
    if (!filter) return name;
    const auto& extensions = filter->getExtensions();
    if (extensions.empty()) return name;
    for (const auto& extension : extensions)
        if (name.endsWithIgnoreCase(u"." + extension)) return name;
    return (name.endsWith(u".") ? name : name + u".") + extensions.front();
}

std::vector<cString> splitOpenDialogResult(const std::u16string& buffer) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start < buffer.size()) {
        const size_t end = buffer.find(char16_t(0), start);
        const size_t stop = end == std::u16string::npos ? buffer.size() : end;
        if (stop == start) break;  // the empty part that ends the list
        parts.push_back(buffer.substr(start, stop - start));
        start = stop + 1;
    }
    std::vector<cString> files;
    if (parts.size() == 1) {
        files.push_back(fromUnits(parts.front()));
        return files;
    }
    // The first part is the folder, so C:\docs, a.txt and b.txt give C:\docs\a.txt and
    // C:\docs\b.txt. An empty buffer has no parts and gives an empty list.
    for (size_t i = 1; i < parts.size(); ++i) files.push_back(fromUnits(parts.front() + u"\\" + parts[i]));
    return files;
}

}  // namespace zemUI
