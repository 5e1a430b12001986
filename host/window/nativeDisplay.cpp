/*
 * Holds the hooks and flags through which a native display and the window system reach each other.
 * The reader of back buffers and the provider of native windows are shared pointers under
 * providerLock; a caller copies the pointer under the lock and calls through it after letting go.
 * The paint listener, frame insets and native-child marks live in the message system, under its
 * lock.
 */
#include "host/window/nativeDisplay.h"

#include "host/window/detail/activation.h"
#include "host/window/detail/cMessageSystem.h"
#include "host/window/focus.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace host {

using detail::messageSystem;

namespace {

std::mutex providerLock;
std::shared_ptr<const NativeWindowProvider> installedProvider;
std::shared_ptr<const BackBufferReader> installedReader;
// Only stored and handed out, not owned: whoever opened the connection closes it and sets null.
std::atomic<void*> displayConnection{nullptr};
std::mutex toolkitLock;
ToolkitErrorHandlerListener toolkitListener;

}  // namespace

void activateFromDisplay(HWND topLevel) {
    // A report naming what is already active, null included, activates nothing again.
    if (getActiveWindow() != topLevel)
        detail::activateWindow(topLevel, topLevel != nullptr ? WA_ACTIVE : WA_INACTIVE);
}

void setBackBufferReader(BackBufferReader reader) {
    // An empty function becomes a null pointer, which is what readBackBuffer tests for; a shared
    // pointer to an empty function would pass that test and throw when called.
    auto installed = reader ? std::make_shared<const BackBufferReader>(std::move(reader)) : nullptr;
    std::lock_guard held(providerLock);
    installedReader = std::move(installed);
}

std::vector<std::uint8_t> readBackBuffer(HWND topLevel, RECT& area) {
    std::shared_ptr<const BackBufferReader> reader;
    {
        std::lock_guard held(providerLock);
        // The copy keeps the reader alive through the call, even when another thread replaces it
        // meanwhile.
        reader = installedReader;
    }
    if (reader == nullptr)
        return {};
    return (*reader)(topLevel, area);
}

void setPaintListener(PaintListener listener) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    system.paintListener = std::move(listener);
}

void setNativeFrames(bool on) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    system.nativeFrames = on;
}

bool setNativeFrameInsets(HWND topLevel, const RECT& insets) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(topLevel);
    if (window == nullptr || window->parent != nullptr || window->messageOnly)
        return false;
    window->nativeFrame = insets;
    return true;
}

bool setNativeChild(HWND child) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(child);
    if (window == nullptr || window->parent == nullptr)
        return false;
    // Nothing here clears the mark again.
    window->nativeChild = true;
    return true;
}

bool isNativeChild(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr && window->nativeChild;
}

sNativeWindow nativeWindowHandle(HWND hwnd) {
    std::shared_ptr<const NativeWindowProvider> provider;
    {
        std::lock_guard held(providerLock);
        provider = installedProvider;
    }
    // isNativeChild takes the message system's lock itself, so providerLock is released first and
    // the two are not nested here.
    if (provider == nullptr || !isNativeChild(hwnd))
        return {};
    return (*provider)(hwnd);
}

void setNativeWindowProvider(NativeWindowProvider provider) {
    auto installed = provider ? std::make_shared<const NativeWindowProvider>(std::move(provider)) : nullptr;
    std::lock_guard held(providerLock);
    installedProvider = std::move(installed);
}

void setNativeDisplayConnection(void* connection) {
    displayConnection = connection;
}

void* nativeDisplayConnection() {
    return displayConnection;
}

void setToolkitErrorHandlerListener(ToolkitErrorHandlerListener listener) {
    std::lock_guard held(toolkitLock);
    toolkitListener = std::move(listener);
}

void toolkitErrorHandlerInstalled() {
    // The listener runs with toolkitLock held, so clearing it waits for a running call to end. It
    // must not set or clear the listener itself: the mutex is not recursive.
    std::lock_guard held(toolkitLock);
    if (toolkitListener)
        toolkitListener();
}

}  // namespace host
