#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Value types, with the numbers the registry gives them.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr std::uint32_t REG_LINK = 6;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_QWORD = 11;

// HKEY_CLASSES_ROOT is the current user's "Software\Classes": there is no
// machine-wide part to merge with, so both roots read and write one tree.
enum class RegistryRoot { CurrentUser, ClassesRoot };

enum class RegistryResult {
    Success,
    NotFound,     // the key, or the value, does not exist
    HasSubKeys,   // a key is deleted only when it has no sub-keys
    BadName,      // a name that cannot be stored, or the root itself as a key to delete
    StoreFailed,  // the store file could not be written; nothing changed
};

struct sRegistryValue {
    std::uint32_t type = REG_NONE;
    std::vector<std::uint8_t> data;  // as stored, not interpreted
};

// A value of the current user's tree that the registry answers while its
// store lacks it (see cRegistry).
struct sSystemRegistryValue {
    std::u16string subKey;
    std::u16string name;
    sRegistryValue value;
};

// The system values of this platform's desktop: "AppsUseLightTheme" under
// "Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" is the
// DWORD 1 (applications in the light mode) until the user sets it.
const std::vector<sSystemRegistryValue>& desktopSystemRegistryValues();

// The current user's registry: a tree of keys holding typed values, kept in
// one store file that every process of the user shares. Key and value names
// compare ignoring case and keep the case they were created with; sub-key
// texts separate levels with '\' and empty levels are skipped, so "a\\b\\"
// names the same key as "a\b". An empty value name is a key's default value.
//
// Every operation looks at the file's identity (device, inode, size and
// modification time) and parses it again only when that changed, so a change
// by another process is seen at once. Changes are made under an exclusive lock of "<store>.lock"
// and written atomically (a temporary file, flushed, renamed over the store),
// so writers in several processes lose nothing and readers, who take no
// lock, see either the old tree or the new one.
//
// Store format, JSON in UTF-8:
//   {"format": "lumivor-registry", "version": 1,
//    "HKEY_CURRENT_USER": <key>}
//   <key> = {"values": [{"name": text, "type": number, "data": lower-case hex}...],
//            "keys": [{"name": text, <key members>}...]}
// Sub-keys are kept in order of their upper-cased names, values in the order
// they were first set. A store that cannot be read as this format counts as
// an empty tree; the first change moves it aside to "<store>.corrupt" and
// starts afresh.
//
// System values are the few that Windows itself keeps under the current
// user and that the program reads. Nothing on this platform writes them, so
// a registry given them answers them while its store lacks them: their keys
// and the levels above exist, the values read and are listed as given, and a
// value may be set under such a key although the store has not made it yet.
// A value the store holds wins; deleting it brings the given one back.
//
// Any thread may call any operation. The parsed store is kept between calls
// while the file stays the version last read or written (any process's
// change replaces the file), and a store is rewritten only when a change
// changes something.
class cRegistry {
public:
    explicit cRegistry(std::string storePath, std::vector<sSystemRegistryValue> systemValues = {});

    // "$XDG_CONFIG_HOME/lumivor/registry.json", where a relative or empty
    // XDG_CONFIG_HOME counts as unset and means "$HOME/.config".
    static std::string defaultStorePath();

    const std::string& storePath() const { return mStorePath; }

    // Both roots exist always, also in an empty store.
    [[nodiscard]] bool keyExists(RegistryRoot root, std::u16string_view subKey) const;
    // Creates the key and every missing level above it; an existing key is
    // left as it is and answers Success.
    [[nodiscard]] RegistryResult createKey(RegistryRoot root, std::u16string_view subKey);
    // Deletes a key without sub-keys, with its values.
    [[nodiscard]] RegistryResult deleteKey(RegistryRoot root, std::u16string_view subKey);

    // Empty when the key or the value does not exist.
    [[nodiscard]] std::optional<sRegistryValue> readValue(RegistryRoot root, std::u16string_view subKey,
                                                          std::u16string_view name) const;
    // Creates or replaces the value of an existing key; NotFound when the key
    // does not exist (it is not created). A replaced value keeps the case of
    // its name.
    RegistryResult setValue(RegistryRoot root, std::u16string_view subKey, std::u16string_view name,
                            std::uint32_t type, std::span<const std::uint8_t> data);
    RegistryResult deleteValue(RegistryRoot root, std::u16string_view subKey, std::u16string_view name);

    // Empty when the key does not exist.
    [[nodiscard]] std::optional<std::vector<std::u16string>> subKeyNames(RegistryRoot root,
                                                                         std::u16string_view subKey) const;
    [[nodiscard]] std::optional<std::vector<std::u16string>> valueNames(RegistryRoot root,
                                                                        std::u16string_view subKey) const;

private:
    std::string mStorePath;
    std::vector<sSystemRegistryValue> mSystemValues;
};

// The process-wide registry, on the default store with the desktop's system
// values until replaced.
std::shared_ptr<cRegistry> registry();
// Replaces the process-wide registry (tests point it at a scratch store) and
// returns the previous one; an empty pointer brings back the default store.
std::shared_ptr<cRegistry> setRegistry(std::shared_ptr<cRegistry> replacement);

}  // namespace host
