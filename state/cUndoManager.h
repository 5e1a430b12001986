#pragma once

#include "core/cUndoManager.h"

#include "core/math/Color4.h"
#include "core/math/RigidBodyTransformT.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zemMorphidex {
class cIdentifiableObjectStateModelUndoableProducer;
}
namespace zemUI {
class cMenuItem;
}
namespace zemVolumeApp {
class cPinManager;
class cPinSet;
class cPinUndoableProducer;
class cProsectionInterface;
class cProsectionSeriesInterface;
enum class PinSetType : std::uint8_t;
}  // namespace zemVolumeApp

namespace Lumivor {

class cCrossSectionAreaUndoableProducer;
class cDatasetManager;
class cDatasetsUndoableProducer;
class cDissectionAreaUndoableProducer;
class cHighlightColorUndoableProducer;
class cLumivorDataset;
class cModelTransformUndoableProducer;
class cPlaneStateUndoableProducer;
class cStateServices;

// The one undo history of the application ("Can't Undo" and "Can't Redo"
// when empty). It makes and owns every producer of edits, wires them to the
// dataset manager, the menu manager, the UI manager and the pin manager as
// these appear in the application's properties, serves the Undo and Redo
// menu items, and makes a dataset switch and a prosection load one entry
// each: the group of a switch runs from its beginning to its end as the
// dataset manager tells them, with the load, the switch to none before it
// and the planes it moves, whether it ended well, failed or threw. A switch
// that an undo or redo starts records nothing until it ends, also when its
// load ends after the undo or redo has returned.
//
// Made once by the start-up with make_shared (after the plane manager) and
// published as KVRProperty::UndoManager; recording starts with the start-up's
// resumeRecording. Its destructor removes every listener it and its producers
// hold. Main thread only.
class cUndoManager : public zemUtilities::cUndoManager {
public:
    cUndoManager();
    ~cUndoManager() override;

    // Dropped also while a switch that an undo or redo started still runs.
    void addUndoable(std::shared_ptr<zemUtilities::cUndoable> undoable) override;

private:
    using Prosection = std::shared_ptr<zemVolumeApp::cProsectionInterface>;

    void onDatasetManager();
    void onMenuManager();
    void onUIManager();
    void onPinManager();
    void leaveDatasetManager();
    void leaveMenuItems();
    void leaveDataset();
    void onDatasetWillChange(const std::shared_ptr<cLumivorDataset>& dataset,
                             const std::shared_ptr<cLumivorDataset>& previous);
    void onDatasetChanged(const std::shared_ptr<cLumivorDataset>& dataset,
                          const std::shared_ptr<cLumivorDataset>& previous);
    void onSwitchBegan(const std::shared_ptr<cLumivorDataset>& origin);
    void onSwitchEnded(const std::shared_ptr<cLumivorDataset>& dataset);
    void closeDatasetGroup();
    // Follows the dataset's display states, colours and model transforms.
    void attachDataset(const std::shared_ptr<cLumivorDataset>& dataset);
    void onProsectionWillChange(const Prosection& prosection, const Prosection& previous);
    void onProsectionChanged(const Prosection& prosection);
    void onModelTransformChanged(unsigned index, const zemMath::RigidBodyTransformT<float>& previous);
    void onPinSetAdded(const std::shared_ptr<zemVolumeApp::cPinSet>& pinSet, zemVolumeApp::PinSetType type);
    void onPinSetRemoved(zemVolumeApp::PinSetType type);
    std::shared_ptr<zemVolumeApp::cPinUndoableProducer> pinProducerOf(zemVolumeApp::PinSetType type) const;
    // Opens a group and tells whether it did (not while recording is
    // suspended), so that only the group opened is closed again.
    bool openGroup(const zemCore::cString& undoLabel, const zemCore::cString& redoLabel);
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cStateServices> mServices;
    std::shared_ptr<cDatasetsUndoableProducer> mDatasetsProducer;
    std::shared_ptr<cHighlightColorUndoableProducer> mHighlightColorProducer;
    std::shared_ptr<cModelTransformUndoableProducer> mModelTransformProducer;
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> mPendingProsectionSeries;
    Prosection mPendingPreviousProsection;
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModelUndoableProducer> mStructureStateProducer;
    std::shared_ptr<cCrossSectionAreaUndoableProducer> mCrossSectionAreaProducer;
    std::shared_ptr<cDissectionAreaUndoableProducer> mDissectionAreaProducer;
    std::shared_ptr<cPlaneStateUndoableProducer> mPlaneStateProducer;
    std::shared_ptr<zemVolumeApp::cPinUndoableProducer> mDatasetPinProducer;
    std::shared_ptr<zemVolumeApp::cPinUndoableProducer> mUserPinProducer;
    std::shared_ptr<zemVolumeApp::cPinUndoableProducer> mProsectionPinProducer;
    std::shared_ptr<zemVolumeApp::cPinUndoableProducer> mUserProsectionPinProducer;

    // What the listeners hold, so that they can leave again.
    std::shared_ptr<cDatasetManager> mDatasetManager;
    std::shared_ptr<cLumivorDataset> mDataset;
    std::shared_ptr<zemUI::cMenuItem> mUndoItem;
    std::shared_ptr<zemUI::cMenuItem> mRedoItem;
    std::shared_ptr<zemVolumeApp::cPinManager> mPinManager;
    bool mDatasetGroupOpen = false;
    // Switches begun and not ended (one may begin inside another's events).
    int mSwitchDepth = 0;
    // Current when the outermost switch began.
    std::shared_ptr<cLumivorDataset> mSwitchOrigin;
    // The outermost switch was begun by an undo or redo.
    bool mReplayingSwitch = false;
    // From the announcement of a prosection change to the one that ends it,
    // however often the change is announced meanwhile.
    bool mProsectionChangePending = false;
    bool mProsectionGroupOpen = false;
};

// The scope of one user action on the undo manager of KVRProperty::UndoManager,
// with two string ids as its labels. Nothing without an undo manager.
class cUndoGroup : public zemUtilities::cUndoGroup {
public:
    cUndoGroup(std::int32_t undoLabelId, std::int32_t redoLabelId);
    ~cUndoGroup() override;
};

}  // namespace Lumivor
