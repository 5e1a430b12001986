// The prosection scene drawn by the Direct3D renderer into an offscreen
// target: a 64 x 64 picture probed on the CPU, and a snapshot of a
// prosection made from the sample dataset's model files, written into the
// working folder to be looked at.

#include "scenes/prosections/cProsectionScene.h"

#include "scenes/cDatasetHitTester.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "volume/cVolumeAppDataset.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"
#include "io/cFileOutputStream.h"
#include "io/cNEEncryptionKey.h"
#include "io/nativePath.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cTriangleMesh.h"
#include "testing/SampleDataTestSupport.h"
#include "host/testing/cScratchFolder.h"
#include "testing/crypto/EncryptedContainerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using zemMath::Vector3;
using zemVolumeApp::cProsectionScene;

namespace {

// Red, green and blue, 0.2, 0.4 and 0.8 of full scale. The three differ from one another, so a
// mix-up of channels shows in the probes.
constexpr std::array<int, 3> kProsectionPictureClear{51, 102, 204};

// Reads in binary, so line ends and sealed bytes come through unchanged. A file that cannot be
// opened gives an empty string, which the snapshot test checks for after reading each model.
std::string prosectionPictureRead(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// disk before a prosection reads it. An earlier file of the same name is replaced.
void prosectionPictureWrite(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A prosection read from the folder and shown in a prosection scene as the
// prosection view shows it, drawn by the scene's camera.
class cProsectionPicture {
public:
    // The folder must already hold prosection.json and the files it names. The key may be null, as
    // in the cube test, whose model is plain text.
    cProsectionPicture(const std::filesystem::path& folder, int size,
                       std::shared_ptr<const zemCrypto::cNEEncryptionKey> key = nullptr)
        : mSize(size), mTarget({size, size}, 5, 1, true, false) {
        const std::string text = prosectionPictureRead(folder / "prosection.json");
        std::string error;
        prosection = std::make_shared<zemVolumeApp::cProsection>(json11::Json::parse(text, error),
                                                                 zemIO::locationFromNativePath(folder.string(), true));
        // The key and the hit tester are both handed over before the prosection is made active, so
        // that they are in place when its models are loaded.
        prosection->setEncryptionKey(std::move(key));
        mTester->setSource(mDataset);
        prosection->setHitTester(mTester);
        prosection->setActive(true);
        mDataset->setActiveProsection(prosection);
        // Hanging the prosection under this node, and not under the scene's root, is what turns
        // its models: prosection (x, y, z) shows at scene (x, z, -y).
        scene->getProsectionSpaceNode()->addNode(prosection->getRootNode());
        scene->setCamera(camera);

        // Bytes become fractions, 51 / 255 = 0.2 for red, so that the drawn background comes back
        // close to the byte values isBackground compares with.
        for (int k = 0; k < 3; ++k) mTarget.clearColor[k] = static_cast<float>(kProsectionPictureClear[k]) / 255.0f;
        mTarget.clearColor[3] = 1.0f;
        renderer->setContext(mTarget.context());
        renderer->setHeadlightEnabled(true);
        renderer->setViewportSize({size, size});
        // The camera goes in ahead of the scene's root, so it comes before the geometry in the
        // order of the children.
        mRoot->addNode(camera);
        mRoot->addNode(scene->getRootNode());
    }
    // The dataset holds the prosection, which holds the hit tester, which holds the dataset.
    // Clearing the active prosection breaks that ring; without it the shared pointers would keep
    // all three alive after the picture is gone.
    ~cProsectionPicture() { mDataset->setActiveProsection(nullptr); }

    void showPins() {
        const auto& pins = prosection->getPinSet();
        // The set has to build its graph for this scene first: addPinSetGraph throws for a pin set
        // that has no graph in the scene.
        pins->addToScene(scene);
        scene->addPinSetGraph(pins);
        // A prosection's pins enter a scene without their labels.
        pins->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { pin->setTextVisible(true); });
    }

    // Draws with the camera as it stands, so place it and update its clipping before the call. The
    // image belongs to the render target: use the reference only while this object lives, and not
    // across another draw.
    const zemImaging::cImage& draw() {
        // Labels take their texture at their first drawing and their place at the next.
        for (int frame = 0; frame < 2; ++frame) {
            mTarget.beginRender();
            mTarget.render(*renderer, mRoot);
            mTarget.endRender();
        }
        return mTarget.resultImage();
    }

    // Projects the scene point with the current camera and compares the pixel there with the clear
    // colour. The camera must not have moved since the image was drawn, and the point must fall
    // inside the picture.
    bool isBackground(const zemImaging::cImage& image, const Vector3<float>& scenePoint) const {
        const Vector3<float> pixel = renderer->project(*camera, scenePoint);
        const int column = static_cast<int>(pixel.x);
        const int row = static_cast<int>(pixel.y);
        EXPECT_TRUE(column >= 0 && column < mSize && row >= 0 && row < mSize);
        // Rows are stepped by rowBytes and not by width times 4, as a row may carry padding. The
        // bytes of a pixel run blue, green, red, so p[2] is compared with the first entry of the
        // clear colour.
        const std::uint8_t* p = image.data() + row * image.rowBytes() + column * 4;
        // Each channel may be off by up to 7: a red of 44 to 58 still counts as 51. The fourth
        // byte is not looked at.
        return std::abs(p[2] - kProsectionPictureClear[0]) < 8 && std::abs(p[1] - kProsectionPictureClear[1]) < 8 &&
               std::abs(p[0] - kProsectionPictureClear[2]) < 8;
    }

    // The prosection's models' box, in its own coordinates.
    std::pair<Vector3<float>, Vector3<float>> bounds() const {
        // The box starts inside out, so the first vertex sets both corners. With no vertices it
        // stays that way, low above high, so callers must make sure that there are meshes.
        Vector3<float> low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
        for (const auto& node : prosection->getMeshNodes())
            for (std::uint32_t i = 0; i < node->mesh()->vertices().count(); ++i) {
                const Vector3<float>& v = node->mesh()->vertices().at(i);
                low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
                high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
            }
        return {low, high};
    }

    std::shared_ptr<zemVolumeApp::cProsection> prosection;
    std::shared_ptr<cProsectionScene> scene = std::make_shared<cProsectionScene>();
    std::shared_ptr<zemGraphics::cCamera> camera =
        zemGraphics::cCamera::create(zemGraphics::ProjectionType::Orthographic);
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();

private:
    int mSize;
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset =
        std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
    std::shared_ptr<zemVolumeApp::cDatasetHitTester> mTester =
        std::make_shared<zemVolumeApp::cDatasetHitTester>(zemVolumeApp::cDatasetHitTester::Mode::Prosection);
    zemGraphics::cDXTextureRenderTarget mTarget;
    std::shared_ptr<zemGraphics::cSeparator> mRoot = zemGraphics::cSeparator::create(zemCore::cString("root"));
};

// A cube of edge 4 about the prosection point (0, 10, 0) seen from the
// scene's +z: it shows about the scene point (0, 0, -10), and neither where
// the unturned point (0, 10, 0) nor where a turn the other way (0, -10, 0)
// would put it.
TEST(cProsectionScenePictureTest, ProsectionPointDrawnWhereItsScenePointProjects) {
    lumivorTesting::cScratchFolder folder;
    std::string cube = zemVolumeAppTest::cSceneTestDataset::cubeModelText(0.0f);
    std::stringstream corners;
    for (const char* corner : {"-2 8 -2", "2 8 -2", "2 12 -2", "-2 12 -2", "-2 8 2", "2 8 2", "2 12 2", "-2 12 2"})
        corners << corner << ", ";
    // The 7 is the length of "point [", so the replacement covers just what stands between the
    // brackets. The faces in the rest of the text stay, which ties the eight corners to the order
    // given above.
    const std::size_t from = cube.find("point [") + 7;
    cube.replace(from, cube.find(']', from) - from, " " + corners.str());
    prosectionPictureWrite(folder / "cube.iv", cube);
    prosectionPictureWrite(folder / "prosection.json",
                           R"({"identifier": "cube", "models": [{"name": "cube.iv"}]})");
    cProsectionPicture picture(folder.path(), 64);
    // The cube lies at scene z from -12 to -8, so from z = 100 it is 108 to 112 away, well within
    // the clipping range that the scene sets below.
    picture.camera->orthographicViewSize = 32.0f;
    picture.camera->setPosition(Vector3<float>(0.0f, 0.0f, 100.0f));
    picture.scene->updateCameraClipping(*picture.camera);
    const zemImaging::cImage& image = picture.draw();

    // The cube covers scene x and y from -2 to 2. The first two probes lie within that square, the
    // second only half a unit from its edges; the other three lie at least 4 units outside it.
    EXPECT_FALSE(picture.isBackground(image, {0, 0, -10}));
    EXPECT_FALSE(picture.isBackground(image, {1.5f, 1.5f, -10}));
    EXPECT_TRUE(picture.isBackground(image, {0, 10, 0}));
    EXPECT_TRUE(picture.isBackground(image, {0, -10, 0}));
    EXPECT_TRUE(picture.isBackground(image, {6, 0, -10}));
    // The picture is kept only when the variable names a folder; the checks above do not depend on
    // it.
    if (const char* snapshots = std::getenv("LUMIVOR_SNAPSHOTS")) {
        zemIO::cFileOutputStream out(zemCore::cString(std::string(snapshots) + "/prosection-cube.png"), false);
        zemImaging::cPngStreamIO().writeImage(image, out, 0);
    }
}

// The highest point (largest z) of an Inventor-style model file, as
// "x, y, z".
std::string prosectionPictureTopPoint(const std::string& model) {
    // The text must contain "point [" followed by a closing bracket; neither search is checked.
    const std::size_t from = model.find("point [") + 7;
    std::string points = model.substr(from, model.find(']', from) - from);
    // Commas become blanks so that the stream reads plain numbers: "1 2 3, 4 5 6," is read as two
    // points.
    std::replace(points.begin(), points.end(), ',', ' ');
    std::istringstream in(points);
    Vector3<float> top(0.0f, 0.0f, -1e30f);
    // Reading stops at the first triple that is incomplete. Of several points with the same
    // largest z the first one wins, because the comparison is strict.
    for (Vector3<float> p; in >> p.x >> p.y >> p.z;)
        if (p.z > top.z) top = p;
    return std::to_string(top.x) + ", " + std::to_string(top.y) + ", " + std::to_string(top.z);
}

// Three of the sample dataset's models made into a prosection by the test,
// the last one sealed in an encrypted container, with a labelled pin on the
// highest point of each, seen from above (prosection +z, where labels
// without a text normal face) and a little from the front. Written to "prosection-sample.png" in the working folder.
TEST(cProsectionSceneSnapshotTest, SampleModelsWithPins) {
    // Missing sample data fails this test; it is not skipped.
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto models = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27/models");
    lumivorTesting::cScratchFolder folder;
    auto key = std::make_shared<zemCrypto::cNEEncryptionKey>(zemCore::cString("prosection snapshot key"));
    zemCore::cBuffer<unsigned char, int> salt;
    ASSERT_TRUE(salt.resize(8));
    // Copies the eight characters without the terminating zero. The salt is set before deriveKey,
    // so that it enters the derivation.
    std::memcpy(salt.data(), "lumivor!", 8);
    key->setSalt(salt);
    ASSERT_TRUE(key->deriveKey(zemCrypto::KeySize::Bits256));

    const struct {
        const char* file;
        const char* label;
        bool sealed;
    } parts[] = {{"m0001.iv", "Precentral", false}, {"m0003.iv", "Frontal Superior", false},
                 {"m0007.iv", "Frontal Middle", true}};
    std::string list, pins;
    for (const auto& part : parts) {
        const std::string model = prosectionPictureRead(models / part.file);
        ASSERT_FALSE(model.empty()) << part.file;
        std::string name = part.file;
        if (part.sealed) {
            name += ".enc";
            // The sealed bytes may include zeros, so the string is built from the iterator range
            // and not from a character pointer. The same key object is later given to the picture
            // to open the container.
            const auto bytes = zemTest::container::write(
                *key, {reinterpret_cast<const unsigned char*>(model.data()), model.size()});
            prosectionPictureWrite(folder / name, std::string(bytes.begin(), bytes.end()));
        } else {
            prosectionPictureWrite(folder / name, model);
        }
        list += std::string(list.empty() ? "" : ", ") + R"({"name": ")" + name + R"("})";
        // The pin's place is taken from the plain model text, also for the sealed part. The label
        // serves both as the pin's id and as its shown name.
        pins += std::string(pins.empty() ? "" : ", ") + R"({"pinId": ")" + part.label + R"(", "structureId": 0,
            "position": [)" + prosectionPictureTopPoint(model) + R"(], "direction": [0, 0, 1],
            "label": {"name": ")" + part.label + R"("}})";
    }
    prosectionPictureWrite(folder / "pins.json", R"({"version": "1.0", "pins": [)" + pins + "]}");
    prosectionPictureWrite(folder / "prosection.json",
                           R"({"identifier": "frontal", "models": [)" + list + R"(], "pins": "pins.json"})");

