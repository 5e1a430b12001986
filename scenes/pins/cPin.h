#pragma once

#include "scenes/pins/PinSetType.h"

#include "core/EventBase.h"
#include "core/math/Color3.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"
#include "host/text/Json.h"

#include <cstdint>
#include <memory>

namespace zemMorphidex {
class cStructure;
}

namespace zemVolumeApp {

// One labelled pin: a point on an anatomical structure with a stem
// direction, a head colour and a label, of one pin-set kind. Its label
// follows the structure it is bound to while the label still shows the
// structure's name (isStructureText 1) and stays as written once the user
// typed a free text (0); 2 means not decided yet (a pin read from JSON
// without a label state).
//
// Every change is announced by one willChange before it and one changed
// after it; a batch (beginBatch .. endBatch, nestable) turns all its changes
// into one pair, and fires the pair even when nothing changed, since its
// listeners (the pin sets) bracket their own work by it.
//
// Always held by a shared pointer; main thread only (the dataset's pins are
// made on the thread that reads the dataset, before anyone else sees them).
class cPin : public std::enable_shared_from_this<cPin> {
public:
    // The label states of isStructureText.
    static constexpr std::int32_t FreeText = 0;
    static constexpr std::int32_t StructureText = 1;
    static constexpr std::int32_t Undecided = 2;

    // A new pin: a random identifier, red, its label state StructureText
    // when a structure is given, else FreeText.
    cPin(PinSetType kind, std::uint16_t structureId, std::shared_ptr<zemMorphidex::cStructure> structure);
    // Starts black, with an empty identifier, then reads the object
    // (readJson). The kind is the caller's: files do not carry it.
    static std::shared_ptr<cPin> constructFromJson(PinSetType kind, const json11::Json& object);
    // Every attribute; the events start without listeners, no batch is open
    // and no structure counts as applied.
    cPin(const cPin& other);
    cPin& operator=(const cPin&) = delete;
    ~cPin();

    // Takes every attribute of the other pin in one notification, or does
    // nothing when all are equal already (identifiers ignoring case, the
    // structure by identity). textVisibilityChanged is not fired.
    void assign(const cPin& other);
    // Whether every attribute that copying carries equals the other pin's,
    // compared as assign compares them.
    bool sameAttributes(const cPin& other) const;

    PinSetType getPinSetType() const { return mKind; }
    zemCore::cString getPinId() const { return mPinId; }
    std::uint16_t getStructureId() const { return mStructureId; }
    const std::shared_ptr<zemMorphidex::cStructure>& getStructure() const { return mStructure; }
    zemCore::cString getLabel() const { return mLabel; }
    // The bound structure's default name with its side, else the label.
    zemCore::cString getDisplayName() const;
    std::int32_t getStructureTextState() const { return mIsStructureText; }
    bool isStructureAvailable() const { return mIsStructureAvailable; }
    const zemMath::Color3<float>& getColor() const { return mColor; }
    const zemMath::Vector3<float>& getPosition() const { return mPosition; }
    const zemMath::Vector3<float>& getDirection() const { return mDirection; }
    const zemMath::Vector3<float>& getTextNormal() const { return mTextNormal; }
    const zemMath::Vector3<float>& getNormalSpaceUp() const { return mUp; }
    const zemMath::Vector3<float>& getNormalSpaceX() const { return mX; }
    bool isVisible() const { return mVisible; }
    bool isTextVisible() const { return mTextVisible; }

    // Each notifies only when the value changes, except as said.
    void setStructureId(std::uint16_t structureId);
    void setPosition(const zemMath::Vector3<float>& position);
    // Re-derives the text normal even for the same direction.
    void setDirection(const zemMath::Vector3<float>& direction);
    void setTextNormal(const zemMath::Vector3<float>& normal);
    // Always notifies; re-derives the text normal.
    void setNormalSpace(const zemMath::Vector3<float>& up, const zemMath::Vector3<float>& x);
    void setColor(const zemMath::Color3<float>& color);
    void setVisible(bool visible);
    // Fires textVisibilityChanged after the notification, also inside a batch.
    void setTextVisible(bool visible);
    // Settles the label state against the bound structure's names first.
    void setLabel(const zemCore::cString& label);
    // Binds the structure; the first binding of a pin whose label shows the
    // structure's name renames it into the label language.
    void setStructure(std::shared_ptr<zemMorphidex::cStructure> structure);

    // Without notification.
    void setPinId(const zemCore::cString& pinId) { mPinId = pinId; }
    void setStructureTextState(bool isStructureText) { mIsStructureText = isStructureText ? StructureText : FreeText; }
    // Whether the structure exists in the loaded dataset; the sets that own
    // the pin decide it, whatever a file said.
    void setStructureAvailable(bool available) { mIsStructureAvailable = available; }

    void beginBatch();
    void endBatch();

    // The term-database language in which labels are compared with and
    // given structure names; 2 (the structures' stored default names) until
    // the pin manager sets the interface language's.
    static std::int32_t getLabelLanguage();
    static void setLabelLanguage(std::int32_t language);

    // Missing or mistyped members keep their defaults: stored files rely on
    // that.
    void readJson(const json11::Json& object);
    // Keys in sorted order (the JSON value keeps them so); colour components
    // as integers 0..255. The label object only when asked.
    json11::Json toJson(bool withLabel) const;
    static json11::Json colorToJson(const zemMath::Color3<unsigned char>& color);

    // v x up with v = up x direction, x standing in for v when up and the
    // direction are (nearly) parallel. Not normalised.
    zemMath::Vector3<float> computeTextNormal() const;

    zemCore::EventBase<> willChange;
    zemCore::EventBase<> changed;
    zemCore::EventBase<bool> textVisibilityChanged;

private:
    struct sFromJson {};
    cPin(PinSetType kind, sFromJson);

    void openNotification();
    void closeNotification();
    void copyAttributes(const cPin& other);

    PinSetType mKind;
    zemCore::cString mPinId;
    std::uint16_t mStructureId = 0;
    std::shared_ptr<zemMorphidex::cStructure> mStructure;
    zemCore::cString mLabel;
    std::int32_t mIsStructureText = FreeText;
    bool mIsStructureAvailable = true;
    zemMath::Color3<float> mColor;
    zemMath::Vector3<float> mPosition;
    zemMath::Vector3<float> mDirection;
    zemMath::Vector3<float> mTextNormal;
    zemMath::Vector3<float> mUp{0.0f, 0.0f, -1.0f};
    zemMath::Vector3<float> mX{1.0f, 0.0f, 0.0f};
    bool mVisible = false;
    bool mTextVisible = false;
    bool mStructureApplied = false;
    std::int32_t mBatchDepth = 0;
    bool mChangePending = false;
};

}  // namespace zemVolumeApp
