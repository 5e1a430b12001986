// The state document of the current version, "3.0" (and "2.0", which
// differs in one exchange), and the dispatch by the document's version.
#include "state/cState.h"

#include "state/StatePartsJson.h"
#include "state/cStateServices.h"

#include "termdb/cMorphidexStateModelState.h"
#include "core/cExceptionBase.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace Lumivor {

namespace {

const zemCore::cString kWrittenVersion(u"3.0");
const zemCore::cString kThumbnailFolder(u"thumbnails/");

bool hasBit(StateType parts, StateType bit) { return hasStateType(parts, bit); }

// An address as the readers take it back: the query is read %-decoded up to
// its first "?" and kept as it came from there on, but held and composed as
// it is, so a "%" before that "?" is written as "%25" and the rest as held.
// Texts without "%" there come out exactly as composed.
std::string uriText(const zemIO::cURI& uri) {
    // With the query "a%b?c%d" the first "?" is at 3: characters 0 to 2 are escaped to "a%25b",
    // and "?c%d" is appended as it stands. Escaping the tail as well would change it on the next
    // read, because the reader does not decode it.
    const zemCore::cString query = uri.getQuery();
    const std::int32_t question = query.indexOf(u'?');
    const zemCore::cString decoded = question < 0 ? query : query.substring(0, question - 1);
    const zemCore::cString percent(u"%");
    if (!decoded.contains(percent)) return uri.toString().toStdString();
    const zemCore::cString kept = question < 0 ? zemCore::cString() : query.substring(question);
    return (uri.compose(false, false, true) + u"?" + decoded.replaceAll(percent, zemCore::cString(u"%25")) + kept +
            uri.getFragment())
        .toStdString();
}

// A number that a float cannot hold (beyond its range, not finite) would be
// written as null, which reads as 0: it reads as 0 at once, so that the
// first writing of a state is also its second.
bool holdsFloat(const json11::Json& value) { return std::abs(value.number_value()) <= FLT_MAX; }

// Walks the whole tree and stops at the first number out of range, such as 1e39. json11 gives
// empty lists from array_items and object_items for other types, so strings, booleans and null
// pass both loops and count as fine.
bool holdsOnlyFloats(const json11::Json& value) {
    if (value.is_number()) return holdsFloat(value);
    for (const json11::Json& item : value.array_items())
        if (!holdsOnlyFloats(item)) return false;
    for (const auto& [key, item] : value.object_items())
        if (!holdsOnlyFloats(item)) return false;
    return true;
}

// Rebuilds the tree with null in place of each number that does not fit: [1e39, 2] becomes [null,
// 2]. The null keeps the place, so later array items do not shift and object keys remain.
json11::Json withFloatsOnly(const json11::Json& value) {
    if (value.is_number()) return holdsFloat(value) ? value : json11::Json();
    if (value.is_array()) {
        json11::Json::array items;
        items.reserve(value.array_items().size());
        for (const json11::Json& item : value.array_items()) items.push_back(withFloatsOnly(item));
        return items;
    }
    if (value.is_object()) {
        json11::Json::object items;
        for (const auto& [key, item] : value.object_items()) items.emplace(key, withFloatsOnly(item));
        return items;
    }
    return value;
}

// json11 returns an empty string for a value that is missing or not a string, so this gives empty
// text in those cases and does not throw.
zemCore::cString stringOf(const json11::Json& value) { return zemCore::cString(value.string_value()); }

// Version 2.0 held the sagittal and transverse view widths the other way
// round. Both records must be there; one alone stays as read.
void exchangeVersion2Widths(cPlanesState& planes) {
    auto& records = planes.planes;
    std::optional<std::size_t> sagittal, transverse;
    // Runs from the back, so with duplicates the last record of each kind is used. The test comes
    // before the decrement, which lets the unsigned index reach 0 without wrapping.
    for (std::size_t at = records.size(); at-- > 0;) {
        if (!sagittal && records[at].plane == 0) sagittal = at;
        if (!transverse && records[at].plane == 2) transverse = at;
    }
    if (!sagittal || !transverse) return;
    // Copies, because the erasures below would invalidate references into the vector.
    sPlaneRecord first = records[*sagittal];
    sPlaneRecord second = records[*transverse];
    std::swap(first.viewWidth, second.viewWidth);
    // The higher index goes first; erasing the lower one first would shift the other record down
    // by one. Widths of sagittal 100, coronal 80, transverse 120 end up as coronal 80, sagittal
    // 120, transverse 100, with the exchanged pair at the end.
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(std::max(*sagittal, *transverse)));
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(std::min(*sagittal, *transverse)));
    records.push_back(first);
    records.push_back(second);
}

}  // namespace

std::shared_ptr<cState> cState::constructFromJson(const json11::Json& document) {
    auto state = std::make_shared<cState>();
    state->readJson(document);
    return state;
}

