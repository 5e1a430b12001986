#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace zemCore {

// The observer mechanism of the whole system: an announcing object holds one
// EventBase member per kind of announcement and fires it; listeners join as
// member-function connections (an object and one of its member functions) or
// as functions under a 64-bit identifier, usually their owner's address, so
// that all of an owner's listeners leave together.
//
// Firing is synchronous on the calling thread: every connection, oldest first,
// then every function listener, oldest first. There is no lock; the owner of
// the announcing object serialises use.
//
// Listeners may join and leave while the event fires. Entries that leave
// during a firing are only marked and are released when the outermost firing
// ends, so a running listener stays valid until it returns and no position of
// the walk moves: nobody is skipped or called twice. Entries that join during
// a firing are first called by the next firing, wherever they join.
//
// Copying an object that holds an event gives the copy an empty event;
// listeners are copied only through copyListeners.
template <typename... Args>
class EventBase {
public:
    class EventDelegate {
    public:
        virtual ~EventDelegate() = default;
        virtual void invoke(Args... args) = 0;
        // The target's address plus the member function's code address.
        virtual std::uint64_t key() const = 0;
        virtual bool isTarget(const void* object) const = 0;
        virtual std::unique_ptr<EventDelegate> clone() const = 0;
        // Exact identity of the (target, member function) pair; key() alone
        // can collide for different pairs with the same sum.
        virtual bool isConnection(const void* object, const void* member, std::size_t memberSize) const = 0;
    };

    template <typename Target, typename Member>
    class EventConnection final : public EventDelegate {
    public:
        EventConnection(Target* target, Member member) : mTarget(target), mMember(member) {}

        void invoke(Args... args) override { (mTarget->*mMember)(args...); }

        std::uint64_t key() const override {
            // The first word of a member-function pointer is its code address
            // (or its virtual-table offset for a virtual member).
            std::uint64_t code = 0;
            std::memcpy(&code, &mMember, sizeof(code) < sizeof(mMember) ? sizeof(code) : sizeof(mMember));
            return reinterpret_cast<std::uintptr_t>(static_cast<const void*>(mTarget)) + code;
        }

        bool isTarget(const void* object) const override { return object == static_cast<const void*>(mTarget); }

        std::unique_ptr<EventDelegate> clone() const override {
            return std::make_unique<EventConnection>(mTarget, mMember);
        }

        bool isConnection(const void* object, const void* member, std::size_t memberSize) const override {
            return isTarget(object) && memberSize == sizeof(mMember) &&
                   std::memcmp(member, &mMember, sizeof(mMember)) == 0;
        }

    private:
        Target* mTarget;  // not owned: a target leaves before it dies
        Member mMember;
    };

    using Function = std::function<void(Args...)>;

    EventBase() = default;
    EventBase(const EventBase&) {}
    EventBase& operator=(const EventBase&) { return *this; }
    ~EventBase() = default;

    template <typename Target, typename Member>
    void connect(Target* target, Member member) {
        connectionList().push_back({std::make_unique<EventConnection<Target, Member>>(target, member), false});
    }

    // As connect, but the connection runs before every connection made
    // earlier: for a handler that must see an announcement ahead of those
    // already listening (an input controller that claims its input first).
    template <typename Target, typename Member>
    void connectFirst(Target* target, Member member) {
        auto& list = connectionList();
        list.insert(list.begin(), {std::make_unique<EventConnection<Target, Member>>(target, member), false});
        ++mFrontJoins;
    }

