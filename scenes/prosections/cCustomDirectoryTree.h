#pragma once

#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "host/text/Json.h"
#include "io/cPath.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace zemUtilities {

// A tree of named folders over shared objects: the bookmark folders of the
// favorites store and the folder structure of prosection series. Folders are
// addressed by absolute paths ending in "/" ("/" is the root, "/A/B/" folder B
// inside A); names compare exactly and the first sub-folder of a name wins,
// so two siblings of one name leave the second unreachable by path (callers
// check names first). The tree keeps no invariant of its objects: callers
// keep each object in one folder. Used by one thread at a time, without a
// lock; owned by a shared pointer of the objects' owner. Lookups never
// throw; the moves throw cExceptionBase and leave the tree unchanged.
template <typename T>
class cCustomDirectoryTree : public zemCore::cErrorProducer {
public:
    struct Node {
        zemCore::cString name;
        // Ordered by code unit, as cString compares.
        std::map<zemCore::cString, zemCore::cString> data;
        std::vector<std::shared_ptr<Node>> directories;
        // The same object may stand here more than once and in several
        // directories.
        std::vector<std::shared_ptr<T>> objects;
        // False marks a locked folder.
        bool editable = true;
    };

    // (index where the item now stands, the folder holding it, its index
    // before the move).
    struct MoveResult {
        std::size_t newIndex;
        std::shared_ptr<Node> node;
        std::size_t oldIndex;
    };
    // {index, the new folder}: index -1 for a missing parent, the existing
    // folder's index and no node for a taken name.
    struct AddResult {
        std::size_t index;
        std::shared_ptr<Node> node;
    };

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Whether a directory's list entry names the object.
    using ObjectMatcher = std::function<bool(const T& object, const zemCore::cString& entry)>;
    // The object a directory's list entry names, or null; what a reader of
    // many objects uses to find each in one look-up.
    using ObjectFinder = std::function<std::shared_ptr<T>(const zemCore::cString& entry)>;
    using NameMapper = std::function<zemCore::cString(const zemCore::cString& name)>;
    using ObjectFunction = std::function<void(const std::shared_ptr<T>& object)>;
    // Receives the directory's path: its parent's with its name and "/".
    using DirectoryFunction = std::function<void(const zemIO::cPath& path)>;
    using PathObjectFunction = std::function<void(const std::shared_ptr<T>& object, const zemIO::cPath& path)>;
    // The text a folder's list names the object by.
    using IdentifierFunction = std::function<zemCore::cString(const T& object)>;
    // Whether a folder's data entry (key, value) is written; none keeps all.
    using DataFilter = std::function<bool(const zemCore::cString& key, const zemCore::cString& value)>;

    cCustomDirectoryTree() : root(std::make_shared<Node>()) {}
    ~cCustomDirectoryTree() override = default;

    // Depth first: a directory's own objects before those of its children.
    // Either function may be empty.
    static void traverse(const zemIO::cPath& parentPath, const std::shared_ptr<Node>& node,
                         const ObjectFunction& onObject, const DirectoryFunction& onDirectory) {
        if (!node) return;
        zemIO::cPath path = parentPath;
        path.append(zemIO::cPath(node->name + "/"));
        if (onDirectory) onDirectory(path);
        if (onObject)
            for (const std::shared_ptr<T>& object : node->objects) onObject(object);
        for (const std::shared_ptr<Node>& child : node->directories) traverse(path, child, onObject, onDirectory);
    }

    static zemIO::cPath childPath(const zemIO::cPath& parent, const zemCore::cString& name) {
        return zemIO::cPath(parent, zemIO::cPath(name + "/"));
    }

    static std::shared_ptr<Node> findChildDirectory(const std::shared_ptr<Node>& node, const zemCore::cString& name) {
        if (!node) return {};
        for (const std::shared_ptr<Node>& child : node->directories)
            if (child->name == name) return child;
        return {};
    }

    // A null start is the root; a relative path resolves below the start.
    std::shared_ptr<Node> getDirectory(const zemIO::cPath& path, std::shared_ptr<Node> start = {}) const {
        std::shared_ptr<Node> node = start ? std::move(start) : root;
        if (path.isAbsolute()) node = root;
        for (const zemCore::cString& component : path.getComponents()) {
            if (component.isEmpty()) continue;
            node = findChildDirectory(node, component);
            if (!node) return {};
        }
        return node;
    }

