#pragma once

#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "host/gfx/d3dcommon.h"

#include <utility>

namespace zemGraphics {

// Throws the form every Direct3D caller uses for a reference it needs but
// does not have.
[[noreturn]] inline void throwNullReference() {
    throw zemCore::cExceptionBase(
        zemCore::cString::format("HRESULT = %08X", static_cast<unsigned>(host::E_POINTER)));
}

// One counted reference to a device object: assigning adds a reference to
// the new object and releases the old one; reset releases and leaves null.
// get() may give null; the arrow is the guarded access and throws on null.
template <class T>
class cComRef {
public:
    cComRef() = default;
    cComRef(const cComRef& other) : mObject(other.mObject) {
        if (mObject) mObject->AddRef();
    }
    cComRef(cComRef&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    ~cComRef() { reset(); }
    cComRef& operator=(const cComRef& other) {
        assign(other.mObject);
        return *this;
    }
    cComRef& operator=(cComRef&& other) noexcept {
        if (this != &other) {
            reset();
            mObject = std::exchange(other.mObject, nullptr);
        }
        return *this;
    }

    // Adds a reference to object (unless it is the one held) and drops the old one.
    void assign(T* object) {
        if (object == mObject) return;
        if (object) object->AddRef();
        T* old = std::exchange(mObject, object);
        if (old) old->Release();
    }
    void reset() {
        if (T* old = std::exchange(mObject, nullptr)) old->Release();
    }
    // For the output argument of a creating call; drops what was held.
    T** put() {
        reset();
        return &mObject;
    }
    T* get() const { return mObject; }
    T* operator->() const {
        if (!mObject) throwNullReference();
        return mObject;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return mObject != nullptr; }

private:
    T* mObject = nullptr;
};

}  // namespace zemGraphics
