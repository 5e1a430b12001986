#include "scenes/cCrossSectionSliceImages.h"

#include "volume/c3DImage.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cVolumeAppDataset.h"
#include "render/cSliceVisualization.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/math/Quaternion.h"
#include "core/math/TransformT.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace zemVolumeApp {

using zemImaging::cCoordinatedSliceImageGenerator;
using zemImaging::cImage;
using zemImaging::PixelFormat;
using zemImaging::RowOrder;

namespace {

// The generators' first argument: their images' rows run bottom up, as the
// textures' do.
constexpr RowOrder kSliceImagesRowOrder = RowOrder::BottomUp;
// Sampling kinds: nearest while moving and trilinear once at rest for
// colours, always nearest for labels.
constexpr int kSliceImagesColorSampling = 0;
constexpr int kSliceImagesMaskSampling = 1;
constexpr std::uint8_t kSliceImagesMaskWorkers = 1;
// How long a render waits for the run whose image it takes to end: it
// mostly ends within microseconds of publishing, and a render that finds it
// still busy after the wait hears of its end instead.
constexpr int kSliceImagesColorWaitMs = 1;
constexpr int kSliceImagesMaskWaitMs = 5;
// The identity of the imageGenerated and runEnded listeners on each generator.
constexpr std::uint64_t kSliceImagesListener = 1;

// The textured slice is drawn in the opaque pass only, which skips shapes
// whose texture has transparency. Its transparent pixels (outside the volume)
// are black, and the slice program drops black pixels itself.
void markSliceOpaque(cImage& image) { image.setHasTransparency(false); }

// The generators' own tolerance of a slice's move along its normal.
constexpr float kSliceImagesPlaneTolerance = 0.01f;

// The slice the generator was last asked for lies in the section's plane and
// covers the view: another plane's move slid the section within its plane
// (the planes' common point is its origin), and a new slice would hold the
// same samples.
bool keepsSlice(const cCoordinatedSliceImageGenerator& generator, const cCrossSectionSliceImages::Transform& section,
                const cCrossSectionSliceImages::sSectionView& view) {
    const zemMath::TransformT<float>& slice = generator.getRequestedPlane();
    if (!zemMath::Quaternion::isEquivalent(slice.getRotation(), section.getRotation())) return false;
    zemMath::Quaternion inverse = section.getRotation();
    inverse.invert();
    const zemMath::Vector3<float> offset = inverse.rotate(section.getTranslation() - slice.getTranslation());
    if (std::abs(offset.z) > kSliceImagesPlaneTolerance) return false;
    const zemMath::Vector3<float>& extent = slice.getScaleFactor();
    return std::abs(offset.x + view.centre.x) + view.halfBox.x <= extent.x * 0.5f &&
           std::abs(offset.y + view.centre.y) + view.halfBox.y <= extent.y * 0.5f;
}

}  // namespace

cCrossSectionSliceImages::cCrossSectionSliceImages(const zemCore::cString& axisName,
                                                   std::shared_ptr<zemGraphics::cSliceVisualization> slice,
                                                   ChangeFunction changed)
    : mAxisName(axisName), mSlice(std::move(slice)), mChanged(std::move(changed)) {
    mSlice->colorTexture->setImage(std::make_shared<cImage>(kSliceImagesRowOrder, zemMath::Dimension2<unsigned>(1, 1),
                                                            PixelFormat::BGRA, zemImaging::componentType8Bit));
    // The label image takes the generator's rows in its own order: in any
    // other than the colour image's it would lie on the slice upside down.
    mSlice->maskTexture->setImage(std::make_shared<cImage>(kSliceImagesRowOrder, zemMath::Dimension2<unsigned>(1, 1),
                                                           PixelFormat::Grey, zemImaging::componentType16Bit));
}

cCrossSectionSliceImages::~cCrossSectionSliceImages() { destroyGenerators(); }

cCrossSectionSliceImages::Transform cCrossSectionSliceImages::sectionTransform(cVolumeAppDataset& dataset,
                                                                             std::int32_t axis) {
    if (axis < 0 || axis > 2) return Transform();
    const zemMath::Quaternion orientation = axis == 0   ? dataset.getSagittalOrientation()
                                            : axis == 1 ? dataset.getCoronalOrientation()
                                                        : dataset.getTransverseOrientation();
    const Transform& planes = dataset.getPlaneTransform();
    return Transform(planes.getTranslation(), planes.getRotation() * orientation);
}

