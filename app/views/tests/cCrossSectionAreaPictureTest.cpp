// The cross-section area as drawn: the labels over the slice at 64 x 64 over
// the views' test dataset,
// and, with LUMIVOR_SNAPSHOTS set to a folder, the three areas of the small
// sample dataset side by side in a 1280 x 800 frame
// ("cross-section-areas.png").

#include "app/views/tests/CrossSectionAreaTestSupport.h"


#include "scenes/PlaneHit.h"
#include "scenes/cCrossSectionSliceImages.h"
#include "volume/c3DImage.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/loadMorphidex.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cUNCPath.h"
#include "host/text/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Lumivor::KVRProperty;
using LumivorTest::cCrossSectionAreaFixture;
using Rgb = std::array<int, 3>;

Rgb rgbAt(const host::sPresentedFrame& frame, int x, int y) {
    const std::uint8_t* p = frame.pixels.data() + (std::size_t(y) * frame.width + std::size_t(x)) * 4;
    return {p[0], p[1], p[2]};
}

using cCrossSectionAreaPictureTest = cCrossSectionAreaFixture;

TEST_F(cCrossSectionAreaPictureTest, TheLabelsInkTheirRectangles) {
    application->hovered->setValue(1);
    const host::sPresentedFrame shown = paint();
    store().setValue(KVRProperty::ShowLabels, false);
    store().setValue(KVRProperty::ShowCrossSectionNumbers, false);
    const host::sPresentedFrame hidden = paint();
    for (const auto* label : {area->getController()->getStructureLabel().get(), area->getController()->getSliceLabel().get()}) {
        SCOPED_TRACE(label->text().toStdString());
        const zemMath::Rectangle<int>& box = label->bounds();
        int inked = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                inked += rgbAt(shown, x, y) != rgbAt(hidden, x, y) ? 1 : 0;
        EXPECT_GT(inked, 10);
    }
}

// What lies under each pixel of the 64 x 64 view: the slice's label there
// and the grey of the voxel, as the window of the fixture maps the voxel
// value x + 16 y + 256 z onto 0 to 255; label -1 for a pixel off the slice
// or over a plane line.
struct sSlicePixel {
    int label = -1;
    float grey = 0.0f;
};

class cCrossSectionHighlightPictureTest : public cCrossSectionAreaFixture {
protected:
    std::vector<sSlicePixel> slicePixels() const {
        const auto& scene = *view->getScene();
        const auto& slice = *scene.getSliceVisualization();
        const zemVolumeApp::cVolumeAppDataset::Transform section =
            zemVolumeApp::cCrossSectionSliceImages::sectionTransform(*data->dataset, 2);
        const auto& volume = *data->dataset->getColorVolume(0);
        std::vector<sSlicePixel> pixels(std::size_t(kSide) * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                if (view->getScene()->isOverPlaneLine(float(x), float(y))) continue;
                zemMath::Vector3<float> origin;
                const zemMath::Vector3<float> ray =
                    view->getRenderer()->pixelRay(*view->getScene()->getCamera(), x, y, {kSide, kSide}, origin);
                float t = 0.0f;
                zemMath::Point2<std::int32_t> pixel;
                if (!slice.pickPixel(origin, origin + ray, t, pixel)) continue;
                // The voxel nearest to the pixel's centre, only well inside
                // it, where neighbouring image pixels agree.
                const zemMath::Point2<float> onPlane = scene.toPlanePosition(float(x) + 0.5f, float(y) + 0.5f);
                const zemMath::Vector3<float> nearest = volume.worldToVoxel(
                    section.transformPoint(zemMath::Vector3<float>(onPlane.x, onPlane.y, 0.0f)));
                const float at[3] = {nearest.x + 0.5f, nearest.y + 0.5f, nearest.z + 0.5f};
                int voxel[3];
                bool inside = true;
                for (int k = 0; k < 3; ++k) {
                    const float fraction = at[k] - std::floor(at[k]);
                    voxel[k] = int(std::floor(at[k]));
                    inside = inside && fraction >= 0.15f && fraction <= 0.85f && voxel[k] >= 0 && voxel[k] < 16;
                }
                if (!inside) continue;
                const int vx = voxel[0], vy = voxel[1], vz = voxel[2];
                // Only where the label image names the voxel's octant: at
                // an octant's edge its coarser pixels may name the next.
                const int label = slice.maskValueAt(pixel);
                if (label != 1 + (vx >= 8) + 2 * (vy >= 8) + 4 * (vz >= 8)) continue;
                sSlicePixel& probe = pixels[std::size_t(y) * kSide + std::size_t(x)];
                probe.label = label;
                probe.grey = float(vx + 16 * vy + 256 * vz) * 255.0f / 4096.0f;
            }
        return pixels;
    }

