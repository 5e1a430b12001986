#pragma once

#include "host/window/handles.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// The clipboard: blocks of bytes by format, in one store of the process that
// a thread opens, changes or reads and closes again, as on Windows. While
// one thread holds it open, opening it elsewhere fails. Any thread; one lock
// keeps the store whole. The store lives in this process only (the headless
// display's clipboard); nothing crosses to other programs.
namespace host {

// UTF-16 text, ended by a null unit.
inline constexpr UINT CF_UNICODETEXT = 13;

// False while another thread holds it open. The owner window may be null.
bool openClipboard(HWND owner);
// False when the calling thread has not opened it.
bool closeClipboard();
// Removes every format; for the thread that opened it.
bool emptyClipboard();
// Keeps a copy of the block under the format, replacing an earlier one;
// for the thread that opened it.
bool setClipboardData(UINT format, std::span<const std::byte> data);
// A copy of the format's block; empty when the calling thread has not
// opened the clipboard or the format is absent.
[[nodiscard]] std::optional<std::vector<std::byte>> getClipboardData(UINT format);
// Whether the format is there; needs no opening.
[[nodiscard]] bool isClipboardFormatAvailable(UINT format);

}  // namespace host
