// The cross-section area's menu items: the save command of its plane (first
// colour volume, image export allowed, enabled while the view is shown) and the
// slice numbers both ways with KVRProperty::ShowCrossSectionNumbers; the image
// command: the save dialog, the PNG and flattened pictures without the plane
// lines, and the failures that end in an error box with the earlier file whole;
// the transverse area of the small sample dataset saved as PNG and JPEG, at 64
// x 64, and with LUMIVOR_SNAPSHOTS set to a folder at 1280 x 800 there
// ("saved-cross-section.png" and ".jpg").

#include "app/views/cCrossSectionAreaMenuHandler.h"

#include "app/commands/cMenuManager.h"
#include "app/commands/tests/MenuTestParts.h"

#include "app/views/tests/CrossSectionAreaTestSupport.h"
#include "app/views/tests/SampleDatasetTestSupport.h"
#include "app/views/tests/SaveViewImageTestSupport.h"

#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "ui/menus/cMenuItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Lumivor::KVRProperty;
using LumivorTest::rgbaOf;

class cCrossSectionAreaMenuHandlerTest : public LumivorTest::cCrossSectionAreaFixture {
protected:
    zemVolumeApp::cCrossSectionScene& scene() { return *view->getScene(); }

    // The view drawn directly with the plane lines shown or hidden.
    std::unique_ptr<zemImaging::cImage> drawn(bool lines, const zemMath::Color4<float>* background) {
        const bool shown = scene().isAxesShown();
        scene().setAxesShown(lines);
        auto image = view->renderImage({0, 0}, background);
        scene().setAxesShown(shown);
        return image;
    }

    // The handler and the undo manager join the menu manager's items through
    // the parts seam.
    void SetUp() override {
        cCrossSectionAreaFixture::SetUp();
        Lumivor::installApplicationParts(std::make_shared<LumivorTest::cMenuTestParts>());
    }
    void TearDown() override {
        cCrossSectionAreaFixture::TearDown();
        Lumivor::installApplicationParts(nullptr);
    }

    // A menu manager made while image export is allowed, published with
    // KVRProperty::ExportImages as given.
    void publishMenuManager(bool exportImages) {
        store().setValue(KVRProperty::ExportImages, true);
        menus = std::make_shared<Lumivor::cMenuManager>();
        store().setValue(KVRProperty::ExportImages, exportImages);
        store().setValue(KVRProperty::MenuManager, menus);
    }
    std::shared_ptr<zemUI::cMenuItem> item(const char* key) const {
        auto found = menus->getMenuItem(zemCore::cString(key));
        EXPECT_NE(found, nullptr) << key;
        return found;
    }

