#pragma once

#include "core/EventBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace zemCore {

// The connections one listener made to the events of others, undone
// together: by disconnectAll where the listener lets go of its sources, and
// at the latest when the set goes. An event of an object given as its keeper
// is left alone once the keeper is gone: the event went with it. Owned by
// the listener; the thread of its events.
class cConnectionSet {
public:
    cConnectionSet() = default;
    cConnectionSet(const cConnectionSet&) = delete;
    cConnectionSet& operator=(const cConnectionSet&) = delete;
    ~cConnectionSet() { disconnectAll(); }

    // For an event that outlives the set.
    template <typename Target, typename Member, typename... Args>
    void connect(EventBase<Args...>& event, Target* target, Member member) {
        event.connect(target, member);
        mUndo.push_back([&event, target, member] { event.disconnect(target, member); });
    }

    // For an event of the keeper, which may go first.
    template <typename Target, typename Member, typename... Args>
    void connect(std::weak_ptr<const void> keeper, EventBase<Args...>& event, Target* target, Member member) {
        event.connect(target, member);
        mUndo.push_back([keeper = std::move(keeper), &event, target, member] {
            if (keeper.lock()) event.disconnect(target, member);
        });
    }

    // The target's connections to the source's events, in a short form:
    // `const auto join = set.joining(source, this);
    //  join(source->changed, &cListener::onChanged);`
    template <typename Target>
    auto joining(std::weak_ptr<const void> source, Target* target) {
        return [this, source = std::move(source), target](auto& event, auto member) {
            this->connect(source, event, target, member);
        };
    }

    // As above, for events that outlive the set (the listener's own).
    template <typename Target>
    auto joining(Target* target) {
        return [this, target](auto& event, auto member) { this->connect(event, target, member); };
    }

    // Newest first, so that a pair connected twice leaves as it came.
    void disconnectAll() {
        auto undo = std::move(mUndo);
        mUndo.clear();
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    }

    bool empty() const { return mUndo.empty(); }

private:
    std::vector<std::function<void()>> mUndo;
};

}  // namespace zemCore
