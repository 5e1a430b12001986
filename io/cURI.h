#pragma once

#include "io/cPath.h"

#include "core/text/cString.h"

#include <map>
#include <optional>

namespace zemIO {

// An address parsed once into scheme, scheme-specific part, authority, path,
// query and fragment; its text is composed from the parts on demand. Web
// addresses, "file" addresses of local files, "resource:///name" addresses
// of built-in data and the program's own links are all cURIs.
//
// With the decode flag set (every new URI has it), authority, path and query
// are %-decoded when parsed and authority and path %-encoded again when
// composed (URLText.h); the query is written back as stored. The path is a
// cPath, so "." and ".." are resolved when parsing. Parsing, composing and
// comparing never fail: any text gives some URI. A one-character scheme is
// taken for a drive letter and dropped ("C:/dir" has the path /dir).
//
// A plain value; used by one thread at a time.
class cURI {
public:
    cURI() = default;
    // Parses with the given decode flag; scheme and authority come out in
    // lower case.
    cURI(const cString& text, bool decode);
    cURI(const cURI& other) = default;
    // The reference resolved against the base. An empty reference gives the
    // base's parts with the decode flag set.
    cURI(const cURI& base, const cString& reference, bool decode);
    cURI(const cURI& base, const cURI& reference, bool decode);
    cURI& operator=(const cURI& other) = default;
    virtual ~cURI() = default;

    // Takes every part of the other URI but keeps this URI's decode flag.
    void assignParts(const cURI& other);

    cString getScheme() const { return mScheme; }
    cString getSchemeSpecificPart() const { return mSchemeSpecificPart; }
    cString getAuthority() const { return mAuthority; }
    cPath getPath() const { return mPath; }
    cString getQuery() const { return mQuery; }
    // With its leading '#'.
    cString getFragment() const { return mFragment; }

    // The text from the parts. A URI with a scheme writes "//" before its
    // authority, path and query whenever one of them is non-empty (also with
    // the scheme left out), so ab:/p composes as ab:///p. A URI without
    // authority, path and query writes its scheme-specific part instead.
    cString compose(bool withQuery, bool withFragment, bool withScheme) const;
    cString toString() const { return compose(true, true, true); }
    bool isEmpty() const;
    // The authority without user information (up to an '@') and port.
    cString getHost() const;
    // Whether the host fits a host pattern, ignoring case: "*" and a suffix
    // match every host that ends with the suffix (so "*.d" takes the
    // subdomains of d at any depth but not d itself, which is shorter);
    // any other pattern only the host equal to it. A lone "*" matches no
    // host; a "*" elsewhere is an ordinary character.
    bool matchesHostPattern(const cString& pattern) const;
    // The port the authority writes after the host, else the scheme's
    // default (80 for http, 443 for https); none for another scheme without
    // one, or a port that is no number from 1 to 65535.
    std::optional<int> getPort() const;
    // Whether the address lies in the origin of the scheme (ignoring case)
    // and the pattern: its host by matchesHostPattern of the pattern's host,
    // its port (getPort) that of the pattern's ":port", or the scheme's
    // default when the pattern writes none.
    bool matchesOriginPattern(const cString& scheme, const cString& pattern) const;

    // The query's parameters by name (ordinal order); a piece without '='
    // has the empty name, '+' in a value is a space, and the first
    // occurrence of a name wins.
    std::map<cString, cString> getQueryParameters() const;
    // The value of the first parameter, in name order, whose name equals the
    // given one ignoring case; empty when none.
    cString getQueryParameter(const cString& name) const;
    // A parameter with an empty value counts as absent.
    bool hasQueryParameter(const cString& name) const;

    // The composed texts are equal ignoring case; with allowSchemeSwitch an
    // "http" and an "https" URI that are otherwise equal are the same too.
    bool isSameResource(const cURI& other, bool allowSchemeSwitch) const;
    bool operator!=(const cURI& other) const { return !isSameResource(other, false); }
    // The scheme, authority and path agree (ignoring case, as isSameDocument
    // compares): query and fragment are not looked at, so this is not the
    // negation of operator!=.
    bool operator==(const cURI& other) const { return isSameDocument(other); }
    // Equal ignoring case, query and fragment.
    bool isSameDocument(const cURI& other) const;

private:
    void parse(const cString& text, bool decode);
    void resolveReference(const cURI& base, const cString& reference, bool decode);
    void normalize();

    bool mDecode = true;
    cString mScheme;
    cString mSchemeSpecificPart;
    cString mAuthority;
    cPath mPath;
    cString mQuery;
    cString mFragment;
};

}  // namespace zemIO
