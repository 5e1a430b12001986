#pragma once

namespace Lumivor {

// The ids of the application properties of cPropertyStore. Ids that do not
// appear are not used. Each comment gives the value type the property holds
// (the typed getter that reads it, where there is one); a property read as
// another type throws std::bad_any_cast. The names of ExportImages to
// Fullscreen, loadAllDatasetsOnStartup and unloadDatasetOnSwitch are the
// preference keys of those properties.
enum class KVRProperty : int {
    TermDatabase = 0,               // shared_ptr<zemMorphidex::cMorphidex> (getMorphidex)
    HoveredStructure = 1,           // shared_ptr<zemCore::Number<int>> (getIntNumber), made once
    ModelTransform = 3,             // zemMath::RigidBodyTransformT<float>
    ShowCrossSectionNumbers = 4,    // bool
    CrossSectionAxesShown = 5,      // bool
    SliceWidth = 6,                 // float
    XRLiteSupport = 7,              // bool
    ActiveDataset = 9,              // shared_ptr<cLumivorDataset> (getDataset)
    Development = 10,               // shared_ptr<cDevelopment> (getDevelopment)
    DeveloperToolsShown = 11,       // bool
    LabelFont = 12,                 // shared_ptr<zemGraphics::cFont> (getFont)
    LabelBackgroundColor = 13,      // zemMath::Color4<float>
    LabelBorderColor = 14,          // zemMath::Color4<float>
    ShowLabels = 15,                // bool
    LabelsAlwaysShown = 16,         // bool
    LessonPane = 17,                // shared_ptr<zemUI::cHTMLPane>
    StateApplyFlag = 18,            // bool
    AnyPlaneFlagged = 21,           // bool
    BackgroundColor = 22,           // zemMath::Color3<float>
    BackgroundColorChoices = 23,    // BackgroundColorChoiceList
    HighlightColor = 24,            // zemMath::Color4<unsigned char>
    ColorPalettes = 25,             // std::vector<shared_ptr<zemUI::cColorPalette>>
    ColorPalette = 26,              // shared_ptr<zemUI::cColorPalette>
    ClassroomManager = 27,          // shared_ptr<cClassroomManager> (getClassroomManager)
    DatasetManager = 29,            // shared_ptr<cDatasetManager> (getDatasetManager)
    FavoritesManager = 30,          // shared_ptr<cFavoritesManager> (getFavoritesManager)
    MenuManager = 31,               // shared_ptr<cMenuManager> (getMenuManager)
    ModelManager = 32,              // shared_ptr<cModelManager> (getModelManager)
    PlaneManager = 33,              // shared_ptr<cPlaneManager> (getPlaneManager)
    StateCoordinator = 34,          // shared_ptr<cApplicationStateCoordinator> (getStateCoordinator)
    SharedStateManager = 35,        // shared_ptr<cSharedStateManager> (getSharedStateManager)
    SynchronizedStateClient = 36,   // shared_ptr<cSynchronizedStateClient> (getSynchronizedStateClient)
    ToolbarManager = 38,            // shared_ptr<cToolbarManager>
    ToolManager = 39,               // shared_ptr<cToolManager> (getToolManager)
    UIManager = 40,                 // shared_ptr<cUIManager> (getUIManager)
    UndoManager = 41,               // shared_ptr<cUndoManager> (getUndoManager)
    XRStateController = 43,         // shared_ptr<cXRStateController> (getXRStateController)
    PinManager = 44,                // shared_ptr<zemVolumeApp::cPinManager> (getPinManager)
    RegionsView = 45,               // shared_ptr<zemMorphidex::cMorphidexView> (getMorphidexView)
    SystemsView = 46,               // shared_ptr<zemMorphidex::cMorphidexView> (getMorphidexView)
    LayersView = 47,                // shared_ptr<zemMorphidex::cMorphidexView> (getMorphidexView)
    FirstTimeUser = 48,             // bool
    ExportImages = 49,              // bool
    Stereo = 50,                    // bool
    StateSharing = 51,              // bool
    pronunciations = 52,            // bool
    ForceUpdateCheck = 53,          // bool, never set by default
    DisableUpdates = 54,            // bool
    DisableHideCheck = 55,          // bool
    DebugOptions = 56,              // bool
    TableGestures = 57,             // bool
    TableLayout = 58,               // bool
    Belcaro = 59,                   // bool
    Fullscreen = 60,                // bool
    PinsEnabled = 61,               // bool
    PlanesOffAtStart = 62,          // bool
    ThumbnailsEnabled = 63,         // bool
    MainAreaIndex = 64,             // int: 0 axial, 1 coronal, 2 sagittal
    LessonIndex = 66,               // zemCore::cString
    loadAllDatasetsOnStartup = 67,  // bool
    unloadDatasetOnSwitch = 68,     // bool
    DisplayIds = 69,                // bool, no value until toggled
    DebugOutputMode = 70,           // DebugOutput
};

}  // namespace Lumivor
