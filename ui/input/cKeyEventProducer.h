#pragma once

#include "ui/input/cKeyEvent.h"

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

class cComponent;

// The base through which a component publishes its key input. The first
// listener that consumes a key ends the dispatch; a key nobody here consumed
// travels on to the parent container, which becomes the source, and so on up
// to the window. Part of its component, main thread only.
class cKeyEventProducer {
public:
    cKeyEventProducer() = default;
    cKeyEventProducer(const cKeyEventProducer&) = delete;
    cKeyEventProducer& operator=(const cKeyEventProducer&) = delete;
    virtual ~cKeyEventProducer();

    // Listeners answer through the action: anything but KeyNotConsumed
    // consumes the key.
    zemCore::EventBase<const cKeyEvent&, KeyEventAction&> keyEvent;

    // Called by the native peer with its component as the source. The
    // result: KeyConsumed (or another listener's answer) when some listener
    // on the way up consumed the key, KeyNotConsumed otherwise and while
    // disabled (a disabled producer passes nothing on either). The event
    // itself travels up unchanged.
    KeyEventAction fireKeyEvent(const cKeyEvent& event, std::shared_ptr<cComponent> source);

    bool isKeyEnabled() const { return mEnabled; }
    // The component sets it.
    void setKeyEnabled(bool enabled) { mEnabled = enabled; }

protected:
    // Where a key that nobody here consumed goes next: the source's parent
    // container as the new source, and that container's producer. The
    // component tree answers it; the base has no parent.
    struct sKeyEventParent {
        std::shared_ptr<cComponent> source;
        cKeyEventProducer* producer = nullptr;  // lives as long as source
    };
    virtual sKeyEventParent getKeyEventParent(const std::shared_ptr<cComponent>& source) const;

private:
    bool mEnabled = true;
};

}  // namespace zemUI
