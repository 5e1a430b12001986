#pragma once

#include "app/bookmarks/detail/FavoritesTypes.h"

#include "core/text/cString.h"

#include <any>
#include <memory>

namespace zemIO {
class cFile;
}
namespace zemUI {
class cWindow;
}

namespace Lumivor {

class cFavoritesManager;

namespace detail {

// The export of chosen bookmarks and folders: the save dialog that leads to
// a pack or a page, and the HTML page made from the data item
// "BookmarksTemplate.html". Reads the store through its manager, which it
// belongs to; main thread.
class cFavoritesHtmlExport {
public:
    // What an exported page is made of, cut from a template whose marker
    // comments ("<!--#name -->") mark the places: the text before and after
    // the folder template, and the four pieces each item is made from.
    struct HtmlFragments {
        zemCore::cString folderOpening;
        zemCore::cString folderClosing;
        zemCore::cString emptyFolder;
        zemCore::cString bookmark;
    };
    struct HtmlTemplate {
        zemCore::cString head;
        zemCore::cString tail;
        HtmlFragments fragments;
    };

    explicit cFavoritesHtmlExport(cFavoritesManager& manager) : mManager(manager) {}

    // Missing markers give empty or partial pieces.
    static HtmlTemplate splitHtmlTemplate(const zemCore::cString& text);
    // Nothing for no items. The save dialog (format 0: a ".kbm" pack, 1: an
    // HTML page) over the owner, else the UI manager's main window; a choice
    // goes to the manager's exportPack or to exportHtml. A page whose
    // bookmarks need links while no sharing service is set up is refused
    // first, with a report (string 1040), and no dialog.
    void exportItems(int format, const FavoriteItems& items, std::shared_ptr<zemUI::cWindow> owner);
    // A sharing service is set up (KVRProperty::SharedStateManager), or every
    // bookmark of the items has its link already.
    bool canShareForPage(const FavoriteItems& items) const;
    // Nothing for no items. The items' bookmarks are shared first
    // (KVRProperty::SharedStateManager), so that each links to its view; unless
    // every one has its link, nothing is written or saved. Then the store is
    // saved and the page of "BookmarksTemplate.html" replaces the file, in the
    // template's encoding.
    void exportHtml(const zemIO::cFile& file, const FavoriteItems& items);
    // The template's head, each item's piece, the tail; the first year
    // marker holds the local year.
    zemCore::cString makeHtmlPage(const HtmlTemplate& page, const FavoriteItems& items) const;
    // A folder: its opening with its name, its sub-folders' and bookmarks'
    // pieces and its closing, or the empty folder's piece; a bookmark: its
    // name, description, share link and thumbnail as a data address. Every
    // text is escaped, and a link that is no http or https address is left
    // out. Markers not replaced stay. Empty for a missing folder or another
    // item.
    zemCore::cString exportHtmlItem(const std::any& item, const HtmlFragments& fragments) const;

private:
    cFavoritesManager& mManager;
};

}  // namespace detail
}  // namespace Lumivor
