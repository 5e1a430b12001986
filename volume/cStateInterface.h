#pragma once

#include "core/EventBase.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zemImaging {
class cDatasetReference;
}
namespace zemMorphidex {
class cMorphidexStateModel;
}

namespace Lumivor {

// What the datasets ask of one saved view of the application (its dataset,
// structures, camera and the rest), which the state subsystem above
// implements.
class cStateInterface {
public:
    // With the new type once the state's content has arrived.
    zemCore::EventBase<std::int32_t> stateTypeChanged;

    virtual ~cStateInterface();

    // 0 once the state's content is there.
    virtual std::int32_t getStateType() const = 0;

    virtual void setDatasetReference(const zemImaging::cDatasetReference& reference) = 0;
    // Takes the application's current view.
    virtual void captureFromApplication() = 0;
    // Applies the state without a question to the user, the dataset part only
    // when asked; the completion runs once the application shows it, which
    // may be after the call returns.
    virtual void apply(bool includeDatasetPart, std::function<void()> completion) = 0;
    // Replaces the structure part by one captured from the model.
    virtual void setStructureState(const std::shared_ptr<zemMorphidex::cMorphidexStateModel>& model) = 0;
    // Whether applying it places the 3D view's camera (yes unless told
    // otherwise); the 3D view frames a dataset whose default state does not.
    virtual bool placesCamera() const;
};

}  // namespace Lumivor
