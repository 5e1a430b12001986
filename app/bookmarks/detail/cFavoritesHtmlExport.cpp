/*
 * Turns chosen bookmarks and folders into one HTML page, or passes them to the manager as a pack,
 * by the format given to exportItems. On the page path exportHtml has the bookmarks shared and the
 * store saved, then cuts the template with splitHtmlTemplate and lets makeHtmlPage and the
 * recursive exportHtmlItem fill the pieces. Sharing has to come first, because a bookmark's piece
 * takes its link from the bookmark itself. The pieces are cut once per page and passed down by
 * reference, so the manager is the one thing the exporter keeps between calls.
 */
#include "app/bookmarks/detail/cFavoritesHtmlExport.h"

#include "app/bookmarks/BookmarksManagers.h"
#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/cSharedStateManager.h"
#include "app/core/CoreManagers.h"
#include "app/core/cUIManager.h"

#include "ui/dialogs/cFileChooser.h"
#include "ui/UserOption.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cWindow.h"

#include "state/cState.h"
#include "system/ResourceText.h"
#include "system/TextTags.h"
#include "system/cBase64.h"
#include "system/plainTextToHtml.h"
#include "io/TextEncoding.h"
#include "io/cExtensionFileFilter.h"
#include "io/cFileInputStream.h"
#include "io/cTextOutput.h"
#include "io/nativePath.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/text/LocalizedString.h"
#include "core/time/cDate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumivor::detail {

namespace {

using zemCore::cString;
using zemUtilities::findTag;
using zemUtilities::removeTag;
using zemUtilities::replaceTag;

// The names go to findTag without the angle brackets. The positions that come back do cover the
// brackets, so a cut after a marker starts at its end plus one.
constexpr const char* kStartDirectoryTemplate = "!--#startDirectoryTemplate";
constexpr const char* kEndDirectoryTemplate = "!--#endDirectoryTemplate";
constexpr const char* kStartDirectoryList = "!--#startDirectoryList";
constexpr const char* kEndDirectoryList = "!--#endDirectoryList";
constexpr const char* kStartBookmarkTemplate = "!--#startBookmarkTemplate";
constexpr const char* kEndBookmarkTemplate = "!--#endBookmarkTemplate";
constexpr const char* kDirectoryNameTag = "!--#directoryName";
constexpr const char* kNameTag = "!--#name";
constexpr const char* kDescriptionTag = "!--#description";
constexpr const char* kBookmarkLinkTag = "!--#bookmarkLink";
constexpr const char* kImageTag = "!--#image";
constexpr const char* kCopyrightYearTag = "!--#copyrightYear";
// "Export to Lesson needs a sharing service...".
constexpr std::int32_t kNoSharingServiceString = 1040;

// The tag's '<' and '>', both -1 when it is missing.
struct sTag {
    // The -1 also works as an input to slice, which gives an empty text for a negative start.
    std::int32_t start = -1;
    std::int32_t end = -1;
    bool found() const { return start >= 0; }
};

sTag locate(const cString& text, const char* name) {
    sTag tag;
    findTag(text, name, tag.start, tag.end);
    return tag;
}

// Units from up to, not including, to.
cString slice(const cString& text, std::int32_t from, std::int32_t to) {
    // substring takes the last unit as inclusive, hence to - 1: from 2 up to 5 copies units 2, 3
    // and 4. An empty or reversed range is caught first, since to - 1 would then lie before from.
    return from < 0 || to <= from ? cString() : text.substring(from, to - 1);
}

// A link goes into an attribute: only a web address, escaped for it. A pack
// or a reply of the web service could otherwise put script into a page that
// users pass on.
cString attributeLink(const zemIO::cURI& link) {
    const cString scheme = link.getScheme().toLower();
    if (scheme != "http" && scheme != "https") return {};
    // The ampersand has to be replaced first. Done later, it would also hit the ampersands of the
    // other entities, and a quote would end up as &amp;quot; in the page.
    return link.toString()
        .replaceAll("&", "&amp;")
        .replaceAll("<", "&lt;")
        .replaceAll(">", "&gt;")
        .replaceAll("\"", "&quot;")
        .replaceAll("'", "&#39;");
}

// Gives the whole file or nothing: when a read throws midway, the bytes gathered so far are
// dropped, so half a picture never gets into the page. The caller sees an unreadable file and an
// empty one alike.
std::string readThumbnailBytes(const zemIO::cFile& file) {
    std::string bytes;
    try {
        zemIO::cFileInputStream input(file);
        unsigned char buffer[64 * 1024];
        while (const std::size_t count = input.read(buffer, sizeof(buffer)))
            bytes.append(reinterpret_cast<const char*>(buffer), count);
    } catch (const zemCore::cExceptionBase&) {
        return {};
    }
    return bytes;
}

}  // namespace

