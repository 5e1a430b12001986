/*
 * Decides whether a page may call a registered function and runs it if so. callFunction asks
 * canCall, which finds the entry by name and hands it with the page's address to isAllowed.
 * Entries with a userDataFolder are judged by folder or https origin, the others by scheme and
 * host patterns. While a function runs, mCallingPage holds the address of the page that called it.
 */
#include "ui/cJavascriptInterface.h"

#include "host/files/files.h"

#include <algorithm>

namespace zemUI {

namespace {

bool hasScheme(const zemIO::cURI& uri, const char* scheme) {
    return uri.getScheme().compareIgnoreCase(zemCore::cString(scheme)) == 0;
}

bool matchesAnyPattern(const zemIO::cURI& uri, const std::vector<zemCore::cString>& patterns) {
    // False for an empty list, so a caller that treats no patterns as no restriction must test for
    // that first.
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const zemCore::cString& pattern) { return uri.matchesHostPattern(pattern); });
}

// The file's path with ".." and symbolic links resolved lies below the
// folder's, so that neither a "../" nor a link leads a page out of it.
bool isInsideFolder(const zemIO::cURI& uri, const zemCore::cString& folder) {
    if (folder.isEmpty())
        return false;
    // Both sides are resolved, since a link in the folder's own path would otherwise make the
    // prefixes differ. A path that cannot be resolved refuses the page.
    const auto file = host::resolvedPath(uri.getPath().toString().toStdString());
    const auto root = host::resolvedPath(folder.toStdString());
    if (!file || !root)
        return false;
    // The closing slash keeps siblings out: for the folder /data/user the prefix is /data/user/,
    // which /data/user2/a.html does not start with.
    const std::string prefix = root->ends_with('/') ? *root : *root + "/";
    return file->size() > prefix.size() && file->starts_with(prefix);
}

}  // namespace

cJavascriptInterface::~cJavascriptInterface() = default;

void cJavascriptInterface::registerFunction(const zemCore::cString& name,
                                            const sJavascriptFunction::Function& function,
                                            const std::vector<zemCore::cString>& urlPatterns, bool secureOnly) {
    sJavascriptFunction entry{function, urlPatterns, secureOnly, std::nullopt};
    mFunctions.insert_or_assign(name, std::move(entry));
}

void cJavascriptInterface::registerUserDataFunction(const zemCore::cString& name,
                                                    const sJavascriptFunction::Function& function,
                                                    const zemCore::cString& localFolder,
                                                    const std::vector<zemCore::cString>& hostPatterns) {
    // Even an empty localFolder sets the optional, so the entry still takes the user-data branch
    // of isAllowed.
    sJavascriptFunction entry{function, hostPatterns, true, localFolder};
    mFunctions.insert_or_assign(name, std::move(entry));
}

bool cJavascriptInterface::canCall(const zemCore::cString& name, const zemIO::cURI& uri) const {
    const auto found = mFunctions.find(name);
    return found != mFunctions.end() && isAllowed(uri, found->second);
}

json11::Json cJavascriptInterface::callFunction(const zemCore::cString& name, const json11::Json& args,
                                                const zemIO::cURI& uri, zemCore::cString& errorText) const {
    if (!canCall(name, uri))
        return json11::Json(0);
    // Put back after the call, also when the function throws.
    struct sCallingPage {
        zemIO::cURI& page;
        ~sCallingPage() { page = zemIO::cURI(); }
    } calling{mCallingPage};
    mCallingPage = uri;
    // The lookup cannot fail here, because canCall has just found the name.
    return mFunctions.at(name).function(args, errorText);
}

bool cJavascriptInterface::isAllowed(const zemIO::cURI& uri, const sJavascriptFunction& entry) {
    if (entry.userDataFolder) {
        // For a file page the folder alone decides; the patterns are not consulted.
        if (hasScheme(uri, "file"))
            return isInsideFolder(uri, *entry.userDataFolder);
        // As an origin: another port of the same host is another site.
        return std::any_of(entry.urlPatterns.begin(), entry.urlPatterns.end(), [&](const zemCore::cString& pattern) {
            // A pattern without a port stands for 443, so the same host on 8443 is refused.
            return uri.matchesOriginPattern(zemCore::cString("https"), pattern);
        });
    }
    if (entry.secureOnly && !hasScheme(uri, "https"))
        return false;
    // Here an empty list admits the page, while in the user-data branch above it admits no https
    // page.
    return entry.urlPatterns.empty() || matchesAnyPattern(uri, entry.urlPatterns);
}

std::size_t cJavascriptInterface::unregisterFunction(const zemCore::cString& name) {
    return mFunctions.erase(name);
}

}  // namespace zemUI