    // Removes one connection of the pair, the newest first; false when none matched.
    template <typename Target, typename Member>
    bool disconnect(Target* target, Member member) {
        if (!mConnections) return false;
        auto& list = *mConnections;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (!it->removed && it->delegate->isConnection(static_cast<const void*>(target), &member, sizeof(member))) {
                release(list, std::next(it).base());
                return true;
            }
        }
        return false;
    }

    // A second listener under one identifier is refused: it throws the narrow
    // string "Duplicate identifier not allowed" (not a cExceptionBase), or is
    // dropped silently when ignoreDuplicate is set. Callers on threads, timers
    // and the message loop catch that throw like any other failure.
    void addListener(std::uint64_t identifier, Function function, bool ignoreDuplicate = false) {
        auto& list = listenerList();
        for (const auto& entry : list) {
            if (!entry.removed && entry.identifier == identifier) {
                if (ignoreDuplicate) return;
                throw "Duplicate identifier not allowed";
            }
        }
        list.push_back({identifier, std::make_unique<Function>(std::move(function)), false});
    }

    // Adds a listener under the next value of an 8-bit counter (the first is
    // 1; after 255 comes 0) without any duplicate test.
    std::uint8_t addHandler(Function function) {
        ++mNextHandlerId;
        listenerList().push_back({mNextHandlerId, std::make_unique<Function>(std::move(function)), false});
        return mNextHandlerId;
    }

    // Removes every function listener under the identifier.
    void removeListener(std::uint64_t identifier) {
        if (!mListeners) return;
        auto& list = *mListeners;
        for (auto it = list.begin(); it != list.end();) {
            if (!it->removed && it->identifier == identifier)
                it = release(list, it);
            else
                ++it;
        }
    }

    // Drops every connection and function listener, as if each left by
    // itself: during a firing they are only marked, as removal does.
    void removeAll() {
        if (mConnections)
            for (auto it = mConnections->begin(); it != mConnections->end();) it = release(*mConnections, it);
        if (mListeners)
            for (auto it = mListeners->begin(); it != mListeners->end();) it = release(*mListeners, it);
    }

    bool hasListeners() const { return countLive(mConnections.get()) + countLive(mListeners.get()) > 0; }

    // Exceptions of listeners (std::bad_function_call for an empty function
    // included) leave fire; listeners not yet called are not called.
    void fire(Args... args) {
        fireWhile([] { return true; }, args...);
    }

    // As fire, but stops as soon as the predicate, asked after each call, answers false.
    template <typename Predicate>
    void fireWhile(Predicate&& predicate, Args... args) {
        if (!mConnections && !mListeners) return;
        FiringScope scope(*this);
        if (mConnections) {
            const std::size_t count = mConnections->size();
            // Connections that join at the front while this walk runs move the
            // entries it has yet to call back by one each.
            const std::size_t frontJoinsBefore = mFrontJoins;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t at = i + (mFrontJoins - frontJoinsBefore);
                if ((*mConnections)[at].removed) continue;
                EventDelegate* delegate = (*mConnections)[at].delegate.get();
                delegate->invoke(args...);
                if (!predicate()) return;
            }
        }
        if (mListeners) {
            const std::size_t count = mListeners->size();
            for (std::size_t i = 0; i < count; ++i) {
                if ((*mListeners)[i].removed) continue;
                // Held apart from the entry: the list may grow and move its
                // entries while the listener runs.
                Function& function = *(*mListeners)[i].function;
                function(args...);
                if (!predicate()) return;
            }
        }
    }

    // Appends clones of the other event's connections and copies of its
    // function listeners, in its order, without a duplicate test.
    void copyListeners(const EventBase& other) {
        if (other.mConnections) {
            for (const auto& entry : *other.mConnections)
                if (!entry.removed) connectionList().push_back({entry.delegate->clone(), false});
        }
        if (other.mListeners) {
            for (const auto& entry : *other.mListeners)
                if (!entry.removed)
                    listenerList().push_back({entry.identifier, std::make_unique<Function>(*entry.function), false});
        }
    }

private:
    struct sConnection {
        std::unique_ptr<EventDelegate> delegate;
        bool removed;
    };
    struct sListener {
        std::uint64_t identifier;
        std::unique_ptr<Function> function;
        bool removed;
    };

    struct FiringScope {
        explicit FiringScope(EventBase& event) : mEvent(event) { ++mEvent.mFiringDepth; }
        ~FiringScope() {
            if (--mEvent.mFiringDepth == 0 && mEvent.mHasRemoved) mEvent.compact();
        }
        EventBase& mEvent;
    };

    std::vector<sConnection>& connectionList() {
        if (!mConnections) mConnections = std::make_unique<std::vector<sConnection>>();
        return *mConnections;
    }
    std::vector<sListener>& listenerList() {
        if (!mListeners) mListeners = std::make_unique<std::vector<sListener>>();
        return *mListeners;
    }

    template <typename List>
    typename List::iterator release(List& list, typename List::iterator it) {
        if (mFiringDepth == 0) return list.erase(it);
        it->removed = true;
        mHasRemoved = true;
        return std::next(it);
    }

    void compact() {
        mHasRemoved = false;
        if (mConnections) std::erase_if(*mConnections, [](const sConnection& c) { return c.removed; });
        if (mListeners) std::erase_if(*mListeners, [](const sListener& l) { return l.removed; });
    }

    template <typename List>
    static std::size_t countLive(const List* list) {
        if (!list) return 0;
        std::size_t live = 0;
        for (const auto& entry : *list) live += entry.removed ? 0 : 1;
        return live;
    }

    std::unique_ptr<std::vector<sConnection>> mConnections;
    std::unique_ptr<std::vector<sListener>> mListeners;
    std::uint8_t mNextHandlerId = 0;
    std::uint16_t mFiringDepth = 0;
    std::size_t mFrontJoins = 0;  // only ever grows; a walk compares two readings
    bool mHasRemoved = false;
};

}  // namespace zemCore
