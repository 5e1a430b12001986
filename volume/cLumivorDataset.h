#pragma once

#include "volume/cVolumeAppDataset.h"

#include "core/EventBase.h"
#include "core/cVersion.h"
#include "host/text/Json.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace zemCore {
class cProgress;
}
namespace zemIO {
class cInputStreamProducer;
class cUNCPath;
}  // namespace zemIO
namespace zemUtilities {
class cSubProgress;
}
namespace zemVolumeApp {
class cProsectionSeriesInterface;
}

namespace Lumivor {

class cStateInterface;

enum class DatasetLoadState : std::int32_t {
    NotLoaded = 0,
    Loading = 1,
    // Volumes read; models being read.
    VolumesLoaded = 2,
    Loaded = 3,
    // The initial or remembered view has been applied to the application.
    InitialStateApplied = 4,
};

// The dataset the application works with: a volume-application dataset with
// its content version, its default view, a load state the rest of the
// program watches, the load sequence with its progress texts, the view
// remembered on a switch away, and, for a prosection dataset (one whose
// description lists prosections), the prosection series instead of volumes
// and models.
//
// Held by shared pointers. Loaded on a loading thread, where the load state
// changes and its listeners run while loading, under the load-events lock;
// the view operations run on the main thread. The load state is atomic, so
// any thread may read it.
class cLumivorDataset : public zemVolumeApp::cVolumeAppDataset {
public:
    zemCore::EventBase<DatasetLoadState> loadStateChanged;

    // Null when the path is empty, the file does not exist or holds null.
    // Throws "Failed to parse file '%s' (%s)" for a file that does not parse,
    // and every failure of the description with the file named after it.
    static std::unique_ptr<cLumivorDataset> open(const zemIO::cUNCPath& descriptionFile);

    // Reads "datasetVersion" ("1.0" when absent) and "defaultState", which
    // is made to name this dataset whatever dataset its JSON names; no
    // default state when the application makes no state of it.
    cLumivorDataset(const json11::Json& description, std::shared_ptr<zemIO::cInputStreamProducer> producer);
    ~cLumivorDataset() override;

    zemCore::cVersion getDatasetVersion() const { return mDatasetVersion; }
    DatasetLoadState getLoadState() const { return mLoadState; }
    bool isLoaded() const override;
    // Fires loadStateChanged on a real change only.
    void setLoadState(DatasetLoadState state);
    // With false at once when the state is already at or above the one
    // wanted; otherwise with true, once, on the first state at or above it,
    // on the thread that changes the state.
    void whenLoadState(DatasetLoadState wanted, std::function<void(bool)> callback);

    // Reads the prosection series, or the volumes and models, on the calling
    // thread, reporting to the progress (a new one when none is given).
    // Throws the steps' failures, and names the volume file that gave no
    // volume; the load state then stays where the failure left it.
    void load(std::shared_ptr<zemCore::cProgress> progress);
    const std::shared_ptr<zemCore::cProgress>& getLoadProgress() const { return mLoadProgress; }

    const std::shared_ptr<cStateInterface>& getDefaultState() const { return mDefaultState; }
    const std::shared_ptr<cStateInterface>& getRememberedState() const { return mRememberedState; }
    const std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface>& getProsectionSeries() const {
        return mProsectionSeries;
    }

    // Captures the application's current view as the remembered state;
    // none when the application makes no state.
    void rememberState();
    void setApplyInitialState(bool enabled);
    bool getApplyInitialState() const { return mInitialStateEnabled; }
    // Applies the remembered view (when asked and there is one) or the
    // initial view, and moves to InitialStateApplied once the application
    // shows it. While disabled it skips one application and enables itself
    // again, so that a saved state replaces the dataset's view only once.
    void applyInitialState(bool useRemembered);
    // Before another dataset becomes the current one: gives up volumes and
    // models when the application asks so, else steps back to Loaded so the
    // view is applied again on return.
    void releaseOnSwitch();

private:
    void loadProsectionSeries();
    void loadVolumesAndModels(const std::shared_ptr<zemUtilities::cSubProgress>& step);
    void setLoadText(std::int32_t textId, const char16_t* tail);

    zemCore::cVersion mDatasetVersion;
    std::atomic<DatasetLoadState> mLoadState{DatasetLoadState::NotLoaded};
    std::shared_ptr<zemCore::cProgress> mLoadProgress;
    std::shared_ptr<cStateInterface> mDefaultState;
    std::shared_ptr<cStateInterface> mRememberedState;
    bool mInitialStateEnabled = true;
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> mProsectionSeries;
};

}  // namespace Lumivor
