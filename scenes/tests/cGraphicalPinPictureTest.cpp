// A graphical pin drawn by the Direct3D renderer into a 64 x 64 offscreen
// target, seen from the side, and probed where the projection of its parts,
// computed here on the CPU, says something must or must not be seen. With
// LUMIVOR_SNAPSHOTS set to a folder the picture is written there as PNG; a
// failing picture is written to the test's temporary folder.

#include "scenes/cGraphicalPin.h"

#include "scenes/pins/cPin.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

using zemCore::cString;
using zemMath::Vector3;
using zemVolumeApp::cGraphicalPin;
using zemVolumeApp::cPin;
using zemVolumeApp::PinSetType;

namespace {

constexpr int kPictureSize = 64;

using Bgra = std::array<int, 4>;

Bgra picturePixel(const zemImaging::cImage& image, int x, int y) {
    const std::uint8_t* p =
        image.data() + static_cast<std::size_t>(y) * image.rowBytes() + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Cleared to a dark blue, which nothing of the pin is.
constexpr Bgra kPictureClear{64, 0, 0, 255};

bool isPictureDrawn(const Bgra& p) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - kPictureClear[c]) > 12) return true;
    return false;
}

TEST(cGraphicalPinPictureTest, PinSeenFromTheSideShowsHeadStemAndLabelWhereTheyProject) {
    zemGraphics::cDXTextureRenderTarget target{{kPictureSize, kPictureSize}, 5, 1, true, false};
    target.clearColor[0] = static_cast<float>(kPictureClear[2]) / 255.0f;
    target.clearColor[1] = static_cast<float>(kPictureClear[1]) / 255.0f;
    target.clearColor[2] = static_cast<float>(kPictureClear[0]) / 255.0f;
    target.clearColor[3] = 1.0f;
    const auto renderer = zemGraphics::cDXRenderer::create();
    renderer->setContext(target.context());
    renderer->setHeadlightEnabled(true);
    renderer->setViewportSize({kPictureSize, kPictureSize});

    // A dataset pin along +z at the origin, its label above the head facing
    // the camera on -y.
    auto pin = std::make_shared<cPin>(PinSetType::Dataset, 7, nullptr);
    pin->setNormalSpace({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
    auto graphicalPin = std::make_shared<cGraphicalPin>(pin, 3, false, cString("Pin"));
    graphicalPin->setPose({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, false);
    graphicalPin->label()->textRegion().setText(cString("Aorta"));
    graphicalPin->label()->pixelWidth = graphicalPin->label()->pixelHeight = 0.25f;
    ASSERT_TRUE(graphicalPin->isLayoutPending());

    auto root = zemGraphics::cSeparator::create();
    auto camera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective);
    camera->setPerspectiveViewAngle(0.6f);
    camera->setNearDistance(10.0f);
    camera->setFarDistance(200.0f);
    camera->setPosition({0.0f, -60.0f, 14.0f});
    camera->lookAt({0.0f, 0.0f, 14.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    root->addNode(camera);
    root->addNode(graphicalPin);

    target.beginRender();
    target.render(*renderer, root);
    target.endRender();
    const zemImaging::cImage& image = target.resultImage();
    // The first draw finished the label's layout.
    EXPECT_FALSE(graphicalPin->isLayoutPending());

    const auto project = [&](const Vector3<float>& p) { return renderer->project(*camera, p); };
    // The head: a disc about the projected centre, its radius the projection
    // of the sphere's radius across the view.
    const Vector3<float> headCentre = project({0.0f, 0.0f, 12.5f});
    const float headRadius = std::abs(project({2.5f, 0.0f, 12.5f}).x - headCentre.x);
    // The stem: a column half a unit wide each side of the axis, up to the head.
    const float stemHalfWidth = std::abs(project({0.5f, 0.0f, 6.0f}).x - project({0.0f, 0.0f, 6.0f}).x);
    const Vector3<float> stemFoot = project({0.0f, 0.0f, 0.0f});
    // The label: the rectangle that the layout gives, turned as it is in the scene.
    const auto& label = *graphicalPin->label();
    const zemMath::Quaternion labelTurn = graphicalPin->mainPin()->getRotation() * label.pose.getRotation();
    const Vector3<float> labelCentre = Vector3<float>{0.0f, 0.0f, 12.5f} + label.pose.getTranslation();
    const float halfWidth = static_cast<float>(label.textRegion().bounds().width) * label.pixelWidth / 2.0f;
    const float halfHeight = static_cast<float>(label.textRegion().bounds().height) * label.pixelHeight / 2.0f;
    ASSERT_GT(halfHeight, 0.0f);
    float labelLeft = kPictureSize;
    float labelRight = 0.0f;
    float labelTop = kPictureSize;
    float labelBottom = 0.0f;
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f}) {
            const Vector3<float> corner = project(labelCentre + labelTurn.rotate({sx * halfWidth, sy * halfHeight, 0.0f}));
            labelLeft = std::min(labelLeft, corner.x);
            labelRight = std::max(labelRight, corner.x);
            labelTop = std::min(labelTop, corner.y);
            labelBottom = std::max(labelBottom, corner.y);
        }
    // Above the head, clear of it.
    EXPECT_LT(labelBottom, headCentre.y - headRadius);

    bool failed = false;
    const auto check = [&](bool ok, const std::string& what) {
        if (!ok) {
            failed = true;
            ADD_FAILURE() << what;
        }
    };
    // The head's centre is lit in its red.
    const Bgra head = picturePixel(image, static_cast<int>(headCentre.x), static_cast<int>(headCentre.y));
    check(head[2] > 2 * std::max(head[0], head[1]) && head[2] > 100, "head not red");
    // Every pixel holding the stem's axis below the head is drawn.
    for (float z = 1.0f; z < 10.0f; z += 1.0f) {
        const Vector3<float> axis = project({0.0f, 0.0f, z});
        check(isPictureDrawn(picturePixel(image, static_cast<int>(axis.x), static_cast<int>(axis.y))),
              "stem not drawn at z " + std::to_string(z));
    }
    // Nothing is drawn outside the three shapes, each widened by a pixel.
    // Inside the label's rectangle the white text is drawn on a see-through
    // ground.
    int textPixels = 0;
    int groundPixels = 0;
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const bool inHead = std::hypot(px - headCentre.x, py - headCentre.y) <= headRadius + 1.5f;
            const bool inStem = std::abs(px - stemFoot.x) <= stemHalfWidth + 1.5f && py <= stemFoot.y + 1.5f &&
                                py >= headCentre.y;
            const bool inLabel = px >= labelLeft - 1.0f && px <= labelRight + 1.0f && py >= labelTop - 1.0f &&
                                 py <= labelBottom + 1.0f;
            const Bgra p = picturePixel(image, x, y);
            const bool drawn = isPictureDrawn(p);
            const bool wellInLabel = px >= labelLeft + 1.0f && px <= labelRight - 1.0f && py >= labelTop + 1.0f &&
                                     py <= labelBottom - 1.0f;
            if (wellInLabel && std::min({p[0], p[1], p[2]}) > 150) ++textPixels;
            if (wellInLabel && !drawn) ++groundPixels;
            if (drawn && !inHead && !inStem && !inLabel)
                check(false, "drawn outside the pin at " + std::to_string(x) + ", " + std::to_string(y));
        }
    check(textPixels >= 10, "label text not drawn: " + std::to_string(textPixels) + " pixels");
    check(groundPixels >= textPixels, "label ground not see-through: " + std::to_string(groundPixels) + " pixels");

    if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS"))
        zemImaging::writeImageToPath(image, cString((std::string(folder) + "/graphical-pin-side.png").c_str()), 0);
    if (failed) {
        const std::string path = testing::TempDir() + "graphical-pin-side.png";
        zemImaging::writeImageToPath(image, cString(path.c_str()), 0);
        ADD_FAILURE() << "picture written to " << path;
    }
}

}  // namespace
