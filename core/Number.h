#pragma once

#include "core/EventBase.h"

namespace zemCore {

// A value that announces its changes. Before a change the pre-change
// listeners see the proposed value, which they may alter, and the current
// one; when the proposal still differs afterwards it is stored and the
// change listeners hear the new and the old value. Setting the current
// value again announces nothing. The owner serialises use; events fire on
// the setting thread.
template <typename T>
class Number {
public:
    Number() = default;
    explicit Number(T value) : mValue(value) {}

    T getValue() const { return mValue; }

    void setValue(T value) {
        if (value == mValue) return;
        preChange.fire(value, mValue);
        if (value == mValue) return;
        const T old = mValue;
        mValue = value;
        changed.fire(mValue, old);
    }

    // (proposed value, current value)
    EventBase<T&, T> preChange;
    // (new value, old value)
    EventBase<T, T> changed;

private:
    T mValue{};
};

}  // namespace zemCore
