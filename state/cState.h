#pragma once

#include "state/cStateParts.h"
#include "state/cViewState.h"

#include "volume/cDatasetReference.h"
#include "volume/cStateInterface.h"
#include "core/EventBase.h"
#include "core/cVersion.h"
#include "core/text/cString.h"
#include "core/time/cTimestamp.h"
#include "host/text/Json.h"
#include "io/cURI.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace zemMorphidex {
class cMorphidexStateModel;
class cMorphidexStateModelState;
}  // namespace zemMorphidex
namespace zemVolumeApp {
class cVolumeAppDataset;
}

namespace Lumivor {

class cLumivorDataset;

// What a state holds.
enum class StateStatus : std::int32_t {
    Content = 0,
    // Only a link to fetch the content from.
    LinkOnly = 1,
    Empty = 2,
    // A document of another version kept whole, or a version 1.0 document
    // that failed to read.
    NotTakenOver = 3,
};

// Why a document was not taken over (StateStatus::NotTakenOver).
enum class StateUnreadableReason : std::int32_t {
    None = 0,
    // A version 1.0 document failed to read.
    VersionOneUnread = 1,
    NewerVersion = 2,
};

// The kinds of data of a state, as bits: the argument of cState::changed and
// the selection of the JSON writer.
enum class StateType : std::uint32_t {
    None = 0,
    Name = 1,
    Description = 2,
    Thumbnail = 4,
    Link = 8,
    Content = 16,
    CustomColors = 32,
    Prosection = 64,
    Created = 128,
    ExtraData = 256,
    All = 511,
};
constexpr StateType operator|(StateType a, StateType b) {
    return StateType(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool hasStateType(StateType set, StateType bit) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(bit)) != 0;
}

// What the completion of cState::apply is told.
enum class StateApplyResult : std::int32_t {
    Applied = 0,
    // Nothing applied now: no content, or the dataset is loading and the
    // completion will hear the final result later.
    NotApplied = 1,
    DatasetUnavailable = 2,
};

// The bits of cState::apply's flags: what a state puts back.
namespace StateApplyFlag {
constexpr std::uint32_t SwitchDataset = 1;
constexpr std::uint32_t Structures = 2;
constexpr std::uint32_t ModelTransforms = 4;
constexpr std::uint32_t CustomColors = 8;
constexpr std::uint32_t ThreeDView = 16;
constexpr std::uint32_t CrossSectionView = 32;
constexpr std::uint32_t ViewLayout = 64;
constexpr std::uint32_t Planes = 128;
constexpr std::uint32_t UserPins = 256;
constexpr std::uint32_t Prosection = 512;
// Everything but the dataset switch.
constexpr std::uint32_t AllButSwitch = 0x3FE;
// Every part, the dataset switch with them.
constexpr std::uint32_t Everything = AllButSwitch | SwitchDataset;
}  // namespace StateApplyFlag

// One view of the application frozen into a value: the dataset it was
// captured on, how the structures were shown, the 3D camera, the
// cross-section views and planes, the view layout, the user's pins and
// colours, the prosection on show, a name, a description, a thumbnail, a
// link to fetch the content from and free extra data. Bookmarks, shared
// states and classroom updates are states.
//
// Parts are shared values that this class never changes in place: setters
// replace the pointer, so a part may be shared with copies. Held by shared
// pointers wherever it is applied (a deferred application keeps the state
// alive through shared_from_this). Created, changed, captured and applied
// on the main thread; no lock, and events fire on the calling thread.
class cState : public cStateInterface, public std::enable_shared_from_this<cState> {
public:
    using Completion = std::function<void(StateApplyResult)>;
    using ExtraData = std::map<zemCore::cString, zemCore::cString>;

    // A listener that sets the flag to true keeps the name.
    zemCore::EventBase<const zemCore::cString&, bool&> nameWillChange;
    zemCore::EventBase<const zemCore::cString&> nameChanged;
    zemCore::EventBase<const zemCore::cString&> descriptionChanged;
    zemCore::EventBase<const zemIO::cURI&> thumbnailChanged;
    zemCore::EventBase<const zemIO::cURI&> linkChanged;
    // With the bit of the attribute set; Content at the end of a capture.
    zemCore::EventBase<StateType> changed;
    zemCore::EventBase<StateStatus> statusChanged;
    // At the end of a complete application, before its completion hears 0.
    zemCore::EventBase<> applied;

