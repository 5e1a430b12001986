/*
 * Puts a prosection on show in a test world and gives tests the means to look at it, pick in it
 * and send it input. SetUp fills the property store, writes a small dataset to a scratch folder,
 * loads it through the dataset manager, then creates the area, announces the prosection and paints
 * once. The camera helpers work from the prosection's box in scene coordinates. The pixel finders
 * pick through the view, so they change its current hit, while the input helpers build event
 * arguments and call the view's handlers directly. TearDown hides the prosection before it lets go
 * of the view and ends the world.
 */
#pragma once

#include "app/views/cKVRPinManager.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "app/views/tests/ViewsWorldFixture.h"
#include "app/core/testing/cViewsTestDataset.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"

#include "state/cStateServices.h"
#include "state/cUndoManager.h"
#include "scenes/PinHit.h"
#include "scenes/cScenesObjectFactory.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/prosections/cProsectionScene.h"
#include "scenes/prosections/cProsectionSeries.h"
#include "volume/cDatasetManager.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cTriangleMesh.h"
#include "canvas/cFont.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "ui/input/cMouseCursorType.h"
#include "ui/testing/RecordingPeers.h"
#include "system/cTimer.h"
#include "testing/SampleDataPaths.h"
#include "host/testing/cScratchFolder.h"
#include "core/cNativeApplication.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/testing/LocaleTestSupport.h"
#include "core/threads/MainThread.h"

#include "host/gfx/dxgi.h"
#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace LumivorTest {

// The highest point (largest z) of an Inventor-style model file.
inline zemMath::Vector3<float> prosectionViewTopPoint(const std::string& model) {
    // The 7 is the length of "point [", so the text starts just behind the bracket and runs up to
    // the next "]". The model must hold a list written exactly this way.
    const std::size_t from = model.find("point [") + 7;
    std::string points = model.substr(from, model.find(']', from) - from);
    // Stream extraction of floats would stop at a comma, so commas become spaces first.
    std::replace(points.begin(), points.end(), ',', ' ');
    std::istringstream in(points);
    zemMath::Vector3<float> top(0.0f, 0.0f, -1e30f);
    // Reads whole triples until one fails. Of equally high points the first wins: for 0 0 1, 2 0
    // 5, 4 0 5 the result is (2, 0, 5). An empty list leaves z at -1e30.
    for (zemMath::Vector3<float> p; in >> p.x >> p.y >> p.z;)
        if (p.z > top.z) top = p;
    return top;
}

// The prosection area of a test on recording peers: a prosection series
// read through the dataset manager of the views' test application, whose one
// prosection is made of three of the small sample dataset's models with a
// labelled prosection pin on the highest point of the first, shown as the
// dataset manager shows it, seen from above; with the tool manager (Pins),
// a recording undo manager, the product pin manager and the label style the
// pins take. Timers run on a manual clock.
class cProsectionSceneViewFixture : public cViewsWorldFixture {
protected:
    // Pixel searches grow with the square of this side: at 64, findPixel makes up to 32 x 32 picks
    // with step 2 and 64 x 64 with step 1.
    static constexpr int kSide = 64;

    void SetUp() override {
        startWorld();
        using Lumivor::KVRProperty;
        // The label and background values go into the store before the area is created, so they
        // are there for whatever it reads while being made.
        store().setValue(KVRProperty::LabelBackgroundColor, zemMath::Color4<float>(0.0f, 0.0f, 0.0f, 0.6f));
        store().setValue(KVRProperty::LabelBorderColor, zemMath::Color4<float>(1.0f, 1.0f, 1.0f, 0.6f));
        store().setValue(KVRProperty::LabelFont,
                         std::make_shared<zemGraphics::cFont>(zemCore::cString("Sans"), 14, false, false));
        store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(0.2f, 0.2f, 0.25f));
        tools = std::make_shared<Lumivor::cToolManager>();
        tools->setTool(Lumivor::ToolType::Pins);
        store().setValue(KVRProperty::ToolManager, tools);
        undo = std::make_shared<Lumivor::cUndoManager>();
        undo->resumeRecording();
        store().setValue(KVRProperty::UndoManager, undo);
        pins = std::make_shared<Lumivor::cKVRPinManager>();
        // Stored as a pointer to the base class, while the fixture keeps the derived type for its
        // own calls. Both share one object.
        store().setValue(KVRProperty::PinManager, std::shared_ptr<zemVolumeApp::cPinManager>(pins));
        readSeries();

