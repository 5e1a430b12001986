#include "host/browser/CefBrowser.h"

#include <atomic>

std::size_t CefListValue::GetSize() const {
    std::lock_guard held(mLock);
    return mValues.size();
}

CefValueType CefListValue::GetType(std::size_t index) const {
    std::lock_guard held(mLock);
    if (index >= mValues.size())
        return VTYPE_INVALID;
    const Value& value = mValues[index];
    if (std::holds_alternative<int>(value))
        return VTYPE_INT;
    if (std::holds_alternative<bool>(value))
        return VTYPE_BOOL;
    if (std::holds_alternative<CefString>(value))
        return VTYPE_STRING;
    return VTYPE_NULL;
}

int CefListValue::GetInt(std::size_t index) const {
    std::lock_guard held(mLock);
    const int* value = index < mValues.size() ? std::get_if<int>(&mValues[index]) : nullptr;
    return value != nullptr ? *value : 0;
}

bool CefListValue::GetBool(std::size_t index) const {
    std::lock_guard held(mLock);
    const bool* value = index < mValues.size() ? std::get_if<bool>(&mValues[index]) : nullptr;
    return value != nullptr && *value;
}

CefString CefListValue::GetString(std::size_t index) const {
    std::lock_guard held(mLock);
    const CefString* value = index < mValues.size() ? std::get_if<CefString>(&mValues[index]) : nullptr;
    return value != nullptr ? *value : CefString();
}

void CefListValue::set(std::size_t index, Value value) {
    std::lock_guard held(mLock);
    if (index >= mValues.size())
        mValues.resize(index + 1);
    mValues[index] = std::move(value);
}

CefRefPtr<CefV8Context> CefV8Context::Create(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
    static std::atomic<int> lastIdentifier{0};
    return CefRefPtr<CefV8Context>(new CefV8Context(std::move(browser), std::move(frame), ++lastIdentifier));
}

CefV8Context::CefV8Context(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int identifier)
    : mBrowser(std::move(browser)), mFrame(std::move(frame)), mIdentifier(identifier) {}

namespace {

template <typename Function>
void setNamed(std::vector<std::pair<CefString, Function>>& functions, const CefString& name, Function function) {
    for (auto& [existing, installed] : functions)
        if (existing == name) {
            installed = std::move(function);
            return;
        }
    functions.emplace_back(name, std::move(function));
}

template <typename Function>
Function findNamed(const std::vector<std::pair<CefString, Function>>& functions, const CefString& name) {
    for (const auto& [existing, installed] : functions)
        if (existing == name)
            return installed;
    return Function();
}

}  // namespace

void CefV8Context::SetQueryFunction(const CefString& name, QueryFunction function) {
    std::lock_guard held(mLock);
    setNamed(mQueryFunctions, name, std::move(function));
}

void CefV8Context::SetCancelFunction(const CefString& name, CancelFunction function) {
    std::lock_guard held(mLock);
    setNamed(mCancelFunctions, name, std::move(function));
}

CefV8Context::QueryFunction CefV8Context::GetQueryFunction(const CefString& name) const {
    std::lock_guard held(mLock);
    return findNamed(mQueryFunctions, name);
}

CefV8Context::CancelFunction CefV8Context::GetCancelFunction(const CefString& name) const {
    std::lock_guard held(mLock);
    return findNamed(mCancelFunctions, name);
}
