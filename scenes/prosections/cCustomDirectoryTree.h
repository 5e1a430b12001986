#pragma once

#include "core/cErrorProducer.h"
#include "core/text/cString.h"
#include "host/text/Json.h"
#include "io/cPath.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zemUtilities {

// A tree of named directories over shared objects, read from a directory
// JSON whose directories list their objects by name. The lists of the user
// interface show it as folders and rows. Built once on the thread that reads
// its objects, then only read; owned by a shared pointer of the objects'
// owner. The two build messages go through the tree's own error producer.
template <typename T>
class cCustomDirectoryTree : public zemCore::cErrorProducer {
public:
    struct Node {
        zemCore::cString name;
        // Ordered by code unit, as cString compares.
        std::map<zemCore::cString, zemCore::cString> data;
        std::vector<std::shared_ptr<Node>> children;
        // The same object may stand here more than once and in several
        // directories.
        std::vector<std::shared_ptr<T>> objects;
    };

    // Whether a directory's list entry names the object.
    using ObjectMatcher = std::function<bool(const T& object, const zemCore::cString& entry)>;
    using NameMapper = std::function<zemCore::cString(const zemCore::cString& name)>;
    using ObjectFunction = std::function<void(const std::shared_ptr<T>& object)>;
    // Receives the directory's path: its parent's with its name and "/".
    using DirectoryFunction = std::function<void(const zemIO::cPath& path)>;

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
        for (const std::shared_ptr<Node>& child : node->children) traverse(path, child, onObject, onDirectory);
    }

    std::shared_ptr<Node> root;
};

// One directory and, recursively, its children; empty for a null value. A
// value of another type gives a nameless, empty node, and every member of
// the wrong type falls back to nothing, as stored files rely on. Entries
// that are empty or name no object are skipped.
template <typename T>
std::shared_ptr<typename cCustomDirectoryTree<T>::Node> readDirectoryNode(
    const json11::Json& directory, const zemCore::cString& collectionKey,
    const std::vector<std::shared_ptr<T>>& objects,
    const typename cCustomDirectoryTree<T>::ObjectMatcher& matcher,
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
        const auto found = std::find_if(objects.begin(), objects.end(),
                                        [&](const std::shared_ptr<T>& object) { return matcher(*object, entry); });
        if (found != objects.end()) node->objects.push_back(*found);
    }
    for (const json11::Json& child : directory["directories"].array_items())
        if (auto childNode = readDirectoryNode<T>(child, collectionKey, objects, matcher, nameMapper))
            node->children.push_back(std::move(childNode));
    return node;
}

// The tree of the objects as the directory JSON arranges them; none for no
// objects. Objects that no directory lists go first into the root, in their
// order, with a suppressed Warning; without a directory JSON (null) every
// object lies in a nameless root, with a suppressed Information.
template <typename T>
std::unique_ptr<cCustomDirectoryTree<T>> buildProsectionDirectoryTree(
    const json11::Json& directory, const zemCore::cString& collectionKey,
    const std::vector<std::shared_ptr<T>>& objects,
    const typename cCustomDirectoryTree<T>::ObjectMatcher& matcher,
    const typename cCustomDirectoryTree<T>::NameMapper& nameMapper) {
    using Tree = cCustomDirectoryTree<T>;
    if (objects.empty()) return {};
    auto tree = std::make_unique<Tree>();
    tree->root = std::make_shared<typename Tree::Node>();
    auto node = readDirectoryNode<T>(directory, collectionKey, objects, matcher, nameMapper);
    if (!node) {
        tree->reportInformation("No directory structure specified, adding all objects to root directory", true);
        tree->root->objects = objects;
        return tree;
    }
    std::vector<std::shared_ptr<T>> orphans = objects;
    Tree::traverse(zemIO::cPath(), node,
                   [&](const std::shared_ptr<T>& object) { std::erase(orphans, object); }, {});
    if (!orphans.empty()) {
        tree->reportWarning("Orphan objects found, adding to root directory", true);
        node->objects.insert(node->objects.begin(), orphans.begin(), orphans.end());
    }
    tree->root = std::move(node);
    return tree;
}

}  // namespace zemUtilities
