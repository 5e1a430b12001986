#pragma once

#include "termdb/cIdentifiableObjectStateModel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemImaging {
class cImage;
}
namespace zemGraphics {
class cTexture;
}

namespace zemVolumeApp {

using zemMorphidex::cIdentifiableObjectStateModel;
using zemMorphidex::cIdentifiableObjectStateModelEvent;

// The object state model of a volume dataset. The flag bytes are the pixels
// of a 256 × 256 one-byte image (object id n at byte n: row n / 256, column
// n % 256) held by a texture that the cross-section shader samples, so a
// changed byte reaches the slices on the next frame with no other copy; every
// change reports the whole image changed. The model owns the texture; the
// cross-section scene shares it. Threads as for the interface.
class cVolumeAppIdentifiableObjectStateModel : public cIdentifiableObjectStateModel {
    struct sCloneKey {};

public:
    static constexpr std::uint32_t objectCount = 65536;

    // All bytes 0; the image is reported changed once, for its first upload.
    cVolumeAppIdentifiableObjectStateModel();
    ~cVolumeAppIdentifiableObjectStateModel() override;

    // Its own texture (with this one's filters and address settings, the
    // default update mode) and a copy of the bytes.
    std::unique_ptr<cIdentifiableObjectStateModel> clone() const override;
    std::uint8_t getState(std::uint16_t id) const override;
    void setState(std::uint16_t id, std::uint8_t flags) override;
    std::uint64_t countWithState(std::uint8_t mask) const override;
    std::vector<std::uint16_t> objectsWithState(std::uint8_t mask) const override;
    void clearAllStates() override;
    void clearHighlights() override;
    void setAllVisible(bool on) override;
    void beginBatch() override;
    void endBatch() override;
    // Switches exactly these bits in every byte of ids 1 to 65,535 that is
    // not 0, without making the bytes normal: the dataset's pins show and
    // hide through the pinned bit alone, leaving visibility as it is.
    void setBitForAll(std::uint8_t flags, bool on);

    const std::shared_ptr<zemGraphics::cTexture>& getTexture() const { return mTexture; }

    // For clone: takes the texture as made, reports nothing.
    cVolumeAppIdentifiableObjectStateModel(sCloneKey, std::shared_ptr<zemGraphics::cTexture> texture);

private:
    // setBitForAll of the normalised flags. Both report the image changed
    // whether or not a byte changed, and one record for the net change (into
    // the open batch's).
    void applyToAll(std::uint8_t flags, bool on);
    std::uint8_t* bytes() const;
    void reportImageChanged();

    std::shared_ptr<zemGraphics::cTexture> mTexture;
    std::unique_ptr<cIdentifiableObjectStateModelEvent> mPendingBatch;
    std::int32_t mBatchDepth = 0;
};

}  // namespace zemVolumeApp