    AddResult addDirectory(const zemIO::cPath& parentPath, const zemCore::cString& name) {
        const std::shared_ptr<Node> parent = getDirectory(parentPath);
        if (!parent) return {npos, {}};
        if (auto existing = findChildDirectory(parent, name)) return {indexOfDirectory(existing, parent), {}};
        auto node = std::make_shared<Node>();
        node->name = name;
        parent->directories.push_back(node);
        return {parent->directories.size() - 1, node};
    }

    // The list's size when absent.
    static std::size_t indexOfDirectory(const std::shared_ptr<Node>& child, const std::shared_ptr<Node>& parent) {
        const auto& list = parent->directories;
        return static_cast<std::size_t>(std::find(list.begin(), list.end(), child) - list.begin());
    }

    // With countDirectories the object's row in a list of the sub-folders
    // followed by the objects.
    static std::size_t indexOfObject(const std::shared_ptr<T>& object, const std::shared_ptr<Node>& node,
                                     bool countDirectories) {
        const auto& list = node->objects;
        const auto index = static_cast<std::size_t>(std::find(list.begin(), list.end(), object) - list.begin());
        return countDirectories ? index + node->directories.size() : index;
    }

    // The same source and destination reorder the folder in its parent,
    // index counted before the removal; else it goes into the destination at
    // min(index, its sub-folder count). npos is the end.
    MoveResult moveDirectory(const zemIO::cPath& source, const zemIO::cPath& destination, std::size_t index) {
        if (source.toString() == "/") throw zemCore::cExceptionBase("moveDirectory - Cannot move root directory");
        const std::shared_ptr<Node> node = getDirectory(source);
        if (!node || node == root) throw zemCore::cExceptionBase("moveDirectory - Invalid source path: " + source.toString());
        const std::shared_ptr<Node> parent = getDirectory(source.getParent());
        if (!parent) throw zemCore::cExceptionBase("moveDirectory - Invalid source path: " + source.toString());
        const std::size_t old = indexOfDirectory(node, parent);
        if (source.toString() == destination.toString()) {
            auto& list = parent->directories;
            const std::size_t wanted = index == npos ? list.size() : index;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(old));
            const std::size_t at = std::min(wanted > old ? wanted - 1 : wanted, list.size());
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), node);
            return {at, parent, old};
        }
        const std::shared_ptr<Node> target = getDirectory(destination);
        // Into itself or below itself would cut the sub-tree off the root.
        if (!target || holds(node, target))
            throw zemCore::cExceptionBase("moveDirectory - Invalid destination path: " + destination.toString());
        parent->directories.erase(parent->directories.begin() + static_cast<std::ptrdiff_t>(old));
        const std::size_t at = std::min(index, target->directories.size());
        target->directories.insert(target->directories.begin() + static_cast<std::ptrdiff_t>(at), node);
        return {at, target, old};
    }

    // As moveDirectory, for an object of the source folder.
    MoveResult moveObject(const std::shared_ptr<T>& object, const zemIO::cPath& source,
                          const zemIO::cPath& destination, std::size_t index) {
        const std::shared_ptr<Node> folder = getDirectory(source);
        if (!folder) throw zemCore::cExceptionBase("moveObject - Invalid source path: " + source.toString());
        const std::size_t old = indexOfObject(object, folder, false);
        if (old == folder->objects.size())
            throw zemCore::cExceptionBase("moveObject - Invalid source path: " + source.toString());
        if (source.toString() == destination.toString()) {
            auto& list = folder->objects;
            const std::size_t wanted = index == npos ? list.size() : index;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(old));
            const std::size_t at = std::min(wanted > old ? wanted - 1 : wanted, list.size());
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), object);
            return {at, folder, old};
        }
        const std::shared_ptr<Node> target = getDirectory(destination);
        if (!target) throw zemCore::cExceptionBase("moveObject - Invalid destination path: " + destination.toString());
        folder->objects.erase(folder->objects.begin() + static_cast<std::ptrdiff_t>(old));
        const std::size_t at = std::min(index, target->objects.size());
        target->objects.insert(target->objects.begin() + static_cast<std::ptrdiff_t>(at), object);
        return {at, target, old};
    }

    // Recursive: pre-order, a folder's own objects before its sub-folders'.
    std::vector<std::shared_ptr<T>> getObjects(const zemIO::cPath& path, bool recursive) const {
        std::vector<std::shared_ptr<T>> result;
        if (const auto node = getDirectory(path)) collectObjects(node, recursive, result);
        return result;
    }

    // Recursive: each path followed at once by the paths below it.
    std::vector<zemIO::cPath> getDirectoryPaths(const zemIO::cPath& path, bool recursive) const {
        std::vector<zemIO::cPath> result;
        if (const auto node = getDirectory(path)) collectPaths(path, node, recursive, result);
        return result;
    }

    // From "/": for each folder its path, then its objects, then its
    // sub-folders. Either function may be empty.
    void forEach(const ObjectFunction& onObject, const DirectoryFunction& onDirectory) const {
        visit(zemIO::cPath("/"), root, onObject, onDirectory);
    }

    // Bottom-up below the node: sub-folders last to first, then the node's
    // objects last to first. The function may erase the object it is given
    // from the node's list.
    static void forEachObjectReversed(const zemIO::cPath& path, const std::shared_ptr<Node>& node,
                                      const PathObjectFunction& function) {
        if (!node) return;
        const auto directories = node->directories;
        for (auto child = directories.rbegin(); child != directories.rend(); ++child)
            forEachObjectReversed(childPath(path, (*child)->name), *child, function);
        const auto objects = node->objects;
        for (auto object = objects.rbegin(); object != objects.rend(); ++object) function(*object, path);
    }

    // The root's folder object, objects listed under the key; null without
    // a root.
    json11::Json toJson(const zemCore::cString& objectsKey, const IdentifierFunction& identifier,
                        const DataFilter& filter) const {
        return root ? writeNode(root, objectsKey, identifier, filter) : json11::Json();
    }

    // "name" unless empty, "data" when an entry passes the filter, the
    // objects key when it holds objects, "directories" when it has
    // sub-folders; members come out in byte order of their keys.
    static json11::Json writeNode(const std::shared_ptr<Node>& node, const zemCore::cString& objectsKey,
                                  const IdentifierFunction& identifier, const DataFilter& filter) {
        json11::Json::object folder;
        if (!node->name.isEmpty()) folder["name"] = node->name.utf8();
        json11::Json::object data;
        for (const auto& [key, value] : node->data)
            if (!filter || filter(key, value)) data[key.utf8()] = value.utf8();
        if (!data.empty()) folder["data"] = std::move(data);
        if (!node->objects.empty()) {
            json11::Json::array objects;
            for (const std::shared_ptr<T>& object : node->objects) objects.emplace_back(identifier(*object).utf8());
            folder[objectsKey.utf8()] = std::move(objects);
        }
        if (!node->directories.empty()) {
            json11::Json::array directories;
            for (const std::shared_ptr<Node>& child : node->directories)
                directories.push_back(writeNode(child, objectsKey, identifier, filter));
            folder["directories"] = std::move(directories);
        }
        return folder;
    }

    // Made by the constructor; the readers below fill it.
    std::shared_ptr<Node> root;

