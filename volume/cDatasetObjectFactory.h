#pragma once

#include "core/cBuffer.h"
#include "core/cVersion.h"
#include "host/text/Json.h"
#include "core/text/cString.h"
#include "io/cURI.h"
#include "io/cUNCPath.h"

#include <memory>
#include <vector>

namespace zemCore {
class cProgress;
}
namespace zemMorphidex {
class cMorphidex;
}

namespace zemVolumeApp {

class cVolumeAppDataset;

// What a dataset asks of its pin set of structure-bound pins ("DatasetPins").
class cMorphidexPinSetInterface {
public:
    virtual ~cMorphidexPinSetInterface();
    // One pin per element of the array, in order; on the thread that reads
    // the dataset.
    virtual void loadPins(const json11::Json& pins) = 0;
};

// What a dataset and the dataset manager ask of one prosection.
class cProsectionInterface {
public:
    virtual ~cProsectionInterface();
    virtual zemCore::cString getName() const = 0;
    // The shared-state address; empty when the prosection has none.
    virtual zemIO::cURI getDatasetSharedState() const = 0;
    // Reads the models and pins; false when that failed.
    virtual bool load(std::shared_ptr<zemCore::cProgress> progress, bool skipPinSceneHook) = 0;
    // Shows (loading first when needed) or hides and unloads.
    virtual void setActive(bool active) = 0;
};

// What a prosection-series dataset asks of its series.
class cProsectionSeriesInterface {
public:
    virtual ~cProsectionSeriesInterface();
    virtual void bindPinStructures(const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase) = 0;
    // The key text is secret: the series keeps it, never shows it.
    virtual void setEncryptionKey(const zemCore::cString& keyText,
                                  const zemCore::cBuffer<unsigned char, int>& salt) = 0;
    virtual zemCore::cString getIdentifier() const = 0;
    virtual bool holdsProsection(const cProsectionInterface& prosection) const = 0;
};

// Everything a prosection series is made from.
struct sProsectionSeriesSource {
    zemCore::cString identifier;
    zemCore::cVersion version;
    zemCore::cString name;
    zemCore::cString description;
    zemIO::cURI thumbnail;
    std::vector<zemIO::cUNCPath> prosectionPaths;
    zemIO::cUNCPath baseFolder;
    json11::Json descriptionJson;
};

// How a dataset makes the pin set and prosection series that belong to the
// pins subsystem above it: the scenes install their factory at start-up
// (installDatasetObjectFactory), tests a recording one. Called on the
// thread that loads a dataset.
class cDatasetObjectFactory {
public:
    virtual ~cDatasetObjectFactory();

    // A pin set of that name and pin-set kind whose state applier holds the
    // dataset and which takes the dataset's structure state model.
    virtual std::shared_ptr<cMorphidexPinSetInterface> makeDatasetPinSet(
        const zemCore::cString& name, int kind, std::shared_ptr<cVolumeAppDataset> dataset) = 0;
    virtual std::shared_ptr<cProsectionSeriesInterface> makeProsectionSeries(const sProsectionSeriesSource& source) = 0;
};

// Replaces the installed factory; an empty pointer removes it.
void installDatasetObjectFactory(std::shared_ptr<cDatasetObjectFactory> factory);
// Throws cExceptionBase "No dataset object factory installed" when none is.
[[nodiscard]] cDatasetObjectFactory& getDatasetObjectFactory();

}  // namespace zemVolumeApp
