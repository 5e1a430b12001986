#pragma once

#include "scenes/pins/cPinManager.h"

#include "core/math/Point2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zemUI {
class cComponent;
}
namespace zemVolumeApp {
class cProsectionInterface;
}

namespace Lumivor {

class cDatasetManager;
class cPinEditorPopup;
class cPropertyStore;
class cToolManager;

// The application's pin manager (KVRProperty::PinManager): pin labels in the
// interface language, white on the label background of
// KVRProperty::LabelBackgroundColor; the user's own prosection pins beside
// every prosection shown; every pin set drawn at one scale; pin editing while
// the Pins tool is current; the three bulk commands as one undo step each; the
// structures a pin may be named after; and the pin editor popup at a placed or
// picked pin.
//
// Made once by the application (make_shared) on the main thread and
// living as long as it; its destructor leaves the property store.
class cKVRPinManager : public zemVolumeApp::cPinManager {
public:
    using ClosedFunction = std::function<void(zemVolumeApp::PinEditAction)>;

    cKVRPinManager();
    ~cKVRPinManager() override;

    void clearPins() override;
    void hidePinLabels() override;
    void showPinLabels() override;
    // A pin on a structure (not of the user's prosection pins) is offered
    // its structure first, then the parts of the nearest structure the
    // dataset has added (that structure itself at the top) that the dataset
    // does not show by themselves, by English name; any other pin, or one
    // whose structure the database lacks or has no added structure above
    // it, every structure of the database by English name, fullList true.
    std::vector<std::shared_ptr<zemMorphidex::cStructure>> getRelatedStructures(
        const std::shared_ptr<zemVolumeApp::cPin>& pin, zemVolumeApp::PinSetType type, bool& fullList) override;

    // Shows the editor for the pin at the screen point of the anchor's view;
    // onClosed hears the edit action once when the editor goes. The popup
    // made on the first call (owned by the anchor's window) takes the
    // callback and the anchor of that call; one hidden is never shown again.
    void showPinEditor(const std::shared_ptr<zemVolumeApp::cPin>& pin,
                       const std::shared_ptr<zemVolumeApp::cPinScene>& scene, const zemMath::Point2<float>& point,
                       const std::shared_ptr<zemUI::cComponent>& anchor, ClosedFunction onClosed);
    // Empty while no editor shows.
    const std::shared_ptr<cPinEditorPopup>& getPinEditorPopup() const { return mPinEditorPopup; }

private:
    void onToolManager(std::shared_ptr<cToolManager> tools);
    void onDatasetManager(std::shared_ptr<cDatasetManager> datasets);
    void onProsectionLoaded(const std::shared_ptr<zemVolumeApp::cProsectionInterface>& prosection);
    void followToolInPinSets();
    void onPopupVisibleChanged(cPinEditorPopup& popup, bool visible, const ClosedFunction& onClosed);
    void onPopupDisplayableChanged(cPinEditorPopup& popup, bool displayable, const ClosedFunction& onClosed,
                                   const std::weak_ptr<zemUI::cComponent>& anchor);
    void retirePopup();
    void releaseRetiredPopup();
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    cPropertyStore& mStore;
    std::shared_ptr<cToolManager> mToolManager;
    std::shared_ptr<cDatasetManager> mDatasetManager;
    std::shared_ptr<cPinEditorPopup> mPinEditorPopup;
    // A popup that hid is dropped on the next call from outside: it may be
    // hiding itself inside one of its own events right now.
    std::shared_ptr<cPinEditorPopup> mRetiredPopup;
};

}  // namespace Lumivor