// Works on two texts: the directory markers are positions in the whole template, the list and
// bookmark markers are positions in the folder part cut out of it, and the two must not be mixed.
// Take a folder part of A, list start, B, bookmark start, C, bookmark end, D, list end, E: the
// opening becomes AB, the bookmark piece C, the closing DE and the empty folder AE.
cFavoritesHtmlExport::HtmlTemplate cFavoritesHtmlExport::splitHtmlTemplate(const cString& text) {
    HtmlTemplate page;
    const sTag start = locate(text, kStartDirectoryTemplate);
    const sTag end = locate(text, kEndDirectoryTemplate);
    page.head = start.found() ? slice(text, 0, start.start) : cString();
    page.tail = end.found() ? slice(text, end.end + 1, text.length()) : cString();
    const cString folder = start.found() && end.found() ? slice(text, start.end + 1, end.start) : cString();

    const sTag bookmarkStart = locate(folder, kStartBookmarkTemplate);
    const sTag bookmarkEnd = locate(folder, kEndBookmarkTemplate);
    if (bookmarkStart.found())
        page.fragments.folderOpening = removeTag(slice(folder, 0, bookmarkStart.start), kStartDirectoryList, -1);
    if (bookmarkEnd.found())
        page.fragments.folderClosing = removeTag(slice(folder, bookmarkEnd.end + 1, folder.length()), kEndDirectoryList, -1);
    if (bookmarkStart.found() && bookmarkEnd.found())
        page.fragments.bookmark = slice(folder, bookmarkStart.end + 1, bookmarkEnd.start);
    const sTag listStart = locate(folder, kStartDirectoryList);
    const sTag listEnd = locate(folder, kEndDirectoryList);
    // An empty folder loses the span from list start to list end, markers included, so it shows no
    // list at all. Unless both list markers are there, the folder part is taken whole.
    page.fragments.emptyFolder = listStart.found() && listEnd.found()
                                     ? slice(folder, 0, listStart.start) + slice(folder, listEnd.end + 1, folder.length())
                                     : folder;
    return page;
}

void cFavoritesHtmlExport::exportItems(int format, const FavoriteItems& items, std::shared_ptr<zemUI::cWindow> owner) {
    if (items.empty()) return;
    if (!owner) {
        if (const auto manager = uiManager())
            owner = manager->getMainWindow();
    }
    if (format != 0 && !canShareForPage(items)) {
        // Said before a file is asked for: the page could not be made.
        mManager.report(std::make_shared<zemCore::cError>(2, zemCore::getLocalizedString(kNoSharingServiceString), cString()),
               false);
        return;
    }
    const auto chooser = zemUI::cFileChooser::create();
    chooser->addFilter(format == 0
                           ? std::make_shared<zemUtilities::cExtensionFileFilter>(cString("kbm"), cString("Lumivor Bookmarks"))
                           : std::make_shared<zemUtilities::cExtensionFileFilter>(cString("html,htm"), cString("HTML Files")));
    const zemCore::ExitStatus answer = chooser->showSaveDialog(owner, zemIO::cUNCPath());
    if (!zemUI::isAffirmativeUserOption(static_cast<zemUI::UserOption>(answer)) || chooser->getSelectedFiles().empty()) return;
    // The path can only be taken after the check above: back() on an empty selection is undefined.
    const zemIO::cFile file = chooser->getSelectedFiles().back();
    if (format == 0)
        mManager.exportPack(file, items);
    else
        exportHtml(file, items);
}

// With a service set up the links do not matter, as missing ones can still be made. Without one, a
// single bookmark with an empty link is enough for a no, also when it lies deep in a chosen
// folder, because collectFavorites lists what is below. Items that hold no bookmarks give a yes.
bool cFavoritesHtmlExport::canShareForPage(const FavoriteItems& items) const {
    const auto sharing = sharedStateManager();
    if (sharing && sharing->hasService()) return true;
    for (const FavoritePointer& state : mManager.collectFavorites(items))
        if (state && state->getLink().isEmpty()) return false;
    return true;
}

