/*
 * Casts rays at a one-unit slice and checks which of them come back as plane hits. The fixture
 * builds the scene and a label image, and hitAt sends a ray through the renderer into the scene's
 * root node. The label image is only attached inside the first test, so the second can send the
 * same ray at a slice without one. That second test also calls the validator directly, with no
 * slice visualization behind it.
 */
#include "scenes/cCrossSectionPlaneHitValidator.h"

#include "scenes/PlaneHit.h"
#include "scenes/cCrossSectionScene.h"

#include "canvas/image/cImage.h"
#include "render/cSliceVisualization.h"
#include "render/dx11/cDXRenderer.h"
#include "render/sHitContext.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using zemMath::Vector3;
using zemVolumeApp::cCrossSectionScene;
using zemVolumeApp::PlaneHit;

namespace {

// A transverse scene whose unit slice carries a 4 x 4 label image with
// label 9 in column 3, row 1 and nothing elsewhere; rays come down -z.
class cCrossSectionPlaneHitValidatorTest : public testing::Test {
protected:
    void SetUp() override {
        // The misses below expect null, so nothing but the slice may answer a ray.
        scene->setAxesShown(false);
        std::vector<std::uint16_t> labels(16, 0);
        labels[1 * 4 + 3] = 9;
        labelImage = std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>{4, 4},
                                                          zemImaging::PixelFormat::Grey,
                                                          zemImaging::componentType16Bit, nullptr);
        std::memcpy(labelImage->data(), labels.data(), labels.size() * sizeof(std::uint16_t));
    }

    std::unique_ptr<ulkGeometry::HitInfo> hitAt(float x, float y) {
        // The ray starts at z 10 and its direction vector is 20 long, so it ends at z -10, well
        // past the slice at z 0.
        return renderer->hitTest(scene->getRootNode(), {x, y, 10.0f}, {0.0f, 0.0f, -20.0f},
                                 zemGraphics::sHitContext::TestFlatShapes);
    }

    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<cCrossSectionScene> scene = std::make_shared<cCrossSectionScene>(2, 0, zemCore::cString());
    std::shared_ptr<zemImaging::cImage> labelImage;
};

}  // namespace

TEST_F(cCrossSectionPlaneHitValidatorTest, KeepsOnlyHitsOnAStructureAsPlaneHits) {
    scene->getSliceVisualization()->maskTexture->setImage(labelImage);
    // Column 4 x + 2, row 4 y + 2 of the label image.
    const auto onStructure = hitAt(0.375f, -0.125f);
    ASSERT_NE(onStructure, nullptr);
    const auto* plane = dynamic_cast<const PlaneHit*>(onStructure.get());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->getMaskLabel(), 9);
    EXPECT_EQ(plane->object(), 2);
    EXPECT_EQ(plane->group(), 2);
    EXPECT_EQ(plane->element(), -1);
    EXPECT_EQ(plane->node(), scene->getSliceVisualization()->branches[0]);
    // The distance is in scene units from z 10 to z 0, not the fraction 0.5 of the direction
    // vector.
    EXPECT_FLOAT_EQ(plane->distance(), 10.0f);
    EXPECT_FLOAT_EQ(plane->location().x, 0.375f);

    struct sCase {
        const char* what;
        // x -0.375 falls in column 0 of the same row, whose label is 0; x 0.75 lies past the
        // slice's edge at 0.5.
        float x, y;
    };
    const sCase misses[] = {
        {"label 0", -0.375f, -0.125f},
        {"beside the slice", 0.75f, -0.125f},
    };
    for (const sCase& c : misses) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hitAt(c.x, c.y), nullptr);
    }
}

TEST_F(cCrossSectionPlaneHitValidatorTest, NothingIsHitBeforeTheSliceHasALabelImage) {
    EXPECT_EQ(hitAt(0.375f, -0.125f), nullptr);

    const std::shared_ptr<zemGraphics::cSliceVisualization> none;
    zemVolumeApp::cCrossSectionPlaneHitValidator withoutSlice(2, none);
    const auto node = zemGraphics::cSeparator::create();
    const zemGraphics::sHitContext context;
    auto defaultHit = std::make_unique<zemGraphics::GeometryHit>(node, 1.0f, Vector3<float>{0, 0, 0},
                                                                 Vector3<float>{0, 0, 1});
    // A ready default hit is handed over, yet the result is null: without a slice there is no
    // label to confirm it.
    EXPECT_EQ(withoutSlice.rayHit(node, {}, {0, 0, 1}, {0, 0, -2}, context, std::move(defaultHit)), nullptr);
}
