#pragma once

#include "core/text/cString.h"
#include "io/cURI.h"

namespace Lumivor {

// Where shared states live: the web service that stores them, the web site
// whose "share/" addresses name them, and the search engine host whose
// redirect links may wrap such addresses. Read once at start-up from the
// preferences (readShareSettings); tests install their own.
struct sShareSettings {
    zemIO::cURI webServiceAddress;
    // Absolute, ending with "/".
    zemIO::cURI webSiteAddress;
    zemCore::cString searchRedirectHost;
};

// The setting of the program folder's preference store, else the user's,
// else the fallback: how an installation names its own addresses.
[[nodiscard]] zemCore::cString readInstallationSetting(const char16_t* key, const zemCore::cString& fallback);

// The example addresses under the reserved ".example" name, until an
// installation names its own.
[[nodiscard]] sShareSettings defaultShareSettings();
// The defaults, each replaced by the setting of the program folder's
// preference store, else the user's, when one is set:
// "sharedStateServiceAddress", "sharedStateSiteAddress",
// "sharedStateSearchRedirectHost".
[[nodiscard]] sShareSettings readShareSettings();
// The settings every function below reads; any thread.
void installShareSettings(const sShareSettings& settings);
[[nodiscard]] sShareSettings getShareSettings();

// An http or https address with a host outside the names reserved for
// examples and tests (".example", ".invalid", ".test" and "localhost" with
// their subdomains; 127.0.0.1 is a host): the built-in default names none.
[[nodiscard]] bool isConfiguredServiceAddress(const zemIO::cURI& address);

// The web site's address followed by "share/".
[[nodiscard]] zemCore::cString getSharePrefix();

// Search engines wrap a link in one redirect; a few layers are taken (a
// redirect of a redirect), deeper nesting is no share link.
inline constexpr int kMaxSearchRedirectDepth = 3;

// A share link: on the web site with the first path segment "share" (any
// case), or a search engine's redirect link to one, wrapped at most
// kMaxSearchRedirectDepth times.
[[nodiscard]] bool isShareLink(const zemIO::cURI& address);
// On the search engine's host, the path "/url", a query starting "q=" whose
// rest, up to the first "&", is a share link.
[[nodiscard]] bool isSearchRedirectLink(const zemIO::cURI& address);
// The share link a redirect link wraps, through every layer, without the
// redirects' further parameters; a copy of any other address.
[[nodiscard]] zemIO::cURI unwrapSearchRedirectLink(const zemIO::cURI& address);
// What the "Apply Bookmark URL" prompt accepts: a share link that names
// something after "share/", or six letters and digits.
[[nodiscard]] bool isValidSharedStateInput(const zemCore::cString& text);

}  // namespace Lumivor
