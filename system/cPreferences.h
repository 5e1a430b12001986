#pragma once

#include "io/cFile.h"
#include "io/cPath.h"

#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemUtilities {

using zemCore::cString;

// The settings kept in one file: read by top-level key or by a path into
// nested values ("window/size/0"), written by top-level key. Every setter
// saves the whole store at once and answers what the save answered; the new
// value stays in memory either way. A store made without a file lives in
// memory only and never saves.
//
// The key forms and the path forms differ where a member is null or of the
// wrong kind: a key form tells an absent key (the default) from a present
// one of another kind (false, 0, the empty text), a path form gives the
// default for both.
//
// Held by shared pointers; no lock: the users of one store serialise their
// calls.
class cPreferences {
public:
    // Bound to a copy of the file.
    explicit cPreferences(const zemIO::cFile& file);
    cPreferences(const cPreferences&) = delete;
    cPreferences& operator=(const cPreferences&) = delete;
    virtual ~cPreferences() = default;

    virtual bool hasPreferences() const = 0;
    // Replaces the content by the file's. False when the file is missing or
    // cannot be used; the content is then kept as it was.
    virtual bool load() = 0;
    // Writes the whole content to the file. False when the store has no file
    // or the file could not be written; the file then keeps what it held.
    virtual bool save() = 0;
    // The path leads to a value that is not null.
    virtual bool hasPreference(const zemIO::cPath& path) const = 0;
    // The key is present, whatever its value (null included).
    virtual bool hasPreference(const cString& key) const = 0;
    virtual bool getBool(const zemIO::cPath& path, bool defaultValue) const = 0;
    virtual bool getBool(const cString& key, bool defaultValue) const = 0;
    virtual cString getString(const zemIO::cPath& path, const cString& defaultValue) const = 0;
    virtual cString getString(const cString& key, const cString& defaultValue) const = 0;
    // One entry per element of an array, the empty text for an element that
    // is no text; an empty list when the value is no array.
    virtual std::vector<cString> getStringList(const zemIO::cPath& path) const = 0;
    virtual std::vector<cString> getStringList(const cString& key) const = 0;
    // A fraction is cut off toward zero.
    virtual int getInt(const zemIO::cPath& path, int defaultValue) const = 0;
    virtual int getInt(const cString& key, int defaultValue) const = 0;
    virtual float getFloat(const zemIO::cPath& path, float defaultValue) const = 0;
    virtual float getFloat(const cString& key, float defaultValue) const = 0;
    // 0 when the value is no array.
    virtual std::uint64_t getArraySize(const zemIO::cPath& path) const = 0;
    virtual bool setPreference(const cString& key, float value) = 0;
    virtual bool setPreference(const cString& key, int value) = 0;
    virtual bool setPreference(const cString& key, const std::vector<cString>& value) = 0;
    virtual bool setPreference(const cString& key, const cString& value) = 0;
    virtual bool setPreference(const cString& key, bool value) = 0;
    // Not supported: always throws cExceptionBase.
    virtual void deletePreference(const zemIO::cPath& path) = 0;
    // Removes the member without saving.
    virtual void deletePreference(const cString& key) = 0;
    virtual bool reload();

    // A text literal would otherwise become the bool form.
    bool setPreference(const cString& key, const char16_t* value) { return setPreference(key, cString(value)); }
    bool setPreference(const cString& key, const char* utf8) { return setPreference(key, cString(utf8)); }

    // A copy, so that callers can place other files next to it.
    zemIO::cFile file() const { return mFile; }

protected:
    zemIO::cFile mFile;
};

// The store for a file: an existing file whose extension is "json" (in any
// case) is read, a missing one gives a store bound to it that starts empty,
// a store without file comes for a file without path and for a missing file
// of another kind, and an existing file of another kind gives null.
std::shared_ptr<cPreferences> createPreferences(const zemIO::cFile& file);

}  // namespace zemUtilities