    LumivorTest::cScriptedImageSaving saving;
    const zemMath::Color4<float> transparent{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<Lumivor::cMenuManager> menus;
};

// The transverse area of the fixture is shown; a sagittal one of the first
// volume is not yet, a coronal one shows the second volume.
TEST_F(cCrossSectionAreaMenuHandlerTest, EachPlaneOfTheFirstVolumeSavesThroughItsItemWhileItsViewIsShown) {
    auto sagittal = makeArea(0, 0);
    const auto coronal = makeArea(1, 1);
    publishMenuManager(true);
    const auto axialItem = item("Save Cross Section Image As Axial");
    const auto sagittalItem = item("Save Cross Section Image As Sagittal");
    const auto coronalItem = item("Save Cross Section Image As Coronal");

    saving.choose("axial.png");
    EXPECT_TRUE(axialItem->perform());
    EXPECT_TRUE(std::filesystem::exists(saving.scratch / "axial.png"));
    EXPECT_FALSE(coronalItem->triggered.hasListeners()) << "the second volume saves nothing";
    EXPECT_FALSE(coronalItem->updateRequested.hasListeners());

    saving.dialogs.clear();
    saving.choose("sagittal.png");
    EXPECT_FALSE(sagittalItem->perform()) << "disabled without its window's context";
    EXPECT_TRUE(saving.dialogs.empty());
    sagittal->getCrossSectionView()->setBounds({0, 0, kSide, kSide});
    showView(*sagittal->getCrossSectionView());
    EXPECT_TRUE(sagittalItem->perform());
    EXPECT_TRUE(std::filesystem::exists(saving.scratch / "sagittal.png"));

    // A gone area leaves its item.
    root->removeComponent(sagittal);
    sagittal.reset();
    EXPECT_FALSE(sagittalItem->triggered.hasListeners());
    EXPECT_FALSE(sagittalItem->updateRequested.hasListeners());
    EXPECT_TRUE(saving.errors.empty());
}

TEST_F(cCrossSectionAreaMenuHandlerTest, WithoutImageExportNoSaveItemIsJoinedAndTheNumbersStillFollowPropertyFour) {
    publishMenuManager(false);
    EXPECT_FALSE(item("Save Cross Section Image As Axial")->triggered.hasListeners());
    const auto numbers = item("Show Cross Section Numbers");
    EXPECT_TRUE(numbers->isChecked()) << "KVRProperty::ShowCrossSectionNumbers is on";
    EXPECT_TRUE(area->getController()->getSliceLabel()->isVisible());

    EXPECT_TRUE(numbers->perform());
    EXPECT_FALSE(store().getBool(KVRProperty::ShowCrossSectionNumbers));
    EXPECT_FALSE(area->getController()->getSliceLabel()->isVisible());
    store().setValue(KVRProperty::ShowCrossSectionNumbers, true);
    EXPECT_TRUE(numbers->isChecked());
    store().remove(KVRProperty::ShowCrossSectionNumbers);
    EXPECT_FALSE(numbers->isChecked()) << "unset is off";
}

TEST_F(cCrossSectionAreaMenuHandlerTest, APngNameInAnyCaseIsSavedTransparentWithoutThePlaneLines) {
    ASSERT_NE(area->getMenuHandler(), nullptr) << "made with the area's peer";
    const auto withoutLines = drawn(false, &transparent);
    const auto withLines = drawn(true, &transparent);
    ASSERT_TRUE(withoutLines && withLines);
    ASSERT_GT(LumivorTest::pictureDifference(*withoutLines, *withLines, 4).largest, 0) << "the lines cross this view";

    for (const bool linesShown : {true, false})
        for (const char* name : {"X.PNG", "slice.png"}) {
            SCOPED_TRACE(std::string(name) + (linesShown ? " with lines shown" : " with lines hidden"));
            scene().setAxesShown(linesShown);
            saving.choose(name);
            area->getMenuHandler()->saveImage();
            EXPECT_EQ(scene().isAxesShown(), linesShown) << "the lines back as they were";
            const auto saved = saving.readBack();
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(zemImaging::channelsOfFormat(saved->pixelFormat()), 4u);
            EXPECT_EQ(saved->size(), (zemMath::Dimension2<unsigned>{kSide, kSide}));
            EXPECT_EQ(rgbaOf(*saved, 0, 0)[3], 0) << "nothing drawn in the corner";
            EXPECT_EQ(rgbaOf(*saved, kSide / 2 + 5, kSide / 2 + 5)[3], 255) << "the slice";
            EXPECT_EQ(LumivorTest::pictureDifference(*saved, *withoutLines, 4).largest, 0);
        }
    EXPECT_TRUE(saving.errors.empty());
}

// Every other name is flattened on the view's own background: JPEG within
// its loss, BMP exactly.
TEST_F(cCrossSectionAreaMenuHandlerTest, OtherNamesGetThreeChannelsOnTheBackgroundColour) {
    store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(0.2f, 0.4f, 0.6f));
    const auto expected = drawn(false, nullptr);
    ASSERT_NE(expected, nullptr);
    // The colour the view shows on screen.
    const LumivorTest::Rgba corner{51, 102, 153, 255};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(rgbaOf(*expected, 0, 0)[k], corner[k], 1) << "channel " << k;

