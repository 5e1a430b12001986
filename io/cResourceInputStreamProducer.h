#pragma once

#include "io/cInputStreamProducer.h"

#include "core/text/cString.h"

#include <memory>

namespace zemCore {
class cLocale;
}

namespace zemIO {

using zemCore::cString;

// Opens the data items built into the executable (resources of type
// ZEM_DATA) by "resource:///" URIs: the URI's path without its leading '/'
// is the item's name, found without regard to case; the scheme is not looked
// at. A relative path is taken below the producer's base path. An item is
// taken in the current locale's language, or in the language that the
// resource loader falls back to when it lacks that one. The streams read the
// executable's own bytes, which live as long as the process. Immutable, so
// any number of threads may use it at once.
class cResourceInputStreamProducer : public cInputStreamProducer {
public:
    // The shared resource producer has no base path: names are whole.
    cResourceInputStreamProducer() = default;
    // The folder of the items that relative paths name, such as "lessons/"
    // (a trailing '/' is added when missing).
    explicit cResourceInputStreamProducer(const cString& basePath);

    cString getBasePath() const { return mBasePath; }

    // Null when no language has an item of that name.
    std::unique_ptr<cInputStream> open(const cURI& uri) override;
    bool exists(const cURI& uri) override;

private:
    cString itemName(const cURI& uri) const;

    cString mBasePath;
};

// A built-in data item by its name from the root ("MorphidexTerms.json",
// "lessons/index.html"; either slash kind), found without regard to case, in
// the locale's language; a locale without a code stands for the current
// language. Without such an item in any language, the file of that relative
// path in the application folder. Null when neither exists: also for a name
// that is absolute or leads out of the application folder, which names no
// file there. Any thread.
std::shared_ptr<cInputStream> openResourceStream(const cString& name, const zemCore::cLocale& locale);

// Whether openResourceStream would find the item or the file.
bool resourceExists(const cString& name, const zemCore::cLocale& locale);

}  // namespace zemIO
