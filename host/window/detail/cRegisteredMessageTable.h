#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace host::detail {

// The names behind registerWindowMessage. Processes of one user hand such
// messages to each other, so a name must get the same id in all of them.
//
// Each name has a preferred id, a hash of its case-folded text into
// 0xC000..0xFFFF, so processes agree without talking while no two names share
// a preferred id. Collisions are settled through one file per user, read and
// appended under an exclusive flock: the first process to register a name
// writes its id there and every other process reads it back; a name whose
// preferred id is taken gets the next free one (wrapping). Entries are never
// changed or removed, so a name once known needs no further reading.
//
// Without a usable file (no path, a folder that cannot be written) the ids are
// this process's own: still equal across processes unless two names collide.
// Safe to use from any thread.
class cRegisteredMessageTable {
public:
    static constexpr std::uint32_t kFirstId = 0xC000;
    static constexpr std::uint32_t kLastId = 0xFFFF;
    // The longest name the system accepts, in UTF-16 units.
    static constexpr std::size_t kMaxNameLength = 255;

    // `filePath` empty: ids of this process only.
    explicit cRegisteredMessageTable(std::string filePath);

    // The id of `name`; 0 for an empty or over-long name, or when every id is
    // taken by other names.
    [[nodiscard]] std::uint32_t idFor(std::u16string_view name);

    [[nodiscard]] static std::uint32_t preferredId(std::u16string_view name);

private:
    // Opens the file and takes its lock; -1 when the file cannot be used.
    [[nodiscard]] int openLocked() const;
    void learnEntries(int fd);
    void appendEntry(int fd, std::uint32_t id, const std::string& key) const;
    void remember(std::uint32_t id, const std::string& key);

    std::mutex mLock;
    const std::string mFilePath;
    std::unordered_map<std::string, std::uint32_t> mIds;    // by encoded folded name
    std::unordered_map<std::uint32_t, std::string> mNames;  // the reverse
};

// The file shared by the user's processes: in $XDG_RUNTIME_DIR, which lives as
// long as the user's session (as registered ids do), else in $XDG_CONFIG_HOME,
// else in ~/.config. Empty when none of them is known.
[[nodiscard]] std::string defaultRegisteredMessageFile();

}  // namespace host::detail
