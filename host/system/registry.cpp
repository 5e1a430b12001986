#include "host/system/registry.h"

#include "host/files/files.h"
#include "host/files/folders.h"
#include "host/text/Json.h"
#include "host/text/utf.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/uchar.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace host {
namespace {

constexpr const char* kFormat = "lumivor-registry";
constexpr int kVersion = 1;
constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";
// The registry's own limit, which also bounds every recursion over the tree.
// The store nests two levels a key, and four more around a value's members
// under the root's own two, within the 200 levels the JSON reader takes.
constexpr std::size_t kMaxDepth = 98;

struct sValueNode {
    std::u16string name;
    std::uint32_t type = REG_NONE;
    std::vector<std::uint8_t> data;
};

struct sKeyNode {
    std::u16string name;
    std::vector<sValueNode> values;  // in the order they were first set
    std::vector<sKeyNode> keys;      // ordered by lessName
};

// The registry compares names unit by unit after simple upper-casing;
// surrogates stay as they are.
char16_t upcase(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    const UChar32 upper = u_toupper(unit);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return upcase(x) == upcase(y); });
}

bool lessName(std::u16string_view a, std::u16string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return upcase(x) < upcase(y); });
}

// Names are stored as UTF-8; a name that has no exact UTF-8 form (a lone
// surrogate) is refused rather than stored changed.
std::optional<std::string> toUtf8(std::u16string_view text) {
    if (!isWellFormed(text))
        return std::nullopt;
    return utf16ToUtf8(text);
}

std::optional<std::u16string> toUtf16(std::string_view text) {
    if (!isWellFormed(text))
        return std::nullopt;
    return utf8ToUtf16(text);
}

std::string toHex(const std::vector<std::uint8_t>& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(data.size() * 2);
    for (std::uint8_t byte : data) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

std::optional<std::vector<std::uint8_t>> fromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> data;
    data.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        data.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return data;
}

// The levels of a sub-key text below the root's own tree; empty when a level
// cannot be stored.
std::optional<std::vector<std::u16string>> keyPath(RegistryRoot root, std::u16string_view subKey) {
    std::vector<std::u16string> path;
    if (root == RegistryRoot::ClassesRoot)
        path = {u"Software", u"Classes"};
    std::size_t start = 0;
    while (start <= subKey.size()) {
        std::size_t end = subKey.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = subKey.size();
        if (end > start) {
            std::u16string level(subKey.substr(start, end - start));
            if (!toUtf8(level))
                return std::nullopt;
            path.push_back(std::move(level));
        }
        start = end + 1;
    }
    if (path.size() > kMaxDepth)
        return std::nullopt;
    return path;
}

std::size_t rootLevels(RegistryRoot root) {
    return root == RegistryRoot::ClassesRoot ? 2 : 0;
}

const sKeyNode* findKey(const sKeyNode& tree, const std::vector<std::u16string>& path) {
    const sKeyNode* key = &tree;
    for (const std::u16string& level : path) {
        auto found = std::find_if(key->keys.begin(), key->keys.end(),
                                  [&](const sKeyNode& child) { return sameName(child.name, level); });
        if (found == key->keys.end())
            return nullptr;
        key = &*found;
    }
    return key;
}

sKeyNode* findKey(sKeyNode& tree, const std::vector<std::u16string>& path) {
    return const_cast<sKeyNode*>(findKey(static_cast<const sKeyNode&>(tree), path));
}

// Creates the missing levels; tells whether any was missing.
sKeyNode& makeKey(sKeyNode& tree, const std::vector<std::u16string>& path, bool& created) {
    sKeyNode* key = &tree;
    for (const std::u16string& level : path) {
        auto at = std::lower_bound(key->keys.begin(), key->keys.end(), level,
                                   [](const sKeyNode& child, const std::u16string& name) {
                                       return lessName(child.name, name);
                                   });
        if (at == key->keys.end() || !sameName(at->name, level)) {
            at = key->keys.insert(at, sKeyNode{level, {}, {}});
            created = true;
        }
        key = &*at;
    }
    return *key;
}

void appendString(std::string& out, const std::string& text) {
    json11::Json(text).dump(out);
}

void appendIndent(std::string& out, int indent) {
    out.append(static_cast<std::size_t>(indent), ' ');
}