private:
    static bool holds(const std::shared_ptr<Node>& node, const std::shared_ptr<Node>& other) {
        if (node == other) return true;
        for (const std::shared_ptr<Node>& child : node->directories)
            if (holds(child, other)) return true;
        return false;
    }
    static void collectObjects(const std::shared_ptr<Node>& node, bool recursive, std::vector<std::shared_ptr<T>>& out) {
        out.insert(out.end(), node->objects.begin(), node->objects.end());
        if (recursive)
            for (const std::shared_ptr<Node>& child : node->directories) collectObjects(child, true, out);
    }
    static void collectPaths(const zemIO::cPath& path, const std::shared_ptr<Node>& node, bool recursive,
                             std::vector<zemIO::cPath>& out) {
        for (const std::shared_ptr<Node>& child : node->directories) {
            out.push_back(childPath(path, child->name));
            if (recursive) collectPaths(out.back(), child, true, out);
        }
    }
    static void visit(const zemIO::cPath& path, const std::shared_ptr<Node>& node, const ObjectFunction& onObject,
                      const DirectoryFunction& onDirectory) {
        if (onDirectory) onDirectory(path);
        if (onObject)
            for (const std::shared_ptr<T>& object : node->objects) onObject(object);
        for (const std::shared_ptr<Node>& child : node->directories)
            visit(childPath(path, child->name), child, onObject, onDirectory);
    }
};

