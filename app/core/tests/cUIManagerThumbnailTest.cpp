/*
 * Checks which thumbnail template a layout picks and that the picture made from it holds each view
 * in its slot. Most tests give every area a flat colour of its own, so one pixel read back tells
 * which view was drawn there. The fixture tests call make() before they touch areas, flags or the
 * manager, then ask for a thumbnail through the manager or through makeLayoutThumbnail(). One test
 * draws real models with the renderer instead of flat colours, and the last calls drawTemplateSlot
 * on a bare image without a manager.
 */
#include "app/core/LayoutThumbnail.h"

#include "app/core/cUIManager.h"
#include "app/core/tests/UIManagerTestSupport.h"

#include "scenes/c3DScene.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "volume/c3DImage.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cMeshModel.h"
#include "volume/testing/DatasetFixtureSupport.h"

#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"

#include "render/dx11/cDXRenderer.h"

#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"

#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"

#include "io/cFileOutputStream.h"

#include "testing/SampleDataTestSupport.h"

#include "core/math/Color4.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Lumivor {
namespace {

using Colour = zemMath::Color4<unsigned char>;

class cThumbnailTest : public LumivorTest::cUIManagerFixture {
protected:
    // Stored before any test body runs, so thumbnails are on by the time make() is called; with
    // the setting off, makeLayoutThumbnail() gives null.
    cThumbnailTest() { store().setValue(KVRProperty::ThumbnailsEnabled, true); }

    // Each area's view renders its own flat colour.
    void paintViews() {
        for (const auto& [key, colour] : kColours) area(key)->paintFlat(colour);
    }

