#pragma once

#include "core/text/cString.h"
#include "host/text/Json.h"

#include <memory>

namespace zemMorphidex {
class cMorphidex;
}

namespace Lumivor {

class cLumivorDataset;
class cStateInterface;

// What the datasets ask of the application and its states: the application
// installs its implementation at start-up (installApplicationInterface),
// tests a recording one.
class cApplicationInterface {
public:
    virtual ~cApplicationInterface();

    // A state read from its JSON; a null value gives an empty state.
    virtual std::shared_ptr<cStateInterface> makeState(const json11::Json& description) = 0;
    // The view a dataset first shows: a copy of its default state, else one
    // made from its current display state.
    virtual std::shared_ptr<cStateInterface> initialStateOf(cLumivorDataset& dataset) = 0;

    // The term database of the application's property store.
    virtual std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() = 0;
    // Whether a dataset switched away from gives up its volumes and models.
    virtual bool getUnloadDatasetOnSwitch() = 0;
    virtual bool hasCommandLineOption(const zemCore::cString& name) = 0;
};

// Replaces the installed interface; an empty pointer removes it.
void installApplicationInterface(std::shared_ptr<cApplicationInterface> application);
// Throws cExceptionBase "No application interface installed" when none is.
[[nodiscard]] cApplicationInterface& getApplicationInterface();

}  // namespace Lumivor