void appendKey(std::string& out, const sKeyNode& key, int indent, const std::string* name) {
    out += "{\n";
    if (name) {
        appendIndent(out, indent + 1);
        out += "\"name\": ";
        appendString(out, *name);
        out += ",\n";
    }
    appendIndent(out, indent + 1);
    out += "\"values\": ";
    if (key.values.empty()) {
        out += "[]";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < key.values.size(); ++i) {
            const sValueNode& value = key.values[i];
            appendIndent(out, indent + 2);
            out += "{\n";
            appendIndent(out, indent + 3);
            out += "\"name\": ";
            appendString(out, *toUtf8(value.name));
            out += ",\n";
            appendIndent(out, indent + 3);
            out += "\"type\": " + std::to_string(value.type) + ",\n";
            appendIndent(out, indent + 3);
            out += "\"data\": \"" + toHex(value.data) + "\"\n";
            appendIndent(out, indent + 2);
            out += i + 1 < key.values.size() ? "},\n" : "}\n";
        }
        appendIndent(out, indent + 1);
        out += "]";
    }
    out += ",\n";
    appendIndent(out, indent + 1);
    out += "\"keys\": ";
    if (key.keys.empty()) {
        out += "[]";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < key.keys.size(); ++i) {
            appendIndent(out, indent + 2);
            const std::string childName = *toUtf8(key.keys[i].name);
            appendKey(out, key.keys[i], indent + 2, &childName);
            out += i + 1 < key.keys.size() ? ",\n" : "\n";
        }
        appendIndent(out, indent + 1);
        out += "]";
    }
    out += "\n";
    appendIndent(out, indent);
    out += "}";
}

// The store's text, one member a line and each level one space further in,
// members in the order the format gives them (not sorted by name), as every
// version of the store has been written.
std::string storeText(const sKeyNode& tree) {
    std::string text = "{\n \"format\": ";
    appendString(text, kFormat);
    text += ",\n \"version\": " + std::to_string(kVersion) + ",\n ";
    appendString(text, kCurrentUser);
    text += ": ";
    appendKey(text, tree, 1, nullptr);
    text += "\n}\n";
    return text;
}

std::optional<std::u16string> nameFromJson(const json11::Json& entry) {
    const json11::Json& name = entry["name"];
    if (!name.is_string())
        return std::nullopt;
    return toUtf16(name.string_value());
}

// A value's type: a whole number from 0 to the largest 32-bit one.
std::optional<std::uint32_t> typeFromJson(const json11::Json& type) {
    if (!type.is_number())
        return std::nullopt;
    const double number = type.number_value();
    if (!(number >= 0 && number <= UINT32_MAX) || std::floor(number) != number)
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

bool keyFromJson(const json11::Json& json, sKeyNode& key, std::size_t depth) {
    if (!json.is_object() || depth > kMaxDepth)
        return false;
    const json11::Json& values = json["values"];
    const json11::Json& keys = json["keys"];
    if (!values.is_array() || !keys.is_array())
        return false;
    for (const json11::Json& entry : values.array_items()) {
        if (!entry.is_object())
            return false;
        auto name = nameFromJson(entry);
        const auto type = typeFromJson(entry["type"]);
        const json11::Json& data = entry["data"];
        if (!name || !type || !data.is_string())
            return false;
        auto bytes = fromHex(data.string_value());
        if (!bytes)
            return false;
        const bool duplicate = std::any_of(key.values.begin(), key.values.end(),
                                           [&](const sValueNode& other) { return sameName(other.name, *name); });
        if (duplicate)
            return false;
        key.values.push_back({std::move(*name), *type, std::move(*bytes)});
    }
    for (const json11::Json& entry : keys.array_items()) {
        auto name = entry.is_object() ? nameFromJson(entry) : std::nullopt;
        if (!name || name->empty() || name->find(u'\\') != std::u16string::npos)
            return false;
        sKeyNode child;
        child.name = std::move(*name);
        if (!keyFromJson(entry, child, depth + 1))
            return false;
        key.keys.push_back(std::move(child));
    }
    // Order and uniqueness are what every lookup relies on; a hand-edited
    // store may break them, so they are restored or refused here.
    std::sort(key.keys.begin(), key.keys.end(),
              [](const sKeyNode& a, const sKeyNode& b) { return lessName(a.name, b.name); });
    auto same = std::adjacent_find(key.keys.begin(), key.keys.end(),
                                   [](const sKeyNode& a, const sKeyNode& b) { return sameName(a.name, b.name); });
    return same == key.keys.end();
}

enum class StoreState { Missing, Loaded, Corrupt, Unreadable };

struct sStore {
    StoreState state = StoreState::Missing;
    sKeyNode tree;
};

// One version of the store file. Every change replaces the file, so a new
// version is a new inode; size and modification time guard against an
// inode used again.
struct sStoreIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    friend bool operator==(const sStoreIdentity&, const sStoreIdentity&) = default;
};