    // Reads one pixel into a four-byte buffer, so the image must have four 8-bit channels, and x
    // and row must not be negative, since the cast would turn -1 into 4294967295.
    static Colour pixel(const zemImaging::cImage& image, int x, int row) {
        std::array<std::uint8_t, 4> bytes{};
        image.getPixel(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(row), bytes.data());
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    // Keyed by area: 1 is the 3D view, 2 axial, 3 coronal, 4 sagittal and 8 the prosection. The
    // colours must stay distinct from each other and from the frame picture's, or a pixel check
    // could pass on the wrong view.
    const std::map<std::int32_t, Colour> kColours{{1, {200, 0, 0, 255}},   {2, {0, 200, 0, 255}},
                                                  {3, {0, 0, 200, 255}},   {4, {200, 200, 0, 255}},
                                                  {5, {0, 200, 200, 255}}, {6, {200, 0, 200, 255}},
                                                  {7, {90, 90, 90, 255}},  {8, {250, 120, 10, 255}}};
};

// Flags, the expanded main area (0 none) and a prosection, and the name of
// the thumbnail template they choose.
struct sNameCase {
    // The rows below read as sums: 8 goes with mpr, 4 with 3d, 2 with lesson and 1 with aux, so 13
    // = 8 + 4 + 1 names aux_mpr_3d.
    TouchViewType flags;
    std::int32_t expanded;
    bool prosection;
    const char* name;
};

class cThumbnailNameTest : public cThumbnailTest, public testing::WithParamInterface<sNameCase> {};

TEST_P(cThumbnailNameTest, NamesTheTemplateOfTheLayout) {
    const sNameCase& row = GetParam();
    make();
    if (row.prosection) showProsection();
    const auto touch = touchTemplate();
    touch->setFlags(row.flags);
    // The cast gives null for a view that is not a cross section, so a row may name just the areas
    // of cross sections here.
    if (row.expanded != 0)
        touch->expandView(std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(area(row.expanded)->view));
    EXPECT_EQ(manager->getThumbnailTemplateName().utf8(), std::string(row.name));
}

// A prosection counts as expanded even with no expanded area. The axis is part of the name in the
// row with flags 10, but not in those with 13 or 14. Flags 5 yield a name that has no template,
// which the next test relies on.
INSTANTIATE_TEST_SUITE_P(Names, cThumbnailNameTest,
                         testing::Values(sNameCase{12, 0, false, "touchThumbnailTemplate-mpr_3d"},
                                         sNameCase{13, 3, false, "touchThumbnailTemplate-aux_mpr_3d_expanded"},
                                         sNameCase{10, 2, false, "touchThumbnailTemplate-mpr_lesson_expanded_axial"},
                                         sNameCase{14, 2, false, "touchThumbnailTemplate-all_expanded"},
                                         sNameCase{8, 0, true, "touchThumbnailTemplate-mpr_expanded"},
                                         sNameCase{2, 0, false, "touchThumbnailTemplate-lesson"},
                                         sNameCase{5, 0, false, "touchThumbnailTemplate-_3d"}));

TEST_F(cThumbnailTest, NoneForALayoutWithoutTemplateAndTheAxesStay) {
    make();
    int axesStored = 0;
    // Added after make(), so that values stored during the set-up are not counted.
    store().getEvent(KVRProperty::CrossSectionAxesShown).addHandler([&](KVRProperty, std::any) { ++axesStored; });
    touchTemplate()->setFlags(5);
    EXPECT_EQ(manager->createThumbnail(), nullptr);
    // The missing template has to be noticed before the axes are hidden; otherwise they would
    // flicker for a picture that is never made.
    EXPECT_EQ(axesStored, 0);

    // Leaves flags 5 behind, so that the second null is down to the setting and not to the missing
    // template.
    touchTemplate()->setFlags(14);
    store().setValue(KVRProperty::ThumbnailsEnabled, false);
    EXPECT_EQ(makeLayoutThumbnail(), nullptr);
}

TEST_F(cThumbnailTest, DrawsTheCrossSectionsLeftToRight) {
    make();
    // The window differs in size from the 640 by 360 picture, whose size must not follow it.
    window->setBounds({0, 0, 1000, 700});
    paintViews();
    touchTemplate()->setFlags(8);
    const auto thumbnail = makeLayoutThumbnail();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 640u);
    EXPECT_EQ(thumbnail->height(), 360u);
    // The slots of "mpr": axial (4, 4, 208, 352), sagittal at x 216, coronal
    // at x 428; the hidden auxiliary views share them but are not drawn.
    EXPECT_EQ(pixel(*thumbnail, 100, 180), kColours.at(2));
    EXPECT_EQ(pixel(*thumbnail, 300, 180), kColours.at(4));
    EXPECT_EQ(pixel(*thumbnail, 500, 180), kColours.at(3));
    // The axial slot's first and last pixels: 4 + 208 - 1 = 211 and 4 + 352 - 1 = 355.
    EXPECT_EQ(pixel(*thumbnail, 4, 4), kColours.at(2));
    EXPECT_EQ(pixel(*thumbnail, 211, 355), kColours.at(2));
    // The frame's lines between the cells stay.
    EXPECT_NE(pixel(*thumbnail, 213, 180), kColours.at(2));
    EXPECT_NE(pixel(*thumbnail, 2, 180), kColours.at(2));
    // An unpainted pixel would also pass the two checks above; full alpha shows that the frame
    // picture lies there.
    EXPECT_EQ(pixel(*thumbnail, 2, 180).alpha, 255);
}

TEST_F(cThumbnailTest, DrawsAllWithTheLessonPageOfTheFrameAndHidesTheAxesMeanwhile) {
    make();
    window->setBounds({0, 0, 1000, 700});
    paintViews();
    std::vector<bool> axes;
    store().getEvent(KVRProperty::CrossSectionAxesShown).addHandler([&](KVRProperty, std::any value) {
        axes.push_back(std::any_cast<bool>(value));
    });
    const auto thumbnail = manager->createThumbnail();
    ASSERT_TRUE(thumbnail);
    // Exactly two stores, in this order: hidden for the drawing, then shown again. A missing
    // second one would leave the user's sections without axes.
    EXPECT_EQ(axes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(manager->areAxesVisible());
    // "all": axial in rows 4 to 117, sagittal 122 to 237, coronal 242 to 355.
    EXPECT_EQ(pixel(*thumbnail, 100, 4), kColours.at(2));
    EXPECT_EQ(pixel(*thumbnail, 100, 117), kColours.at(2));
    // Row 119 lies in the gap between the axial slot's last row, 117, and the sagittal slot's
    // first, 122.
    EXPECT_NE(pixel(*thumbnail, 100, 119), kColours.at(2));
    EXPECT_EQ(pixel(*thumbnail, 100, 122), kColours.at(4));
    EXPECT_EQ(pixel(*thumbnail, 100, 355), kColours.at(3));
    EXPECT_EQ(pixel(*thumbnail, 300, 180), kColours.at(1));
    // The lesson cell keeps the frame picture's page.
    EXPECT_EQ(pixel(*thumbnail, 430, 10), Colour(236, 236, 230, 255));
}

TEST_F(cThumbnailTest, DrawsTheProsectionIntoTheSagittalSlot) {
    make();
    window->setBounds({0, 0, 1000, 700});
    paintViews();
    showProsection();
    touchTemplate()->setFlags(8);
    const auto thumbnail = manager->createThumbnail();
    ASSERT_TRUE(thumbnail);
    // The two opposite corners and the centre: 640 - 4 - 1 = 635 and 360 - 4 - 1 = 355, so the one
    // slot fills the picture up to a margin of 4 pixels.
    for (const auto& [x, row] : std::vector<std::pair<int, int>>{{4, 4}, {320, 180}, {635, 355}})
        EXPECT_EQ(pixel(*thumbnail, x, row), kColours.at(8)) << x << " " << row;
}

// The 3D scene of the sample dataset, without a world of its own.
class cSampleScene3D : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

// Thumbnails of the sample dataset's 3D view drawn by the Direct3D renderer,
// written into the build folder as "thumbnail-sample-3d.png" and
// "thumbnail-sample-3d-lesson.png" for a look.
TEST_F(cThumbnailTest, DrawsTheSampleDatasetsModels) {
    // Without the sample data the test fails here; it is not skipped.
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27");
    std::ifstream in(folder / "lumivor-dataset.json");
    auto dataset = std::make_shared<zemVolumeAppTest::cSceneTestVolumeAppDataset>(
        zemImagingTest::parseFixtureJson(std::string(std::istreambuf_iterator<char>(in), {})),
        zemImagingTest::folderProducer(folder));
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    dataset->initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
    ASSERT_TRUE(dataset->loadVolumes(nullptr));
    // The factory is installed for the whole process, so it must be in place before loadModels and
    // is taken out right after, to keep it from other tests.
    zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
    dataset->loadModels(nullptr);
    zemVolumeApp::installDatasetObjectFactory(nullptr);
    dataset->modelsLoaded = true;
    for (const auto& model : dataset->getModels()) model->setVisible(true);

    make();
    window->setBounds({0, 0, 1000, 700});
    auto scene = std::make_shared<cSampleScene3D>();
    scene->setDataset(dataset);
    scene->setSkinOpacity(0.4f);
    parts->scene3D = scene;
    const auto view = area(1)->view;
    std::shared_ptr<zemGraphics::cRenderer> renderer = zemGraphics::cDXRenderer::create();
    renderer->setHeadlightEnabled(true);
    view->setRenderer(renderer);
    // Comes back as (25, 25, 30), the colour the count below looks for: 0.1 * 255 = 25.5 and 0.12
    // * 255 = 30.6, both cut down to whole numbers. Change the two together.
    view->setBackgroundColor({0.1f, 0.1f, 0.12f, 1.0f});
    const auto volume = dataset->getColorVolume(0);
    const auto bounds = volume->getBounds();
    const zemMath::Vector3<float> size = bounds.maximum - bounds.minimum;
    const auto camera = view->camera();
    // Stands off from the volume's centre along negative y by 2.6 times its y size and looks back
    // at it with z up, so the distance follows the dataset's size.
    camera->setPosition(volume->getCenter() + zemMath::Vector3<float>(0.0f, -2.6f * size.y, 0.0f));
    camera->lookAt(volume->getCenter(), {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
    // Has to follow the placing of the camera, which it takes as its input.
    scene->updateCameraClipping(*camera);
    scene->updateClipPlanes(0);
    view->getSceneRoot()->addNode(scene->getRootNode());

    const std::filesystem::path buildFolder = std::filesystem::path(LUMIVOR_SAMPLE_DATA_SMALL).parent_path().parent_path();
    for (const auto& [flags, name] : {std::pair<TouchViewType, const char*>{4, "thumbnail-sample-3d.png"},
                                      std::pair<TouchViewType, const char*>{6, "thumbnail-sample-3d-lesson.png"}}) {
        SCOPED_TRACE(name);
        touchTemplate()->setFlags(flags);
        const auto thumbnail = makeLayoutThumbnail();
        ASSERT_TRUE(thumbnail);
        zemIO::cFileOutputStream out(zemCore::cString((buildFolder / name).string()), false);
        zemImaging::cPngStreamIO().writeImage(*thumbnail, out, 0);
        // The models fill part of the view; the rest is its background.
        int models = 0;
        // Samples every fourth pixel of the left half, 88 rows by 79 columns or 6952 points, in
        // both layouts. More than 100 must differ from the background, which proves that something
        // was drawn without fixing the exact picture.
        for (int row = 4; row < 356; row += 4)
            for (int x = 4; x < 318; x += 4)
                if (pixel(*thumbnail, x, row) != Colour(25, 25, 30, 255) && pixel(*thumbnail, x, row).alpha == 255) ++models;
        EXPECT_GT(models, 100);
    }
}

TEST(drawTemplateSlotTest, DrawsAShownViewAtItsSlotOnly) {
    // Declared first so that it outlives the frame and the view made under it.
    zemUITest::cRecordingPeerScope peers;
    const auto frame = std::make_shared<LumivorTest::cPointerFrame>("frame");
    const auto view = std::make_shared<LumivorTest::cTestView3D>("view");
    view->picture.colour = Colour(9, 8, 7, 255);
    frame->insertComponent(view, zemUI::cContainer::kAppend);
    zemImaging::cImage image(zemImaging::RowOrder::TopDown, {20, 10}, zemImaging::PixelFormat::RGBA,
                             zemImaging::componentType8Bit);
    // y counts from the bottom: rows 10 - 2 - 3 = 5 to 7.
    drawTemplateSlot(image, json11::Json::object{{"x", 4}, {"y", 2}, {"width", 6}, {"height", 3}}, view);
    std::array<std::uint8_t, 4> inside{}, above{}, left{};
    // The slot's top left pixel, then its neighbours one row above and one column to the left,
    // which must keep the zeros of the new image.
    image.getPixel(4, 5, inside.data());
    image.getPixel(4, 4, above.data());
    image.getPixel(3, 6, left.data());
    EXPECT_EQ(inside, (std::array<std::uint8_t, 4>{9, 8, 7, 255}));
    EXPECT_EQ(above, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(left, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));

    // A slot over the frame's right edge draws its part inside.
    view->picture.colour = Colour(5, 5, 5, 255);
    // Columns 18 to 23 are asked for and the image ends at 19, so two are drawn; column 17 shows
    // that the slot is not shifted left to fit.
    drawTemplateSlot(image, json11::Json::object{{"x", 18}, {"y", 0}, {"width", 6}, {"height", 10}}, view);
    std::array<std::uint8_t, 4> edge{}, before{};
    image.getPixel(19, 9, edge.data());
    image.getPixel(17, 9, before.data());
    EXPECT_EQ(edge, (std::array<std::uint8_t, 4>{5, 5, 5, 255}));
    EXPECT_EQ(before, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));

    // An absent slot, a hidden view and no view draw nothing.
    zemImaging::cImage untouched(image);
    // A colour not used so far, so that any stray drawing changes the buffer.
    view->picture.colour = Colour(1, 1, 1, 255);
    // The view is still visible here, so just the null JSON, which json11 also gives for a missing
    // key, can stop the drawing.
    drawTemplateSlot(image, json11::Json(), view);
    view->setVisible(false);
    drawTemplateSlot(image, json11::Json::object{{"x", 0}, {"y", 0}, {"width", 20}, {"height", 10}}, view);
    drawTemplateSlot(image, json11::Json::object{{"x", 0}, {"y", 0}, {"width", 20}, {"height", 10}}, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(image.data(), image.data() + image.bufferSize()),
              std::vector<std::uint8_t>(untouched.data(), untouched.data() + untouched.bufferSize()));
}

}  // namespace
}  // namespace Lumivor
