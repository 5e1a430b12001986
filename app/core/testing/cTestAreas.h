#pragma once

#include "state/cStateServices.h"

#include "scenes/cCrossSectionView.h"

#include "ui/testing/RecordingPeers.h"
#include "ui/views/cGraphicsView3D.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include "scene/nodes/cCamera.h"

#include "core/math/Color4.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LumivorTest {

// A view's picture as one flat colour at the size asked for, when the test
// gives the view a colour; else the view's own rendering.
struct sFlatPicture {
    std::optional<zemMath::Color4<unsigned char>> colour;

    std::unique_ptr<zemImaging::cImage> draw(const zemMath::Dimension2<int>& size) const {
        auto image = std::make_unique<zemImaging::cImage>(
            zemImaging::RowOrder::TopDown,
            zemMath::Dimension2<unsigned>{static_cast<unsigned>(size.width), static_cast<unsigned>(size.height)},
            zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit);
        const std::uint8_t pixel[4] = {colour->red, colour->green, colour->blue, colour->alpha};
        image->fill(pixel);
        return image;
    }
};

// A 3D view of the core's tests, named in the recording peers' log, with a
// perspective camera of its own.
class cTestView3D : public zemUI::cGraphicsView3D, public zemUITest::cTestNamed {
public:
    explicit cTestView3D(std::string name) : zemUI::cGraphicsView3D(1) {
        testName = std::move(name);
        setCamera(zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective));
    }
    std::unique_ptr<zemImaging::cImage> renderImage(const zemMath::Dimension2<int>& size,
                                                    const zemMath::Color4<float>* background) override {
        return picture.colour ? picture.draw(size) : zemUI::cGraphicsView3D::renderImage(size, background);
    }
    sFlatPicture picture;
};

// A cross-section view of the core's tests, named like cTestView3D.
class cTestCrossSectionView : public zemVolumeApp::cCrossSectionView, public zemUITest::cTestNamed {
public:
    cTestCrossSectionView(std::string name, std::int32_t axis, std::size_t colorVolumeIndex)
        : zemVolumeApp::cCrossSectionView(axis, colorVolumeIndex, nullptr, zemCore::cString()) {
        testName = std::move(name);
    }
    std::unique_ptr<zemImaging::cImage> renderImage(const zemMath::Dimension2<int>& size,
                                                    const zemMath::Color4<float>* background) override {
        return picture.colour ? picture.draw(size) : zemVolumeApp::cCrossSectionView::renderImage(size, background);
    }
    sFlatPicture picture;
};

// What the application's areas are to the UI manager: a container filled
// by its one view, with the selection of a cross-section area. The view is
// made by the maker (the area's class decides which); the area only holds
// it.
class cTestArea : public zemUITest::cTestContainer {
public:
    enum class Kind { Dissection, CrossSection, Prosection };

    cTestArea(std::string name, Kind kind, std::shared_ptr<zemUI::cGraphicsView3D> areaView)
        : zemUITest::cTestContainer(std::move(name)), kind(kind), view(std::move(areaView)) {}

    // Called once the area lives in its shared pointer.
    void addView() { insertComponent(view, kAppend); }

    void setSelected(bool on) {
        if (on == selected) return;
        selected = on;
        selectionChanged.fire(on);
    }

    // Gives the view a flat colour to render.
    void paintFlat(const zemMath::Color4<unsigned char>& colour) {
        if (auto* flat = dynamic_cast<cTestView3D*>(view.get())) flat->picture.colour = colour;
        if (auto* flat = dynamic_cast<cTestCrossSectionView*>(view.get())) flat->picture.colour = colour;
    }

    const Kind kind;
    const std::shared_ptr<zemUI::cGraphicsView3D> view;
    bool selected = false;
    zemCore::EventBase<bool> selectionChanged;
};

// The names of the areas as the UI manager's keys order them: "area1" the
// dissection area, "axial", "coronal", "sagittal", their auxiliary twins
// "auxAxial", "auxCoronal", "auxSagittal", and "prosection".
inline std::string crossSectionAreaName(std::int32_t axis, bool auxiliary) {
    const char* names[] = {"sagittal", "coronal", "axial"};
    const std::string name = names[axis == 0 ? 0 : axis == 1 ? 1 : 2];
    if (!auxiliary) return name;
    return "aux" + std::string(1, static_cast<char>(name[0] - 'a' + 'A')) + name.substr(1);
}

inline std::shared_ptr<cTestArea> makeTestArea(cTestArea::Kind kind, std::int32_t axis,
                                               std::optional<std::int64_t> marker) {
    std::shared_ptr<zemUI::cGraphicsView3D> view;
    std::string name;
    switch (kind) {
    case cTestArea::Kind::Dissection:
        name = "dissection";
        view = std::make_shared<cTestView3D>("dissectionView");
        break;
    case cTestArea::Kind::Prosection:
        name = "prosection";
        view = std::make_shared<cTestView3D>("prosectionView");
        break;
    case cTestArea::Kind::CrossSection:
        name = crossSectionAreaName(axis, marker.has_value());
        view = std::make_shared<cTestCrossSectionView>(name + "View", axis, marker ? 1 : 0);
        break;
    }
    auto area = std::make_shared<cTestArea>(name, kind, std::move(view));
    area->addView();
    return area;
}

// The dissection area as undo reaches it: what it is asked to set goes into
// the log it is given, which outlives it.
class cTestDissectionAreaInterface : public Lumivor::cDissectionAreaInterface {
public:
    explicit cTestDissectionAreaInterface(std::vector<std::string>& log) : mLog(log) {}
    void setCamera(const zemMath::Vector3<float>&, const zemMath::Quaternion&, float) override {
        mLog.push_back("dissection setCamera");
    }
    void setPivotPoint(const zemMath::Vector3<float>&, bool) override { mLog.push_back("dissection setPivotPoint"); }

private:
    std::vector<std::string>& mLog;
};

// A cross-section area as undo reaches it: its view.
class cTestCrossSectionAreaInterface : public Lumivor::cCrossSectionAreaInterface {
public:
    explicit cTestCrossSectionAreaInterface(std::shared_ptr<zemVolumeApp::cCrossSectionView> view)
        : mView(std::move(view)) {}
    std::shared_ptr<zemVolumeApp::cCrossSectionView> getView() override { return mView; }

private:
    std::shared_ptr<zemVolumeApp::cCrossSectionView> mView;
};

}  // namespace LumivorTest