sStoreIdentity identityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

struct sCachedStore {
    sStoreIdentity identity;
    std::shared_ptr<const sStore> store;
};

// The tree of each store as last read or written, by path, so that reading
// an unchanged store parses nothing.
std::mutex gStoreCacheMutex;
std::map<std::string, sCachedStore> gStoreCache;

void rememberStore(const std::string& path, const sStoreIdentity& identity, std::shared_ptr<const sStore> store) {
    std::lock_guard held(gStoreCacheMutex);
    gStoreCache[path] = sCachedStore{identity, std::move(store)};
}

std::shared_ptr<const sStore> cachedStore(const std::string& path, const sStoreIdentity& identity) {
    std::lock_guard held(gStoreCacheMutex);
    const auto found = gStoreCache.find(path);
    return found != gStoreCache.end() && found->second.identity == identity ? found->second.store : nullptr;
}

// Reads the whole file and parses it; closes the descriptor.
sStore parseStore(int fd) {
    sStore store;
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            close(fd);
            store.state = StoreState::Unreadable;
            return store;
        }
        if (count == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);

    std::string error;
    const json11::Json json = json11::Json::parse(text, error);
    store.state = StoreState::Corrupt;
    if (!error.empty() || !json.is_object() || json["format"] != json11::Json(kFormat) ||
        json["version"] != json11::Json(kVersion))
        return store;
    if (!keyFromJson(json[kCurrentUser], store.tree, 0)) {
        store.tree = {};
        return store;
    }
    store.state = StoreState::Loaded;
    return store;
}

// The store as the file holds it now: from the cache while the file is the
// version read or written last, else read and parsed. The identity is taken
// from the open file, so it names exactly the bytes read.
std::shared_ptr<const sStore> loadStore(const std::string& path) {
    auto store = std::make_shared<sStore>();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        store->state = errno == ENOENT ? StoreState::Missing : StoreState::Unreadable;
        return store;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        close(fd);
        store->state = StoreState::Unreadable;
        return store;
    }
    const sStoreIdentity identity = identityOf(status);
    if (auto cached = cachedStore(path, identity)) {
        close(fd);
        return cached;
    }
    *store = parseStore(fd);
    if (store->state == StoreState::Loaded)
        rememberStore(path, identity, store);
    return store;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Holds an exclusive lock of the store's lock file for its lifetime. The
// lock lives on a file of its own because the store file is replaced by
// every change. Each object opens the file anew, so threads of one process
// exclude each other as processes do.
class cStoreLock {
public:
    explicit cStoreLock(const std::string& storePath) {
        mFd = open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (mFd < 0)
            return;
        int result = 0;
        do {
            result = flock(mFd, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            close(mFd);
            mFd = -1;
        }
    }
    ~cStoreLock() {
        if (mFd >= 0)
            close(mFd);
    }
    cStoreLock(const cStoreLock&) = delete;
    cStoreLock& operator=(const cStoreLock&) = delete;

    bool isHeld() const { return mFd >= 0; }

private:
    int mFd = -1;
};

// Applies an edit to the tree as stored now and writes the result back when
// the edit succeeded and changed something.
using Edit = std::function<RegistryResult(sKeyNode& tree, bool& changed)>;

RegistryResult modifyStore(const std::string& path, const Edit& edit) {
    // Configuration folders are private to the user.
    if (!createDirectories(folderOf(path), 0700))
        return RegistryResult::StoreFailed;
    cStoreLock lock(path);
    if (!lock.isHeld())
        return RegistryResult::StoreFailed;
    sStore store = *loadStore(path);
    // A store that exists but cannot be read is left alone rather than
    // replaced by a tree that lacks its content.
    if (store.state == StoreState::Unreadable)
        return RegistryResult::StoreFailed;
    bool changed = false;
    const RegistryResult result = edit(store.tree, changed);
    if (result != RegistryResult::Success || !changed)
        return result;
    if (store.state == StoreState::Corrupt && rename(path.c_str(), (path + ".corrupt").c_str()) != 0)
        return RegistryResult::StoreFailed;
    const std::string text = storeText(store.tree);
    if (!writeFileAtomically(path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size())))
        return RegistryResult::StoreFailed;
    // Still under the store's lock: no other writer can have replaced the
    // file since, so the tree is what the file now holds.
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        store.state = StoreState::Loaded;
        rememberStore(path, identityOf(status), std::make_shared<const sStore>(std::move(store)));
    }
    return RegistryResult::Success;
}

