#include "system/cPreferencesJSON.h"

#include "system/JsonFile.h"

#include "io/nativePath.h"

#include "core/text/JsonText.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "host/files/files.h"

#include <climits>
#include <cstddef>
#include <span>
#include <vector>

namespace zemUtilities {

namespace {

std::string keyOf(const cString& key) {
    return std::string(key.utf8(), static_cast<std::size_t>(key.utf8Length()));
}

cString textOf(const json11::Json& value) {
    return cString(value.string_value());
}

std::vector<cString> textsOf(const json11::Json& value) {
    std::vector<cString> texts;
    for (const auto& element : value.array_items())
        texts.push_back(textOf(element));
    return texts;
}

// Read as a stream extraction of an int reads it: blanks skipped, an optional
// sign, the digits up to the first other character; no digits give 0. Values
// beyond the int range stop at its ends, as the extraction does.
long long indexOf(const cString& component) {
    const char16_t* units = component.wideChars();
    while (*units == u' ' || (*units >= u'\t' && *units <= u'\r'))
        ++units;
    const bool negative = *units == u'-';
    if (*units == u'-' || *units == u'+')
        ++units;
    long long value = 0;
    for (; *units >= u'0' && *units <= u'9'; ++units) {
        value = value * 10 + (*units - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    return value > INT_MAX ? INT_MAX : value;
}

void reportUnusableFile(const cString& message, const cString& detail) {
    zemCore::cErrorProducer::reportGlobally(std::make_shared<zemCore::cError>(2, message, detail));
}

}  // namespace

cPreferencesJSON::cPreferencesJSON() : cPreferences(zemIO::cFile()) {}

cPreferencesJSON::cPreferencesJSON(const json11::Json& object)
    : cPreferences(zemIO::cFile()), mValues(object.object_items()) {}

cPreferencesJSON::cPreferencesJSON(const zemIO::cFile& file) : cPreferences(file) {}

cPreferencesJSON::~cPreferencesJSON() = default;

bool cPreferencesJSON::hasPreferences() const {
    return !mValues.empty();
}

bool cPreferencesJSON::load() {
    // A missing file is the first run, not a fault: nothing to report, and
    // nothing to keep from the next save.
    if (mFile.getPath().isEmpty() || !mFile.exists()) {
        mFileUnusable = false;
        return false;
    }
    json11::Json content;
    try {
        content = readJsonFile(mFile);
    } catch (const zemCore::cExceptionBase& failure) {
        // A folder in the file's place is left alone; the save fails there.
        mFileUnusable = mFile.isFile();
        reportUnusableFile(failure.message, mFile.toWindowsPath());
        return false;
    }
    if (content.is_null()) {
        mValues.clear();
    } else if (content.is_object()) {
        mValues = content.object_items();
    } else {
        mFileUnusable = true;
        reportUnusableFile(u"Preferences JSON must have a top-level object", mFile.toWindowsPath());
        return false;
    }
    mFileUnusable = false;
    return true;
}

bool cPreferencesJSON::save() {
    const auto path = zemIO::nativePath(mFile.getPath());
    if (!path)
        return false;
    if (mFileUnusable && !setAsideUnusableFile(*path))
        return false;
    if (!mFile.exists() && !mFile.createDirectories())
        return false;
    // Through cString as every text the system writes, so that the bytes are
    // well-formed UTF-8 whatever a JSON value held.
    const cString text = mValues.empty() ? cString(u"") : cString(zemCore::dumpJSONPretty(json11::Json(mValues)));
    const auto bytes = std::span(reinterpret_cast<const unsigned char*>(text.utf8()),
                                 static_cast<std::size_t>(text.utf8Length()));
    if (mSavesBeside) {
        if (!mWriter) mWriter = std::make_unique<cFileWriterThread>(*path);
        mWriter->write(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        return true;
    }
    // The bytes handed over are older than these: they land first.
    if (mWriter) mWriter->finish();
    return host::writeFileAtomically(*path, bytes);
}

bool cPreferencesJSON::waitForSaves(std::chrono::milliseconds limit) {
    return !mWriter || mWriter->waitUntilWritten(limit);
}

bool cPreferencesJSON::setAsideUnusableFile(const std::string& path) {
    if (host::exists(path)) {
        // Only the latest unusable file is kept: an older one was already
        // replaced by a file the store wrote.
        const std::string aside = path + ".bad";
        if (host::exists(aside) && !host::removeFile(aside))
            return false;
        if (!host::renameFile(path, aside))
            return false;
    }
    mFileUnusable = false;
    return true;
}

bool cPreferencesJSON::hasPreference(const zemIO::cPath& path) const {
    return !resolvePreferencePath(path).is_null();
}

bool cPreferencesJSON::hasPreference(const cString& key) const {
    return member(key) != nullptr;
}

bool cPreferencesJSON::getBool(const zemIO::cPath& path, bool defaultValue) const {
    const json11::Json value = resolvePreferencePath(path);
    return value.is_bool() ? value.bool_value() : defaultValue;
}

bool cPreferencesJSON::getBool(const cString& key, bool defaultValue) const {
    const json11::Json* value = member(key);
    if (!value)
        return defaultValue;
    return value->is_bool() && value->bool_value();
}

cString cPreferencesJSON::getString(const zemIO::cPath& path, const cString& defaultValue) const {
    const json11::Json value = resolvePreferencePath(path);
    return value.is_string() ? textOf(value) : defaultValue;
}

cString cPreferencesJSON::getString(const cString& key, const cString& defaultValue) const {
    const json11::Json* value = member(key);
    if (!value)
        return defaultValue;
    return textOf(*value);
}

std::vector<cString> cPreferencesJSON::getStringList(const zemIO::cPath& path) const {
    return textsOf(resolvePreferencePath(path));
}

std::vector<cString> cPreferencesJSON::getStringList(const cString& key) const {
    const json11::Json* value = member(key);
    return value ? textsOf(*value) : std::vector<cString>();
}

int cPreferencesJSON::getInt(const zemIO::cPath& path, int defaultValue) const {
    const json11::Json value = resolvePreferencePath(path);
    return value.is_number() ? value.int_value() : defaultValue;
}

int cPreferencesJSON::getInt(const cString& key, int defaultValue) const {
    const json11::Json* value = member(key);
    if (!value)
        return defaultValue;
    return value->int_value();
}

float cPreferencesJSON::getFloat(const zemIO::cPath& path, float defaultValue) const {
    const json11::Json value = resolvePreferencePath(path);
    return value.is_number() ? static_cast<float>(value.number_value()) : defaultValue;
}

float cPreferencesJSON::getFloat(const cString& key, float defaultValue) const {
    const json11::Json* value = member(key);
    if (!value)
        return defaultValue;
    return static_cast<float>(value->number_value());
}

std::uint64_t cPreferencesJSON::getArraySize(const zemIO::cPath& path) const {
    return resolvePreferencePath(path).array_items().size();
}

bool cPreferencesJSON::setPreference(const cString& key, float value) {
    return setJSON(key, json11::Json(static_cast<double>(value)));
}

bool cPreferencesJSON::setPreference(const cString& key, int value) {
    return setJSON(key, json11::Json(value));
}

bool cPreferencesJSON::setPreference(const cString& key, const std::vector<cString>& value) {
    json11::Json::array texts;
    texts.reserve(value.size());
    for (const auto& text : value)
        texts.emplace_back(keyOf(text));
    return setJSON(key, json11::Json(std::move(texts)));
}

bool cPreferencesJSON::setPreference(const cString& key, const cString& value) {
    return setJSON(key, json11::Json(keyOf(value)));
}

bool cPreferencesJSON::setPreference(const cString& key, bool value) {
    return setJSON(key, json11::Json(value));
}

void cPreferencesJSON::deletePreference(const zemIO::cPath&) {
    throw zemCore::cExceptionBase("Need to implement cPreferencesJSON::deletePreference( path )");
}

void cPreferencesJSON::deletePreference(const cString& key) {
    mValues.erase(keyOf(key));
}

json11::Json cPreferencesJSON::getJSON(const cString& key) const {
    const json11::Json* value = member(key);
    return value ? *value : json11::Json();
}

bool cPreferencesJSON::setJSON(const cString& key, const json11::Json& value) {
    mValues[keyOf(key)] = value;
    return save();
}

const json11::Json* cPreferencesJSON::member(const cString& key) const {
    const auto found = mValues.find(keyOf(key));
    return found != mValues.end() ? &found->second : nullptr;
}

json11::Json cPreferencesJSON::resolvePreferencePath(const zemIO::cPath& path) const {
    // Null while the walk is still at the top level, which is the store's own
    // members rather than a JSON value.
    const json11::Json* current = nullptr;
    for (const auto& component : path.getComponents()) {
        if (!current || current->is_object()) {
            const auto& members = current ? current->object_items() : mValues;
            const auto found = members.find(keyOf(component));
            if (found == members.end())
                return json11::Json();
            current = &found->second;
        } else if (current->is_array()) {
            // An index that names no element leads nowhere, like a missing
            // member.
            const long long index = indexOf(component);
            const auto& elements = current->array_items();
            if (index < 0 || static_cast<unsigned long long>(index) >= elements.size())
                return json11::Json();
            current = &elements[static_cast<std::size_t>(index)];
        } else {
            return json11::Json(json11::Json::object());
        }
    }
    return current ? *current : json11::Json();
}

}  // namespace zemUtilities