void cCrossSectionSliceImages::createGenerators(std::shared_ptr<cVolumeAppDataset> dataset,
                                                std::shared_ptr<zemImaging::c3DImage> maskVolume) {
    destroyGenerators();
    mDataset = std::move(dataset);
    if (!mDataset) return;
    mColorGenerator = std::make_unique<cCoordinatedSliceImageGenerator>(
        mDataset->getColorVolume(mColorVolumeIndex), kSliceImagesRowOrder, kSliceImagesColorSampling,
        cCoordinatedSliceImageGenerator::machineWorkerCount(), true, zemCore::cString("Color-") + mAxisName);
    listenToResults(*mColorGenerator);
    updateColorVolume();
    if (!maskVolume) return;
    // The dataset places its mask with the volume's own axes and keeps no
    // transform for it, so the mask generator's stays the identity.
    mMaskGenerator = std::make_unique<cCoordinatedSliceImageGenerator>(
        std::move(maskVolume), kSliceImagesRowOrder, kSliceImagesMaskSampling, kSliceImagesMaskWorkers, true,
        zemCore::cString("Mask-") + mAxisName);
    listenToResults(*mMaskGenerator);
}

void cCrossSectionSliceImages::destroyGenerators() {
    mColorGenerator.reset();
    mGreySampleImage.reset();
    mMaskGenerator.reset();
    mDataset.reset();
}

void cCrossSectionSliceImages::listenToResults(cCoordinatedSliceImageGenerator& generator) {
    generator.imageGenerated.addListener(
        kSliceImagesListener,
        [this](zemImaging::cSliceImageGenerator*, const cImage&, const zemMath::TransformT<float>&, bool) {
            announceChange();
        });
    generator.runEnded.addListener(kSliceImagesListener,
                                   [this](zemImaging::cSliceImageGenerator*) { announceChange(); });
}

void cCrossSectionSliceImages::announceChange() {
    // Both generators may finish at once; one announcement covers them, and
    // takeImages picks up whatever has arrived by the time it runs. One still
    // on its way is handled after this run's end, so it covers that too.
    if (mAnnouncementPosted.exchange(true)) return;
    mBoundary.post([this] {
        mAnnouncementPosted = false;
        mChanged(false);
    });
}

void cCrossSectionSliceImages::updateColorVolume() {
    if (!mColorGenerator) return;
    const std::shared_ptr<zemImaging::c3DImage> volume = mDataset->getColorVolume(mColorVolumeIndex);
    mColorGenerator->setVolume(volume, cCoordinatedSliceImageGenerator::machineWorkerCount());
    const Transform placement = mDataset->getColorVolumeTransform(mColorVolumeIndex);
    mColorGenerator->volumeTransform.setTranslation(placement.getTranslation());
    mColorGenerator->volumeTransform.setRotation(placement.getRotation());
    if (volume && volume->getBytesPerVoxel() == 2)
        mGreySampleImage = std::make_shared<const cImage>(kSliceImagesRowOrder, zemMath::Dimension2<unsigned>(0, 0),
                                                          PixelFormat::Grey, zemImaging::componentType16Bit);
    else
        mGreySampleImage.reset();
}

void cCrossSectionSliceImages::updateImageSize(const zemMath::Dimension2<unsigned>& size, float mmPerDevicePixel) {
    if (mColorGenerator) {
        if (mGreySampleImage)
            mColorGenerator->setImageSize(size, 1, zemImaging::componentType16Bit, true);
        else
            mColorGenerator->setImageSize(size, 4, zemImaging::componentType8Bit, true);
        mColorGenerator->setPixelSize(mmPerDevicePixel);
    }
    if (mMaskGenerator) {
        mMaskGenerator->setPixelSize(mmPerDevicePixel);
        mMaskGenerator->setImageSize(size, 1, zemImaging::componentType16Bit, true);
    }
}

void cCrossSectionSliceImages::updatePixelSize(float mmPerDevicePixel) {
    if (mColorGenerator) mColorGenerator->setPixelSize(mmPerDevicePixel);
    if (mMaskGenerator) mMaskGenerator->setPixelSize(mmPerDevicePixel);
}

void cCrossSectionSliceImages::updatePlaneTransform(const Transform& section, const sSectionView& view) {
    if (mWaitForGenerators && ((mColorGenerator && mColorGenerator->isGenerating()) ||
                               (mMaskGenerator && mMaskGenerator->isGenerating()))) {
        mHeldBack.emplace(section, view);
        return;
    }
    mHeldBack.reset();
    if ((mColorGenerator && mColorGenerator->hasNewImage()) || (mMaskGenerator && mMaskGenerator->hasNewImage()))
        mChanged(true);
    // Each generator ignores a pose within its tolerance and requests an
    // image itself when enabled.
    // A kept slice brings no image, whose announcement would repaint the
    // view on the moved section; the move announces itself.
    bool keptMoved = false;
    for (cCoordinatedSliceImageGenerator* generator : {mColorGenerator.get(), mMaskGenerator.get()}) {
        if (!generator) continue;
        if (!keepsSlice(*generator, section, view))
            generator->setPlaneTransform(section);
        else if (!generator->getRequestedPlane().isEqual(section, kSliceImagesPlaneTolerance))
            keptMoved = true;
    }
    if (keptMoved) mChanged(false);
}