std::mutex gRegistryMutex;
std::shared_ptr<cRegistry> gRegistry;

// The stored tree with the system values it lacks, for reading.
sKeyNode readTree(const std::string& storePath, const std::vector<sSystemRegistryValue>& systemValues) {
    sKeyNode tree = loadStore(storePath)->tree;
    for (const sSystemRegistryValue& system : systemValues) {
        const auto path = keyPath(RegistryRoot::CurrentUser, system.subKey);
        if (!path)
            continue;
        bool created = false;
        sKeyNode& key = makeKey(tree, *path, created);
        const bool stored = std::any_of(key.values.begin(), key.values.end(),
                                        [&](const sValueNode& value) { return sameName(value.name, system.name); });
        if (!stored)
            key.values.push_back(sValueNode{system.name, system.value.type, system.value.data});
    }
    return tree;
}

// Whether the levels name a system value's key or a key above one.
bool leadsToSystemKey(const std::vector<std::u16string>& path,
                      const std::vector<sSystemRegistryValue>& systemValues) {
    for (const sSystemRegistryValue& system : systemValues) {
        const auto systemPath = keyPath(RegistryRoot::CurrentUser, system.subKey);
        if (systemPath && path.size() <= systemPath->size() &&
            std::equal(path.begin(), path.end(), systemPath->begin(), sameName))
            return true;
    }
    return false;
}

// The names of a key's sub-keys or values (by `member`); a missing root key
// has none, any other missing key is not there.
template <typename Node>
std::optional<std::vector<std::u16string>> namesBelow(const sKeyNode& tree, RegistryRoot root,
                                                      std::u16string_view subKey,
                                                      std::vector<Node> sKeyNode::*member) {
    const auto path = keyPath(root, subKey);
    if (!path)
        return std::nullopt;
    const sKeyNode* key = findKey(tree, *path);
    if (!key)
        return path->size() == rootLevels(root) ? std::optional(std::vector<std::u16string>{}) : std::nullopt;
    std::vector<std::u16string> names;
    for (const Node& node : key->*member)
        names.push_back(node.name);
    return names;
}

}  // namespace

const std::vector<sSystemRegistryValue>& desktopSystemRegistryValues() {
    static const std::vector<sSystemRegistryValue> values = {
        {u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", u"AppsUseLightTheme",
         sRegistryValue{REG_DWORD, {1, 0, 0, 0}}},
    };
    return values;
}

cRegistry::cRegistry(std::string storePath, std::vector<sSystemRegistryValue> systemValues)
    : mStorePath(std::move(storePath)), mSystemValues(std::move(systemValues)) {}

std::string cRegistry::defaultStorePath() {
    const std::string folder = knownFolder(KnownFolder::RoamingAppData);
    return folder.empty() ? std::string() : folder + "/lumivor/registry.json";
}

bool cRegistry::keyExists(RegistryRoot root, std::u16string_view subKey) const {
    const auto path = keyPath(root, subKey);
    if (!path)
        return false;
    return path->size() == rootLevels(root) || findKey(readTree(mStorePath, mSystemValues), *path);
}

RegistryResult cRegistry::createKey(RegistryRoot root, std::u16string_view subKey) {
    const auto path = keyPath(root, subKey);
    if (!path)
        return RegistryResult::BadName;
    return modifyStore(mStorePath, [&](sKeyNode& tree, bool& changed) {
        makeKey(tree, *path, changed);
        return RegistryResult::Success;
    });
}

