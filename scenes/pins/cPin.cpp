/*
 * Holds one pin's attributes and brackets changes to them with two events, willChange before the
 * first write and changed after the last. A batch raises a depth counter that silences the pairs
 * of the setters called inside it, so the whole batch gives one pair. Two values depend on others:
 * the text normal is computed from direction, up and x, and the label can follow the structure's
 * name, depending on the text state. readJson and toJson convert the pin from and to its stored
 * form.
 */
#include "scenes/pins/cPin.h"

#include "termdb/cStructure.h"
#include "system/cUUID.h"
#include "core/math/MathJson.h"
#include "core/math/Quaternion.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

namespace zemVolumeApp {

namespace {

// The structures' stored default names are the names of this language.
constexpr std::int32_t pinDefaultNameLanguage = 2;
// Below this length up x direction counts as parallel.
constexpr float pinParallelLimit = 0.00001f;

// Shared by all pins of the process. Relaxed access is enough, since no other data is published
// along with the number.
std::atomic<std::int32_t> pinLabelLanguage{pinDefaultNameLanguage};

zemCore::cString pinDefaultName(const zemMorphidex::cStructure& structure) {
    return structure.getName(pinDefaultNameLanguage);
}

zemCore::cString pinLanguageName(const zemMorphidex::cStructure& structure) {
    return structure.getName(pinLabelLanguage.load(std::memory_order_relaxed));
}

// Truncated as the stored files have it; clamped so that a colour outside
// 0..1 cannot wrap around.
unsigned char pinColorByte(float component) {
    // 0.5 gives 127.5 and is stored as 127; 1.2 gives 306 and is held at 255.
    return static_cast<unsigned char>(std::clamp(component * 255.0f, 0.0f, 255.0f));
}

}  // namespace

// The text state tests the member mStructure, since the parameter has been moved from by then; the
// class must therefore declare mStructure before mIsStructureText.
cPin::cPin(PinSetType kind, std::uint16_t structureId, std::shared_ptr<zemMorphidex::cStructure> structure)
    : mKind(kind),
      mPinId(zemUtilities::cUUID().toString()),
      mStructureId(structureId),
      mStructure(std::move(structure)),
      mIsStructureText(mStructure ? StructureText : FreeText),
      mIsStructureAvailable(structureId != 0),
      mColor(1.0f, 0.0f, 0.0f) {}

// Makes no id and leaves the attributes at their defaults; readJson has to follow, as in
// constructFromJson.
cPin::cPin(PinSetType kind, sFromJson) : mKind(kind) {}

std::shared_ptr<cPin> cPin::constructFromJson(PinSetType kind, const json11::Json& object) {
    std::shared_ptr<cPin> pin(new cPin(kind, sFromJson{}));
    pin->readJson(object);
    return pin;
}

// The copy keeps the id of its source but starts with its own events and batch state. The
// shared-from-this base is made afresh, so the copy does not belong to the source's owners.
cPin::cPin(const cPin& other)
    : std::enable_shared_from_this<cPin>(),
      mKind(other.mKind),
      mPinId(other.mPinId),
      mStructureId(other.mStructureId),
      mStructure(other.mStructure),
      mLabel(other.mLabel),
      mIsStructureText(other.mIsStructureText),
      mIsStructureAvailable(other.mIsStructureAvailable),
      mColor(other.mColor),
      mPosition(other.mPosition),
      mDirection(other.mDirection),
      mTextNormal(other.mTextNormal),
      mUp(other.mUp),
      mX(other.mX),
      mVisible(other.mVisible),
      mTextVisible(other.mTextVisible) {}

cPin::~cPin() = default;

// Has to cover the same attributes as copyAttributes and the copy constructor: one missing here
// would make assign ignore a change to it. Ids that differ only in case count as equal.
bool cPin::sameAttributes(const cPin& other) const {
    return mPinId.compareIgnoreCase(other.mPinId) == 0 && mKind == other.mKind && mStructureId == other.mStructureId &&
           mStructure == other.mStructure && mIsStructureText == other.mIsStructureText &&
           mIsStructureAvailable == other.mIsStructureAvailable && mLabel == other.mLabel && mColor == other.mColor &&
           mPosition == other.mPosition && mDirection == other.mDirection && mTextNormal == other.mTextNormal &&
           mUp == other.mUp && mX == other.mX && mVisible == other.mVisible && mTextVisible == other.mTextVisible;
}

void cPin::copyAttributes(const cPin& other) {
    mPinId = other.mPinId;
    mKind = other.mKind;
    mStructureId = other.mStructureId;
    mStructure = other.mStructure;
    mIsStructureText = other.mIsStructureText;
    mIsStructureAvailable = other.mIsStructureAvailable;
    mLabel = other.mLabel;
    mColor = other.mColor;
    mPosition = other.mPosition;
    mDirection = other.mDirection;
    mTextNormal = other.mTextNormal;
    mUp = other.mUp;
    mX = other.mX;
    mVisible = other.mVisible;
    mTextVisible = other.mTextVisible;
}

void cPin::assign(const cPin& other) {
    if (this == &other || sameAttributes(other)) return;
    openNotification();
    copyAttributes(other);
    closeNotification();
}

zemCore::cString cPin::getDisplayName() const {
    // The structure's name wins even when the label is free text.
    return mStructure ? mStructure->getNameWithSide() : mLabel;
}

void cPin::openNotification() {
    // Inside a batch the depth is above 0 and beginBatch has already fired, so nested setters stay
    // silent.
    if (!mChangePending && mBatchDepth == 0) {
        mChangePending = true;
        willChange.fire();
    }
}

void cPin::closeNotification() {
    if (mChangePending && mBatchDepth == 0) {
        // Cleared before the event goes out, so that a listener calling a setter opens a change of
        // its own.
        mChangePending = false;
        changed.fire();
    }
}

void cPin::beginBatch() {
    // Must come before the increment, or the depth of 1 would suppress the outermost willChange.
    openNotification();
    ++mBatchDepth;
}

void cPin::endBatch() {
    assert(mBatchDepth > 0 && "endBatch without its beginBatch");
    // Lowered first, so that the outermost batch reaches 0 and changed fires. With two nested
    // batches the inner one goes from 2 to 1 and stays silent. The event comes even if nothing was
    // set in between.
    --mBatchDepth;
    closeNotification();
}

void cPin::setStructureId(std::uint16_t structureId) {
    if (structureId == mStructureId) return;
    openNotification();
    mStructureId = structureId;
    closeNotification();
}

void cPin::setPosition(const zemMath::Vector3<float>& position) {
    if (position == mPosition) return;
    openNotification();
    mPosition = position;
    closeNotification();
}

void cPin::setDirection(const zemMath::Vector3<float>& direction) {
    if (direction == mDirection) {
        // The same direction still restores the computed normal, which setTextNormal may have
        // replaced.
        setTextNormal(computeTextNormal());
        return;
    }
    openNotification();
    mDirection = direction;
    // Written directly, so that direction and normal share one pair of events.
    mTextNormal = computeTextNormal();
    closeNotification();
}

void cPin::setTextNormal(const zemMath::Vector3<float>& normal) {
    if (normal == mTextNormal) return;
    openNotification();
    mTextNormal = normal;
    closeNotification();
}

void cPin::setNormalSpace(const zemMath::Vector3<float>& up, const zemMath::Vector3<float>& x) {
    openNotification();
    mUp = up;
    mX = x;
    // Comes after up and x are stored, since computeTextNormal reads both. There is no comparison
    // in this method, so equal vectors notify as well.
    mTextNormal = computeTextNormal();
    closeNotification();
}

void cPin::setColor(const zemMath::Color3<float>& color) {
    if (color == mColor) return;
    openNotification();
    mColor = color;
    closeNotification();
}

void cPin::setVisible(bool visible) {
    if (visible == mVisible) return;
    openNotification();
    mVisible = visible;
    closeNotification();
}

void cPin::setTextVisible(bool visible) {
    if (visible == mTextVisible) return;
    openNotification();
    mTextVisible = visible;
    closeNotification();
    // Goes out at once even within a batch, where changed still waits for the end.
    textVisibilityChanged.fire(visible);
}

void cPin::setLabel(const zemCore::cString& label) {
    if (label == mLabel) return;
    if (mStructure) {
        // The new label settles the text state before it is stored. An undecided pin becomes
        // structure text only by the default name; one that is structure text already keeps that
        // state for the default name or the name in the label language. Free text stays free text
        // here.
        if (mIsStructureText == Undecided)
            mIsStructureText = label == pinDefaultName(*mStructure) ? StructureText : FreeText;
        else if (mIsStructureText == StructureText && label != pinDefaultName(*mStructure) &&
                 label != pinLanguageName(*mStructure))
            mIsStructureText = FreeText;
    }
    openNotification();
    mLabel = label;
    closeNotification();
}

void cPin::setStructure(std::shared_ptr<zemMorphidex::cStructure> structure) {
    mStructure = std::move(structure);
    // Taking the structure away ends here: label and text state stay, and no event fires.
    if (!mStructure) return;
    beginBatch();
    const zemCore::cString languageName = pinLanguageName(*mStructure);
    if (mIsStructureText == Undecided) {
        // An empty label with a structure id means that the name was left to the structure.
        // Otherwise the label has to match one of the structure's two names to count as its text.
        if (mLabel.isEmpty() && mStructureId != 0)
            mIsStructureText = StructureText;
        else
            mIsStructureText =
                mLabel == pinDefaultName(*mStructure) || mLabel == languageName ? StructureText : FreeText;
    }
    // mStructureApplied limits the renaming to the first call that brings a structure. setLabel
    // accepts the language name as structure text, so the state survives, and its events merge
    // into the open batch.
    if (!mStructureApplied && mIsStructureText == StructureText && mLabel != languageName) setLabel(languageName);
    mStructureApplied = true;
    endBatch();
}

std::int32_t cPin::getLabelLanguage() {
    return pinLabelLanguage.load(std::memory_order_relaxed);
}

// Changes no existing pin's label; the new language counts from the next setLabel or setStructure
// on.
void cPin::setLabelLanguage(std::int32_t language) {
    pinLabelLanguage.store(language, std::memory_order_relaxed);
}

zemMath::Vector3<float> cPin::computeTextNormal() const {
    // For a unit up this gives the direction without its part along up: up (0, 0, 1) and direction
    // (1, 0, 0) give v = (0, 1, 0) and the normal (1, 0, 0). The result is not normalised. A
    // direction parallel to up leaves no v, so x stands in.
    zemMath::Vector3<float> v = zemMath::cross(mUp, mDirection);
    if (zemMath::length(v) < pinParallelLimit) v = mX;
    return zemMath::cross(v, mUp);
}

void cPin::readJson(const json11::Json& object) {
    // "pinId" goes before "identifier". With neither, the pin gets a new id, a different one at
    // each reading.
    if (object["pinId"].is_string())
        mPinId = zemCore::cString(object["pinId"].string_value());
    else if (object["identifier"].is_string())
        mPinId = zemCore::cString(object["identifier"].string_value());
    else
        mPinId = zemUtilities::cUUID().toString();

    const json11::Json& id = object["id"].is_null() ? object["structureId"] : object["id"];
    mStructureId = id.is_number() ? static_cast<std::uint16_t>(id.int_value()) : 0;

    // toJson does not write the pin's own visibility, so a pin read from a file starts visible.
    setVisible(true);
    const json11::Json& label = object["label"];
    if (label["name"].is_string()) setLabel(zemCore::cString(label["name"].string_value()));
    setTextVisible(label["visible"].is_bool() ? label["visible"].bool_value() : true);
    // Without the flag the decision waits until a structure is there whose names the label can be
    // compared with.
    if (label["isStructureText"].is_bool())
        mIsStructureText = label["isStructureText"].bool_value() ? StructureText : FreeText;
    else
        mIsStructureText = Undecided;
    mIsStructureAvailable =
        object["isStructureAvailable"].is_bool() ? object["isStructureAvailable"].bool_value() : true;

    setPosition(zemMath::vector3FromJSON(object["position"]));

    const json11::Json& direction = object["direction"];
    // Four numbers are a rotation, standing for the x axis turned by it; other values are read as
    // a vector, the form toJson writes.
    if (direction.is_array() && direction.array_items().size() == 4) {
        // Stored rotations need not be of unit length; a zero one turns nothing.
        const zemMath::Quaternion read = zemMath::quaternionFromJSON(direction);
        const float norm = std::sqrt(read.x * read.x + read.y * read.y + read.z * read.z + read.w * read.w);
        const zemMath::Quaternion rotation = norm > 0.0f
                                                 ? zemMath::Quaternion(read.x / norm, read.y / norm, read.z / norm,
                                                                       read.w / norm)
                                                 : zemMath::Quaternion();
        setDirection(rotation.rotate(zemMath::Vector3<float>(1.0f, 0.0f, 0.0f)).normalized());
    } else {
        setDirection(zemMath::vector3FromJSON(direction));
    }

    const zemMath::Color3<unsigned char> color = zemMath::color3FromJSON(object["color"]);
    setColor(zemMath::Color3<float>(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f));
}

// Up, x, the text normal and the visibility are left out. An undecided text state is written as
// false and so comes back as free text.
json11::Json cPin::toJson(bool withLabel) const {
    json11::Json::object object{
        {"pinId", std::string(mPinId.utf8())},
        {"structureId", static_cast<int>(mStructureId)},
        {"isStructureAvailable", mIsStructureAvailable},
        {"position", zemMath::vector3ToJSON(mPosition, true)},
        {"direction", zemMath::vector3ToJSON(mDirection, true)},
        {"color", colorToJson(zemMath::Color3<unsigned char>(pinColorByte(mColor.red), pinColorByte(mColor.green),
                                                             pinColorByte(mColor.blue)))},
    };
    // Without this object, reading gives an empty label, visible text and an undecided text state.
    if (withLabel)
        object.emplace("label", json11::Json::object{{"name", std::string(mLabel.utf8())},
                                                     {"visible", mTextVisible},
                                                     {"isStructureText", mIsStructureText == StructureText}});
    return object;
}

json11::Json cPin::colorToJson(const zemMath::Color3<unsigned char>& color) {
    return json11::Json::array{static_cast<int>(color.red), static_cast<int>(color.green),
                               static_cast<int>(color.blue)};
}

}  // namespace zemVolumeApp
