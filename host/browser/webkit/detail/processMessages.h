#pragma once

#include "host/browser/CefBrowser.h"

#include <cstdint>
#include <string>

// GLib's value type, declared as GLib declares it, so that this header needs
// none of GLib's.
typedef struct _GVariant GVariant;

namespace host::webkit {

// The name of the user messages that carry the layer's process messages
// between the program and its web processes.
inline constexpr const char* kProcessMessageName = "lumivor.process-message";

// A process message as a web process sends it: the calling frame's id, its
// own address as the web process knows it and whether it is the page's main
// frame, then the message. Floating, for webkit_user_message_new.
GVariant* encodeFromPage(std::uint64_t frameId, const std::string& frameUrl, bool isMain,
                         const CefRefPtr<CefProcessMessage>& message);
// As the program sends one to a page: the frame's id (0: the main frame),
// then the message.
GVariant* encodeToPage(std::uint64_t frameId, const CefRefPtr<CefProcessMessage>& message);

struct sPageMessage {
    std::uint64_t frameId = 0;
    std::string frameUrl;
    bool isMain = false;
    CefRefPtr<CefProcessMessage> message;  // null: the parameters were not ours
};
[[nodiscard]] sPageMessage decodeFromPage(GVariant* parameters);
[[nodiscard]] sPageMessage decodeToPage(GVariant* parameters);

}  // namespace host::webkit
