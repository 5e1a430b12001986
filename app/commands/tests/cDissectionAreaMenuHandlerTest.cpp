// The dissection area's menu items: the save command, enabled while the view is
// shown, and the XR note both ways with KVRProperty::XRLiteSupport; the image
// command: the 3D view saved as PNG on a transparent background or flattened on
// its own background; the area over the small sample dataset saved as PNG and
// JPEG, at 64 x 64, and with LUMIVOR_SNAPSHOTS set to a folder at 1280 x 800
// there ("saved-dissection.png" and ".jpg").

#include "app/views/cDissectionAreaMenuHandler.h"

#include "app/commands/cMenuManager.h"
#include "app/commands/tests/MenuTestParts.h"
#include "app/core/DefaultProperties.h"

#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cModelManager.h"
#include "app/views/tests/ModelSceneViewTestSupport.h"
#include "app/views/tests/SampleDatasetTestSupport.h"
#include "app/views/tests/SaveViewImageTestSupport.h"

#include "render/cRenderer.h"
#include "canvas/cTextRegion.h"
#include "ui/menus/cMenuItem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Lumivor::KVRProperty;
using LumivorTest::rgbaOf;

// The area is a member, so it is built with the fixture object, before SetUp activates the dataset
// and shows and paints the area's view. A test body therefore starts with a view that has already
// been painted once.
class cDissectionAreaMenuHandlerTest : public LumivorTest::cModelSceneViewFixture {
protected:
    // The handler joins the menu manager's items through the parts seam.
    void SetUp() override {
        // The parts are set through a free function and so outlive the fixture object; TearDown
        // passes null so that a later test does not inherit them. They have to be in place before
        // a test makes its menu manager.
        Lumivor::installApplicationParts(std::make_shared<LumivorTest::cMenuTestParts>());
        application.activate(data.dataset);
        show(area->getController()->getModelSceneView());
        paint(*area->getController()->getModelSceneView());
    }
    void TearDown() override { Lumivor::installApplicationParts(nullptr); }

    std::shared_ptr<Lumivor::cDissectionArea> area = Lumivor::cDissectionArea::create();
    // A test gives the file name first and triggers the save afterwards; readBack then loads the
    // picture that was written, and errors must still be empty at the end.
    LumivorTest::cScriptedImageSaving saving;
};

// As with the command-line option xr-lite-support, KVRProperty::XRLiteSupport
// is on before the menus are made; without image export the save item does not
// exist and the note's toggle works alone.
TEST_F(cDissectionAreaMenuHandlerTest, TheXRNoteToggleStartsFromPropertySevenAndTheSaveItemFromTheView) {
    // Both passes use the same area and view, so the first one has to leave the view paintable for
    // the second.
    for (const bool exportImages : {true, false}) {
        SCOPED_TRACE(exportImages ? "image export" : "no image export");
        // The menu manager decides on its items while it is being constructed, so the properties
        // are set before it is made. It then goes into the store under MenuManager.
        store().setValue(KVRProperty::BackgroundColorChoices, Lumivor::makeBackgroundColorChoices());
        store().setValue(KVRProperty::ExportImages, exportImages);
        store().setValue(KVRProperty::XRLiteSupport, true);
        const auto menus = std::make_shared<Lumivor::cMenuManager>();
        store().setValue(KVRProperty::MenuManager, menus);
        auto& view = *area->getController()->getModelSceneView();
        auto& note = *area->getController()->getXRNoteLabel();

        const auto toggle = menus->getMenuItem(zemCore::cString(u"Show Lumivor Lite Warning"));
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isChecked());
        // The expected text is computed from the triangle count of the frame just drawn, so the
        // paint has to come before the comparison.
        paint(view);
        EXPECT_TRUE(note.isVisible());
        EXPECT_EQ(note.text(), Lumivor::cDissectionAreaController::xrNoteText(
                                   view.getRenderer()->stageTriangleCount(zemGraphics::cRenderer::WholeFrame)));
        EXPECT_TRUE(toggle->perform());
        EXPECT_FALSE(store().getBool(KVRProperty::XRLiteSupport));
        EXPECT_FALSE(note.isVisible());
        // A marker text: if painting still updated the note while the property is off, it would
        // replace "kept".
        note.setText(zemCore::cString(u"kept"));
        paint(view);
        EXPECT_EQ(note.text(), zemCore::cString(u"kept")) << "no longer updated";
        // The opposite direction: here the property changes first and the menu item has to follow,
        // where perform above changed the property through the item.
        store().setValue(KVRProperty::XRLiteSupport, true);
        EXPECT_TRUE(toggle->isChecked());

        const auto save = menus->getMenuItem(zemCore::cString(u"Save Dissection Image As"));
        // The item must exist exactly when images can be exported; the pass without export ends
        // here, as it has nothing to save.
        ASSERT_EQ(save != nullptr, exportImages);
        if (!save) continue;
        saving.choose("3D.png");
        EXPECT_TRUE(save->perform());
        EXPECT_TRUE(std::filesystem::exists(saving.scratch / "3D.png"));
        auto& context = *view.getRenderContext();
        context.releaseBuffers();
        EXPECT_FALSE(save->perform()) << "disabled without its window's context";
        // Gives the context a swap chain on the same window and the 64 x 64 viewport again,
        // because the next pass paints this view.
        context.createSwapChain(reinterpret_cast<host::HWND>(root.get()));
        context.setViewportSize({64, 64});
    }
}

