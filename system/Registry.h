#pragma once

#include "core/text/cString.h"
#include "host/system/registry.h"

#include <cstdint>
#include <optional>

// Text values of the registry, as the native shell uses them: the command
// line a second start hands to the running instance, the program's URL
// scheme. Reading works under either root; writing, key creation and key
// deletion always work under HKEY_CURRENT_USER. Sub-key texts separate levels
// with '\'; key and value names compare ignoring case. An empty value name is
// a key's default value.
//
// Nothing is thrown: a failed read gives an empty string, writes and deletions
// fail silently, and the creating functions answer false. A caller that must
// know whether a value was written reads it back.
//
// Every call goes to the process-wide host registry as it is at that moment,
// and keeps nothing between calls; any thread may call.
namespace zemUtilities {

using RegistryRoot = host::RegistryRoot;
inline constexpr RegistryRoot HKEY_CURRENT_USER = RegistryRoot::CurrentUser;
// The current user's "Software\Classes".
inline constexpr RegistryRoot HKEY_CLASSES_ROOT = RegistryRoot::ClassesRoot;

// Access rights asked for when a key is opened, with the registry's numbers.
using REGSAM = std::uint32_t;
inline constexpr REGSAM KEY_READ = 0x00020019;
inline constexpr REGSAM KEY_WRITE = 0x00020006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// An opened key: where it is and the rights it was opened with. It holds no
// system resource, so there is nothing to close; dropping it is enough.
struct sRegistryKey {
    RegistryRoot root = HKEY_CURRENT_USER;
    zemCore::cString subKey;
    REGSAM access = 0;
};

// Empty when the key does not exist. An empty sub-key opens the root itself.
[[nodiscard]] std::optional<sRegistryKey> openRegistryKey(RegistryRoot root, const zemCore::cString& subKey,
                                                          REGSAM access);

// The text of a REG_SZ or REG_EXPAND_SZ value, up to its first NUL or the end
// of its data; environment references are left as stored. Empty for a missing
// key or value, an empty value and a value of any other type.
zemCore::cString readRegistryString(RegistryRoot root, const zemCore::cString& subKey,
                                    const zemCore::cString& name);

// Stores the text and a terminating NUL as a REG_SZ value under
// HKEY_CURRENT_USER. Writes nothing when the key does not exist: it is not
// created.
void writeRegistryString(const zemCore::cString& subKey, const zemCore::cString& name,
                         const zemCore::cString& value);

// Deletes the key under HKEY_CURRENT_USER with its values, but only when it
// has no sub-keys.
void deleteRegistryKey(const zemCore::cString& subKey);

// Creates the key under HKEY_CURRENT_USER with every missing level above it;
// an existing key is left as it is. True when the key exists afterwards.
bool createRegistryKey(const zemCore::cString& subKey);

// Creates the levels of the path under HKEY_CURRENT_USER one at a time, from
// the top. The path is split as a cPath splits it: '\' and '/' both separate
// levels, empty and "." levels are skipped and ".." takes away the level
// before it. Stops at the first level that cannot be created and answers
// false; the levels made before it stay. An empty path answers true.
bool createRegistryKeyPath(const zemCore::cString& path);

}  // namespace zemUtilities