// One directory and, recursively, its children; empty for a null value. A
// value of another type gives a nameless, empty node, and every member of
// the wrong type falls back to nothing, as stored files rely on. Entries
// that are empty or name no object are skipped.
template <typename T>
std::shared_ptr<typename cCustomDirectoryTree<T>::Node> readDirectoryNode(
    const json11::Json& directory, const zemCore::cString& collectionKey,
    const typename cCustomDirectoryTree<T>::ObjectFinder& finder,
    const typename cCustomDirectoryTree<T>::NameMapper& nameMapper) {
    using Node = typename cCustomDirectoryTree<T>::Node;
    if (directory.is_null()) return {};
    auto node = std::make_shared<Node>();
    const zemCore::cString name(directory["name"].string_value());
    node->name = nameMapper ? nameMapper(name) : name;
    if (directory["data"].is_object())
        for (const auto& [key, value] : directory["data"].object_items())
            node->data[zemCore::cString(key)] = zemCore::cString(value.string_value());
    for (const json11::Json& item : directory[std::string(collectionKey.utf8())].array_items()) {
        const zemCore::cString entry(item.string_value());
        if (entry.isEmpty()) continue;
        if (auto found = finder(entry)) node->objects.push_back(std::move(found));
    }
    for (const json11::Json& child : directory["directories"].array_items())
        if (auto childNode = readDirectoryNode<T>(child, collectionKey, finder, nameMapper))
            node->directories.push_back(std::move(childNode));
    return node;
}

// The same, each entry naming the first object the matcher accepts.
template <typename T>
std::shared_ptr<typename cCustomDirectoryTree<T>::Node> readDirectoryNode(
    const json11::Json& directory, const zemCore::cString& collectionKey,
    const std::vector<std::shared_ptr<T>>& objects,
    const typename cCustomDirectoryTree<T>::ObjectMatcher& matcher,
    const typename cCustomDirectoryTree<T>::NameMapper& nameMapper) {
    return readDirectoryNode<T>(
        directory, collectionKey,
        [&](const zemCore::cString& entry) -> std::shared_ptr<T> {
            const auto found = std::find_if(objects.begin(), objects.end(),
                                            [&](const std::shared_ptr<T>& object) { return matcher(*object, entry); });
            return found == objects.end() ? nullptr : *found;
        },
        nameMapper);
}

// The tree of the objects as the directory JSON arranges them; none for no
// objects. Objects that no directory lists go first into the root, in their
// order, with a suppressed Warning; without a directory JSON (null) every
// object lies in a nameless root, with a suppressed Information.
template <typename T>
std::unique_ptr<cCustomDirectoryTree<T>> buildProsectionDirectoryTree(
    const json11::Json& directory, const zemCore::cString& collectionKey,
    const std::vector<std::shared_ptr<T>>& objects,
    const typename cCustomDirectoryTree<T>::ObjectFinder& finder,
    const typename cCustomDirectoryTree<T>::NameMapper& nameMapper) {
    using Tree = cCustomDirectoryTree<T>;
    if (objects.empty()) return {};
    auto tree = std::make_unique<Tree>();
    auto node = readDirectoryNode<T>(directory, collectionKey, finder, nameMapper);
    if (!node) {
        tree->reportInformation("No directory structure specified, adding all objects to root directory", true);
        tree->root->objects = objects;
        return tree;
    }
    std::unordered_set<const T*> placed;
    Tree::traverse(zemIO::cPath(), node, [&](const std::shared_ptr<T>& object) { placed.insert(object.get()); }, {});
    std::vector<std::shared_ptr<T>> orphans;
    for (const std::shared_ptr<T>& object : objects)
        if (!placed.contains(object.get())) orphans.push_back(object);
    if (!orphans.empty()) {
        tree->reportWarning("Orphan objects found, adding to root directory", true);
        node->objects.insert(node->objects.begin(), orphans.begin(), orphans.end());
    }
    tree->root = std::move(node);
    return tree;
}

// The same, each entry naming the first object the matcher accepts.
template <typename T>
std::unique_ptr<cCustomDirectoryTree<T>> buildProsectionDirectoryTree(
    const json11::Json& directory, const zemCore::cString& collectionKey,
    const std::vector<std::shared_ptr<T>>& objects,
    const typename cCustomDirectoryTree<T>::ObjectMatcher& matcher,
    const typename cCustomDirectoryTree<T>::NameMapper& nameMapper) {
    return buildProsectionDirectoryTree<T>(
        directory, collectionKey, objects,
        typename cCustomDirectoryTree<T>::ObjectFinder([&](const zemCore::cString& entry) -> std::shared_ptr<T> {
            const auto found = std::find_if(objects.begin(), objects.end(),
                                            [&](const std::shared_ptr<T>& object) { return matcher(*object, entry); });
            return found == objects.end() ? nullptr : *found;
        }),
        nameMapper);
}

}  // namespace zemUtilities