TEST_F(cDissectionAreaMenuHandlerTest, ThePngIsTransparentAroundTheModelsAndOtherNamesAreFlattened) {
    const zemMath::Color4<float> transparent{0.0f, 0.0f, 0.0f, 0.0f};
    store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(0.2f, 0.4f, 0.6f));
    // The two reference pictures are rendered directly, one on the transparent colour and one with
    // null for the area's own background. Each saved file is then compared with the one it should
    // match.
    const auto clear = area->renderImage(&transparent);
    const auto own = area->renderImage(nullptr);
    ASSERT_TRUE(clear && own);

    // JPEG loses a little at the models' edges.
    struct sCase {
        const char* name;
        int channels;
        // Upper limits for the difference from the reference picture; 0 and 0.0 ask for an exact
        // match.
        int largest;
        double mean;
    };
    // The mixed case of "3D.Png" checks that the ending is recognised whatever its case. The BMP
    // takes the flattened path like the JPEG but loses nothing, so its limits stay at zero.
    for (const sCase& c : {sCase{"3D.Png", 4, 0, 0.0}, sCase{"3D.jpg", 3, 40, 1.5}, sCase{"3D.bmp", 3, 0, 0.0}}) {
        SCOPED_TRACE(c.name);
        saving.choose(c.name);
        area->getMenuHandler()->saveImage();
        const auto saved = saving.readBack();
        ASSERT_NE(saved, nullptr);
        ASSERT_EQ(zemImaging::channelsOfFormat(saved->pixelFormat()), unsigned(c.channels));
        const auto difference = LumivorTest::pictureDifference(*saved, c.channels == 4 ? *clear : *own, c.channels);
        EXPECT_LE(difference.largest, c.largest);
        EXPECT_LE(difference.mean, c.mean);
        if (c.channels != 4) continue;
        EXPECT_EQ(rgbaOf(*saved, 0, 0)[3], 0) << "nothing drawn in the corner";
        EXPECT_EQ(rgbaOf(*saved, 60, 60)[3], 255) << "a cube";
    }
    EXPECT_TRUE(saving.errors.empty());
}

TEST_F(cDissectionAreaMenuHandlerTest, SnapshotOfTheSavedPicturesOfTheSampleDataset) {
    const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
    const int width = folder ? 1280 : 64, height = folder ? 800 : 64;
    // The model manager and the background colour are stored before this test's own area is
    // created; the fixture's area already exists by then.
    store().setValue(KVRProperty::ModelManager, std::make_shared<Lumivor::cModelManager>());
    store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(70.0f / 255.0f, 108.0f / 255.0f, 128.0f / 255.0f));
    const auto large = Lumivor::cDissectionArea::create();
    application.activate(LumivorTest::loadSmallSampleDataset(true));
    auto& shown = *large->getController()->getModelSceneView();
    const auto window = std::make_shared<zemUITest::cTestContainer>("large", true);
    show(large->getController()->getModelSceneView(), width, height, window);
    for (int frame = 0; frame < 3; ++frame) paint(shown);
    for (const char* name : {"saved-dissection.png", "saved-dissection.jpg"}) {
        SCOPED_TRACE(name);
        // With a folder the pictures stay there under their names; without one the names are
        // resolved in the scratch folder.
        if (folder)
            saving.chooseAt(std::string(folder) + "/" + name);
        else
            saving.choose(name);
        large->getMenuHandler()->saveImage();
        const auto saved = saving.readBack();
        ASSERT_NE(saved, nullptr);
        ASSERT_EQ(saved->size(), (zemMath::Dimension2<unsigned>(width, height)));
        LumivorTest::expectSavedHeadPicture(*saved);
    }
    EXPECT_TRUE(saving.errors.empty());
    // The window and the large area are local to this test, so the window is taken down and the
    // dataset deactivated before they go out of scope.
    window->setDisplayable(false);
    application.activate(nullptr);
}

}  // namespace
