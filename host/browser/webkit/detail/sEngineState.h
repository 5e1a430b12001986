#pragma once

#include "host/browser/CefApp.h"

#include <string>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitWebsiteDataManager WebKitWebsiteDataManager;
typedef struct _GMainLoop GMainLoop;

namespace host::webkit {

// What the engine's browsers share, on the browser thread.
struct sEngineState {
    CefRefPtr<CefApp> application;
    // The browser process's command line, whose program the render
    // process's command line names.
    std::vector<std::string> commandLine;
    GMainLoop* loop = nullptr;
    WebKitWebsiteDataManager* dataManager = nullptr;
    WebKitWebContext* context = nullptr;
    WebKitSettings* settings = nullptr;
    CefRefPtr<CefRequestContext> requestContext;
};

// The scheme of the layer's own pages; "about:credits" loads as its
// "credits" page.
inline constexpr const char* kOwnScheme = "lumivor-about";

}  // namespace host::webkit
