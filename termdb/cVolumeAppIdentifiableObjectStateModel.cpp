/*
 * Keeps one flag byte per object id in the pixels of a grey texture and tells listeners what
 * changed. setState changes one id, while clearHighlights and setAllVisible go through
 * setBitForAll, which runs over the ids. Both paths write the bytes and report the image, then
 * either fire a record at once or, inside a batch, add to mPendingBatch, which endBatch delivers
 * as one. The queries read the same bytes directly.
 */
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include "canvas/image/cImage.h"
#include "scene/nodes/cTexture.h"

#include <cstring>

namespace zemVolumeApp {
namespace {

// 256 × 256 gives 65,536 bytes, one for each 16-bit id, and must stay equal to objectCount, the
// bound of the loops.
constexpr unsigned flagImageEdge = 256;

// The renderer sends an image of this mode again whenever it reports a
// change.
constexpr std::int32_t flagTextureUpdateMode = 2;

std::shared_ptr<zemGraphics::cTexture> makeFlagTexture(std::shared_ptr<zemImaging::cImage> image) {
    auto texture = std::make_shared<zemGraphics::cTexture>(std::move(image), zemCore::cString(u"ObjectStates"));
    // Flag bytes must be sampled exactly: linear filtering would blend neighbouring ids, turning 1
    // and 3 into a 2 that neither object has.
    texture->minifyFilter = zemGraphics::TextureFilter::Nearest;
    texture->magnifyFilter = zemGraphics::TextureFilter::Nearest;
    texture->wrapS = zemGraphics::TextureWrap::Clamp;
    texture->wrapT = zemGraphics::TextureWrap::Clamp;
    return texture;
}

}  // namespace

cVolumeAppIdentifiableObjectStateModel::cVolumeAppIdentifiableObjectStateModel() {
    auto image = std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(flagImageEdge, flagImageEdge),
                                                      zemImaging::PixelFormat::Grey, zemImaging::componentType8Bit,
                                                      nullptr);
    mTexture = makeFlagTexture(std::move(image));
    mTexture->setUpdateMode(flagTextureUpdateMode);
    reportImageChanged();
}

// The key type is private, so only the class itself can name it, although make_unique needs this
// constructor to be public. The batch members keep their defaults, so a clone starts outside any
// batch.
cVolumeAppIdentifiableObjectStateModel::cVolumeAppIdentifiableObjectStateModel(
    sCloneKey, std::shared_ptr<zemGraphics::cTexture> texture)
    : mTexture(std::move(texture)) {}

cVolumeAppIdentifiableObjectStateModel::~cVolumeAppIdentifiableObjectStateModel() = default;

std::unique_ptr<cIdentifiableObjectStateModel> cVolumeAppIdentifiableObjectStateModel::clone() const {
    auto texture = makeFlagTexture(std::make_shared<zemImaging::cImage>(*mTexture->image()));
    // These settings can be changed through getTexture, so the current ones replace those
    // makeFlagTexture has just set.
    texture->minifyFilter = mTexture->minifyFilter;
    texture->magnifyFilter = mTexture->magnifyFilter;
    texture->wrapS = mTexture->wrapS;
    texture->wrapT = mTexture->wrapT;
    return std::make_unique<cVolumeAppIdentifiableObjectStateModel>(sCloneKey{}, std::move(texture));
}

// The pointer is writable even though the method is const, since constness does not pass through
// the shared pointer.
std::uint8_t* cVolumeAppIdentifiableObjectStateModel::bytes() const {
    return mTexture->image()->data();
}

void cVolumeAppIdentifiableObjectStateModel::reportImageChanged() {
    mTexture->image()->notifyChanged(true);
}

std::uint8_t cVolumeAppIdentifiableObjectStateModel::getState(std::uint16_t id) const {
    return bytes()[id];
}

