#pragma once

#include "app/core/KVRProperty.h"

#include "core/EventBase.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zemCore {
template <typename T>
class Number;
}
namespace zemGraphics {
class cFont;
}
namespace zemMorphidex {
class cMorphidex;
class cMorphidexView;
}
namespace zemVolumeApp {
class cPinManager;
}

namespace Lumivor {

// The store only copies shared pointers of these, so their definitions (in
// lower layers and in the other rooms of this library) are never needed here.
class cApplicationStateCoordinator;
class cClassroomManager;
class cDatasetManager;
class cDevelopment;
class cFavoritesManager;
class cLumivorDataset;
class cMenuManager;
class cModelManager;
class cPlaneManager;
class cSharedStateManager;
class cSynchronizedStateClient;
class cToolManager;
class cUIManager;
class cUndoManager;
class cXRStateController;

// The application-wide blackboard through which managers, views, menus and
// popups find each other and follow each other's settings: one value of any
// copyable type per property id, and one change event per id. Values are
// copied in and out; every listener gets its own copy, and shared pointers
// share the object, so the store keeps every published manager alive until it
// is replaced or removed.
//
// One store per process, made before main and alive until the process ends
// (after the application object); tests install a store of their own for
// their duration (cScopedPropertyStore). No lock: the start-up thread writes
// it while it runs, the main thread alone afterwards.
class cPropertyStore {
public:
    using PropertyEvent = zemCore::EventBase<KVRProperty, std::any>;
    using Listener = PropertyEvent::Function;

    cPropertyStore() = default;
    // The values go first: a manager the store keeps alive may remove its
    // listeners from the store as it ends, when the process's own store
    // goes at exit.
    ~cPropertyStore();
    // Releases every value, also those that releasing others sets; the
    // events and their listeners stay. The program calls it once its message
    // loop has ended, so that the managers, the UI manager and its windows go
    // while the services they end with (the window system, the paint
    // scheduler, the display) are still there rather than among the
    // process's static values at exit, whose order no one chooses.
    void releaseValues();
    cPropertyStore(const cPropertyStore&) = delete;
    cPropertyStore& operator=(const cPropertyStore&) = delete;

    // The installed store, else the process's own.
    static cPropertyStore& instance();
    // Makes the store the one instance() answers (null: the process's own
    // again) and answers the one installed before. The caller keeps the store
    // alive while it is installed.
    static cPropertyStore* install(cPropertyStore* store);

    // Stores a copy, then fires the property's event with a copy, also when
    // nobody listens. The old value is released only after the listeners
    // returned, so none of them sees it go. A listener that sets the same
    // property again fires a nested event, and its value is the one kept.
    void setValue(KVRProperty property, std::any value);
    // With a value entry (an empty one included): erases it, fires the event
    // once with the empty value and drops the event with its listeners. A
    // property with listeners but no value entry keeps its listeners.
    void remove(KVRProperty property);

    // The entry, created empty when missing; an empty entry counts as no value.
    std::any& valueSlot(KVRProperty property);
    // Created on first use and kept until remove.
    PropertyEvent& getEvent(KVRProperty property);

    // False without a value; std::bad_any_cast for another type than bool.
    bool getBool(KVRProperty property);

    // Empty without a value, std::bad_any_cast for another type than the
    // property's. Like valueSlot, each read creates the empty entry.
    std::shared_ptr<zemMorphidex::cMorphidex> getMorphidex(KVRProperty property);
    std::shared_ptr<zemCore::Number<int>> getIntNumber(KVRProperty property);
    std::shared_ptr<cLumivorDataset> getDataset(KVRProperty property);
    std::shared_ptr<cDevelopment> getDevelopment(KVRProperty property);
    std::shared_ptr<zemGraphics::cFont> getFont(KVRProperty property);
    std::shared_ptr<cClassroomManager> getClassroomManager(KVRProperty property);
    std::shared_ptr<cDatasetManager> getDatasetManager(KVRProperty property);
    std::shared_ptr<cFavoritesManager> getFavoritesManager(KVRProperty property);
    std::shared_ptr<cMenuManager> getMenuManager(KVRProperty property);
    std::shared_ptr<cModelManager> getModelManager(KVRProperty property);
    std::shared_ptr<cPlaneManager> getPlaneManager(KVRProperty property);
    std::shared_ptr<cApplicationStateCoordinator> getStateCoordinator(KVRProperty property);
    std::shared_ptr<cSharedStateManager> getSharedStateManager(KVRProperty property);
    std::shared_ptr<cSynchronizedStateClient> getSynchronizedStateClient(KVRProperty property);
    std::shared_ptr<cToolManager> getToolManager(KVRProperty property);
    std::shared_ptr<cUIManager> getUIManager(KVRProperty property);
    std::shared_ptr<cUndoManager> getUndoManager(KVRProperty property);
    std::shared_ptr<cXRStateController> getXRStateController(KVRProperty property);
    std::shared_ptr<zemVolumeApp::cPinManager> getPinManager(KVRProperty property);
    std::shared_ptr<zemMorphidex::cMorphidexView> getMorphidexView(KVRProperty property);

    // An anonymous listener under the next id of the event's counter, which
    // starts again with the event (the caller removes it with
    // getEvent(property).removeListener(id)). The ids do not wrap in a run and
    // lie above the 8-bit ids of the event's own handlers and below every
    // owner's address. When the property has a value the function is called
    // once with a copy before the id is returned.
    std::uint64_t addListener(KVRProperty property, const Listener& function);
    // addListener for each property in order, each with its immediate call.
    std::map<KVRProperty, std::uint64_t> addListeners(const std::vector<KVRProperty>& properties,
                                                      const Listener& function);
    // A listener bound to the owner, called at once when the property has a
    // value. A second listener of one owner on one event throws the event's
    // "Duplicate identifier not allowed" (a narrow string).
    void connect(KVRProperty property, const void* owner, const Listener& function);
    // connect for each property in order; a refusal leaves the properties
    // before it connected.
    void connectMany(const std::vector<KVRProperty>& properties, const void* owner, const Listener& function);
    // Every listener bound to the owner, on every property; anonymous
    // listeners stay. Whoever connects calls it from its destructor.
    void removeListeners(const void* owner);

private:
    template <typename T>
    std::shared_ptr<T> getShared(KVRProperty property);
    void callIfSet(KVRProperty property, const Listener& function) const;

    std::map<KVRProperty, std::any> mValues;
    // Shared so that an event removed by one of its own listeners outlives
    // that firing.
    std::map<KVRProperty, std::shared_ptr<PropertyEvent>> mEvents;
    // The last id addListener gave on each event.
    std::map<KVRProperty, std::uint64_t> mLastListenerIds;
};

}  // namespace Lumivor
