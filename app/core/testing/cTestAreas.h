#pragma once

#include "scenes/cCrossSectionView.h"

#include "ui/testing/RecordingPeers.h"
#include "ui/views/cGraphicsView3D.h"

#include "scene/nodes/cCamera.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace LumivorTest {

// A 3D view of the core's tests, named in the recording peers' log, with a
// perspective camera of its own.
class cTestView3D : public zemUI::cGraphicsView3D, public zemUITest::cTestNamed {
public:
    explicit cTestView3D(std::string name) : zemUI::cGraphicsView3D(1) {
        testName = std::move(name);
        setCamera(zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective));
    }
};

// A cross-section view of the core's tests, named like cTestView3D.
class cTestCrossSectionView : public zemVolumeApp::cCrossSectionView, public zemUITest::cTestNamed {
public:
    cTestCrossSectionView(std::string name, std::int32_t axis, std::size_t colorVolumeIndex)
        : zemVolumeApp::cCrossSectionView(axis, colorVolumeIndex, nullptr, zemCore::cString()) {
        testName = std::move(name);
    }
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

}  // namespace LumivorTest
