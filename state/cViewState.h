#pragma once

#include "core/text/cString.h"
#include "host/text/Json.h"

#include <cstdint>

namespace Lumivor {

enum class ViewMode : std::int32_t {
    None = 0,
    Full = 1,
    Atlas = 2,
    Classic = 3,
    CrossSection = 4,
    ThreeD = 5,
    Touch = 6,
};

// Which areas the touch mode shows.
enum class TouchLayout : std::int32_t {
    None = 0,
    All = 1,
    CrossSection3D = 2,
    ThreeDLesson = 3,
    CrossSectionLesson = 4,
    ThreeD = 5,
    CrossSection = 6,
    Lesson = 7,
};

enum class ViewKind : std::int32_t {
    None = 0,
    Dissection = 1,
    Transverse = 2,
    Coronal = 3,
    Sagittal = 4,
    AuxTransverse = 5,
    AuxCoronal = 6,
    AuxSagittal = 7,
    Prosection = 8,
};

// The names of the state documents: a value outside a table has the empty
// name, a name outside it (compared with case) reads as None. "axial" also
// reads as the transverse view.
zemCore::cString viewModeName(ViewMode mode);
ViewMode viewModeFromName(const zemCore::cString& name);
zemCore::cString touchLayoutName(TouchLayout layout);
TouchLayout touchLayoutFromName(const zemCore::cString& name);
zemCore::cString viewKindName(ViewKind kind);
ViewKind viewKindFromName(const zemCore::cString& name);

// How the main window arranges its views: the view mode and its single main
// view, or, in the touch mode, the areas shown, the expanded cross-section
// view and whether the prosection or the auxiliary cross sections show. The
// UI manager fills one from the window and arranges the window from one; a
// state holds one as its view part. A plain value.
class cViewState {
public:
    explicit cViewState(ViewMode mode = ViewMode::None);
    // Every field None or false, then readJson.
    explicit cViewState(const json11::Json& value);
    cViewState(const cViewState& other) = default;
    cViewState& operator=(const cViewState& other) = default;
    virtual ~cViewState();

    bool operator==(const cViewState& other) const;

    // The touch mode as an array of its shown areas, every other mode as
    // text ("classic:coronal").
    json11::Json toJson() const;
    // From an array or a string; any other value changes nothing.
    void readJson(const json11::Json& value);

    // 0 outside the touch mode; else 8 for the cross-section area, 4 for the
    // 3D area and 2 for the lesson area as the layout shows them, plus 1 for
    // the auxiliary cross sections.
    std::int32_t visibleAreas() const;

    ViewMode getMode() const { return mMode; }
    ViewKind getMainView() const { return mMainView; }
    TouchLayout getLayout() const { return mLayout; }
    ViewKind getExpandedView() const { return mExpandedView; }
    bool isProsectionShown() const { return mProsectionShown; }
    bool isAuxMPRShown() const { return mAuxMPRShown; }

    void setMainView(ViewKind view) { mMainView = view; }
    void setLayout(TouchLayout layout) { mLayout = layout; }
    void setExpandedView(ViewKind view) { mExpandedView = view; }
    void setAuxMPRShown(bool shown) { mAuxMPRShown = shown; }
    // The UI manager's, while a prosection is active.
    void setProsectionShown(bool shown) { mProsectionShown = shown; }

private:
    void readArray(const json11::Json::array& areas);
    void readText(const zemCore::cString& text);

    ViewMode mMode = ViewMode::None;
    ViewKind mMainView = ViewKind::None;
    TouchLayout mLayout = TouchLayout::None;
    ViewKind mExpandedView = ViewKind::None;
    bool mProsectionShown = false;
    bool mAuxMPRShown = false;
};

}  // namespace Lumivor