// The identifier and version are written whatever parts asks for. Within "state", parts decides
// only on the anatomy, custom colours and prosection; the dataset reference and the 3D,
// cross-section, plane and view parts go out whenever they are held.
json11::Json cState::toJson(StateType parts) const {
    // A document that was not taken over goes back whole, regardless of parts. Writing it from the
    // members would lose whatever the reader did not understand.
    if (mStatus == StateStatus::NotTakenOver) return mKeptJson;
    const auto services = getStateServices();
    const bool userPins = services->getUserPinsEnabled();

    json11::Json::object document{{"identifier", mIdentifier.toUpper().toStdString()},
                                  {"version", versionJsonText(mVersion)}};
    if (hasBit(parts, StateType::Name) && !mName.isEmpty()) document["name"] = mName.toStdString();
    if (hasBit(parts, StateType::Description) && !mDescription.isEmpty())
        document["description"] = mDescription.toStdString();
    if (hasBit(parts, StateType::Thumbnail) && !mThumbnail.isEmpty()) document["thumbnail"] = uriText(mThumbnail);
    if (hasBit(parts, StateType::Link) && !mLink.isEmpty()) document["url"] = uriText(mLink);
    if (hasBit(parts, StateType::Created) && !mCreated.isNull()) document["created"] = mCreated.toString().toStdString();

    json11::Json::object content;
    if (!mDatasetReference.isEmpty())
        content["dataset"] = json11::Json::object{
            {"identifier", mDatasetReference.getIdentifier().toStdString()},
            {"version", versionJsonText(mDatasetReference.getVersion())}};
    if (hasBit(parts, StateType::Content) && mStructureState) content["anatomy"] = mStructureState->toJson();
    if (m3DState) content["3D"] = write3DViewJson(*m3DState);
    if (mMPRState) content["mpr"] = writeMPRJson(*mMPRState);
    if (mPlanesState) content["planes"] = writePlanesJson(*mPlanesState);
    if (mViewState) {
        json11::Json view = mViewState->toJson();
        // The key follows the shape of the value, because readJsonVersion accepts only a string
        // under "view" and only an array under "views".
        content[view.is_array() ? "views" : "view"] = std::move(view);
    }
    // User pins depend on the application's setting and not on a bit of parts. The same flag goes
    // to the prosection writer below.
    if (userPins && mUserPinState) content["userPins"] = writePinStateJson(*mUserPinState);
    if (hasBit(parts, StateType::CustomColors) && mCustomColorState)
        content["userStructureColors"] = writeCustomColorsJson(*mCustomColorState);
    if (hasBit(parts, StateType::Prosection) && mProsectionState)
        content["prosection"] = writeProsectionJson(*mProsectionState, userPins);
    document["state"] = std::move(content);

    if (hasBit(parts, StateType::ExtraData) && !mExtraData.empty()) {
        json11::Json::object extra;
        for (const auto& [key, value] : mExtraData) extra[key.toStdString()] = value.toStdString();
        document["extraData"] = std::move(extra);
    }
    return document;
}

void cState::readJson(const json11::Json& document) {
    // Comes before the check, so a document that is refused leaves an emptied state and not the
    // previous content.
    reset();
    // A damaged document would otherwise be kept as one of a newer version,
    // offered to apply and saved back as it came.
    if (!document.is_object()) throw zemCore::cExceptionBase(u"State document is not a JSON object");

    zemCore::cString versionText;
    // The outer version wins over the one inside "state". An outer value that is present but not a
    // string, such as the number 3, reads as empty text, and the inner one is then not consulted.
    const json11::Json& top = document["version"];
    const json11::Json& inner = document["state"]["version"];
    if (!top.is_null())
        versionText = stringOf(top);
    else if (!inner.is_null())
        versionText = stringOf(inner);
    const zemCore::cVersion version(versionText);

    // Copied only when it holds such a number.
    const auto read = [&document](const auto& reader) {
        if (holdsOnlyFloats(document))
            reader(document);
        else
            reader(withFloatsOnly(document));
    };
    if (version == zemCore::cVersion(zemCore::cString(u"1.0"))) {
        read([this](const json11::Json& readable) { readLegacyJson(readable); });
    } else if (version == zemCore::cVersion(zemCore::cString(u"2.0"))) {
        read([this](const json11::Json& readable) { readJsonVersion(readable, 2); });
    } else if (version == zemCore::cVersion(kWrittenVersion)) {
        read([this](const json11::Json& readable) { readJsonVersion(readable, 3); });
    } else {
        // Kept from the document as received, not from a copy with numbers replaced, so that
        // toJson returns it unaltered.
        mKeptJson = document;
        readJsonVersion(document, 3);
        // These assignments must follow readJsonVersion, which itself sets the version to "3.0"
        // and the status to Content. Done earlier, they would be overwritten and the state would
        // pass for one fully read.
        mVersion = version;
        mUnreadableReason = StateUnreadableReason::NewerVersion;
        setStatus(StateStatus::NotTakenOver);
    }
}

