#pragma once

#include "system/cFileWriterThread.h"
#include "system/cPreferences.h"

#include "host/text/Json.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace zemUtilities {

// The store of a preferences file holding one JSON object. The file is
// written as UTF-8 without a byte-order mark in the indented layout
// (dumpJSONPretty), members in byte order of their keys; a store without
// members writes an empty file. Reading accepts a mark and comments, and an
// empty file reads as a store without members.
//
// A file that exists but cannot be used (unreadable, no JSON, or JSON that is
// no object) is reported as an error and never silently replaced: the next
// save first moves it aside to the same name with ".bad" appended. Saves
// replace the file atomically, so a crash or a full disk leaves the old file.
//
// Keys are the members' UTF-8 names, compared byte by byte and
// case-sensitively.
class cPreferencesJSON : public cPreferences {
public:
    // In memory, without members.
    cPreferencesJSON();
    // In memory, holding the object's members; any other value gives none.
    explicit cPreferencesJSON(const json11::Json& object);
    // Bound to the file; nothing is read until load.
    explicit cPreferencesJSON(const zemIO::cFile& file);
    ~cPreferencesJSON() override;

    bool hasPreferences() const override;
    bool load() override;
    bool save() override;
    bool hasPreference(const zemIO::cPath& path) const override;
    bool hasPreference(const cString& key) const override;
    bool getBool(const zemIO::cPath& path, bool defaultValue) const override;
    bool getBool(const cString& key, bool defaultValue) const override;
    cString getString(const zemIO::cPath& path, const cString& defaultValue) const override;
    cString getString(const cString& key, const cString& defaultValue) const override;
    std::vector<cString> getStringList(const zemIO::cPath& path) const override;
    std::vector<cString> getStringList(const cString& key) const override;
    int getInt(const zemIO::cPath& path, int defaultValue) const override;
    int getInt(const cString& key, int defaultValue) const override;
    float getFloat(const zemIO::cPath& path, float defaultValue) const override;
    float getFloat(const cString& key, float defaultValue) const override;
    std::uint64_t getArraySize(const zemIO::cPath& path) const override;
    using cPreferences::setPreference;
    bool setPreference(const cString& key, float value) override;
    bool setPreference(const cString& key, int value) override;
    bool setPreference(const cString& key, const std::vector<cString>& value) override;
    bool setPreference(const cString& key, const cString& value) override;
    bool setPreference(const cString& key, bool value) override;
    void deletePreference(const zemIO::cPath& path) override;
    void deletePreference(const cString& key) override;

    // While on, a save hands the file's bytes to a writer thread of the
    // store's own and returns true at once, so that the saver does not wait
    // for the disk; a write that fails there leaves the old file whole.
    // While off (at construction), a save returns once its bytes, and every
    // save handed over before them, are written.
    void setSavesBeside(bool beside) { mSavesBeside = beside; }
    // True once every save handed over is written, within the limit.
    bool waitForSaves(std::chrono::milliseconds limit);

    // JSON null when the key is absent.
    json11::Json getJSON(const cString& key) const;
    bool setJSON(const cString& key, const json11::Json& value);

private:
    // The member, or nullptr when the key is absent.
    const json11::Json* member(const cString& key) const;
    json11::Json resolvePreferencePath(const zemIO::cPath& path) const;
    // Moves the unusable file out of the way of the next write; false when it
    // could not be moved (the save must not go on then).
    bool setAsideUnusableFile(const std::string& path);

    json11::Json::object mValues;
    // The bound file existed but could not be used at the last load.
    bool mFileUnusable = false;
    std::atomic<bool> mSavesBeside{false};
    // Made by the first save handed over; its end writes what waits.
    std::unique_ptr<cFileWriterThread> mWriter;
};

}  // namespace zemUtilities