RegistryResult cRegistry::deleteKey(RegistryRoot root, std::u16string_view subKey) {
    auto path = keyPath(root, subKey);
    if (!path || path->size() == rootLevels(root))
        return RegistryResult::BadName;
    const std::u16string leaf = path->back();
    path->pop_back();
    return modifyStore(mStorePath, [&](sKeyNode& tree, bool& changed) {
        sKeyNode* parent = findKey(tree, *path);
        if (!parent)
            return RegistryResult::NotFound;
        auto key = std::find_if(parent->keys.begin(), parent->keys.end(),
                                [&](const sKeyNode& child) { return sameName(child.name, leaf); });
        if (key == parent->keys.end())
            return RegistryResult::NotFound;
        if (!key->keys.empty())
            return RegistryResult::HasSubKeys;
        parent->keys.erase(key);
        changed = true;
        return RegistryResult::Success;
    });
}

std::optional<sRegistryValue> cRegistry::readValue(RegistryRoot root, std::u16string_view subKey,
                                                   std::u16string_view name) const {
    const auto path = keyPath(root, subKey);
    if (!path)
        return std::nullopt;
    const sKeyNode tree = readTree(mStorePath, mSystemValues);
    const sKeyNode* key = findKey(tree, *path);
    if (!key)
        return std::nullopt;
    for (const sValueNode& value : key->values) {
        if (sameName(value.name, name))
            return sRegistryValue{value.type, value.data};
    }
    return std::nullopt;
}

RegistryResult cRegistry::setValue(RegistryRoot root, std::u16string_view subKey, std::u16string_view name,
                                   std::uint32_t type, std::span<const std::uint8_t> data) {
    const auto path = keyPath(root, subKey);
    if (!path || !toUtf8(name))
        return RegistryResult::BadName;
    // A root and the keys of system values exist always, even where the
    // store has not made them yet.
    const bool existsAlways = path->size() == rootLevels(root) || leadsToSystemKey(*path, mSystemValues);
    return modifyStore(mStorePath, [&](sKeyNode& tree, bool& changed) {
        sKeyNode* key = existsAlways ? &makeKey(tree, *path, changed) : findKey(tree, *path);
        if (!key)
            return RegistryResult::NotFound;
        auto value = std::find_if(key->values.begin(), key->values.end(),
                                  [&](const sValueNode& other) { return sameName(other.name, name); });
        if (value == key->values.end())
            value = key->values.insert(key->values.end(), sValueNode{std::u16string(name), REG_NONE, {}});
        else if (value->type == type && std::equal(value->data.begin(), value->data.end(), data.begin(), data.end()))
            return RegistryResult::Success;
        value->type = type;
        value->data.assign(data.begin(), data.end());
        changed = true;
        return RegistryResult::Success;
    });
}

RegistryResult cRegistry::deleteValue(RegistryRoot root, std::u16string_view subKey, std::u16string_view name) {
    const auto path = keyPath(root, subKey);
    if (!path)
        return RegistryResult::BadName;
    return modifyStore(mStorePath, [&](sKeyNode& tree, bool& changed) {
        sKeyNode* key = findKey(tree, *path);
        if (!key)
            return RegistryResult::NotFound;
        auto value = std::find_if(key->values.begin(), key->values.end(),
                                  [&](const sValueNode& other) { return sameName(other.name, name); });
        if (value == key->values.end())
            return RegistryResult::NotFound;
        key->values.erase(value);
        changed = true;
        return RegistryResult::Success;
    });
}

std::optional<std::vector<std::u16string>> cRegistry::subKeyNames(RegistryRoot root,
                                                                  std::u16string_view subKey) const {
    return namesBelow(readTree(mStorePath, mSystemValues), root, subKey, &sKeyNode::keys);
}

std::optional<std::vector<std::u16string>> cRegistry::valueNames(RegistryRoot root,
                                                                 std::u16string_view subKey) const {
    return namesBelow(readTree(mStorePath, mSystemValues), root, subKey, &sKeyNode::values);
}

std::shared_ptr<cRegistry> registry() {
    std::lock_guard lock(gRegistryMutex);
    if (!gRegistry)
        gRegistry = std::make_shared<cRegistry>(cRegistry::defaultStorePath(), desktopSystemRegistryValues());
    return gRegistry;
}

std::shared_ptr<cRegistry> setRegistry(std::shared_ptr<cRegistry> replacement) {
    std::lock_guard lock(gRegistryMutex);
    std::swap(gRegistry, replacement);
    return replacement;
}

}  // namespace host
