#pragma once

#include "host/window/handles.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The clipboard: blocks of bytes by format, in one store of the process that
// a thread opens, changes or reads and closes again, as on Windows. While
// one thread holds it open, opening it elsewhere fails. Any thread; one lock
// keeps the store whole. Text crosses to other programs through the desktop
// clipboard a display installs (X11's CLIPBOARD selection); without one (the
// headless display) the store lives in this process only.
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

// The desktop's clipboard, as a display has it. Text set here (and an
// emptied clipboard) is offered to other programs; while another program
// owns the clipboard, CF_UNICODETEXT is read from it instead of the store.
class cDesktopClipboard {
public:
    virtual ~cDesktopClipboard() = default;
    // The text we offer now, or none. Any thread.
    virtual void offer(std::optional<std::u16string> text) = 0;
    // Whether another program owns the clipboard; false on a thread that
    // cannot ask, which then reads the store.
    [[nodiscard]] virtual bool ownedElsewhere() = 0;
    // Another program's text; none when it has none or does not answer in
    // time.
    [[nodiscard]] virtual std::optional<std::u16string> readText() = 0;
    [[nodiscard]] virtual bool hasText() = 0;
};
// Null: the store alone.
void setDesktopClipboard(std::shared_ptr<cDesktopClipboard> clipboard);

}  // namespace host
