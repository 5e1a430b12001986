#pragma once

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateCoordinator.h"

#include "ui/input/InputEventTypes.h"

#include "core/EventBase.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zemImaging {
class cImage;
}
namespace zemUI {
class cBackgroundPanel;
class cComponent;
class cFrame;
class cGraphicsView3D;
class cKeyEvent;
}
namespace zemVolumeApp {
class cCrossSectionScene;
class cCrossSectionView;
}

namespace Lumivor {

class cAnatomyView;
class cDatasetManager;
class cLessonView;
class cViewState;
class cViewTemplate;

// Everything inside the main window: the background panel (the one child it
// adds to the window), the eight areas under fixed keys (1 the 3D dissection
// area, 2 axial, 3 coronal, 4 sagittal cross-section area, 5 to 7 their
// auxiliary twins, 8 the prosection area), the lesson and anatomy views, the
// view templates that place them, and the clone of the 3D view in the second
// window. It couples the twins, the selected main cross-section area with
// KVRProperty::MainAreaIndex (0 axial, 1 coronal, 2 sagittal), the arrow keys
// with the view under the mouse, and the layout with the active dataset and
// prosection, and it is the application's state coordinator.
//
// The areas and panes belong to the other rooms and are made through the
// installed cApplicationParts; the area accessors answer them as the
// components they are, empty for an absent key or an area of another
// class. A plane axis is 0 sagittal, 1 coronal, 2 axial.
//
// Made with make_shared on the start-up thread, which publishes it
// (KVRProperty::StateCoordinator and KVRProperty::UIManager); it makes
// components and peers there, never a native window. Main thread afterwards. It
// leaves the property store, the windows and the dataset manager when
// destroyed.
class cUIManager : public cApplicationStateCoordinator {
public:
    // Runs a function once, later, on the main thread.
    using Later = std::function<void(std::function<void()>)>;
    using Area = std::shared_ptr<zemUI::cComponent>;

    static constexpr std::int64_t kAuxiliaryMarker = 1;

    // The template that stops being current.
    zemCore::EventBase<std::shared_ptr<cViewTemplate>> viewTemplateWillChange;
    // The template that became current, and its index.
    zemCore::EventBase<std::shared_ptr<cViewTemplate>, std::uint64_t> viewTemplateChanged;
    zemCore::EventBase<bool> stereoChanged;

    // The second window may be empty. Throws std::bad_any_cast when
    // KVRProperty::LessonIndex holds no text. later defers the second window's
    // fullscreen changes; the default is the main thread's next turn.
    cUIManager(std::shared_ptr<zemUI::cFrame> mainWindow, std::shared_ptr<zemUI::cFrame> secondWindow,
               Later later = {});
    ~cUIManager() override;

    // --- Accessors ---
    const std::shared_ptr<zemUI::cFrame>& getMainWindow() const { return mMainWindow; }
    const std::shared_ptr<zemUI::cFrame>& getSecondWindow() const { return mSecondWindow; }
    const std::shared_ptr<zemUI::cBackgroundPanel>& getBackgroundPanel() const { return mBackgroundPanel; }
    const std::shared_ptr<cLessonView>& getLessonView() const { return mLessonView; }
    const std::shared_ptr<cAnatomyView>& getAnatomyView() const { return mAnatomyView; }
    // The lesson view as the component it shows.
    std::shared_ptr<zemUI::cComponent> getLessonComponent() const;
    Area getDissectionArea() const;
    Area getProsectionArea() const;
    Area getCrossSectionArea(std::int32_t key) const;
    Area getAxialArea() const { return getCrossSectionArea(2); }
    Area getCoronalArea() const { return getCrossSectionArea(3); }
    Area getSagittalArea() const { return getCrossSectionArea(4); }
    Area getAreaForAxis(std::int32_t axis) const;
    // 0 when the component is no area.
    std::int32_t getAreaKey(const std::shared_ptr<zemUI::cComponent>& component) const;
    const std::map<std::int32_t, Area>& getAreas() const { return mAreas; }
    std::shared_ptr<cViewTemplate> getCurrentViewTemplate() const;
    const std::vector<std::shared_ptr<cViewTemplate>>& getViewTemplates() const { return mViewTemplates; }
    const std::shared_ptr<zemUI::cGraphicsView3D>& getStereoCloneView() const { return mStereoCloneView; }

    // --- Layout ---
    // Appends a template to the list; the first one becomes current at
    // construction.
    void addViewTemplate(std::shared_ptr<cViewTemplate> viewTemplate);
    // Deactivates and activates the current template again and repaints
    // its views; nothing without a current template.
    void relayout(bool keep);
    // Out of range: nothing. Otherwise the template becomes current (also
    // the current one again) between the two template events.
    void setViewTemplateIndex(std::uint64_t index);
    // Nothing for none or the current template; one not in the list gives
    // an index past the end, which does nothing.
    void selectViewTemplate(const std::shared_ptr<cViewTemplate>& viewTemplate);
    // Deactivates the old one and activates the new one, either may be empty.
    void exchangeViewTemplates(const std::shared_ptr<cViewTemplate>& newTemplate,
                               const std::shared_ptr<cViewTemplate>& oldTemplate);
    void applyViewState(const cViewState& state);
    void captureViewState(cViewState& state) const;

