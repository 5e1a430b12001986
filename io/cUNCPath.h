#pragma once

#include "io/cPath.h"

#include "core/text/cString.h"

namespace zemIO {

class cURI;

// A location in the file system: a prefix (the server of a network
// location) and a cPath holding everything else, a drive letter included
// (/C:/dir/file.txt), the share of a network location (/share/dir) or a
// relative path (docs/a.txt). Its own text separates with '/' and writes a
// network location as "//server/share/..."; a trailing '/' marks a folder.
//
// The bridge between that text, Windows path text with backslashes
// (windowsPathText, locationFromWindowsPathText) and "file" URIs. The file
// functions of this system take neither: nativePath (nativePath.h) gives the
// text they take. Locations never fail: bad text gives empty parts. A plain
// value compared by text; used by one thread at a time.
class cUNCPath {
public:
    // The empty location.
    cUNCPath() = default;
    cUNCPath(const cString& text);
    // UTF-8 text.
    cUNCPath(const char* text);
    explicit cUNCPath(const cPath& path);
    cUNCPath(const cUNCPath& other) = default;
    // The URI's authority as the prefix and its path; the scheme is not
    // looked at.
    explicit cUNCPath(const cURI& uri);
    // A relative location resolved against a base: its own prefix, else the
    // base's; its own path when absolute, else the base's path with it
    // appended (a file base gets a sibling, a folder base a child).
    cUNCPath(const cUNCPath& base, const cUNCPath& relative);
    cUNCPath& operator=(const cUNCPath& other);
    virtual ~cUNCPath() = default;

    // Backslashes become '/'; a leading drive letter ("C:") gets a '/' in
    // front; a text beginning with two separators is a network location
    // whose prefix is the name up to the next separator. A network text sets
    // the prefix; any other text leaves it as it was.
    void parse(const cString& text);

    // "//" + prefix + path text for a network location, else the path text.
    cString toString() const;
    cString toWindowsPath() const;
    // The "file" URI, with the characters a URI must escape %-encoded.
    cURI toURI() const;
    cPath getPath() const { return mPath; }
    cString getPrefix() const { return mPrefix; }
    // The containing folder with the same prefix; the empty path when there
    // is none.
    cUNCPath getParent() const;
    // This location with the other's path appended; the other's prefix is
    // ignored.
    cUNCPath concatenate(const cUNCPath& relative) const;
    // The path's text is empty (the prefix is not looked at).
    bool isEmpty() const { return mPath.isEmpty(); }
    bool isAbsolute() const { return mPath.isAbsolute(); }
    // Prefixes equal ignoring case, path texts equal exactly.
    bool operator==(const cUNCPath& other) const;
    bool operator!=(const cUNCPath& other) const { return !(*this == other); }
    // A proper ancestor folder on the same server: only a folder location
    // can be one.
    bool isAncestorOf(const cUNCPath& other) const;

private:
    cString mPrefix;
    cPath mPath;
};

// The Windows path text: for an absolute location without prefix the path
// text without its leading '/' (/C:/dir/ gives C:\dir\, and /foo gives foo),
// otherwise the location's own text, each time with '\' for '/'. No
// long-path form; a folder keeps its trailing '\'.
cString windowsPathText(const cUNCPath& location);

// The location of a Windows path text: '\' becomes '/', a second character
// ':' gets a '/' in front, then the text is parsed as cUNCPath::parse does.
cUNCPath locationFromWindowsPathText(const cString& text);

}  // namespace zemIO
