#include "system/Registry.h"

#include "io/cPath.h"

#include <string_view>
#include <vector>

using zemCore::cString;

namespace zemUtilities {

namespace {

std::u16string_view unitsOf(const cString& text) {
    return {text.wideChars(), static_cast<std::size_t>(text.length())};
}

// Little-endian UTF-16 with its terminating NUL, as REG_SZ data is stored.
std::vector<std::uint8_t> registryStringData(std::u16string_view text) {
    std::vector<std::uint8_t> data;
    data.reserve(text.size() * 2 + 2);
    for (char16_t unit : text) {
        data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return data;
}

// A trailing odd byte is half a unit and no character: it is dropped.
cString registryStringText(const std::vector<std::uint8_t>& data) {
    std::u16string text;
    text.reserve(data.size() / 2);
    for (std::size_t at = 0; at + 1 < data.size(); at += 2) {
        const auto unit = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
        if (unit == u'\0')
            break;
        text.push_back(unit);
    }
    return cString(text.c_str(), 0, static_cast<std::int32_t>(text.size()));
}

}  // namespace

std::optional<sRegistryKey> openRegistryKey(RegistryRoot root, const cString& subKey, REGSAM access) {
    if (!host::registry()->keyExists(root, unitsOf(subKey)))
        return std::nullopt;
    return sRegistryKey{root, subKey, access};
}

cString readRegistryString(RegistryRoot root, const cString& subKey, const cString& name) {
    const auto value = host::registry()->readValue(root, unitsOf(subKey), unitsOf(name));
    if (!value || value->data.empty() || (value->type != host::REG_SZ && value->type != host::REG_EXPAND_SZ))
        return cString();
    return registryStringText(value->data);
}

void writeRegistryString(const cString& subKey, const cString& name, const cString& value) {
    // Fails with NotFound when the key is missing, which is the behaviour
    // wanted: a write never creates its key.
    host::registry()->setValue(HKEY_CURRENT_USER, unitsOf(subKey), unitsOf(name), host::REG_SZ,
                               registryStringData(unitsOf(value)));
}

void deleteRegistryKey(const cString& subKey) {
    // Callers learn the outcome by opening the key, if they need it.
    (void)host::registry()->deleteKey(HKEY_CURRENT_USER, unitsOf(subKey));
}

bool createRegistryKey(const cString& subKey) {
    return host::registry()->createKey(HKEY_CURRENT_USER, unitsOf(subKey)) == host::RegistryResult::Success;
}

bool createRegistryKeyPath(const cString& path) {
    cString prefix(u"");
    for (const cString& component : zemIO::cPath(path).getComponents()) {
        if (component.isEmpty())
            continue;
        prefix += component;
        prefix += "\\";
        if (!openRegistryKey(HKEY_CURRENT_USER, prefix, KEY_READ) && !createRegistryKey(prefix))
            return false;
    }
    return true;
}

}  // namespace zemUtilities
