#pragma once

#include "host/window/handles.h"

#include <cstdint>

// Pointer input as the pointer messages carry it: a touch or pen frame of a
// display becomes one WM_POINTERDOWN, WM_POINTERUPDATE or WM_POINTERUP per
// contact (wParam: the pointer id in the low word, the low half of its
// POINTER_FLAG bits in the high word; lParam: the screen point), all for the
// window the frame's first contact began on, when that window is not
// registered for WM_TOUCH. While handling one of them, the window reads the
// whole frame with getPointerFrameInfo and may skip the frame's other
// messages still queued with skipPointerFrameMessages; a pen frame also as
// POINTER_PEN_INFO records with getPointerFramePenInfo.
namespace host {

inline constexpr UINT WM_POINTERUPDATE = 0x0245;
inline constexpr UINT WM_POINTERDOWN = 0x0246;
inline constexpr UINT WM_POINTERUP = 0x0247;
inline constexpr UINT WM_POINTERCAPTURECHANGED = 0x024C;

inline constexpr std::uint32_t PT_POINTER = 1;
inline constexpr std::uint32_t PT_TOUCH = 2;
inline constexpr std::uint32_t PT_PEN = 3;
inline constexpr std::uint32_t PT_MOUSE = 4;
inline constexpr std::uint32_t PT_TOUCHPAD = 5;

inline constexpr std::uint32_t POINTER_FLAG_NONE = 0x00000000;
inline constexpr std::uint32_t POINTER_FLAG_NEW = 0x00000001;
inline constexpr std::uint32_t POINTER_FLAG_INRANGE = 0x00000002;
inline constexpr std::uint32_t POINTER_FLAG_INCONTACT = 0x00000004;
inline constexpr std::uint32_t POINTER_FLAG_FIRSTBUTTON = 0x00000010;
inline constexpr std::uint32_t POINTER_FLAG_SECONDBUTTON = 0x00000020;
inline constexpr std::uint32_t POINTER_FLAG_THIRDBUTTON = 0x00000040;
inline constexpr std::uint32_t POINTER_FLAG_FOURTHBUTTON = 0x00000080;
inline constexpr std::uint32_t POINTER_FLAG_FIFTHBUTTON = 0x00000100;
inline constexpr std::uint32_t POINTER_FLAG_PRIMARY = 0x00002000;
inline constexpr std::uint32_t POINTER_FLAG_CONFIDENCE = 0x00004000;
inline constexpr std::uint32_t POINTER_FLAG_CANCELED = 0x00008000;
inline constexpr std::uint32_t POINTER_FLAG_DOWN = 0x00010000;
inline constexpr std::uint32_t POINTER_FLAG_UPDATE = 0x00020000;
inline constexpr std::uint32_t POINTER_FLAG_UP = 0x00040000;
inline constexpr std::uint32_t POINTER_FLAG_CAPTURECHANGED = 0x00200000;

// POINTER_BUTTON_CHANGE_TYPE: odd values a button going down, even ones
// (but NONE) a button going up.
inline constexpr std::int32_t POINTER_CHANGE_NONE = 0;
inline constexpr std::int32_t POINTER_CHANGE_FIRSTBUTTON_DOWN = 1;
inline constexpr std::int32_t POINTER_CHANGE_FIRSTBUTTON_UP = 2;

struct POINTER_INFO {
    std::uint32_t pointerType = 0;  // PT_...
    std::uint32_t pointerId = 0;
    std::uint32_t frameId = 0;
    std::uint32_t pointerFlags = POINTER_FLAG_NONE;
    HWND hwndTarget = nullptr;
    POINT ptPixelLocation;  // on the screen
    std::uint32_t dwTime = 0;  // the message clock in milliseconds
    std::int32_t ButtonChangeType = POINTER_CHANGE_NONE;
};

inline constexpr std::uint32_t PEN_FLAG_BARREL = 0x00000001;
inline constexpr std::uint32_t PEN_MASK_PRESSURE = 0x00000001;

// A pen's record in its frame: its pointer's, the barrel button held
// (PEN_FLAG_BARREL) and its pressure, 0 to 1024, valid with
// PEN_MASK_PRESSURE (where the pen's device tells one).
struct POINTER_PEN_INFO {
    POINTER_INFO pointerInfo;
    std::uint32_t penFlags = 0;
    std::uint32_t penMask = 0;
    std::uint32_t pressure = 0;
};

// The frame of the pointer message the calling thread took last, when that
// frame holds `pointerId`. With `info` null only the count is written; else
// up to *count records are copied and *count says how many. False for
// another pointer or no frame.
bool getPointerFrameInfo(std::uint32_t pointerId, std::uint32_t* count, POINTER_INFO* info);
// The same for a pen's frame; false for a touch frame too.
bool getPointerFramePenInfo(std::uint32_t pointerId, std::uint32_t* count, POINTER_PEN_INFO* info);
// Drops the calling thread's queued messages of that same frame.
bool skipPointerFrameMessages(std::uint32_t pointerId);

}  // namespace host