    constexpr int snapshotSize = 256;
    // All files are written by now; the constructor reads the folder straight away.
    cProsectionPicture picture(folder.path(), snapshotSize, key);
    // Stops here if a model, the sealed one included, gave no mesh node; bounds() would otherwise
    // describe only part of the prosection.
    ASSERT_EQ(picture.prosection->getMeshNodes().size(), 3u);
    picture.showPins();
    const auto [low, high] = picture.bounds();
    // The middle of the box is turned into scene coordinates for the camera: a middle of (1, 2, 3)
    // becomes (1, 3, -2). The extent needs no turning, as a quarter turn only swaps the edges of
    // the box.
    const Vector3<float> centre = picture.scene->getProsectionSpaceTransform().transformPoint(0.5f * (low + high));
    const float extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    picture.camera->orthographicViewSize = 1.6f * extent;
    picture.camera->setPosition(centre + Vector3<float>(0.0f, 3.0f * extent, 0.6f * extent));
    // The camera stands 3 extents up the scene's +y and 0.6 along its +z, which is prosection -y,
    // so it looks down about 11 degrees off the vertical. With the scene's -z as up, prosection +y
    // points to the top of the picture.
    picture.camera->lookAt(centre, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f});
    picture.scene->updateCameraClipping(*picture.camera);
    const zemImaging::cImage& image = picture.draw();
    {
        // The inner block closes the file before the checks, so the snapshot can be looked at even
        // when one of them fails.
        zemIO::cFileOutputStream out(zemCore::cString(LUMIVOR_SCENES_SNAPSHOT_FOLDER "/prosection-sample.png"), false);
        zemImaging::cPngStreamIO().writeImage(image, out, 0);
    }
    EXPECT_FALSE(picture.isBackground(image, centre));
    int drawn = 0;
    for (int y = 0; y < snapshotSize; ++y)
        for (int x = 0; x < snapshotSize; ++x) {
            const std::uint8_t* p = image.data() + y * image.rowBytes() + x * 4;
            // A pixel counts as drawn when red or blue is 8 or more away from the clear colour;
            // green is not compared.
            if (std::abs(p[2] - kProsectionPictureClear[0]) >= 8 || std::abs(p[0] - kProsectionPictureClear[2]) >= 8)
                ++drawn;
        }
    // More than 256 * 256 / 16 = 4096 pixels must be drawn.
    EXPECT_GT(drawn, snapshotSize * snapshotSize / 16);
}

}  // namespace