void cVolumeAppIdentifiableObjectStateModel::setState(std::uint16_t id, std::uint8_t flags) {
    // Done before the comparison, so that a request whose normal form is already stored causes no
    // upload and no event.
    normalizeFlags(flags, true);
    std::uint8_t& stored = bytes()[id];
    if (stored == flags)
        return;
    // Saved first, because stored refers to the pixel itself and the next line overwrites it.
    const std::uint8_t previous = stored;
    stored = flags;
    reportImageChanged();
    // A batch holds back only the event; the byte and the image report have already taken effect.
    if (mBatchDepth > 0) {
        mPendingBatch->record(id, flags, previous);
        return;
    }
    cIdentifiableObjectStateModelEvent record;
    record.record(id, flags, previous);
    stateChanged.fire(record);
}

std::uint64_t cVolumeAppIdentifiableObjectStateModel::countWithState(std::uint8_t mask) const {
    const std::uint8_t* flags = bytes();
    std::uint64_t count = 0;
    // The counter is wider than an id because a 16-bit one would wrap from 65,535 to 0 and never
    // end the loop. One shared bit is enough: mask 6 counts a byte of 2, and mask 0 counts
    // nothing.
    for (std::uint32_t id = 1; id < objectCount; ++id) count += (flags[id] & mask) != 0;
    return count;
}

std::vector<std::uint16_t> cVolumeAppIdentifiableObjectStateModel::objectsWithState(std::uint8_t mask) const {
    const std::uint8_t* flags = bytes();
    std::vector<std::uint16_t> ids;
    for (std::uint32_t id = 1; id < objectCount; ++id) {
        if (flags[id] & mask)
            ids.push_back(static_cast<std::uint16_t>(id));
    }
    return ids;
}

void cVolumeAppIdentifiableObjectStateModel::clearAllStates() {
    std::memset(bytes(), 0, objectCount);
}

void cVolumeAppIdentifiableObjectStateModel::clearHighlights() {
    applyToAll(zemMorphidex::ObjectStateBit::Highlighted, false);
}

void cVolumeAppIdentifiableObjectStateModel::setAllVisible(bool on) {
    applyToAll(zemMorphidex::ObjectStateBit::Visible, on);
}

void cVolumeAppIdentifiableObjectStateModel::applyToAll(std::uint8_t flags, bool on) {
    normalizeFlags(flags, on);
    setBitForAll(flags, on);
}

void cVolumeAppIdentifiableObjectStateModel::setBitForAll(std::uint8_t flags, bool on) {
    std::uint8_t* stored = bytes();
    cIdentifiableObjectStateModelEvent record;
    // Ascending ids: each entry goes in at the end of the map.
    auto& changes = record.changes;
    for (std::uint32_t id = 1; id < objectCount; ++id) {
        const std::uint8_t previous = stored[id];
        // With flags 4, a byte of 5 becomes 1 when switching off and stays 5 when switching on.
        const std::uint8_t next = on ? static_cast<std::uint8_t>(previous | flags)
                                     : static_cast<std::uint8_t>(previous & ~flags);
        // A byte that switching off brings to 0 is passed over by later calls, even ones that
        // switch on.
        if (previous == 0 || next == previous)
            continue;
        changes.emplace_hint(changes.end(), static_cast<std::uint16_t>(id), zemMorphidex::sFlagChange{next, previous});
        stored[id] = next;
    }
    reportImageChanged();
    if (changes.empty())
        return;
    if (mBatchDepth > 0) {
        for (const auto& [id, change] : changes) mPendingBatch->record(id, change.newFlags, change.oldFlags);
        return;
    }
    stateChanged.fire(record);
}

void cVolumeAppIdentifiableObjectStateModel::beginBatch() {
    // Only the outermost call makes the record, so a nested one keeps what is already gathered.
    // While the depth is above 0 the record exists, which the writers rely on.
    if (++mBatchDepth == 1)
        mPendingBatch = std::make_unique<cIdentifiableObjectStateModelEvent>();
}

void cVolumeAppIdentifiableObjectStateModel::endBatch() {
    if (mBatchDepth <= 0)
        return;
    // Two begins and two ends take the depth through 1, 2, 1, 0, and only the last end delivers.
    if (--mBatchDepth > 0)
        return;
    // Destroyed only after the listeners return: changes they make land in
    // the record being delivered.
    if (!mPendingBatch->changes.empty())
        stateChanged.fire(*mPendingBatch);
    mPendingBatch.reset();
}

}  // namespace zemVolumeApp
