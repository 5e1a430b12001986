/*
 * Asks the listeners for a replacement address, going on while the variable they write into is
 * still empty.
 */
#include "html/cHyperlinkEventProducer.h"

namespace zemUI {

zemIO::cURI cHyperlinkEventProducer::fireLoadError(const zemIO::cURI& failed, HyperlinkErrorType errorType) {
    zemIO::cURI replacement;
    if (!mLinkEventsEnabled)
        return replacement;
    loadErrorEvent.fireWhile([&] { return replacement.isEmpty(); }, failed, errorType, replacement);
    return replacement;
}

}  // namespace zemUI
