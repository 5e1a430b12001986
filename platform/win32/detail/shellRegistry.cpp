/*
 * Turns a string into UTF-16 bytes and stores them as one value under the current user's registry
 * root.
 */
#include "platform/win32/detail/shellRegistry.h"

#include "host/system/registry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace zemUI {

void writeShellString(const zemCore::cString& subKey, const zemCore::cString& name, const zemCore::cString& value) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(value.length()) * 2);
    for (std::int32_t index = 0; index < value.length(); ++index) {
        const char16_t unit = value.wideChars()[index];
        // Low byte first, as Windows stores UTF-16: the unit 0x20AC is written as AC 20, and the
        // letter A (0x0041) as 41 00.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    static_cast<void>(host::registry()->setValue(host::RegistryRoot::CurrentUser,
                                                 std::u16string_view(subKey.wideChars(), subKey.length()),
                                                 std::u16string_view(name.wideChars(), name.length()), host::REG_SZ,
                                                 bytes));
}

}  // namespace zemUI