    static int channelDistance(const Rgb& shown, const std::array<float, 3>& expected) {
        int worst = 0;
        for (int channel = 0; channel < 3; ++channel)
            worst = std::max(worst, int(std::lround(std::fabs(float(shown[channel]) - expected[channel]))));
        return worst;
    }
};

// A highlighted octant's slice pixels are its voxels' grey blended with the
// highlight colour at 0.3; the other octants keep their grey, and the plain
// slice comes back once the highlight is taken off.
TEST_F(cCrossSectionHighlightPictureTest, AHighlightedOctantIsTintedAtThirtyPercentAndComesBackPlain) {
    // Labels would cover the slice where the pointer leaves them.
    store().setValue(KVRProperty::ShowLabels, false);
    store().setValue(KVRProperty::ShowCrossSectionNumbers, false);
    const zemMath::Color4<unsigned char> colour{250, 40, 10, 255};
    store().setValue(KVRProperty::HighlightColor, colour);
    // The pictures of the resting plane: its refined slice.
    const host::sPresentedFrame plain = paintSettled();
    ASSERT_TRUE(view->getScene()->getSliceImages().getColorGenerator()->isRefined());
    const zemMath::Point2<int> first = pixelOfLabel(1);
    ASSERT_GE(first.x, 0);
    const std::vector<sSlicePixel> pixels = slicePixels();

    touch(zemUI::TouchAction::Tapped, first);
    ASSERT_TRUE(data->dataset->getObjectStateModel()->isHighlighted(1));
    const host::sPresentedFrame tinted = paintSettled();
    touch(zemUI::TouchAction::Tapped, first);
    ASSERT_FALSE(data->dataset->getObjectStateModel()->isHighlighted(1));
    const host::sPresentedFrame again = paintSettled();

    int highlighted = 0, others = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const sSlicePixel& probe = pixels[std::size_t(y) * kSide + std::size_t(x)];
            if (probe.label < 1) continue;
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " label " + std::to_string(probe.label));
            const std::array<float, 3> grey{probe.grey, probe.grey, probe.grey};
            EXPECT_LE(channelDistance(rgbAt(plain, x, y), grey), 2) << "the plain slice shows the voxel";
            EXPECT_LE(channelDistance(rgbAt(again, x, y), grey), 2) << "the plain slice comes back";
            if (probe.label != 1) {
                ++others;
                EXPECT_LE(channelDistance(rgbAt(tinted, x, y), grey), 2) << "another octant keeps its grey";
                continue;
            }
            ++highlighted;
            const std::array<float, 3> blend{0.3f * colour.red + 0.7f * probe.grey,
                                             0.3f * colour.green + 0.7f * probe.grey,
                                             0.3f * colour.blue + 0.7f * probe.grey};
            EXPECT_LE(channelDistance(rgbAt(tinted, x, y), blend), 3) << "the voxel's grey under 30 % of the colour";
        }
    EXPECT_GT(highlighted, 20);
    EXPECT_GT(others, 20);
}

}  // namespace

namespace {

// The small sample dataset as the application's dataset, its structures
// named by the built-in database; volumes only, without its default view.
std::shared_ptr<Lumivor::cLumivorDataset> loadSampleVolumes() {
    const std::string folder = std::string(LUMIVOR_SAMPLE_DATA_SMALL) + "/datasets/org.lumivor.sample.colin27/";
    std::ifstream in(folder + "lumivor-dataset.json");
    std::string error;
    const json11::Json description = json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
    EXPECT_TRUE(error.empty()) << error;
    // Without its default view, which the tests' application does not make.
    json11::Json::object members = description.object_items();
    members.erase("defaultState");
    auto dataset = std::make_shared<Lumivor::cLumivorDataset>(
        json11::Json(members), std::make_shared<zemIO::cFileInputStreamProducer>(zemIO::cUNCPath(zemCore::cString(folder))));
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    dataset->initStateModels(zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument), objects, false);
    EXPECT_TRUE(dataset->loadVolumes(nullptr));
    return dataset;
}