    // JPEG loses a little at the slice's edges.
    struct sCase {
        const char* name;
        int largest;
        double mean;
    };
    for (const sCase& c : {sCase{"view.jpeg", 40, 1.5}, sCase{"view.JPG", 40, 1.5}, sCase{"view.bmp", 0, 0.0}}) {
        SCOPED_TRACE(c.name);
        saving.choose(c.name);
        area->getMenuHandler()->saveImage();
        const auto saved = saving.readBack();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(zemImaging::channelsOfFormat(saved->pixelFormat()), 3u);
        const LumivorTest::sPictureDifference difference = LumivorTest::pictureDifference(*saved, *expected, 3);
        EXPECT_LE(difference.largest, c.largest);
        EXPECT_LE(difference.mean, c.mean);
        const LumivorTest::Rgba savedCorner = rgbaOf(*saved, 0, 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(savedCorner[k], corner[k], 2) << "channel " << k;
    }
    EXPECT_TRUE(scene().isAxesShown());
    EXPECT_TRUE(saving.errors.empty());
}

// The dialog offers PNG, then JPEG, from no path; the answers that accept
// write the file, the others nothing and report nothing.
TEST_F(cCrossSectionAreaMenuHandlerTest, OnlyAnAcceptingAnswerOfTheDialogWrites) {
    for (const zemUI::UserOption answer : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 14}) {
        SCOPED_TRACE(answer);
        const std::string name = "answer-" + std::to_string(answer) + ".png";
        saving.dialogs.clear();
        saving.choose(name, answer);
        area->getMenuHandler()->saveImage();
        EXPECT_EQ(saving.dialogs, "PNG Image (*.png); JPEG Image (*.jpg; *.jpeg); from ''\n");
        EXPECT_EQ(std::filesystem::exists(saving.scratch / name), zemUI::isAffirmativeUserOption(answer));
    }
    EXPECT_TRUE(saving.errors.empty());
}

// A name no codec writes and a target that cannot be written end in the
// error box, titled with the product's name; the earlier file stays whole
// and nothing else is left beside it.
TEST_F(cCrossSectionAreaMenuHandlerTest, AFailedSaveShowsTheErrorBoxAndLeavesTheEarlierFileWhole) {
    struct sCase {
        const char* earlier;
        const char* target;
        const char* message;
    };
    // A file where the target's folder should be.
    const sCase cases[] = {{"X.gif", "X.gif", ""}, {"plain", "plain/X.png", "Can not open file for write: "}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string earlier = saving.scratch / c.earlier;
        std::ofstream(earlier, std::ios::binary) << "earlier picture";
        saving.errors.clear();
        saving.choose(c.target);
        area->getMenuHandler()->saveImage();
        ASSERT_EQ(saving.errors.size(), 1u);
        const auto& error = saving.errors.front();
        EXPECT_EQ(error.title, "Lumivor");
        EXPECT_EQ(error.optionSet, 4);
        EXPECT_EQ(error.messageType, 1);
        EXPECT_FALSE(error.message.empty());
        EXPECT_EQ(error.message.find(c.message), 0u) << error.message;
        EXPECT_EQ(LumivorTest::cScriptedImageSaving::bytesOf(earlier), "earlier picture");
        EXPECT_EQ(saving.files(), std::vector<std::string>{c.earlier});
        std::filesystem::remove(earlier);
        EXPECT_TRUE(scene().isAxesShown());
    }
}

TEST_F(cCrossSectionAreaMenuHandlerTest, SnapshotOfTheSavedPicturesOfTheSampleDataset) {
    const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
    const int width = folder ? 1280 : 64, height = folder ? 800 : 64;
    const auto sample = LumivorTest::loadSmallSampleDataset(false);
    sample->getObjectStateModel()->setAllVisible(true);
    store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(70.0f / 255.0f, 108.0f / 255.0f, 128.0f / 255.0f));
    const auto large = makeArea(2, 0, {0, 0, width, height});
    application->activate(sample);
    // The whole head in the view's height.
    sample->setViewWidthMM(360.0f);
    auto& shown = *large->getCrossSectionView();
    shown.setBounds({0, 0, width, height});
    showView(shown);
    paintView(shown);
    // A width given while the first run was busy is asked for only after the
    // generators' delay.
    advance(std::chrono::milliseconds(zemImaging::cCoordinatedSliceImageGenerator::delayMilliseconds));
    paintView(shown);
    ASSERT_TRUE(shown.getScene()->isAxesShown());
    for (const char* name : {"saved-cross-section.png", "saved-cross-section.jpg"}) {
        SCOPED_TRACE(name);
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
}

}  // namespace