    // --- Windows and stereo ---
    // The main window's, then the second window's.
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    // Nothing without a second window or for the clone's current flag.
    void setStereo(bool stereo);
    bool isStereo() const;

    // --- The 3D and prosection views ---
    // Turns about the view's pivot point, the axis in the view's own
    // coordinates, by turns full turns.
    void rotate3DView(const zemMath::Vector3<float>& axis, float turns);
    void rotateProsectionView(const zemMath::Vector3<float>& axis, float turns);
    // Directions 0 to 5, anything else 0.
    void showStandardView(std::int32_t direction);
    // Directions 1 to 5, anything else 0.
    void showProsectionStandardView(std::int32_t direction);
    void setProsectionCamera(const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& target,
                             const zemMath::Vector3<float>& up, const zemMath::Vector2<float>& viewExtent);
    void getProsectionCameraParameters(zemMath::Vector3<float>& position, zemMath::Vector3<float>& focalPoint,
                                       zemMath::Vector3<float>& up, zemMath::Vector2<float>& viewExtent);
    // Passed to the three main cross-section scenes' plane lines.
    void setAxesStyle(float brightness, float transparency);

    // --- Bookmark thumbnails ---
    // The base name of the current layout's thumbnail template; empty
    // without a current template.
    zemCore::cString getThumbnailTemplateName() const;
    // The current layout drawn into its frame picture, with the axes hidden
    // meanwhile; none while thumbnails are off
    // (KVRProperty::ThumbnailsEnabled), without a current template or for a
    // layout without a template.
    std::shared_ptr<zemImaging::cImage> createThumbnail();

    // --- cApplicationStateCoordinator ---
    void beginLayoutChange() override;
    void endLayoutChange() override;
    void reservedHook() override;
    void setAxesVisible(bool visible) override;
    bool areAxesVisible() override;
    void resetCrossSectionViews() override;
    void setPerAxisValues(const zemMath::Vector3<float>& values) override;
    void setAxisValue(std::int32_t axis, float value) override;
    zemMath::Vector3<float> getPerAxisValues() override;
    float getAxisValue(std::int32_t axis) override;
    float getSkinOpacity() override;
    void setSkinOpacity(float opacity) override;
    void setBackfaceCulling(bool on) override;
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() override;
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() const override;
    void get3DCameraParameters(zemMath::Vector3<float>& position, zemMath::Vector3<float>& focalPoint,
                               zemMath::Vector3<float>& up, zemMath::Vector2<float>& viewExtent) override;
    void set3DCamera(const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& target,
                     const zemMath::Vector3<float>& up, const zemMath::Vector2<float>& viewExtent) override;
    std::shared_ptr<zemGraphics::cCamera> get3DCamera() override;
    std::shared_ptr<zemGraphics::cCamera> get3DCamera() const override;
    void setPivotPoint(const zemMath::Vector3<float>& point) override;
    zemMath::Vector3<float> getPivotPoint() override;
    void resetViews(bool resetPlacement) override;
    void getScenePlacement(zemMath::Vector3<float>& translation, zemMath::Quaternion& rotation,
                           float& scale) override;
    void setScenePlacement(const zemMath::Vector3<float>& translation, const zemMath::Quaternion& rotation,
                           float scale) override;
    void resetModelTransforms(bool notify) override;
    void showAllStructures(bool notify) override;
    void hideAllStructures(bool notify) override;
    void setAllStructureBits(std::uint8_t bits, bool on, bool notify) override;

private:
    void makeAreas();
    void coupleTwins(std::int32_t mainKey, std::int32_t twinKey, std::int32_t axis);
    void makePanes();
    void makeStereoClone();
    void onMainAreaIndexChanged(const std::any& value);
    void onCrossSectionSelected(const Area& area, bool selected);
    void onDatasetPropertyChanged(KVRProperty property);
    void onMainWindowKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action);
    void onMainWindowDisplayable(bool displayable);
    void onCloneDisplayable(bool displayable);
    void followDatasetManager(const std::shared_ptr<cDatasetManager>& manager);
    void leaveDatasetManager();
    std::shared_ptr<zemVolumeApp::cCrossSectionScene> sceneOf(std::int32_t key) const;
    std::shared_ptr<zemUI::cGraphicsView3D> modelSceneView() const;
    std::shared_ptr<zemUI::cGraphicsView3D> prosectionSceneView() const;
    void resetScenePlacement();
    std::uint64_t identity() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<zemUI::cFrame> mMainWindow;
    std::shared_ptr<zemUI::cBackgroundPanel> mBackgroundPanel;
    std::vector<std::shared_ptr<cViewTemplate>> mViewTemplates;
    std::uint64_t mCurrentTemplateIndex = 0;
    std::map<std::int32_t, Area> mAreas;
    std::shared_ptr<cLessonView> mLessonView;
    std::shared_ptr<cAnatomyView> mAnatomyView;
    std::shared_ptr<zemUI::cFrame> mSecondWindow;
    std::shared_ptr<zemUI::cGraphicsView3D> mStereoCloneView;
    Later mLater;
    std::map<KVRProperty, std::uint64_t> mDatasetListeners;
    std::weak_ptr<cDatasetManager> mDatasetManager;
};

}  // namespace Lumivor