void cFavoritesHtmlExport::exportHtml(const zemIO::cFile& file, const FavoriteItems& items) {
    if (items.empty()) return;
    const auto sharing = sharedStateManager();
    if (!sharing || !sharing->shareStates(mManager.collectFavorites(items))) return;
    // Saved after the sharing, so that links the bookmarks have just been given reach the store
    // too and not only the page.
    mManager.save();
    zemIO::TextEncoding encoding = zemIO::TextEncoding::Utf8;
    const cString text = zemUtilities::readResourceText("BookmarksTemplate.html", encoding);
    // The page is complete in memory before the file is opened, so a failure while building it
    // leaves the chosen file as it was.
    const cString page = makeHtmlPage(splitHtmlTemplate(text), items);
    try {
        const std::unique_ptr<zemIO::cTextOutput> output =
            zemIO::openTextOutput(file, encoding, zemIO::BOMPolicy::OnlyUtf16);
        if (!output) throw zemCore::cExceptionBase("The file cannot be opened for writing");
        // Without this a failed print would not throw, and the handler below could not report it.
        output->setThrowOnError(true);
        output->print(page);
    } catch (const zemCore::cExceptionBase& failure) {
        // The user chose the file: a page that was not written is said so.
        mManager.report(std::make_shared<zemCore::cError>(
                   2, zemIO::displayPathText(file.getPath()) + ": " + failure.message, cString()),
               false);
    }
}

cString cFavoritesHtmlExport::makeHtmlPage(const HtmlTemplate& page, const FavoriteItems& items) const {
    cString text = page.head;
    for (const std::any& item : items) text += exportHtmlItem(item, page.fragments);
    text += page.tail;
    // Runs on the joined text, so the marker may stand in the head or in the tail of the template.
    replaceTag(text, kCopyrightYearTag, cString(std::to_string(zemCore::cDate::today().getYear())));
    return text;
}

// The item's type decides the piece: any_cast on a pointer gives null, not an exception, for
// another type, so a path is tried first and a bookmark second. Folders call back into this method
// for their children, which ends at folders without sub-folders.
cString cFavoritesHtmlExport::exportHtmlItem(const std::any& item, const HtmlFragments& fragments) const {
    if (const auto* path = std::any_cast<zemIO::cPath>(&item)) {
        const std::shared_ptr<FavoritesNode> node = mManager.getTree()->getDirectory(*path);
        if (!node) return {};
        const cString name = zemUtilities::plainTextToHtml(node->name);
        if (node->directories.empty() && node->objects.empty()) {
            cString empty = fragments.emptyFolder;
            replaceTag(empty, kDirectoryNameTag, name);
            return empty;
        }
        cString text = fragments.folderOpening;
        // The name is filled in before any child is appended. The search then sees this folder's
        // opening alone and cannot hit a marker in a child's piece.
        replaceTag(text, kDirectoryNameTag, name);
        // The child's path is built by plain joining, so the folder's own path must end with a
        // slash: "/Trips/" and "Rome" give "/Trips/Rome/". The slash added at the end keeps that
        // true one level down.
        for (const std::shared_ptr<FavoritesNode>& child : node->directories)
            text += exportHtmlItem(std::any(zemIO::cPath(path->toString() + child->name + "/")), fragments);
        for (const FavoritePointer& state : node->objects) text += exportHtmlItem(std::any(state), fragments);
        return text + fragments.folderClosing;
    }
    const auto* bookmark = std::any_cast<FavoritePointer>(&item);
    if (!bookmark || !*bookmark) return {};
    const cState& state = **bookmark;
    cString text = fragments.bookmark;
    replaceTag(text, kNameTag, zemUtilities::plainTextToHtml(state.getName()));
    replaceTag(text, kDescriptionTag, zemUtilities::plainTextToHtml(state.getDescription()));
    replaceTag(text, kBookmarkLinkTag, attributeLink(state.getLink()));
    if (!state.getThumbnail().toString().isEmpty()) {
        const std::string bytes = readThumbnailBytes(mManager.getThumbnailFile(*bookmark));
        // The picture is put into the page itself, so the page needs no files beside it. With no
        // bytes the image marker stays in the piece.
        if (!bytes.empty())
            replaceTag(text, kImageTag,
                       "data:image/png;base64," +
                           cString(zemUtilities::base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                              bytes.size(), false)));
    }
    return text;
}

}  // namespace Lumivor::detail
