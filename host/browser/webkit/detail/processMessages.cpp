/*
 * Turns process messages into GLib variants and back, for the trip between the program and its web
 * processes. Each direction has its own tuple: towards the program it carries frame id, address,
 * main flag, name and arguments, towards a page only id, name and arguments. Both share
 * encodeArguments and decodeMessage for the argument list, so a type added to one needs its
 * counterpart in the other.
 */
#include "host/browser/webkit/detail/processMessages.h"

#include <glib.h>

namespace host::webkit {

namespace {

// The arguments as an array of variants: int32, boolean, string, or the
// empty tuple for a value never set.
GVariant* encodeArguments(const CefRefPtr<CefListValue>& arguments) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("av"));
    for (std::size_t index = 0; index < arguments->GetSize(); ++index) {
        GVariant* value = nullptr;
        switch (arguments->GetType(index)) {
            case VTYPE_INT: value = g_variant_new_int32(arguments->GetInt(index)); break;
            case VTYPE_BOOL: value = g_variant_new_boolean(arguments->GetBool(index)); break;
            case VTYPE_STRING: value = g_variant_new_string(arguments->GetString(index).ToString().c_str()); break;
            // The empty tuple holds the place, so later arguments keep their index: 7, unset, "a"
            // travels as an int32, an empty tuple and a string, and is set again at indexes 0 and
            // 2.
            default: value = g_variant_new_tuple(nullptr, 0); break;
        }
        // Adding takes over the floating value, so nothing is unreferenced here.
        g_variant_builder_add(&builder, "v", value);
    }
    return g_variant_builder_end(&builder);
}

CefRefPtr<CefProcessMessage> decodeMessage(const char* name, GVariant* arguments) {
    auto message = CefProcessMessage::Create(name);
    auto list = message->GetArgumentList();
    const gsize count = g_variant_n_children(arguments);
    for (gsize index = 0; index < count; ++index) {
        GVariant* boxed = g_variant_get_child_value(arguments, index);
        GVariant* value = g_variant_get_variant(boxed);
        // A value of another type, the empty tuple included, matches no branch and leaves its
        // index unset.
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32))
            list->SetInt(index, g_variant_get_int32(value));
        else if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
            list->SetBool(index, g_variant_get_boolean(value) != FALSE);
        else if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
            list->SetString(index, CefString(std::string(g_variant_get_string(value, nullptr))));
        // Both getters above returned references of their own.
        g_variant_unref(value);
        g_variant_unref(boxed);
    }
    return message;
}

}  // namespace

GVariant* encodeFromPage(std::uint64_t frameId, const std::string& frameUrl, bool isMain,
                         const CefRefPtr<CefProcessMessage>& message) {
    // The @ passes a finished variant and takes over its floating reference. It belongs to the
    // format only: the tuple's type is (tsbsav), which decodeFromPage checks for.
    return g_variant_new("(tsbs@av)", static_cast<guint64>(frameId), frameUrl.c_str(), isMain ? TRUE : FALSE,
                         message->GetName().ToString().c_str(), encodeArguments(message->GetArgumentList()));
}

GVariant* encodeToPage(std::uint64_t frameId, const CefRefPtr<CefProcessMessage>& message) {
    return g_variant_new("(ts@av)", static_cast<guint64>(frameId), message->GetName().ToString().c_str(),
                         encodeArguments(message->GetArgumentList()));
}

sPageMessage decodeFromPage(GVariant* parameters) {
    sPageMessage decoded;
    // g_variant_get requires a matching type, so a foreign tuple is turned away first; the caller
    // sees that as a null message.
    if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(tsbsav)")))
        return decoded;
    guint64 frameId = 0;
    const char* frameUrl = nullptr;
    gboolean isMain = FALSE;
    const char* name = nullptr;
    GVariant* arguments = nullptr;
    // With & the strings are borrowed from parameters and are valid only while it lives; @av gives
    // a new reference, released below.
    g_variant_get(parameters, "(t&sb&s@av)", &frameId, &frameUrl, &isMain, &name, &arguments);
    decoded.frameId = frameId;
    decoded.frameUrl = frameUrl;
    decoded.isMain = isMain != FALSE;
    decoded.message = decodeMessage(name, arguments);
    g_variant_unref(arguments);
    return decoded;
}

sPageMessage decodeToPage(GVariant* parameters) {
    sPageMessage decoded;
    // A tuple made by encodeFromPage has two more members and fails this check.
    if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(tsav)")))
        return decoded;
    guint64 frameId = 0;
    const char* name = nullptr;
    GVariant* arguments = nullptr;
    g_variant_get(parameters, "(t&s@av)", &frameId, &name, &arguments);
    decoded.frameId = frameId;
    decoded.message = decodeMessage(name, arguments);
    g_variant_unref(arguments);
    return decoded;
}

}  // namespace host::webkit