// Reads the layout that versions 2 and 3 share; the number only decides whether the plane widths
// are exchanged.
void cState::readJsonVersion(const json11::Json& document, std::int32_t version) {
    const auto services = getStateServices();
    const auto termDatabase = services->getTermDatabase();
    const bool userPins = services->getUserPinsEnabled();

    // A "2.0" document becomes "3.0" here because its widths are exchanged while reading. Written
    // back as "2.0", they would be exchanged again on the next read.
    mVersion = zemCore::cVersion(kWrittenVersion);
    zemCore::cString identifier;
    if (document["identifier"].is_string()) identifier = stringOf(document["identifier"]).toUpper();
    if (document["name"].is_string()) setName(stringOf(document["name"]));
    if (document["description"].is_string()) setDescription(stringOf(document["description"]));
    if (document["url"].is_string()) setLink(zemIO::cURI(stringOf(document["url"]), true));
    if (document["created"].is_string()) {
        zemCore::cTimestamp created;
        created.parse(stringOf(document["created"]));
        // Without its date a time would be written as half a timestamp,
        // which reads as none.
        if (!created.date.isNull()) setCreated(created);
    }

    // json11 answers a missing key, or a key asked of a non-object, with a null value, so the
    // lookups below need no checks of their own.
    const json11::Json& content = document["state"];
    const json11::Json& dataset = content["dataset"];
    if (dataset.is_object())
        mDatasetReference = zemImaging::cDatasetReference(stringOf(dataset["identifier"]),
                                                          zemCore::cVersion(stringOf(dataset["version"])));
    // The structure, 3D, cross-section and planes parts are set even when their keys are missing,
    // their readers then being given null. The view, colours and prosection are set only when the
    // document holds them in the expected type.
    auto structures = std::make_shared<zemMorphidex::cMorphidexStateModelState>();
    structures->fromJson(content["anatomy"]);
    setStructureState(std::move(structures));
    auto view3D = std::make_shared<c3DState>();
    read3DViewJson(*view3D, content["3D"]);
    set3DState(std::move(view3D));
    auto crossSections = std::make_shared<cMPRState>();
    readMPRJson(*crossSections, content["mpr"]);
    setMPRState(std::move(crossSections));
    auto planes = std::make_shared<cPlanesState>();
    readPlanesJson(*planes, content["planes"]);
    // Done while the part is still local, since a part is not changed once a state holds it.
    if (version == 2) exchangeVersion2Widths(*planes);
    setPlanesState(std::move(planes));

    if (content["view"].is_string())
        setViewState(std::make_shared<cViewState>(content["view"]));
    else if (content["views"].is_array())
        setViewState(std::make_shared<cViewState>(content["views"]));
    // With user pins switched off the document's pins are not read at all, so this state holds
    // none from it even if the setting changes later.
    if (userPins) {
        auto pins = std::make_shared<cPinState>(zemVolumeApp::PinSetType::User3D);
        readPinStateJson(*pins, content["userPins"], termDatabase);
        setUserPinState(std::move(pins));
    }
    if (content["userStructureColors"].is_array()) {
        auto colors = std::make_shared<cCustomColorState>();
        readCustomColorsJson(*colors, content["userStructureColors"]);
        setCustomColorState(std::move(colors));
    }
    if (content["prosection"].is_object()) {
        auto prosection = std::make_shared<cProsectionState>();
        readProsectionJson(*prosection, content["prosection"], userPins, termDatabase);
        setProsectionState(std::move(prosection));
    }

    if (document["thumbnail"].is_string()) {
        zemCore::cString thumbnail = stringOf(document["thumbnail"]);
        if (thumbnail.startsWith(kThumbnailFolder)) thumbnail = thumbnail.substring(kThumbnailFolder.length());
        setThumbnail(zemIO::cURI(thumbnail, true));
        // Stands in for a missing identifier: "ab12.png" has its first dot at 4, so characters 0
        // to 3 give "AB12". A name without a dot, or one that starts with it, yields nothing.
        const std::int32_t dot = thumbnail.indexOf(u'.');
        if (identifier.isEmpty() && dot > 0) identifier = thumbnail.substring(0, dot - 1).toUpper();
    }
    // When neither source gave an identifier, the member stays as it was.
    if (!identifier.isEmpty()) mIdentifier = identifier;
    // Values that are not strings are kept under their key as empty text.
    for (const auto& [key, value] : document["extraData"].object_items())
        mExtraData[zemCore::cString(key)] = stringOf(value);
    setStatus(StateStatus::Content);
}

}  // namespace Lumivor