        area = Lumivor::cProsectionArea::create();
        view = area->getProsectionSceneView();
        // The dataset the hit tester asks for its shown prosection.
        data = std::make_unique<cViewsTestDataset>();
        application->activate(data->dataset);
        application->datasetManager->datasetReady.fire(data->dataset, nullptr);
        // The order counts from here on: showProsection needs the prosection from readSeries and
        // the dataset just activated, show creates the swap chain, and paint reads its frame from
        // that swap chain.
        showProsection();
        show(kSide, kSide);
        lookFromAbove(1.2f);
        view->setMouseInside(true);
        paint();
    }

    void TearDown() override {
        // Display goes off first, then the prosection is hidden while data is still there for
        // hideProsection to use. The view and area references are dropped before the world they
        // were shown in ends.
        root->setDisplayable(false);
        hideProsection();
        view.reset();
        area.reset();
        endWorld();
    }

    // One series of one prosection: the sample's models m0001, m0003 and
    // m0007, with the pin "Precentral" on the highest point of the first.
    void readSeries() {
        using zemImagingTest::writeFixtureFile;
        const auto models = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27/models");
        const std::filesystem::path folder = mScratch / "frontal";
        std::string list;
        for (const char* name : {"m0001.iv", "m0003.iv", "m0007.iv"}) {
            std::ifstream in(models / name, std::ios::binary);
            // The empty braces are the end-of-stream iterator, so the whole file is taken byte for
            // byte. An unreadable file gives an empty string, which the next check reports by
            // name.
            const std::string model{std::istreambuf_iterator<char>(in), {}};
            ASSERT_FALSE(model.empty()) << name;
            writeFixtureFile(folder / name, model);
            // Builds the inside of a JSON array, with a separator before every entry but the
            // first: {"name": "m0001.iv"}, {"name": "m0003.iv"} and so on.
            list += std::string(list.empty() ? "" : ", ") + R"({"name": ")" + name + R"("})";
            if (std::string(name) == "m0001.iv") pinPoint = prosectionViewTopPoint(model);
        }
        // The stream writes floats with six significant digits, so 123.45678 is stored as 123.457.
        // Comparing the loaded pin's position with pinPoint therefore needs a tolerance.
        std::ostringstream pin;
        pin << R"({"version": "1.0", "pins": [{"pinId": "P-1", "structureId": 0, "position": [)" << pinPoint.x
            << ", " << pinPoint.y << ", " << pinPoint.z
            << R"(], "direction": [0, 0, 1], "color": [230, 40, 40], "visible": true,
                 "label": {"name": "Precentral", "visible": true}}]})";
        writeFixtureFile(folder / "pins.json", pin.str());
        writeFixtureFile(folder / "frontal.json", R"({"identifier": "frontal", "name": "Frontal lobe", "models": [)" +
                                                      list + R"(], "pins": "pins.json"})");
        writeFixtureFile(folder / "lumivor-dataset.json",
                         std::string(R"({"identifier": "org.frontal", "name": "Frontal", "version": "1.0",
                                         "prosections": ["frontal.json"]})"));
        auto& manager = *application->datasetManager;
        // The factory is a global setting, in place just for the load and cleared after it, so
        // that it does not carry over into other tests.
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeApp::cScenesObjectFactory>());
        manager.insertDataset(std::shared_ptr<Lumivor::cLumivorDataset>(Lumivor::cLumivorDataset::open(
                                  zemIO::cUNCPath(zemCore::cString((folder / "lumivor-dataset.json").string())))),
                              0);
        // An EXPECT rather than an ASSERT, because an ASSERT would return from here on failure and
        // leave the factory installed.
        EXPECT_EQ(manager.loadDatasets(nullptr), 0);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        // Guards the index 0 used on the next line.
        ASSERT_EQ(manager.getProsectionSeries().size(), 1u);
        series = std::dynamic_pointer_cast<zemVolumeApp::cProsectionSeries>(manager.getProsectionSeries()[0]);
        ASSERT_TRUE(series);
        // Looked up by the identifier in frontal.json, not by its display name "Frontal lobe".
        prosection = series->findProsection(zemCore::cString("frontal"));
        ASSERT_TRUE(prosection);
    }

    // As the dataset manager shows a prosection it loaded: the change
    // announced, the prosection active, the current dataset's active one,
    // the change done.
    void showProsection() {
        auto& manager = *application->datasetManager;
        // The first argument is the prosection coming in and the second the one going out. Nothing
        // was shown before, hence the null; hideProsection passes them the other way round.
        manager.prosectionWillChange.fire(prosection, nullptr);
        prosection->setActive(true);
        data->dataset->setActiveProsection(prosection);
        manager.prosectionChanged.fire(prosection);
    }
    void hideProsection() {
        // Without a prosection or a dataset nothing can have been shown, so there is no change to
        // announce.
        if (!prosection || !data) return;
        auto& manager = *application->datasetManager;
        manager.prosectionWillChange.fire(nullptr, prosection);
        prosection->setActive(false);
        data->dataset->setActiveProsection(nullptr);
        manager.prosectionChanged.fire(nullptr);
    }

    // The area in the root at the size, displayable, its view with the swap
    // chain its window would give it.
    void show(int width, int height) {
        root->insertComponent(area, zemUI::cContainer::kAppend);
        area->setBounds({0, 0, width, height});
        root->setDisplayable(true);
        view->setBounds({0, 0, width, height});
        // The cast is to a reference, so a peer of another kind throws std::bad_cast here instead
        // of failing later.
        dynamic_cast<zemUITest::cRecordingPeer&>(*view->getPeer()).giveWindow(96);
        auto& context = *view->getRenderContext();
        // The window handle is just the root's address, a non-null value that differs between
        // roots alive at the same time.
        context.createSwapChain(reinterpret_cast<host::HWND>(root.get()));
        context.setViewportSize({width, height});
    }

    // The prosection's box in the scene's coordinates.
    std::pair<zemMath::Vector3<float>, zemMath::Vector3<float>> sceneBounds() const {
        // The box starts inside out, so the first vertex sets both corners. Without vertices it is
        // returned that way, with low above high.
        zemMath::Vector3<float> low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
        const auto& toScene = view->getScene()->getProsectionSpaceTransform();
        for (const auto& node : prosection->getMeshNodes())
            for (std::uint32_t i = 0; i < node->mesh()->vertices().count(); ++i) {
                // Vertices are transformed before they are compared, since the box must be aligned
                // with the scene's axes and not the prosection's. Scene points (1, 5, 2) and (3,
                // 4, 0) give low (1, 4, 0) and high (3, 5, 2).
                const zemMath::Vector3<float> v = toScene.transformPoint(node->mesh()->vertices().at(i));
                low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
                high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
            }
        return {low, high};
    }

    // From the prosection's +z (the scene's +y), tilted towards its -y (the
    // scene's +z) by the slope, the box with room around it.
    void lookFromAbove(float room, float slope = 0.0f) {
        const auto [low, high] = sceneBounds();
        const zemMath::Vector3<float> centre = 0.5f * (low + high);
        // Seen along the scene's y axis the box spans x and z, so its height in y does not count.
        // A box 100 wide and 60 deep with room 1.2 gives an extent of 120, which leaves 10 units
        // free on either side of the width.
        const float extent = room * std::max(high.x - low.x, high.z - low.z);
        // The up vector is the scene's -z because the default line of sight runs along y, and an
        // up vector parallel to it would leave the camera's roll undefined. A slope of 0.5 puts
        // the eye at (0, 1000, 500) from the centre, about 27 degrees off the vertical.
        view->lookFrom(centre + zemMath::Vector3<float>(0.0f, 1000.0f, 1000.0f * slope), centre, {0.0f, 0.0f, -1.0f},
                       {extent, extent});
    }

    // Needs the swap chain that show() creates.
    const host::sPresentedFrame& paint() {
        view->paint();
        return host::presentedFrame(*view->getRenderContext()->swapChain.get());
    }

    // The first pixel, row by row in steps, whose pick passes the test;
    // (-1, -1) when none does.
    template <typename Test>
    zemMath::Point2<int> findPixel(const Test& test, int step = 2) {
        // Sampling starts half a step in: step 2 visits 1, 3, 5 and so on, step 1 every pixel from
        // 0. On success the view's current hit belongs to the returned pixel; otherwise it is left
        // from the last pixel tried.
        const zemMath::Rectangle<int>& bounds = view->getBounds();
        for (int y = step / 2; y < bounds.height; y += step)
            for (int x = step / 2; x < bounds.width; x += step) {
                view->pickAt({x, y});
                if (test(*view->getCurrentHit())) return {x, y};
            }
        return {-1, -1};
    }
    zemMath::Point2<int> surfacePixel() {
        const zemMath::Rectangle<int>& bounds = view->getBounds();
        const zemMath::Point2<int> middle{bounds.width / 2, bounds.height / 2};
        // The camera aims at the middle of the box, so one pick there usually settles it. The scan
        // runs when the middle shows a gap or something else, such as a pin, and may still return
        // (-1, -1).
        view->pickAt(middle);
        if (view->getCurrentHit()->matchesGroup(5)) return middle;
        return findPixel([](const zemGraphics::NodeHit& hit) { return hit.matchesGroup(5); });
    }
    // Relies on the margin lookFromAbove leaves around the box. With a room of 1.2 a view of 64
    // pixels has about 5 free at each edge; a room below 1 could bring the prosection into this
    // corner.
    static zemMath::Point2<int> emptyPixel() { return {0, 0}; }
    // A pixel of the pin's head (element 1) or label (2).
    zemMath::Point2<int> pinPixel(const std::shared_ptr<zemVolumeApp::cPin>& pin, std::int32_t element) {
        // Tries every pixel, as a small head or label could fall between the samples of a coarser
        // step. Hits of other kinds make the cast null and are passed over, and the pin must be
        // the same object, not an equal one.
        return findPixel([&](const zemGraphics::NodeHit& hit) {
            const auto* pinHit = dynamic_cast<const zemVolumeApp::PinHit*>(&hit);
            return pinHit && pinHit->pin == pin && pinHit->element() == element;
        }, 1);
    }

    std::shared_ptr<zemVolumeApp::cPin> prosectionPin() const {
        std::shared_ptr<zemVolumeApp::cPin> found;
        // Each pin overwrites the one before, so the last in the set is returned, or null from an
        // empty set. The fixture's prosection is written with a single pin.
        prosection->getPinSet()->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { found = pin; });
        return found;
    }
    std::vector<std::shared_ptr<zemVolumeApp::cPin>> userPins() const {
        std::vector<std::shared_ptr<zemVolumeApp::cPin>> found;
        // A pin manager without this set and one whose set is empty both give an empty vector.
        if (const auto set = pins->getPinSet(zemVolumeApp::PinSetType::UserProsection))
            set->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { found.push_back(pin); });
        return found;
    }

    void hover(const zemMath::Point2<int>& point) {
        zemUI::HitTestEventArg event;
        event.location = point;
        event.inside = true;
        event.sourceEventType = zemUI::EventSource::Mouse;
        view->onHitTest(event);
    }
    void touch(zemUI::TouchAction action, const zemMath::Point2<int>& point,
               zemUI::EventSource source = zemUI::EventSource::Mouse,
               zemUI::MouseButton button = zemUI::MouseButton::Left) {
        // A gesture is sent with one finger and no button, so the button argument counts for other
        // sources only, which are sent with no fingers.
        const bool gesture = source == zemUI::EventSource::Gesture;
        view->onTouch(zemUI::TouchEventArg(
            zemUI::sGestureInformation(point, gesture ? zemUI::MouseButton::None : button, 0, gesture ? 1 : 0, source),
            action, 0.1f));
    }
    // A one-finger drag step.
    void drag(zemUI::ScrollPhase phase, const zemMath::Point2<int>& point) {
        zemUI::ManipulationEventArg event;
        // Assigns just the base part of the event, leaving the manipulation's own members at their
        // defaults; the phase is set after it.
        static_cast<zemUI::sGestureInformation&>(event) =
            zemUI::sGestureInformation(point, zemUI::MouseButton::None, 0, 1, zemUI::EventSource::Gesture);
        event.phase = phase;
        view->onManipulation(event);
    }


    // With LUMIVOR_SNAPSHOTS set to a folder, the frame as a PNG there.
    static void keep(const host::sPresentedFrame& frame, const std::string& name) {
        // With the variable unset nothing is written, so tests can call this unconditionally.
        const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
        if (!folder) return;
        zemImaging::cImage image(zemImaging::RowOrder::TopDown, {frame.width, frame.height},
                                 zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit);
        // Copied row by row because the image's rows may be padded to rowBytes, while the frame's
        // are packed at 4 bytes a pixel, 256 bytes for a width of 64.
        for (unsigned y = 0; y < frame.height; ++y)
            std::memcpy(image.data() + y * image.rowBytes(), frame.pixels.data() + y * frame.width * 4, frame.width * 4);
        zemImaging::writeImageToPath(image, zemCore::cString((std::filesystem::path(folder) / name).string().c_str()), 0);
    }

    // Declared ahead of series and prosection, and so destroyed after them: the folder outlasts
    // the fixture's references to what was read from it.
    lumivorTesting::cScratchFolder mScratch;
    std::shared_ptr<zemVolumeApp::cProsectionSeries> series;
    std::shared_ptr<zemVolumeApp::cProsection> prosection;
    // In the model file's coordinates. Apply the transform sceneBounds() uses before comparing it
    // with scene positions.
    zemMath::Vector3<float> pinPoint;
    std::shared_ptr<Lumivor::cProsectionArea> area;
    std::shared_ptr<Lumivor::cProsectionSceneView> view;
};

}  // namespace LumivorTest
