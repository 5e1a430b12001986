#pragma once

#include "core/math/Dimension2.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector2.h"
#include "core/text/cString.h"
#include "core/threads/cThreadBoundary.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zemGraphics {
class cSliceVisualization;
}
namespace zemImaging {
class c3DImage;
class cCoordinatedSliceImageGenerator;
class cImage;
}  // namespace zemImaging

namespace zemVolumeApp {

class cVolumeAppDataset;

// The two background generators of one cross-section scene and the hand-over
// of their images to the scene's slice visualisation: the colour slice of one
// of the dataset's colour volumes (16-bit grey volumes through the dataset's
// display window) and the slice of its label mask.
//
// Owned by its scene; main thread only. The generators compute on their own
// threads and announce finished images there, and the end of a run that a
// take of images found still busy; the owner hears of them on the main
// thread, through `changed`, one pending announcement at a time. The
// images are taken only in takeImages, which the owner calls before drawing.
class cCrossSectionSliceImages {
public:
    using Transform = zemMath::RigidBodyTransformT<float>;
    // Called on the main thread; true asks for an immediate repaint.
    using ChangeFunction = std::function<void(bool immediate)>;

    // Gives the slice visualisation's colour texture a 1 x 1 transparent
    // image. axisName follows "Color-" and "Mask-" in the generators' names.
    cCrossSectionSliceImages(const zemCore::cString& axisName,
                             std::shared_ptr<zemGraphics::cSliceVisualization> slice, ChangeFunction changed);
    cCrossSectionSliceImages(const cCrossSectionSliceImages&) = delete;
    cCrossSectionSliceImages& operator=(const cCrossSectionSliceImages&) = delete;
    ~cCrossSectionSliceImages();

    // The planes' transform composed with the axis' orientation (0 sagittal,
    // 1 coronal, 2 transverse): the pose of the section the generators
    // slice. Identity for any other axis.
    static Transform sectionTransform(cVolumeAppDataset& dataset, std::int32_t axis);

    // Replaces both generators by new ones for the dataset, disabled, and
    // takes up the colour volume. The mask generator slices maskVolume (the
    // dataset's, as the scene passes it); without one there is none and the
    // colour slices are shown alone.
    void createGenerators(std::shared_ptr<cVolumeAppDataset> dataset, std::shared_ptr<zemImaging::c3DImage> maskVolume);
    // Stops and drops both generators and forgets the dataset.
    void destroyGenerators();

    std::size_t getColorVolumeIndex() const { return mColorVolumeIndex; }
    // Only stores the index; the owner updates the colour volume and
    // restarts the generators.
    void setColorVolumeIndex(std::size_t index) { mColorVolumeIndex = index; }
    // The colour volume at the index (none past the dataset's volumes) and
    // its transform; a 16-bit volume gets the grey sample image.
    void updateColorVolume();

    // Square images of size pixels, of mmPerDevicePixel millimetres each.
    void updateImageSize(const zemMath::Dimension2<unsigned>& size, float mmPerDevicePixel);
    void updatePixelSize(float mmPerDevicePixel);
    // What a cross-section view shows of its section, in millimetres along
    // the section's axes: the view centre's offset from the section's
    // origin, and the half sizes of the box around the (turned) view.
    struct sSectionView {
        zemMath::Vector2<float> centre;
        zemMath::Vector2<float> halfBox;
    };
    // Both generators slice the section there from now on, except while
    // the section has only slid within its own plane and the slice a
    // generator was last asked for still covers the view: that slice shows
    // the same samples, so it is kept and the view is asked to repaint on
    // the moved section. An image already waiting asks for an immediate
    // repaint first.
    void updatePlaneTransform(const Transform& section, const sSectionView& view);

    // Moves finished images into the slice visualisation's textures. Waits at
    // most 1 ms for the colour run and 5 ms for the mask run that produced
    // them to end; one still busy then announces its end, after which the
    // next call refines the slice (or asks for a move held back). With
    // synchronised hand-over nothing is taken while either run is busy, so
    // that colour and mask change together.
    void takeImages();
    // Converts the grey samples again through the dataset's current window.
    void onWindowChanged();
    // Cancels and requests both generators; asks for an immediate repaint.
    void restartGenerators();
    // Enabling requests an image; only generators whose flag changes act.
    void setGeneratorsEnabled(bool enabled);
    // The colour generator exists and is enabled.
    bool areGeneratorsEnabled() const;

    // While waiting for the generators, a move of the section asked for
    // while either is still busy is not requested then: the latest one is
    // requested once both are idle at the next take of images.
    void setWaitForGenerators(bool wait) { mWaitForGenerators = wait; }
    bool isWaitingForGenerators() const { return mWaitForGenerators; }
    // A move held back while a generator was busy, asked for at the next
    // hand-over once both are idle.
    bool hasHeldBackMove() const { return mHeldBack.has_value(); }

    bool isSynchronisedHandOver() const { return mSynchronisedHandOver; }
    void setSynchronisedHandOver(bool synchronised) { mSynchronisedHandOver = synchronised; }

    zemImaging::cCoordinatedSliceImageGenerator* getColorGenerator() const { return mColorGenerator.get(); }
    zemImaging::cCoordinatedSliceImageGenerator* getMaskGenerator() const { return mMaskGenerator.get(); }
    const zemImaging::cImage* getGreySampleImage() const { return mGreySampleImage.get(); }

private:
    void listenToResults(zemImaging::cCoordinatedSliceImageGenerator& generator);
    // On a generator's thread: an image finished, or a run that a take of
    // images found still busy ended.
    void announceChange();
    void convertGreySamples();

    const zemCore::cString mAxisName;
    const std::shared_ptr<zemGraphics::cSliceVisualization> mSlice;
    const ChangeFunction mChanged;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    std::size_t mColorVolumeIndex = 0;
    bool mSynchronisedHandOver = false;
    bool mWaitForGenerators = false;
    // The latest move held back while the generators were busy.
    std::optional<std::pair<Transform, sSectionView>> mHeldBack;
    // Set while an announcement of a finished image or a run's end is on its
    // way to the main thread.
    std::atomic<bool> mAnnouncementPosted{false};
    // Declared before the generators: their threads post through it until
    // they are gone.
    zemCore::cThreadBoundary mBoundary;
    // The colour generator's last 16-bit image itself, held for window
    // changes; taking the next lets it go back to the generator.
    std::shared_ptr<const zemImaging::cImage> mGreySampleImage;
    std::unique_ptr<zemImaging::cCoordinatedSliceImageGenerator> mColorGenerator;
    std::unique_ptr<zemImaging::cCoordinatedSliceImageGenerator> mMaskGenerator;
};

}  // namespace zemVolumeApp
