#pragma once

#include "app/core/cApplicationParts.h"

#include "scenes/pins/cPinManager.h"

#include "core/EventBase.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest {

// The application parts of the core's tests: each call is logged by name in
// order. The makers of the higher rooms' classes, whose definitions the core
// never sees, answer distinct stand-in pointers that are only compared and
// passed on, never used; the pin manager is a real one.
class cRecordingApplicationParts : public Lumivor::cApplicationParts {
public:
    std::vector<std::string> calls;
    // The arguments of the last makers that take some.
    bool autoHighlight = false;
    int synchronizationMask = 0;
    std::vector<std::uint8_t> synchronizationBytes;

    std::shared_ptr<Lumivor::cPlaneManager> makePlaneManager() override { return standIn<Lumivor::cPlaneManager>("makePlaneManager"); }
    std::shared_ptr<zemVolumeApp::cPinManager> makePinManager() override {
        calls.push_back("makePinManager");
        return std::make_shared<zemVolumeApp::cPinManager>();
    }
    std::shared_ptr<Lumivor::cModelManager> makeModelManager(bool autoHighlightOn) override {
        autoHighlight = autoHighlightOn;
        return standIn<Lumivor::cModelManager>("makeModelManager");
    }
    std::shared_ptr<Lumivor::cFavoritesManager> makeFavoritesManager() override {
        return standIn<Lumivor::cFavoritesManager>("makeFavoritesManager");
    }
    std::shared_ptr<Lumivor::cClassroomManager> makeClassroomManager() override {
        return standIn<Lumivor::cClassroomManager>("makeClassroomManager");
    }
    std::shared_ptr<Lumivor::cSharedStateManager> makeSharedStateManager() override {
        return standIn<Lumivor::cSharedStateManager>("makeSharedStateManager");
    }
    std::shared_ptr<Lumivor::cSynchronizedStateClient> makeSynchronizedStateClient(
        int mask, const std::vector<std::uint8_t>& bytes) override {
        synchronizationMask = mask;
        synchronizationBytes = bytes;
        return standIn<Lumivor::cSynchronizedStateClient>("makeSynchronizedStateClient");
    }
    std::shared_ptr<Lumivor::cDevelopment> makeDevelopment() override { return standIn<Lumivor::cDevelopment>("makeDevelopment"); }
    std::shared_ptr<Lumivor::cMenuManager> makeMenuManager() override { return standIn<Lumivor::cMenuManager>("makeMenuManager"); }
    std::shared_ptr<Lumivor::cApplicationMenuHandler> makeMenuHandler() override {
        return standIn<Lumivor::cApplicationMenuHandler>("makeMenuHandler");
    }
    std::shared_ptr<Lumivor::cToolbarManager> makeToolbarManager() override {
        return standIn<Lumivor::cToolbarManager>("makeToolbarManager");
    }
    std::shared_ptr<zemUI::cComponent> makeDissectionArea() override { return record<zemUI::cComponent>("makeDissectionArea"); }
    std::shared_ptr<zemUI::cComponent> makeCrossSectionArea(int, std::optional<std::int64_t>) override {
        return record<zemUI::cComponent>("makeCrossSectionArea");
    }
    std::shared_ptr<zemUI::cComponent> makeProsectionArea() override { return record<zemUI::cComponent>("makeProsectionArea"); }
    std::shared_ptr<Lumivor::cLessonView> makeLessonView(const zemIO::cURI&, const zemIO::cURI&) override {
        return standIn<Lumivor::cLessonView>("makeLessonView");
    }
    std::shared_ptr<Lumivor::cAnatomyView> makeAnatomyView() override { return standIn<Lumivor::cAnatomyView>("makeAnatomyView"); }

    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes(Lumivor::cPlaneManager&) override {
        calls.push_back("getPlanes");
        return {};
    }
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(Lumivor::cPlaneManager&, int) override {
        return record<zemVolumeApp::cPlane>("getPlane");
    }
    void loadFavorites(Lumivor::cFavoritesManager&) override { calls.push_back("loadFavorites"); }
    void makeFavoritesReady(Lumivor::cFavoritesManager&) override { calls.push_back("makeFavoritesReady"); }
    void importBookmarkPack(Lumivor::cFavoritesManager&, const zemIO::cFile&, const std::shared_ptr<zemUI::cWindow>&) override {
        calls.push_back("importBookmarkPack");
    }
    void requestClassroomList(Lumivor::cClassroomManager&) override { calls.push_back("requestClassroomList"); }
    std::shared_ptr<zemUI::cMenuBar> getMenuBar(Lumivor::cMenuManager&) override { return record<zemUI::cMenuBar>("getMenuBar"); }
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(Lumivor::cMenuManager&, const zemCore::cString&) override {
        return record<zemUI::cMenuItem>("getMenuItem");
    }
    std::shared_ptr<zemUI::cClipboardMenuController> getEditClipboardController(Lumivor::cMenuManager&) override {
        return record<zemUI::cClipboardMenuController>("getEditClipboardController");
    }
    std::shared_ptr<zemUI::cToolbar> getToolbar(Lumivor::cToolbarManager&) override { return record<zemUI::cToolbar>("getToolbar"); }
    std::shared_ptr<zemUI::cComponent> getComponent(Lumivor::cLessonView&) override {
        return record<zemUI::cComponent>("getComponent(lesson)");
    }
    std::shared_ptr<zemUI::cComponent> getComponent(Lumivor::cAnatomyView&) override {
        return record<zemUI::cComponent>("getComponent(anatomy)");
    }
    void openURL(Lumivor::cLessonView&, const zemIO::cURI&) override { calls.push_back("openURL"); }
    void setTutorialAddress(Lumivor::cLessonView&, const zemIO::cURI&) override { calls.push_back("setTutorialAddress"); }
    void setQuestion(Lumivor::cLessonView&, const std::shared_ptr<zemUI::cQuestion>&) override { calls.push_back("setQuestion"); }
    void indexLoaded(Lumivor::cLessonView&) override { calls.push_back("indexLoaded"); }
    bool isDissectionArea(const zemUI::cComponent&) override { return answer("isDissectionArea"); }
    bool isCrossSectionArea(const zemUI::cComponent&) override { return answer("isCrossSectionArea"); }
    bool isProsectionArea(const zemUI::cComponent&) override { return answer("isProsectionArea"); }
    std::shared_ptr<zemVolumeApp::cCrossSectionView> getCrossSectionView(zemUI::cComponent&) override {
        return record<zemVolumeApp::cCrossSectionView>("getCrossSectionView");
    }
    void setSelected(zemUI::cComponent&, bool) override { calls.push_back("setSelected"); }
    bool isSelected(zemUI::cComponent&) override { return answer("isSelected"); }
    zemCore::EventBase<bool>& selectionChanged(zemUI::cComponent&) override {
        calls.push_back("selectionChanged");
        return mSelectionChanged;
    }
    std::shared_ptr<zemUI::cGraphicsView3D> getModelSceneView(zemUI::cComponent&) override {
        return record<zemUI::cGraphicsView3D>("getModelSceneView");
    }
    std::shared_ptr<zemUI::cGraphicsView3D> getProsectionSceneView(zemUI::cComponent&) override {
        return record<zemUI::cGraphicsView3D>("getProsectionSceneView");
    }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene(zemUI::cGraphicsView3D&) override {
        return record<zemVolumeApp::c3DScene>("get3DScene");
    }
    std::shared_ptr<zemUI::cGraphicsView3D> createClone(zemUI::cGraphicsView3D&) override {
        return record<zemUI::cGraphicsView3D>("createClone");
    }
    void showStandardView(zemUI::cGraphicsView3D&, int) override { calls.push_back("showStandardView"); }
    void setCamera(zemUI::cGraphicsView3D&, const zemMath::Vector3<float>&, const zemMath::Vector3<float>&,
                   const zemMath::Vector3<float>&, float) override {
        calls.push_back("setCamera");
    }
    void fitViewExtent(zemUI::cGraphicsView3D&) override { calls.push_back("fitViewExtent"); }

private:
    // A distinct address for each stand-in, kept alive by its pointer.
    struct alignas(std::max_align_t) sToken {
        unsigned char bytes[64];
    };

    template <typename T>
    std::shared_ptr<T> standIn(const char* call) {
        calls.push_back(call);
        auto token = std::make_shared<sToken>();
        return std::shared_ptr<T>(token, static_cast<T*>(static_cast<void*>(token.get())));
    }

    // Calls that answer objects the core only passes on: none here.
    template <typename T>
    std::shared_ptr<T> record(const char* call) {
        calls.push_back(call);
        return nullptr;
    }

    bool answer(const char* call) {
        calls.push_back(call);
        return false;
    }

    zemCore::EventBase<bool> mSelectionChanged;
};

}  // namespace LumivorTest
