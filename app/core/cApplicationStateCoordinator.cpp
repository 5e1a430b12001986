/*
 * Finds the skin-opacity event through the current scene.
 */
#include "app/core/cApplicationStateCoordinator.h"

#include "scenes/c3DScene.h"

#include "core/cExceptionBase.h"

namespace Lumivor {

cApplicationStateCoordinator::~cApplicationStateCoordinator() = default;

zemCore::EventBase<float>& cApplicationStateCoordinator::getSceneEvent() {
    const std::shared_ptr<zemVolumeApp::c3DScene> scene = get3DScene();
    if (!scene) throw zemCore::cExceptionBase(zemCore::cString(u"No 3D scene"));
    // The local pointer ends here, so the reference is good only while something else holds the
    // scene.
    return scene->skinOpacityChanged;
}

}  // namespace Lumivor