void cCrossSectionSliceImages::takeImages() {
    // Without a mask volume the colour slices are shown alone.
    if (!mColorGenerator) return;
    // A run still busy without a new image announces that image when it
    // comes. One whose image is here but which is still ending (a loaded
    // machine held its thread past the wait) announces its end instead, so
    // that the render after it refines the slice or asks for the move held
    // back, however late the end comes.
    const auto busy = [](cCoordinatedSliceImageGenerator& generator, bool newImage, int waitMs) {
        if (!newImage) return generator.isGenerating();
        return !generator.waitUntilFinished(waitMs) && generator.announceRunEnd();
    };
    const bool colorNew = mColorGenerator->hasNewImage();
    const bool maskNew = mMaskGenerator && mMaskGenerator->hasNewImage();
    const bool colorBusy = busy(*mColorGenerator, colorNew, kSliceImagesColorWaitMs);
    const bool maskBusy = mMaskGenerator && busy(*mMaskGenerator, maskNew, kSliceImagesMaskWaitMs);
    if (mSynchronisedHandOver && (colorBusy || maskBusy)) return;

    zemMath::TransformT<float> pose;
    if (maskNew) {
        cImage& maskImage = *mSlice->maskTexture->image();
        mMaskGenerator->takeLastImage(maskImage, pose);
        maskImage.notifyChanged(true);
    }
    if (colorNew) {
        cImage& colorImage = *mSlice->colorTexture->image();
        if (mGreySampleImage) {
            mGreySampleImage = mColorGenerator->takeLastImage(pose);
            convertGreySamples();
        } else {
            mColorGenerator->takeLastImage(colorImage, pose);
        }
        markSliceOpaque(colorImage);
        colorImage.notifyChanged(true);
        mSlice->transform->setTransform(pose);
        zemMath::Vector3<float> scale = pose.getScaleFactor();
        scale.z = 1.0f;
        mSlice->transform->setScaleFactor(scale);
    }
    // A move held back goes before any refinement of the slice it leaves.
    if (mHeldBack && !colorBusy && !maskBusy) {
        const auto [section, view] = *mHeldBack;
        updatePlaneTransform(section, view);
        return;
    }
    if (mMaskGenerator && !maskBusy) mMaskGenerator->refine();
    if (!colorBusy) mColorGenerator->refine();
}

void cCrossSectionSliceImages::convertGreySamples() {
    std::uint8_t outside[2] = {0, 0};
    if (const auto volume = mColorGenerator->getVolume()) volume->getOutsideValue(outside);
    const auto outsideValue = static_cast<std::uint16_t>(outside[0] | (outside[1] << 8));
    mGreySampleImage->applyWindowLevel(*mSlice->colorTexture->image(), mDataset->getWindowCenter().getValue(),
                                       mDataset->getWindowWidth().getValue(), outsideValue);
}

void cCrossSectionSliceImages::onWindowChanged() {
    if (!mGreySampleImage || mGreySampleImage->width() == 0 || mGreySampleImage->height() == 0) return;
    convertGreySamples();
    markSliceOpaque(*mSlice->colorTexture->image());
    mSlice->colorTexture->image()->notifyChanged(true);
    mChanged(false);
}

void cCrossSectionSliceImages::restartGenerators() {
    for (cCoordinatedSliceImageGenerator* generator : {mColorGenerator.get(), mMaskGenerator.get()}) {
        if (!generator) continue;
        generator->stop();
        generator->requestGeneration(false);
    }
    mChanged(true);
}

void cCrossSectionSliceImages::setGeneratorsEnabled(bool enabled) {
    for (cCoordinatedSliceImageGenerator* generator : {mColorGenerator.get(), mMaskGenerator.get()}) {
        if (!generator || generator->enabled == enabled) continue;
        generator->enabled = enabled;
        if (enabled) generator->requestGeneration(false);
    }
}

bool cCrossSectionSliceImages::areGeneratorsEnabled() const { return mColorGenerator && mColorGenerator->enabled; }

}  // namespace zemVolumeApp