// The transverse, coronal and sagittal areas side by side, the pointer over
// a structure of the transverse one, that structure highlighted: each area
// shows the head, and the tap tints the structure under the pointer. Drawn
// at 64 x 64 an area; 1280 x 800 in all for the snapshot.
TEST_F(cCrossSectionAreaPictureTest, SnapshotOfTheThreeAreasOfTheSampleDataset) {
    const bool snapshot = std::getenv("LUMIVOR_SNAPSHOTS") != nullptr;
    // The areas a pixel apart.
    const int width = snapshot ? 1280 : 3 * kSide + 2, height = snapshot ? 800 : kSide, areaWidth = width / 3;
    const int step = snapshot ? 8 : 2;
    const auto sample = loadSampleVolumes();
    sample->getObjectStateModel()->setAllVisible(true);
    std::vector<std::shared_ptr<Lumivor::cCrossSectionArea>> areas;
    for (const std::int32_t axis : {2, 1, 0})
        areas.push_back(makeArea(axis, 0, {int(areas.size()) * (areaWidth + 1), 0, areaWidth, height}));
    application->activate(sample);
    // The planes through the middle of the head, the whole head in view.
    sample->setPlaneTransform({sample->getColorVolume(0)->getCenter(), {}});
    sample->setViewWidthMM(200.0f);
    for (const auto& shown : areas) {
        shown->getCrossSectionView()->setBounds({0, 0, areaWidth, height});
        showView(*shown->getCrossSectionView());
    }


    const auto& transverse = *areas.front()->getCrossSectionView();
    for (const auto& shown : areas) paintView(*shown->getCrossSectionView());
    // A plane or width given while a view's first run was busy is requested
    // once the generators' delay has passed; on the manual clock it never
    // would, and that view would keep its first image.
    advance(std::chrono::milliseconds(zemImaging::cCoordinatedSliceImageGenerator::delayMilliseconds));
    for (const auto& shown : areas) paintView(*shown->getCrossSectionView());
    zemMath::Point2<int> pointer{-1, -1};
    for (int y = height / 4; y < height && pointer.x < 0; y += step)
        for (int x = 0; x < areaWidth && pointer.x < 0; x += step) {
            areas.front()->getCrossSectionView()->pickAt({x, y});
            const auto* hit = dynamic_cast<const zemVolumeApp::PlaneHit*>(transverse.getCurrentHit().get());
            if (hit && hit->getMaskLabel() != 0) pointer = {x, y};
        }
    ASSERT_GE(pointer.x, 0);
    const Rgb plain = rgbAt(paintView(*areas.front()->getCrossSectionView()), pointer.x, pointer.y);
    areas.front()->getCrossSectionView()->setMouseInside(true);
    store().setValue(KVRProperty::HighlightColor, zemMath::Color4<unsigned char>(255, 220, 0, 255));
    zemUI::HitTestEventArg move;
    move.location = pointer;
    move.inside = true;
    areas.front()->getCrossSectionView()->onHitTest(move);
    areas.front()->getCrossSectionView()->onTouch(zemUI::TouchEventArg(
        zemUI::sGestureInformation(pointer, zemUI::MouseButton::Left, 0, 0, zemUI::EventSource::Mouse),
        zemUI::TouchAction::Tapped, 0.1f));
    EXPECT_NE(hovered(), 0);
    EXPECT_FALSE(areas.front()->getController()->getStructureLabel()->text().isEmpty());

    zemImaging::cImage frame(zemImaging::RowOrder::TopDown, {unsigned(width), unsigned(height)},
                             zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit);
    std::memset(frame.data(), 40, frame.bufferSize());
    for (std::size_t index = 0; index < areas.size(); ++index) {
        const host::sPresentedFrame& drawn = paintView(*areas[index]->getCrossSectionView());
        ASSERT_EQ(drawn.width, unsigned(areaWidth));
        // The head in the middle of each area, not the black around it.
        const Rgb middle = rgbAt(drawn, areaWidth / 2, height / 2);
        EXPECT_GT(middle[0] + middle[1] + middle[2], 0) << "area " << index;
        if (index == 0) {
            // Yellow laid over the grey: more red and green than blue.
            const Rgb tinted = rgbAt(drawn, pointer.x, pointer.y);
            EXPECT_NE(tinted, plain) << "the tapped structure";
            EXPECT_GT(tinted[0], tinted[2]) << "the tapped structure";
        }
        for (unsigned y = 0; y < drawn.height; ++y)
            std::memcpy(frame.data() + y * frame.rowBytes() + index * (areaWidth + 1) * 4,
                        drawn.pixels.data() + std::size_t(y) * drawn.width * 4, std::size_t(drawn.width) * 4);
    }
    keep(frame, "cross-section-areas.png");
}

}  // namespace
