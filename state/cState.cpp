/*
 * Holds a saved view of a dataset: descriptive fields, a status, and optional parts for
 * structures, planes, pins, colours and the like, each in its own shared object. A state starts
 * empty, as a bare link, as a dataset's default or as a copy of another. Setters for the
 * descriptive fields ignore an equal value, store a new one and only then notify, so listeners
 * already see it; copying and resetting write the members directly and notify nobody.
 */
#include "state/cState.h"

#include "state/cStateServices.h"

#include "volume/cLumivorDataset.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexStateModelState.h"
#include "core/UUIDString.h"

#include <utility>

namespace Lumivor {

namespace {
const zemCore::cString kCurrentVersion(u"3.0");
}  // namespace

cState::cState() : mIdentifier(zemCore::newUUIDString()), mVersion(kCurrentVersion) {}

// Sets neither identifier nor version, unlike the default constructor: a link stands for a state
// whose content is not held here.
cState::cState(sLinkOnly) {}

// The bases are default-constructed, so the copy has its own shared ownership and takes over no
// listeners. It does keep the other's identifier; regenerateIdentifier() gives it a new one.
cState::cState(const cState& other)
    : cStateInterface(), std::enable_shared_from_this<cState>() {
    copyFrom(other);
}

cState::~cState() = default;

std::shared_ptr<cState> cState::constructFromUri(const zemIO::cURI& link) {
    auto state = std::shared_ptr<cState>(new cState(sLinkOnly{}));
    state->mLink = link;
    state->mStatus = StateStatus::LinkOnly;
    return state;
}

std::shared_ptr<cState> cState::createDefault(const cLumivorDataset& dataset) {
    // The stored default is copied, so that edits to the result do not reach the dataset's own. A
    // null or differently typed default falls through to building one with every object visible
    // and no highlights.
    if (auto stored = std::dynamic_pointer_cast<cState>(dataset.getDefaultState()))
        return std::make_shared<cState>(*stored);
    auto state = std::make_shared<cState>();
    state->mDatasetReference = dataset.getReference();
    if (const auto& model = dataset.getStateModel()) {
        // A detached copy, so that the dataset's own display state is left
        // as the user has it.
        const auto everything = model->clone();
        if (const auto& objects = everything->getObjectStateModel()) {
            objects->setAllVisible(true);
            objects->clearHighlights();
        }
        // Captured only after the clone was changed, since the state keeps what the model shows at
        // this moment.
        auto structures = std::make_shared<zemMorphidex::cMorphidexStateModelState>();
        structures->capture(everything);
        state->mStructureState = std::move(structures);
    }
    state->setStatus(StateStatus::Content);
    return state;
}

// Parts are duplicated rather than shared, so changing one state's planes or pins later leaves the
// other's alone.
void cState::copyFrom(const cState& other) {
    mIdentifier = other.mIdentifier;
    mVersion = other.mVersion;
    mName = other.mName;
    mDescription = other.mDescription;
    mThumbnail = other.mThumbnail;
    mLink = other.mLink;
    mStatus = other.mStatus;
    // The reason and the kept document belong to the status: a copy of a
    // state kept from a newer version must still write that document.
    mUnreadableReason = other.mUnreadableReason;
    mKeptJson = other.mKeptJson;
    mDatasetReference = other.mDatasetReference;

    if (other.mStructureState)
        mStructureState = std::make_shared<zemMorphidex::cMorphidexStateModelState>(*other.mStructureState);
    if (other.m3DState) m3DState = std::make_shared<c3DState>(*other.m3DState);
    if (other.mMPRState) mMPRState = std::make_shared<cMPRState>(*other.mMPRState);
    if (other.mPlanesState) mPlanesState = std::make_shared<cPlanesState>(*other.mPlanesState);
    // Pins are carried over only while user pins are enabled, so a copy made with them disabled
    // has none from the source.
    if (other.mUserPinState && getStateServices()->getUserPinsEnabled())
        mUserPinState = std::make_shared<cPinState>(*other.mUserPinState);
    if (other.mCustomColorState) mCustomColorState = std::make_shared<cCustomColorState>(*other.mCustomColorState);
    if (other.mProsectionState) mProsectionState = std::make_shared<cProsectionState>(*other.mProsectionState);
    if (other.mViewState) mViewState = std::make_shared<cViewState>(*other.mViewState);
    if (&other != this) mExtraData = other.mExtraData;
}

// Returns to an empty state under the same identifier. The version becomes a default one, not the
// current version that a new state gets.
void cState::reset() {
    mVersion = zemCore::cVersion();
    mName = zemCore::cString();
    mDescription = zemCore::cString();
    mThumbnail = zemIO::cURI();
    mLink = zemIO::cURI();
    mStatus = StateStatus::Empty;
    mDatasetReference = zemImaging::cDatasetReference();
    mStructureState.reset();
    m3DState.reset();
    mMPRState.reset();
    mPlanesState.reset();
    mUserPinState.reset();
    mCustomColorState.reset();
    mProsectionState.reset();
    mViewState.reset();
    mExtraData.clear();
}

void cState::setStructureState(const std::shared_ptr<zemMorphidex::cMorphidexStateModel>& model) {
    // Filled before it replaces the old part, so a capture that throws leaves the previous
    // structure state in place.
    auto structures = std::make_shared<zemMorphidex::cMorphidexStateModelState>();
    structures->capture(model);
    mStructureState = std::move(structures);
}

void cState::regenerateIdentifier() { mIdentifier = zemCore::newUUIDString(); }

void cState::setName(const zemCore::cString& name) {
    if (name == mName) return;
    bool veto = false;
    // Listeners are asked before anything changes, and one that sets the flag cancels the rename
    // without a further signal. Otherwise the specific signal goes out before the general one.
    nameWillChange.fire(name, veto);
    if (veto) return;
    mName = name;
    nameChanged.fire(mName);
    changed.fire(StateType::Name);
}

void cState::setDescription(const zemCore::cString& description) {
    if (description == mDescription) return;
    mDescription = description;
    descriptionChanged.fire(mDescription);
    changed.fire(StateType::Description);
}

void cState::setCreated(const zemCore::cTimestamp& created) {
    if (created == mCreated) return;
    mCreated = created;
    changed.fire(StateType::Created);
}

// Addresses compare by their whole text: two texts of one resource are
// still two different values to store.
void cState::setThumbnail(const zemIO::cURI& thumbnail) {
    if (thumbnail.toString() == mThumbnail.toString()) return;
    mThumbnail = thumbnail;
    thumbnailChanged.fire(mThumbnail);
    changed.fire(StateType::Thumbnail);
}

void cState::setLink(const zemIO::cURI& link) {
    if (link.toString() == mLink.toString()) return;
    mLink = link;
    linkChanged.fire(mLink);
    changed.fire(StateType::Link);
}

// Gives the path with forward slashes whatever the link used: maps\a becomes maps/a. An empty link
// gives an empty string.
zemCore::cString cState::getLinkPath() const {
    if (mLink.isEmpty()) return {};
    return mLink.getPath().toString().replace(u'\\', u'/');
}

// Reports through its own two signals, the second carrying the status as a number; the general
// changed signal is not fired.
void cState::setStatus(StateStatus status) {
    if (status == mStatus) return;
    mStatus = status;
    statusChanged.fire(mStatus);
    stateTypeChanged.fire(static_cast<std::int32_t>(mStatus));
}

// An empty value removes the key, so entries stored here are never empty and getExtraData() can
// return an empty string for a missing key without ambiguity.
void cState::setExtraData(const zemCore::cString& key, const zemCore::cString& value) {
    if (value.isEmpty())
        mExtraData.erase(key);
    else
        mExtraData[key] = value;
}

zemCore::cString cState::getExtraData(const zemCore::cString& key) const {
    const auto found = mExtraData.find(key);
    return found == mExtraData.end() ? zemCore::cString() : found->second;
}

// The address is unique only while this state lives, and a copy has a different one.
std::uint64_t cState::listenerIdentity() const { return reinterpret_cast<std::uintptr_t>(this); }

}  // namespace Lumivor