    // A new upper-case identifier, version "3.0", empty.
    cState();
    // Empty members, then copyFrom.
    cState(const cState& other);
    cState& operator=(const cState&) = delete;
    ~cState() override;

    // Only a link: no identifier or version yet.
    static std::shared_ptr<cState> constructFromUri(const zemIO::cURI& link);
    // A new identifier, then readJson: the document's identifier replaces it
    // when it has one. Throws what readJson throws.
    static std::shared_ptr<cState> constructFromJson(const json11::Json& document);
    // A copy of the dataset's default state; without one a new state naming
    // the dataset whose structure state shows every structure, unhighlighted.
    static std::shared_ptr<cState> createDefault(const cLumivorDataset& dataset);

    // Applies the flags' parts (StateApplyFlag) to the application. The
    // completion hears 0 or 2 once, or 1 alone for a state without content;
    // when the dataset must load first it hears 1 at once and the final
    // result later, on the main thread. Throws what a step throws, after
    // ending the coordinator's update.
    virtual void apply(Completion completion, std::uint32_t flags, bool askForSimilarDataset);
    // Everything, with the dataset switch when asked.
    virtual void apply(Completion completion, bool switchDataset, bool askForSimilarDataset);
    // Fills the state from the running application; nothing without a
    // current dataset. Reads everything before it replaces a part, so a
    // read that throws (a property of the wrong type) leaves the state as it
    // was.
    void captureFromApplication() override;
    // Takes the other's attributes and copies of its parts; a part the other
    // lacks is kept, the user pins only while the application carries them.
    virtual void copyFrom(const cState& other);
    // Empty again (status 2, no events); identifier, creation time, the
    // unreadable reason and the kept document stay.
    virtual void reset();

    // The state document: the kept document itself for a state of another
    // version, else "identifier", "version", the attributes the parts select
    // and "state" with every part the state holds. Keys come out sorted.
    json11::Json toJson(StateType parts) const;
    // Resets the state, then reads the document as its version asks: "1.0",
    // "2.0" and "3.0" (trailing zeros ignored) by their readers, any other
    // version as "3.0" while the document is kept whole (status 3, reason
    // 2). A failed "1.0" conversion is kept whole too (reason 1). Throws
    // cExceptionBase "State document is not a JSON object" for any other
    // value (the state stays empty) and "Invalid cross section name: <name>"
    // from the planes.
    void readJson(const json11::Json& document);
    // The reader of "2.0" (version 2) and "3.0" (version 3) documents, into
    // a state readJson has just reset; the events of the setters fire in
    // the order of the document's members.
    void readJsonVersion(const json11::Json& document, std::int32_t version);
    // The reader of "1.0" documents: their values converted into the current
    // parts. A cExceptionBase while converting marks the state as not taken
    // over.
    void readLegacyJson(const json11::Json& document);

    // cStateInterface, for the datasets below.
    std::int32_t getStateType() const override { return static_cast<std::int32_t>(mStatus); }
    void setDatasetReference(const zemImaging::cDatasetReference& reference) override {
        mDatasetReference = reference;
    }
    // Everything, without the similar-dataset question; the completion runs
    // once the final result is in.
    void apply(bool includeDatasetPart, std::function<void()> completion) override;
    // A new structure part captured from the model.
    void setStructureState(const std::shared_ptr<zemMorphidex::cMorphidexStateModel>& model) override;
    // A 3D part read from a document without one has its camera at its own
    // target, which places nothing.
    bool placesCamera() const override { return m3DState && m3DState->position != m3DState->target; }

