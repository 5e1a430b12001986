#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace zemCore::detail {

// The slot of a singleton that exists at most once per process: the first
// get calls the installed factory once and keeps what it makes. A get made
// while the factory runs, or after the object was destroyed, or after a
// factory gave nothing, answers null and makes nothing.
//
// Making and destroying belong to the main thread before and after the other
// threads; the pointer itself may be read from any thread.
template <typename T>
class cSingletonSlot {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    void setFactory(Factory factory) { mFactory = std::move(factory); }

    T* get() {
        if (T* existing = mInstance.load())
            return existing;
        if (mAttempted)
            return nullptr;
        mAttempted = true;
        if (!mFactory)
            return nullptr;
        mOwned = mFactory();
        mInstance.store(mOwned.get());
        return mOwned.get();
    }

    // Clears the pointer first, so that get answers null while the object is
    // destroyed, then destroys it.
    void destroy() {
        mInstance.store(nullptr);
        mOwned.reset();
    }

private:
    Factory mFactory;
    bool mAttempted = false;
    std::unique_ptr<T> mOwned;
    std::atomic<T*> mInstance{nullptr};
};

}  // namespace zemCore::detail
