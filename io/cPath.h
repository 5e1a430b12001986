#pragma once

#include "io/cFilename.h"

#include "core/text/cString.h"

#include <cstdint>
#include <vector>

namespace zemIO {

// A '/'-separated path, normalised once when it is parsed: backslashes
// become '/', empty and "." components go, ".." takes away the component
// before it (it stays at the front of a relative path, right after the
// root, and after another ".." or a component that begins with ".."). Two
// flags record whether the text begins at the root and whether it names a
// directory (then its text ends in '/', except the relative directory
// without components, whose text is empty).
//
// The path of every location, URI and archive entry. A drive letter or a
// server is an ordinary first component here; cUNCPath handles those. A
// plain value compared by its text; used by one thread at a time.
class cPath {
public:
    // The empty path: no text, neither flag.
    cPath() = default;
    cPath(const cString& text);
    cPath(const cPath& other) = default;
    // An absolute relative path parsed again; otherwise the base with the
    // relative path appended as by append.
    cPath(const cPath& base, const cPath& relative);
    // The entry of that name inside a directory base, or the file of that
    // name beside a file base.
    cPath(const cPath& base, const cString& name);
    cPath& operator=(const cPath& other);
    virtual ~cPath() = default;

    // Ordinal and case-sensitive on the texts; the flags are not compared.
    bool operator==(const cPath& other) const;
    bool operator!=(const cPath& other) const { return !(*this == other); }
    cPath operator+(const cPath& relative) const;

    cString toString() const { return mText; }
    bool isAbsolute() const { return mAbsolute; }
    bool isDirectory() const { return mDirectory; }
    // Empty for a directory.
    cFilename getFilename() const { return mFilename; }
    bool isEmpty() const { return mText.isEmpty(); }
    bool isRoot() const;

    // The last component; empty for the root and the empty text.
    cString getName() const;
    // The same as getName.
    cString getLastComponent() const { return getName(); }
    // The containing directory, always a directory; the empty path when
    // there is none (the root, a single relative name).
    cPath getParent() const;
    // The first component when a separator follows it ("/a/" and "a/b" give
    // a); empty otherwise.
    cString getFirstDirectoryName() const;
    // The same as getFirstDirectoryName.
    cString getFirstComponent() const { return getFirstDirectoryName(); }
    // Removes everything up to and including the first '/', count times;
    // for an absolute path the first pass removes only the root's '/'.
    cPath removeLeadingComponents(std::int32_t count) const;
    // The path without its first count components, the root counting as
    // the first of an absolute path (as in getComponents); the empty path
    // when it has no more. Unlike removeLeadingComponents, the last
    // component goes too: "a/b" without 5 components is empty, not b.
    cPath withoutFirstComponents(std::int32_t count) const;
    cPath dropFirstComponents(std::int32_t count) const { return withoutFirstComponents(count); }
    // The part after the n-th '/'; the empty path when there is no such
    // separator, nothing follows it, or n is 0 or less.
    cPath getSubpath(std::int32_t n) const;
    // The same as getSubpath.
    cPath subPathAfter(std::int32_t n) const { return getSubpath(n); }
    // The relative path that leads from this path (a file counts from its
    // directory) to the target, matching directories ignoring case; the
    // empty path when either path is relative.
    cPath relativePathTo(const cPath& target) const;
    // The component names in order; an absolute path begins with the root's
    // empty name.
    std::vector<cString> getComponents() const;
    // Throws cExceptionBase "Component index out of bounds" outside
    // 0 .. count-1.
    cString getComponent(std::int32_t index) const;
    // This path is one of the other's parents (never the other itself).
    bool isAncestorOf(const cPath& other) const;

    // An absolute path replaces this one; otherwise it is appended to this
    // directory, or replaces the last component of this file path, the way
    // a relative link replaces the last segment of a web address.
    void append(const cPath& relative);

private:
    void parseText(const cString& text);

    bool mAbsolute = false;
    bool mDirectory = false;
    cString mText;
    cFilename mFilename;
};

}  // namespace zemIO