    zemCore::cString getIdentifier() const { return mIdentifier; }
    // A new upper-case identifier, without an event (a state imported as a
    // new bookmark).
    void regenerateIdentifier();
    zemCore::cVersion getVersion() const { return mVersion; }
    zemCore::cString getName() const { return mName; }
    void setName(const zemCore::cString& name);
    zemCore::cString getDescription() const { return mDescription; }
    void setDescription(const zemCore::cString& description);
    zemCore::cTimestamp getCreated() const { return mCreated; }
    void setCreated(const zemCore::cTimestamp& created);
    zemIO::cURI getThumbnail() const { return mThumbnail; }
    void setThumbnail(const zemIO::cURI& thumbnail);
    zemIO::cURI getLink() const { return mLink; }
    void setLink(const zemIO::cURI& link);
    // The link's path with "/" separators; empty without a link.
    zemCore::cString getLinkPath() const;
    StateStatus getStatus() const { return mStatus; }
    // statusChanged on a change; no changed event.
    void setStatus(StateStatus status);
    StateUnreadableReason getUnreadableReason() const { return mUnreadableReason; }
    const zemImaging::cDatasetReference& getDatasetReference() const { return mDatasetReference; }
    // The document of another version, kept while the status is NotTakenOver.
    const json11::Json& getKeptJson() const { return mKeptJson; }

    const std::shared_ptr<zemMorphidex::cMorphidexStateModelState>& getStructureState() const {
        return mStructureState;
    }
    void setStructureState(std::shared_ptr<zemMorphidex::cMorphidexStateModelState> state) {
        mStructureState = std::move(state);
    }
    const std::shared_ptr<c3DState>& get3DState() const { return m3DState; }
    void set3DState(std::shared_ptr<c3DState> state) { m3DState = std::move(state); }
    const std::shared_ptr<cMPRState>& getMPRState() const { return mMPRState; }
    void setMPRState(std::shared_ptr<cMPRState> state) { mMPRState = std::move(state); }
    const std::shared_ptr<cPlanesState>& getPlanesState() const { return mPlanesState; }
    void setPlanesState(std::shared_ptr<cPlanesState> state) { mPlanesState = std::move(state); }
    const std::shared_ptr<cPinState>& getUserPinState() const { return mUserPinState; }
    void setUserPinState(std::shared_ptr<cPinState> state) { mUserPinState = std::move(state); }
    const std::shared_ptr<cCustomColorState>& getCustomColorState() const { return mCustomColorState; }
    void setCustomColorState(std::shared_ptr<cCustomColorState> state) { mCustomColorState = std::move(state); }
    const std::shared_ptr<cProsectionState>& getProsectionState() const { return mProsectionState; }
    void setProsectionState(std::shared_ptr<cProsectionState> state) { mProsectionState = std::move(state); }
    const std::shared_ptr<cViewState>& getViewState() const { return mViewState; }
    void setViewState(std::shared_ptr<cViewState> state) { mViewState = std::move(state); }

    // An empty value erases the key.
    void setExtraData(const zemCore::cString& key, const zemCore::cString& value);
    // Empty text for a missing key.
    zemCore::cString getExtraData(const zemCore::cString& key) const;
    const ExtraData& getAllExtraData() const { return mExtraData; }

private:
    struct sLinkOnly {};
    explicit cState(sLinkOnly);

    void applyBody(const Completion& completion, std::uint32_t flags,
                   const std::shared_ptr<cLumivorDataset>& dataset);
    void deferUntilLoaded(const Completion& completion, std::uint32_t flags,
                          const std::shared_ptr<cLumivorDataset>& dataset);
    void applyContent(std::uint32_t flags);
    std::uint64_t listenerIdentity() const;

    zemCore::cString mIdentifier;
    zemCore::cVersion mVersion;
    zemCore::cString mName;
    zemCore::cString mDescription;
    zemCore::cTimestamp mCreated;
    zemIO::cURI mThumbnail;
    zemIO::cURI mLink;
    StateStatus mStatus = StateStatus::Empty;
    StateUnreadableReason mUnreadableReason = StateUnreadableReason::None;
    zemImaging::cDatasetReference mDatasetReference;
    std::shared_ptr<zemMorphidex::cMorphidexStateModelState> mStructureState;
    std::shared_ptr<c3DState> m3DState;
    std::shared_ptr<cMPRState> mMPRState;
    std::shared_ptr<cPlanesState> mPlanesState;
    std::shared_ptr<cPinState> mUserPinState;
    std::shared_ptr<cCustomColorState> mCustomColorState;
    std::shared_ptr<cProsectionState> mProsectionState;
    std::shared_ptr<cViewState> mViewState;
    ExtraData mExtraData;
    json11::Json mKeptJson;
};

}  // namespace Lumivor
