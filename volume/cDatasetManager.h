#pragma once

#include "volume/cLumivorDataset.h"
#include "volume/cNetworkDatasetReference.h"

#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "core/text/cString.h"
#include "core/threads/cThreadBoundary.h"
#include "system/cThreadedProgressAction.h"
#include "host/text/Json.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zemCore {
class cProgress;
}

namespace Lumivor {

class cApplicationInterface;
class cStateInterface;

// Owns the application's datasets and the prosection series of the
// prosection datasets, loads them at start-up, switches the current dataset
// (loading it first behind a progress window when needed, remembering the
// view left and restoring the one entered), picks the dataset for a saved
// state, and keeps the application's plane transform and view width in step
// with the current dataset in both directions.
//
// Everything runs on the main thread except loadDatasets (the start-up
// thread), the dataset load of a switch (a threaded progress action) and
// setActiveDataset, which any thread may call. No lock: the list does not
// change after start-up and the pointers change on the main thread only.
class cDatasetManager : public zemCore::cErrorProducer {
public:
    using DatasetEvent = zemCore::EventBase<std::shared_ptr<cLumivorDataset>, std::shared_ptr<cLumivorDataset>>;

    // (new, old), only when there was a current dataset.
    DatasetEvent datasetWillChange;
    // (new, old), also when the new one is none.
    DatasetEvent datasetChanged;
    // (new, old) at the end of a switch to a dataset, once its view is on
    // its way.
    DatasetEvent datasetReady;
    // (asked for, current) as a switch begins, before anything is loaded or
    // released, and (current, current when it began) once it has ended,
    // however it ended: done, its load failed, or left by an exception. The
    // events between them are the switch's, among them those of the
    // switch to none that a load makes first.
    DatasetEvent switchBegan;
    DatasetEvent switchEnded;
    zemCore::EventBase<> prosectionSeriesLoaded;
    using Prosection = std::shared_ptr<zemVolumeApp::cProsectionInterface>;
    // (asked for, shown) when a change begins; (none, failed) when one is
    // abandoned.
    zemCore::EventBase<Prosection, Prosection> prosectionWillChange;
    // The prosection shown once a change ends; none when none is or it failed.
    zemCore::EventBase<Prosection> prosectionChanged;

    // Reads the built-in map of old structure identifiers and binds the
    // application's plane transform and view width.
    cDatasetManager();
    cDatasetManager(const cDatasetManager&) = delete;
    cDatasetManager& operator=(const cDatasetManager&) = delete;
    ~cDatasetManager() override;

    // Loads the first dataset, or all when the application asks so, and
    // every prosection dataset, whose series it keeps while the datasets
    // leave the list. 1 (after a fatal error) when there are no datasets.
    virtual int loadDatasets(std::shared_ptr<zemCore::cProgress> progress);
    // Before the position, or at the end when it lies beyond.
    void insertDataset(std::shared_ptr<cLumivorDataset> dataset, std::size_t index);
    // One reference per element of an array; none for anything else.
    static std::vector<zemImaging::cNetworkDatasetReference> readDatasetReferences(const json11::Json& list);

    const std::vector<std::shared_ptr<cLumivorDataset>>& getDatasets() const { return mDatasets; }
    std::shared_ptr<cLumivorDataset> getActiveDataset() const { return mActiveDataset; }
    const std::vector<std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface>>& getProsectionSeries() const {
        return mProsectionSeries;
    }
    // The first series of that dataset identifier (compared exactly).
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> findProsectionSeries(
        const zemCore::cString& identifier) const;
    Prosection getActiveProsection() const { return mActiveProsection; }
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> getActiveProsectionSeries() const {
        return mActiveProsectionSeries;
    }
    // Shows the prosection (fetching the shared state it links to first,
    // when allowed), or hides the shown one for none. Ignored for the shown
    // prosection and while a change runs. Mode 1 loads the prosection
    // without its pin scene. Throws "Can't activate prosection that is not
    // present in the series" for one outside the manager's series, before it
    // announces anything.
    void activateProsection(std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> series,
                            Prosection prosection, bool allowSharedState, int mode);
    const std::multimap<std::uint16_t, std::uint16_t>& getStructureIdentifierMap() const {
        return mStructureIdentifierMap;
    }

    std::shared_ptr<cLumivorDataset> findDataset(const zemCore::cString& identifier, bool allowPartial) const;
    // The dataset of that identifier (ignoring case); with allowPartial else
    // the one sharing the most leading "." segments, the first on a tie
    // unless the current one is tied. matchedSegments is set by a partial
    // match only.
    std::shared_ptr<cLumivorDataset> matchDataset(const zemCore::cString& identifier, bool allowPartial,
                                                  int& matchedSegments) const;

    // Makes the dataset current, loading it first when it is not loaded;
    // from another thread it waits until the main thread has done it.
    void setActiveDataset(std::shared_ptr<cLumivorDataset> dataset);
    // Loads the dataset behind a progress window and then makes it current.
    // Throws "Threaded Progress Action already running" while another
    // action runs, before anything is released.
    void loadAndActivate(std::shared_ptr<cLumivorDataset> dataset);
    // Mode 0 exact only, 1 best partial match, 2 best partial match with a
    // question to the user when it is not exact.
    void selectDatasetForState(const zemCore::cString& identifier, int mode,
                               std::function<void(std::shared_ptr<cLumivorDataset>)> done);

protected:
    // Empties the list before a load fills it again.
    void removeAllDatasets() { mDatasets.clear(); }

private:
    void readStructureIdentifierMap();
    void collectProsectionSeries();
    void switchTo(std::shared_ptr<cLumivorDataset> dataset);
    // What switchTo does between the application's begin and end of a
    // switch.
    void switchSteps(const std::shared_ptr<cLumivorDataset>& dataset);
    // Ends the switch of a load, which began with the dataset mLoadOrigin.
    void endLoadSwitch();
    void finishDatasetLoad(const zemUtilities::cThreadedProgressAction::Status& status);
    void confirmDatasetSubstitution(const zemCore::cString& identifier, const std::shared_ptr<cLumivorDataset>& found,
                                    int segments, std::function<void(bool)> answer);
    void continueProsectionActivation(const Prosection& prosection, const std::shared_ptr<cStateInterface>& state,
                                      int mode);
    void startProsectionLoad(const Prosection& prosection, int mode);
    void finishProsectionLoad(const Prosection& prosection, bool loaded);
    void abandonProsectionChange(const Prosection& prosection);
    void onPlaneTransformProperty(const zemVolumeApp::cVolumeAppDataset::Transform& transform);
    void onViewWidthProperty(float width);
    void onDatasetPlaneTransform(const zemVolumeApp::cVolumeAppDataset::Transform& transform,
                                 const zemVolumeApp::cVolumeAppDataset::Transform& old);
    void onDatasetViewWidth(float width, float old);
    std::uint64_t listenerIdentity() const;

    std::weak_ptr<cApplicationInterface> mApplication;
    std::multimap<std::uint16_t, std::uint16_t> mStructureIdentifierMap;
    std::vector<std::shared_ptr<cLumivorDataset>> mDatasets;
    std::shared_ptr<cLumivorDataset> mPendingDataset;
    // Current when the switch that loads mPendingDataset began.
    std::shared_ptr<cLumivorDataset> mLoadOrigin;
    std::shared_ptr<cLumivorDataset> mActiveDataset;
    std::vector<std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface>> mProsectionSeries;
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> mActiveProsectionSeries;
    Prosection mActiveProsection;
    bool mProsectionChangeInProgress = false;
    // Declared last, so that calls still waiting are dropped first.
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace Lumivor
