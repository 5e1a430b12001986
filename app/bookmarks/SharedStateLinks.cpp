/*
 * Decides whether an address or a typed text names a shared state, judged against one set of
 * addresses held for the whole process. readShareSettings gathers that set but does not put it in
 * force; until installShareSettings stores it, the link tests work with the defaults. Those tests
 * share one bounded walk, which peels search redirects off an address until a link on the web site
 * appears. The settings are copied out under a lock, so callers need no locking of their own.
 */
#include "app/bookmarks/SharedStateLinks.h"

#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"
#include "io/cPath.h"

#include <mutex>
#include <optional>
#include <regex>
#include <string>

namespace Lumivor {
namespace {

using zemCore::cString;
using zemIO::cURI;

std::mutex& settingsLock() {
    static std::mutex lock;
    return lock;
}

// The caller holds settingsLock() for as long as it uses the reference, as installShareSettings
// and getShareSettings do.
sShareSettings& installedSettings() {
    static sShareSettings settings = defaultShareSettings();
    return settings;
}

// The text between the leading "/" and the next "/", or before the first
// "/" of a relative path; empty when no further "/" closes it.
cString firstSegment(const cString& path) {
    const std::int32_t start = path.startsWith(cString(u"/")) ? 1 : 0;
    const std::int32_t end = path.indexOf(u'/', start);
    // The second index of substring is inclusive, hence end - 1: in "/share/Ab12" start is 1 and
    // end is 6, so indexes 1 to 5 give "share". "/share" alone has no closing slash and gives the
    // empty text.
    return end <= start ? cString() : path.substring(start, end - 1);
}

bool isDirectShareLink(const cURI& address) {
    return address.getAuthority() == getShareSettings().webSiteAddress.getAuthority() &&
           firstSegment(address.getPath().toString()).equalsIgnoreCase(cString(u"share"));
}

// The address one search redirect wraps, without the redirect's further
// parameters (from the first "&" on); none when the address is no redirect
// of the search engine's host.
std::optional<cURI> redirectTarget(const cURI& address) {
    const cString query = address.getQuery();
    if (!address.getAuthority().equalsIgnoreCase(getShareSettings().searchRedirectHost) ||
        !address.getPath().toString().equalsIgnoreCase(cString(u"/url")) || !query.startsWithIgnoreCase(cString(u"q=")))
        return std::nullopt;
    cString target = query.substring(2);
    const std::int32_t parameters = target.indexOf(u'&');
    // With "&" directly after "q=" the inclusive end would be -1, so that case gets the empty text
    // without calling substring.
    if (parameters >= 0) target = parameters == 0 ? cString() : target.substring(0, parameters - 1);
    return cURI(target, true);
}

// The share link itself, or the one behind at most kMaxSearchRedirectDepth
// redirects. A loop, not recursion: a link of thousands of layers costs
// the few layers looked at, not the stack.
std::optional<cURI> shareLinkBehindRedirects(const cURI& address) {
    cURI current = address;
    for (int layer = 0;; ++layer) {
        if (isDirectShareLink(current)) return current;
        // Comes after the link test, so layers 0 to 2 may unwrap and layer 3 may still match: a
        // link wrapped three times is found, one wrapped four times is not.
        if (layer == kMaxSearchRedirectDepth) return std::nullopt;
        std::optional<cURI> target = redirectTarget(current);
        if (!target) return std::nullopt;
        current = std::move(*target);
    }
}

}  // namespace

cString readInstallationSetting(const char16_t* key, const cString& fallback) {
    for (const auto& store : {zemUtilities::getPreferences(zemIO::SpecialFolder::Application),
                              zemUtilities::getUserPreferences()}) {
        if (!store) continue;
        const cString value = store->getString(cString(key), cString());
        // An empty value counts as not set, so the search goes on to the user's store and then to
        // the fallback.
        if (!value.isEmpty()) return value;
    }
    return fallback;
}

sShareSettings defaultShareSettings() {
    return {cURI(cString(u"https://api.korvane.example/"), true), cURI(cString(u"https://www.korvane.example/"), true),
            cString(u"www.search.example")};
}

sShareSettings readShareSettings() {
    const sShareSettings defaults = defaultShareSettings();
    return {cURI(readInstallationSetting(u"sharedStateServiceAddress", defaults.webServiceAddress.toString()), true),
            cURI(readInstallationSetting(u"sharedStateSiteAddress", defaults.webSiteAddress.toString()), true),
            readInstallationSetting(u"sharedStateSearchRedirectHost", defaults.searchRedirectHost)};
}

void installShareSettings(const sShareSettings& settings) {
    std::lock_guard held(settingsLock());
    installedSettings() = settings;
}

sShareSettings getShareSettings() {
    std::lock_guard held(settingsLock());
    return installedSettings();
}

bool isConfiguredServiceAddress(const cURI& address) {
    const cString scheme = address.getScheme().toLower();
    if (scheme != "http" && scheme != "https") return false;
    cString host = address.getHost().toLower();
    // Drops the final dot of a fully qualified name, which would otherwise slip past the
    // comparisons below: "localhost." has 10 characters, so indexes 0 to 8 are kept.
    if (host.endsWith(cString(u"."))) host = host.substring(0, host.length() - 2);
    if (host.isEmpty()) return false;
    for (const char16_t* reserved : {u"example", u"invalid", u"test", u"localhost"})
        if (host == cString(reserved) || host.endsWith(cString(u".") + reserved)) return false;
    return true;
}

cString getSharePrefix() {
    // Plain joining of texts: without the site address's closing "/" the host name would run into
    // "share/".
    return getShareSettings().webSiteAddress.toString() + u"share/";
}

bool isShareLink(const cURI& address) {
    return shareLinkBehindRedirects(address).has_value();
}

bool isSearchRedirectLink(const cURI& address) {
    // The first test rules out a direct share link, the second a redirect that leads elsewhere or
    // is nested too deeply.
    return redirectTarget(address).has_value() && isShareLink(address);
}

cURI unwrapSearchRedirectLink(const cURI& address) {
    return shareLinkBehindRedirects(address).value_or(address);
}

bool isValidSharedStateInput(const cString& text) {
    const cURI address(text, true);
    if (isShareLink(address)) {
        const cString path = address.getPath().toString();
        // "/share/" alone names nothing and is refused; "/share/Ab12" passes.
        if (path.startsWithIgnoreCase(cString(u"/share/"))) return !path.endsWithIgnoreCase(cString(u"/share/"));
        return !path.isEmpty() && !path.endsWith(cString(u"/"));
    }
    static const std::regex identifier("[a-zA-Z0-9]+", std::regex::ECMAScript);
    // The length is tested first, so longer text never reaches the expression, which has to match
    // the whole text: "Ab12c3" passes, "Ab-2c3" does not.
    return text.length() == 6 && std::regex_match(std::string(text.utf8()), identifier);
}

}  // namespace Lumivor
