/*
 * Runs two passes over a label: "R&D" becomes "R&&D", while "R&&D" comes back unchanged.
 */
#include "platform/win32/escapeAmpersands.h"

namespace zemUI {

zemCore::cString escapeAmpersands(const zemCore::cString& text) {
    using zemCore::cString;
    return text.replaceAll(cString("&"), cString("&&")).replaceAll(cString("&&&&"), cString("&&"));
}

}  // namespace zemUI
