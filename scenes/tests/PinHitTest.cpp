/*
 * Shoots rays along +y at one upright pin and checks which part each ray reports, with its ids,
 * distance and text point. The fixture builds and lays out the pin, onLabel turns a fraction of
 * the label's width into a start point, and hitFrom runs the renderer's hit test. Label positions
 * are worked out from the image as currently drawn, so no test depends on a fixed text width. The
 * remaining tests build hits by hand to check the validator's ownership rule and the plane hit's
 * mask label.
 */
#include "scenes/PinHit.h"

#include "scenes/PlaneHit.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/cPinHitValidator.h"
#include "scenes/pins/cPin.h"

#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTranslation.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>

using zemCore::cString;
using zemMath::Vector3;
using zemVolumeApp::cGraphicalPin;
using zemVolumeApp::cPin;
using zemVolumeApp::PinHit;
using zemVolumeApp::PinSetType;
using zemVolumeApp::PlaneHit;

namespace {

// A user pin of structure 7 standing at the origin along +z, its label
// "Aorta" facing -y above the head, drawn at a quarter unit per pixel.
class cPinHitTest : public testing::Test {
protected:
    void SetUp() override {
        auto pin = std::make_shared<cPin>(PinSetType::User3D, 7, nullptr);
        pin->setNormalSpace({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
        graphicalPin = std::make_shared<cGraphicalPin>(pin, 4, true, cString("Pin"));
        graphicalPin->label()->textRegion().setText(cString("Aorta"));
        // onLabel repeats this 0.25 to turn pixels into units, so the two must change together.
        graphicalPin->label()->pixelWidth = graphicalPin->label()->pixelHeight = 0.25f;
        // The label faces -y, towards the start of the rays, which leave from y = -50.
        graphicalPin->setPose({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, false);
        graphicalPin->layoutLabel(true);
        root->addNode(graphicalPin);
    }

    // The label's image as it is drawn now, in pixels.
    zemMath::Dimension2<int> labelPixels() const {
        const auto& image = *graphicalPin->label()->texture()->image();
        return {static_cast<int>(image.width()), static_cast<int>(image.height())};
    }

    // Where a ray from the front crosses the label: the fraction of the way
    // from its left end, at the height of its centre.
    Vector3<float> onLabel(float across) const {
        // The label is centred on x = 0. If it is 40 pixels wide it spans 10 units, from -5 to 5,
        // and across = 0.1 gives x = -4.
        const zemMath::Dimension2<int> pixels = labelPixels();
        const float width = 0.25f * static_cast<float>(pixels.width);
        // Takes the label's lower edge to be at 12.5 + 7.5 = 20 and adds half its height: 20
        // pixels are 5 units, so the centre is at 22.5.
        const float centre = 12.5f + 7.5f + 0.25f * static_cast<float>(pixels.height) / 2.0f;
        return {-width / 2.0f + across * width, -50.0f, centre};
    }

    std::unique_ptr<ulkGeometry::HitInfo> hitFrom(const Vector3<float>& start) {
        // The direction is 100 long, but the distances the tests expect (47.5 and 50) are in scene
        // units, not fractions of it.
        return renderer->hitTest(root, start, {0.0f, 100.0f, 0.0f}, 6);
    }

    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<zemGraphics::cSeparator> root = zemGraphics::cSeparator::create();
    std::shared_ptr<cGraphicalPin> graphicalPin;
};

TEST_F(cPinHitTest, HeadLabelAndEditButtonGiveTheirPartsAndTheStemNothing) {
    auto images = std::make_shared<zemUI::cImageButtonImageSet>();
    images->addImage(0, std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(4, 4),
                                                             zemImaging::PixelFormat::BGRA,
                                                             zemImaging::componentType8Bit, nullptr));
    // When labelAcross is set the ray goes through onLabel and z is not used.
    struct sCase {
        const char* name;
        bool editButton;
        std::optional<float> labelAcross;  // none: at the height given
        float z;
        std::int32_t part;  // 0: no hit
    };
    // The point at 0.1 must stay plain label with the button on or off, and only the point near
    // the right end may become the button.
    const sCase cases[] = {
        {"head", false, std::nullopt, 12.5f, 1},
        {"stem", false, std::nullopt, 6.0f, 0},
        {"label", false, 0.1f, 0.0f, 2},
        {"label beside its edit button", true, 0.1f, 0.0f, 2},
        {"edit button", true, 0.97f, 0.0f, 3},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        graphicalPin->editButtonImages = images;
        // All cases share one pin, so each sets the button state afresh and does not inherit it
        // from the case before.
        graphicalPin->editButtonShown = c.editButton;
        // Has to run before onLabel, which measures the label's current image; otherwise the start
        // point could be worked out from the image of the previous case.
        graphicalPin->updateEditButtonImage();
        const Vector3<float> start = c.labelAcross ? onLabel(*c.labelAcross) : Vector3<float>{0.0f, -50.0f, c.z};
        const auto hit = hitFrom(start);
        if (c.part == 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        const auto* pinHit = dynamic_cast<const PinHit*>(hit.get());
        ASSERT_NE(pinHit, nullptr);
        EXPECT_EQ(pinHit->element(), c.part);
        // 7 is the structure the fixture gave the pin, and 4 the group it gave the graphical pin.
        EXPECT_EQ(pinHit->object(), 7);
        EXPECT_EQ(pinHit->group(), 4);
        EXPECT_EQ(pinHit->pin, graphicalPin->getPin());
        EXPECT_EQ(pinHit->node(), graphicalPin);
        if (c.part == 1) {
            // From y = -50 the ray meets the front of the head at y = -2.5. The head carries no
            // text, which the text point reports as -1, -1.
            EXPECT_FLOAT_EQ(pinHit->distance(), 47.5f);
            EXPECT_EQ(pinHit->textPoint.x, -1);
            EXPECT_EQ(pinHit->textPoint.y, -1);
        } else {
            const zemMath::Dimension2<int> pixels = labelPixels();
            // The label lies in the plane y = 0, hence 50. Its text point is in image pixels:
            // across 0.1 of a 40 pixel image is pixel 4, with one pixel allowed for rounding. Edit
            // button hits are measured the same way.
            EXPECT_FLOAT_EQ(pinHit->distance(), 50.0f);
            EXPECT_NEAR(pinHit->textPoint.x, static_cast<int>(*c.labelAcross * static_cast<float>(pixels.width)), 1);
            EXPECT_NEAR(pinHit->textPoint.y, pixels.height / 2, 1);
        }
    }
}

TEST_F(cPinHitTest, ClonesKeepPinAndTextPointAndAResetKeepsThePin) {
    // Covers both kinds of text point: the head's -1, -1 and a real pixel in the middle of the
    // label.
    for (const Vector3<float>& start : {Vector3<float>{0.0f, -50.0f, 12.5f}, onLabel(0.5f)}) {
        const auto hit = hitFrom(start);
        ASSERT_TRUE(hit);
        // A reference into the hit itself, so the checks after the reset see what the reset left:
        // no node, but still the pin.
        const auto& pinHit = dynamic_cast<PinHit&>(*hit);
        const auto copy = hit->clone();
        const auto* clone = dynamic_cast<const PinHit*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->pin, pinHit.pin);
        EXPECT_EQ(clone->textPoint.x, pinHit.textPoint.x);
        EXPECT_EQ(clone->textPoint.y, pinHit.textPoint.y);
        EXPECT_EQ(clone->element(), pinHit.element());
        EXPECT_FLOAT_EQ(clone->distance(), pinHit.distance());

        hit->reset();
        EXPECT_FALSE(hit->isValid());
        EXPECT_EQ(pinHit.node(), nullptr);
        EXPECT_EQ(pinHit.pin, graphicalPin->getPin());
    }
}

// The hit finds its graphical pin through the node's object id, and needs
// it held by a shared pointer.
TEST_F(cPinHitTest, GraphicalPinNotHeldBySharedPointerCannotBeHit) {
    // Lives on the stack with no shared pointer owning it, so asking it for one throws
    // std::bad_weak_ptr.
    cGraphicalPin loose(graphicalPin->getPin(), 4, true, cString("Pin"));
    auto source = loose.head()->createGeometryHit(10.0f, {0.0f, 0.0f, 12.5f}, {}, nullptr);
    // The hit is made by hand, so it must be given the ids by which the validator finds the pin.
    source->setObject(loose.hitObjectId, loose.hitGroupId, 0);
    EXPECT_THROW(zemVolumeApp::cPinHitValidator::shared()->filterHit(std::move(source), *renderer, root),
                 std::bad_weak_ptr);
}

TEST(PlaneHitTest, MaskLabelGoesWithAResetAndStaysWithAClone) {
    auto plane = std::make_shared<zemGraphics::cRectangle>(cString("plane"));
    // The only source of the group 2 expected from the hit and its clone.
    plane->hitGroupId = 2;
    const auto source = plane->createGeometryHit(3.0f, {1.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, nullptr);
    // The label is not part of the geometry hit and is handed over separately.
    PlaneHit hit(*source, 12);
    EXPECT_EQ(hit.getMaskLabel(), 12);
    EXPECT_EQ(hit.group(), 2);
    EXPECT_EQ(hit.node(), plane);

    const auto copy = hit.clone();
    const auto* clone = dynamic_cast<const PlaneHit*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getMaskLabel(), 12);
    EXPECT_FLOAT_EQ(clone->distance(), 3.0f);
    EXPECT_FLOAT_EQ(clone->normal().z, 1.0f);
    EXPECT_EQ(clone->group(), 2);

    hit.reset();
    EXPECT_EQ(hit.getMaskLabel(), 0);
    EXPECT_FALSE(hit.isValid());
    // The clone was taken before the reset and must keep its own label.
    EXPECT_EQ(dynamic_cast<const PlaneHit&>(*copy).getMaskLabel(), 12);
}

}  // namespace
