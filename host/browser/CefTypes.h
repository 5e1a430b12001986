#pragma once

#include "host/browser/CefBase.h"
#include "host/window/handles.h"

#include <cstdint>
#include <memory>

// The library's plain records and numbered values, under its names.

namespace host {
class cBrowserEngine;
}

enum cef_thread_id_t {
    // The browser's UI thread: every client callback runs there.
    TID_UI = 0,
};
using CefThreadId = cef_thread_id_t;

enum cef_runtime_style_t {
    CEF_RUNTIME_STYLE_DEFAULT = 0,
    CEF_RUNTIME_STYLE_CHROME = 1,
    CEF_RUNTIME_STYLE_ALLOY = 2,
};

enum cef_process_id_t {
    PID_BROWSER = 0,
    PID_RENDERER = 1,
};
using CefProcessId = cef_process_id_t;

// Network error codes of the loads the library reports (negative values).
enum cef_errorcode_t {
    ERR_NONE = 0,
    ERR_FAILED = -2,
    ERR_ABORTED = -3,
    ERR_CONNECTION_REFUSED = -102,
    ERR_NAME_NOT_RESOLVED = -105,
    ERR_CERT_COMMON_NAME_INVALID = -200,
    ERR_CERT_DATE_INVALID = -201,
    ERR_CERT_AUTHORITY_INVALID = -202,
};
using ErrorCode = cef_errorcode_t;

enum cef_termination_status_t {
    TS_ABNORMAL_TERMINATION = 0,
    TS_PROCESS_WAS_KILLED = 1,
    TS_PROCESS_CRASHED = 2,
    TS_PROCESS_OOM = 3,
};
using TerminationStatus = cef_termination_status_t;

enum cef_transition_type_t : std::uint32_t {
    TT_LINK = 0,
    TT_EXPLICIT = 1,
    TT_RELOAD = 8,
    TT_FORWARD_BACK_FLAG = 0x01000000,
};
using TransitionType = cef_transition_type_t;

enum cef_window_open_disposition_t {
    CEF_WOD_UNKNOWN = 0,
    CEF_WOD_CURRENT_TAB = 1,
    CEF_WOD_SINGLETON_TAB = 2,
    CEF_WOD_NEW_FOREGROUND_TAB = 3,
    CEF_WOD_NEW_BACKGROUND_TAB = 4,
    CEF_WOD_NEW_POPUP = 5,
    CEF_WOD_NEW_WINDOW = 6,
};
using WindowOpenDisposition = cef_window_open_disposition_t;

enum cef_jsdialog_type_t {
    JSDIALOGTYPE_ALERT = 0,
    JSDIALOGTYPE_CONFIRM = 1,
    JSDIALOGTYPE_PROMPT = 2,
};
using JSDialogType = cef_jsdialog_type_t;

enum cef_context_menu_type_flags_t {
    CM_TYPEFLAG_NONE = 0,
    CM_TYPEFLAG_PAGE = 1 << 0,
    CM_TYPEFLAG_FRAME = 1 << 1,
    CM_TYPEFLAG_LINK = 1 << 2,
    CM_TYPEFLAG_MEDIA = 1 << 3,
    CM_TYPEFLAG_SELECTION = 1 << 4,
    CM_TYPEFLAG_EDITABLE = 1 << 5,
};
using TypeFlags = cef_context_menu_type_flags_t;

// The library's own context-menu commands.
enum cef_menu_id_t {
    MENU_ID_BACK = 100,
    MENU_ID_FORWARD = 101,
    MENU_ID_RELOAD = 102,
    MENU_ID_RELOAD_NOCACHE = 103,
    MENU_ID_STOPLOAD = 104,
    MENU_ID_CUT = 112,
    MENU_ID_COPY = 113,
    MENU_ID_PASTE = 114,
    MENU_ID_DELETE = 115,
    MENU_ID_SELECT_ALL = 116,
};

enum cef_event_flags_t {
    EVENTFLAG_NONE = 0,
};
using EventFlags = cef_event_flags_t;

struct CefRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const CefRect&, const CefRect&) = default;
};

// Where and how a browser's window is made: a child of `parent_window` at
// `bounds` (the parent's client coordinates) with `style`.
struct CefWindowInfo {
    host::HWND parent_window = nullptr;
    CefRect bounds;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    CefString window_name;
    cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_DEFAULT;
    bool windowless_rendering_enabled = false;
};

// Per-browser settings; every field left at its default keeps the browser's
// own behaviour.
struct CefBrowserSettings {
    std::size_t size = sizeof(CefBrowserSettings);
};

// What a pop-up asked for; the library passes it, nobody here reads it.
struct CefPopupFeatures {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The process's arguments as the entry received them.
struct CefMainArgs {
    CefMainArgs() = default;
    CefMainArgs(int argcIn, char** argvIn) : argc(argcIn), argv(argvIn) {}
    int argc = 0;
    char** argv = nullptr;
};

// The process-wide settings of CefInitialize.
struct CefSettings {
    std::size_t size = sizeof(CefSettings);
    // No sandbox: the render side runs without one.
    bool no_sandbox = true;
    // True: the library runs its own UI thread; the only mode this layer has.
    bool multi_threaded_message_loop = true;
    // The back ends render into windows and read no switches of their own
    // from the command line, whatever these say.
    bool windowless_rendering_enabled = false;
    bool command_line_args_disabled = false;
    CefString locale;
    // The languages pages are asked for in, comma-separated; the back ends
    // ask in the locale's.
    CefString accept_language_list;
    CefString cache_path;
    CefString root_cache_path;
    // The back ends keep no log of their own.
    int log_severity = 0;
    // Which back end does the browsing; CefInitialize fails without one.
    std::shared_ptr<host::cBrowserEngine> engine;
};
