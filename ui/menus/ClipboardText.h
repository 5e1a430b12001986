#pragma once

#include "core/text/cString.h"

namespace zemUI {

// Plain text on the system clipboard as Unicode text. Failures are answers,
// never thrown or shown. Main thread.

// Replaces the clipboard's content by the text. False for an empty text
// (the clipboard is left alone) and when the clipboard cannot be opened.
bool setClipboardText(const zemCore::cString& text);
// The clipboard's Unicode text into `text`. False, with `text` unchanged,
// when the clipboard cannot be opened or holds no Unicode text.
bool getClipboardText(zemCore::cString& text);

}  // namespace zemUI
