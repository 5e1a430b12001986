#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The embedded browser library's basic shapes, under the library's own names
// (global, as the library declares them): the reference-counted base that
// every object handed across the library derives from virtually, the counted
// pointer, and the library's string.

// Every library object is counted; the last Release deletes it. The count is
// atomic: references are taken and dropped on any thread.
class CefBaseRefCounted {
public:
    virtual void AddRef() const = 0;
    // True when this call released the last reference (the object is gone).
    virtual bool Release() const = 0;
    virtual bool HasOneRef() const = 0;
    virtual bool HasAtLeastOneRef() const = 0;

protected:
    virtual ~CefBaseRefCounted() = default;
};

// The counter behind IMPLEMENT_REFCOUNTING: a 32-bit atomic count, 0 at
// construction.
class CefRefCount {
public:
    void AddRef() const { mCount.fetch_add(1, std::memory_order_relaxed); }
    // True when the count reached 0.
    bool Release() const { return mCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    bool HasOneRef() const { return mCount.load(std::memory_order_acquire) == 1; }
    bool HasAtLeastOneRef() const { return mCount.load(std::memory_order_acquire) != 0; }

private:
    mutable std::atomic<std::int32_t> mCount{0};
};

// Gives a class that ends a hierarchy on CefBaseRefCounted its count and the
// four operations, as the library's macro does.
#define IMPLEMENT_REFCOUNTING(ClassName)                                        \
public:                                                                         \
    void AddRef() const override { mRefCount.AddRef(); }                        \
    bool Release() const override {                                             \
        if (mRefCount.Release()) {                                              \
            delete static_cast<const ClassName*>(this);                         \
            return true;                                                        \
        }                                                                       \
        return false;                                                           \
    }                                                                           \
    bool HasOneRef() const override { return mRefCount.HasOneRef(); }           \
    bool HasAtLeastOneRef() const override { return mRefCount.HasAtLeastOneRef(); } \
                                                                                \
private:                                                                        \
    CefRefCount mRefCount

// Holds one reference to a counted object; null by default.
template <typename T>
class CefRefPtr {
public:
    CefRefPtr() = default;
    CefRefPtr(std::nullptr_t) {}
    CefRefPtr(T* object) : mObject(object) {
        if (mObject != nullptr)
            mObject->AddRef();
    }
    CefRefPtr(const CefRefPtr& other) : CefRefPtr(other.mObject) {}
    template <typename U>
    CefRefPtr(const CefRefPtr<U>& other) : CefRefPtr(other.get()) {}
    CefRefPtr(CefRefPtr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    ~CefRefPtr() {
        if (mObject != nullptr)
            mObject->Release();
    }

    CefRefPtr& operator=(CefRefPtr other) noexcept {
        std::swap(mObject, other.mObject);
        return *this;
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    void reset() { CefRefPtr().swap(*this); }
    void swap(CefRefPtr& other) noexcept { std::swap(mObject, other.mObject); }

    template <typename U>
    bool operator==(const CefRefPtr<U>& other) const {
        return mObject == other.get();
    }
    bool operator==(std::nullptr_t) const { return mObject == nullptr; }

private:
    T* mObject = nullptr;
};

// The library's string: UTF-16 text, made from and read as UTF-8 too.
class CefString {
public:
    CefString() = default;
    CefString(const char* utf8) : CefString(std::string_view(utf8)) {}
    CefString(const std::string& utf8) : CefString(std::string_view(utf8)) {}
    CefString(std::string_view utf8);
    CefString(const char16_t* text) : mText(text) {}
    CefString(std::u16string text) : mText(std::move(text)) {}

    std::string ToString() const;
    const std::u16string& ToString16() const { return mText; }
    const char16_t* c_str() const { return mText.c_str(); }
    bool empty() const { return mText.empty(); }
    std::size_t length() const { return mText.size(); }
    void clear() { mText.clear(); }

    friend bool operator==(const CefString&, const CefString&) = default;
    friend std::strong_ordering operator<=>(const CefString&, const CefString&) = default;

private:
    std::u16string mText;
};
