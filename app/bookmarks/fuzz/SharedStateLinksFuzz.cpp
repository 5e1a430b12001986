// Runs any text through what the program does with a link it receives (a
// click in a lesson page, a page's navigation, "-url", a link handed to the
// running instance, the "Apply Bookmark URL" prompt): the lesson view's
// length limit and its reading of "x-kvr" links, share-link recognition and
// the unwrapping of search redirects, and the prompt's test. The link is
// parsed with and without %-decoding, as the pane's events and the typed
// address give it. A crash, a sanitizer report or a broken invariant is a
// fault.

#include "app/bookmarks/SharedStateLinks.h"
#include "app/bookmarks/cLessonView.h"

#include "io/cURI.h"
#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void followLink(const zemIO::cURI& link) {
    if (Lumivor::cLessonView::writtenLength(link) > Lumivor::cLessonView::kMaxLinkLength) return;
    const zemIO::cURI target = link.getScheme().equalsIgnoreCase(zemCore::cString("x-kvr"))
                                   ? Lumivor::cLessonView::programLinkTarget(link)
                                   : link;
    const bool share = Lumivor::isShareLink(target);
    const bool redirect = Lumivor::isSearchRedirectLink(target);
    const zemIO::cURI unwrapped = Lumivor::unwrapSearchRedirectLink(target);
    // A redirect is a share link, and what it unwraps to is one itself, no
    // redirect any more.
    if (redirect && !share) std::abort();
    if (share && (!Lumivor::isShareLink(unwrapped) || Lumivor::isSearchRedirectLink(unwrapped))) std::abort();
    if (!share && unwrapped.toString() != target.toString()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zemCore::cString text(std::string(reinterpret_cast<const char*>(data), size));
    followLink(zemIO::cURI(text, true));
    followLink(zemIO::cURI(text, false));
    (void)Lumivor::isValidSharedStateInput(text);
    return 0;
}
