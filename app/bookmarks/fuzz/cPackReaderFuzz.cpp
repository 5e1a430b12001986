// Runs any bytes through the bookmark pack reader and, for a pack it takes,
// through the import's dry run into a store that already holds one of the
// pack's folder names and bookmark names, so that the conflict and merge
// paths run too. A crash or a sanitizer report is a fault; a pack that is
// refused reads as empty.

#include "app/bookmarks/cFavoritesManager.h"

#include "state/cState.h"
#include "io/cByteSpanInputStream.h"
#include "io/cPath.h"
#include "core/cExceptionBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Lumivor::cFavoritesManager;
    try {
        auto input = std::make_shared<zemIO::cByteSpanInputStream>(std::as_bytes(std::span(data, size)));
        const cFavoritesManager::PackContent pack = cFavoritesManager::readPackStream(std::move(input));
        if (!pack.tree || !pack.archive) return 0;
        auto manager = std::make_shared<cFavoritesManager>();
        const auto& root = pack.tree->root;
        if (!root->directories.empty()) manager->addDirectory(zemIO::cPath("/"), root->directories.front()->name);
        if (!root->objects.empty()) {
            auto taken = std::make_shared<Lumivor::cState>();
            taken->setName(root->objects.front()->getName());
            // Straight into the tree: adding through the manager would save.
            manager->getTree()->root->objects.push_back(taken);
        }
        (void)manager->importItems(pack.archive, zemIO::cPath("/"), manager->getTree()->root, root, {}, {}, true);
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
