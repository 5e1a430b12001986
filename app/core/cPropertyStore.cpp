/*
 * Keeps one value and one change event per property id in separate maps, so a property can have
 * listeners before it has a value. setValue stores first and fires afterwards, so a listener that
 * reads the store finds the new value. A function that joins late is called at once with the
 * present value, so publisher and follower may start in either order. Listeners run inside these
 * calls and may change the store, which is why events are held by a shared pointer while they
 * fire.
 */
#include "app/core/cPropertyStore.h"

#include <utility>

namespace Lumivor {

namespace {

cPropertyStore& processStore() {
    static cPropertyStore store;
    return store;
}

// Made by a static initialiser, so the store exists before main and is
// destroyed after every object that main makes, the application among them.
[[maybe_unused]] cPropertyStore* const gProcessStoreMadeBeforeMain = &processStore();

// Not owned. Null stands for the process's own store.
cPropertyStore* gInstalledStore = nullptr;

// The address identifies an owner only while it lives, and connect and removeListeners must be
// given the same address: a pointer to another base class of the same object may differ and would
// then match nothing.
std::uint64_t ownerIdentifier(const void* owner) {
    return reinterpret_cast<std::uintptr_t>(owner);
}

}  // namespace

cPropertyStore::~cPropertyStore() {
    releaseValues();
}

void cPropertyStore::releaseValues() {
    // A value that ends may set or remove others: released until none is left.
    while (!mValues.empty()) {
        // The values end with this local map while mValues is already a valid empty map, so their
        // destructors can use the store. If ending A sets B, the next pass releases B.
        const std::map<KVRProperty, std::any> values = std::exchange(mValues, {});
    }
}

cPropertyStore& cPropertyStore::instance() {
    return gInstalledStore ? *gInstalledStore : processStore();
}

cPropertyStore* cPropertyStore::install(cPropertyStore* store) {
    return std::exchange(gInstalledStore, store);
}

void cPropertyStore::setValue(KVRProperty property, std::any value) {
    std::any& slot = mValues[property];
    // Released when this function returns, after every listener.
    std::any old = std::exchange(slot, value);
    // This copy keeps the event alive should a listener remove the property during the firing.
    std::shared_ptr<PropertyEvent> event = mEvents[property];
    if (!event) {
        event = std::make_shared<PropertyEvent>();
        mEvents[property] = event;
    }
    // If a listener sets 2 while 1 is being fired, the store ends with 2 although the outer event
    // still carries 1.
    event->fire(property, std::move(value));
}

void cPropertyStore::remove(KVRProperty property) {
    const auto entry = mValues.find(property);
    if (entry == mValues.end()) return;
    // Unlike in setValue, the old value is released before the listeners run. Its destructor may
    // use the store, so the event is looked up only afterwards.
    mValues.erase(entry);
    const auto found = mEvents.find(property);
    if (found == mEvents.end()) return;
    const std::shared_ptr<PropertyEvent> event = found->second;
    event->fire(property, std::any());
    // A listener may have removed the property itself meanwhile.
    const auto still = mEvents.find(property);
    // The comparison spares a new event that a listener created under the same id after a nested
    // removal.
    if (still != mEvents.end() && still->second == event) {
        mEvents.erase(still);
        mLastListenerIds.erase(property);
    }
}

// Writing through the reference fires no event. The reference holds until the entry is erased;
// adding other properties does not move it.
std::any& cPropertyStore::valueSlot(KVRProperty property) {
    return mValues[property];
}

cPropertyStore::PropertyEvent& cPropertyStore::getEvent(KVRProperty property) {
    std::shared_ptr<PropertyEvent>& event = mEvents[property];
    if (!event) event = std::make_shared<PropertyEvent>();
    return *event;
}

// Reading an unset property leaves an empty entry behind, which is enough for a later remove to
// fire and drop the listeners.
bool cPropertyStore::getBool(KVRProperty property) {
    const std::any& value = valueSlot(property);
    return value.has_value() && std::any_cast<bool>(value);
}

// The stored type must be exactly std::shared_ptr<T>: a shared pointer to a derived class throws,
// so publishers convert to the base pointer first. A stored null pointer comes back as null, just
// like a missing value.
template <typename T>
std::shared_ptr<T> cPropertyStore::getShared(KVRProperty property) {
    const std::any& value = valueSlot(property);
    if (!value.has_value()) return {};
    return std::any_cast<std::shared_ptr<T>>(value);
}

std::shared_ptr<zemMorphidex::cMorphidex> cPropertyStore::getMorphidex(KVRProperty property) {
    return getShared<zemMorphidex::cMorphidex>(property);
}
std::shared_ptr<zemCore::Number<int>> cPropertyStore::getIntNumber(KVRProperty property) {
    return getShared<zemCore::Number<int>>(property);
}
std::shared_ptr<cLumivorDataset> cPropertyStore::getDataset(KVRProperty property) {
    return getShared<cLumivorDataset>(property);
}
std::shared_ptr<cDevelopment> cPropertyStore::getDevelopment(KVRProperty property) {
    return getShared<cDevelopment>(property);
}
std::shared_ptr<zemGraphics::cFont> cPropertyStore::getFont(KVRProperty property) {
    return getShared<zemGraphics::cFont>(property);
}
std::shared_ptr<cClassroomManager> cPropertyStore::getClassroomManager(KVRProperty property) {
    return getShared<cClassroomManager>(property);
}
std::shared_ptr<cDatasetManager> cPropertyStore::getDatasetManager(KVRProperty property) {
    return getShared<cDatasetManager>(property);
}
std::shared_ptr<cFavoritesManager> cPropertyStore::getFavoritesManager(KVRProperty property) {
    return getShared<cFavoritesManager>(property);
}
std::shared_ptr<cMenuManager> cPropertyStore::getMenuManager(KVRProperty property) {
    return getShared<cMenuManager>(property);
}
std::shared_ptr<cModelManager> cPropertyStore::getModelManager(KVRProperty property) {
    return getShared<cModelManager>(property);
}
std::shared_ptr<cPlaneManager> cPropertyStore::getPlaneManager(KVRProperty property) {
    return getShared<cPlaneManager>(property);
}
std::shared_ptr<cApplicationStateCoordinator> cPropertyStore::getStateCoordinator(KVRProperty property) {
    return getShared<cApplicationStateCoordinator>(property);
}
std::shared_ptr<cSharedStateManager> cPropertyStore::getSharedStateManager(KVRProperty property) {
    return getShared<cSharedStateManager>(property);
}
std::shared_ptr<cSynchronizedStateClient> cPropertyStore::getSynchronizedStateClient(KVRProperty property) {
    return getShared<cSynchronizedStateClient>(property);
}
std::shared_ptr<cToolManager> cPropertyStore::getToolManager(KVRProperty property) {
    return getShared<cToolManager>(property);
}
std::shared_ptr<cUIManager> cPropertyStore::getUIManager(KVRProperty property) {
    return getShared<cUIManager>(property);
}
std::shared_ptr<cUndoManager> cPropertyStore::getUndoManager(KVRProperty property) {
    return getShared<cUndoManager>(property);
}
std::shared_ptr<cXRStateController> cPropertyStore::getXRStateController(KVRProperty property) {
    return getShared<cXRStateController>(property);
}
std::shared_ptr<zemVolumeApp::cPinManager> cPropertyStore::getPinManager(KVRProperty property) {
    return getShared<zemVolumeApp::cPinManager>(property);
}
std::shared_ptr<zemMorphidex::cMorphidexView> cPropertyStore::getMorphidexView(KVRProperty property) {
    return getShared<zemMorphidex::cMorphidexView>(property);
}

// Looks the value up without valueSlot, so that merely listening creates no empty entry.
void cPropertyStore::callIfSet(KVRProperty property, const Listener& function) const {
    const auto entry = mValues.find(property);
    if (entry == mValues.end() || !entry->second.has_value()) return;
    // A copy of its own: the function may change the store while it runs.
    std::any copy = entry->second;
    function(property, std::move(copy));
}

std::uint64_t cPropertyStore::addListener(KVRProperty property, const Listener& function) {
    // After the 255 of the event's own 8-bit handler ids, far below the
    // first page any owner could live in.
    constexpr std::uint64_t kFirstListenerId = 256;
    std::uint64_t& last = mLastListenerIds[property];
    // A new counter starts at 0, meaning no id given yet: the first listener gets 256, the second
    // 257.
    last = last == 0 ? kFirstListenerId : last + 1;
    // Copied, because the function called below may remove the property and with it the counter
    // that the reference names.
    const std::uint64_t id = last;
    getEvent(property).addListener(id, function);
    callIfSet(property, function);
    return id;
}

std::map<KVRProperty, std::uint64_t> cPropertyStore::addListeners(const std::vector<KVRProperty>& properties,
                                                                  const Listener& function) {
    // Expects distinct properties: a repeated one is registered twice, but the map keeps only its
    // second id.
    std::map<KVRProperty, std::uint64_t> ids;
    for (const KVRProperty property : properties) ids[property] = addListener(property, function);
    return ids;
}

// The function may run before this returns, often still within the owner's constructor, so
// whatever it uses must be ready by then.
void cPropertyStore::connect(KVRProperty property, const void* owner, const Listener& function) {
    getEvent(property).addListener(ownerIdentifier(owner), function);
    callIfSet(property, function);
}

void cPropertyStore::connectMany(const std::vector<KVRProperty>& properties, const void* owner,
                                 const Listener& function) {
    for (const KVRProperty property : properties) connect(property, owner, function);
}

void cPropertyStore::removeListeners(const void* owner) {
    for (auto& [property, event] : mEvents) event->removeListener(ownerIdentifier(owner));
}

}  // namespace Lumivor
