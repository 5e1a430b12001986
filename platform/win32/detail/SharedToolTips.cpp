#include "platform/win32/detail/SharedToolTips.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <unordered_map>

namespace zemUI::detail {

namespace {

// A top-level's control and how many tools it has.
struct sSharedToolTip {
    host::HWND control = nullptr;
    int tools = 0;
};

std::unordered_map<host::HWND, sSharedToolTip>& toolTipsByTopLevel() {
    static std::unordered_map<host::HWND, sSharedToolTip> toolTips;
    return toolTips;
}

// Wide enough for a sentence, then the text wraps.
constexpr host::LPARAM kToolTipMaxWidth = 400;

}  // namespace

host::HWND setSharedToolTip(host::HWND window, host::HWND registeredWith, const std::u16string& text) {
    const host::HWND topLevel = host::getAncestor(window, host::GA_ROOT);
    if (registeredWith && registeredWith != topLevel) {
        removeSharedToolTip(window, registeredWith);
        registeredWith = nullptr;
    }
    auto& toolTips = toolTipsByTopLevel();
    sSharedToolTip& shared = toolTips[topLevel];
    if (!shared.control) {
        if (host::registerStandardControls())
            shared.control = host::createWindowEx(host::WS_EX_TOPMOST, host::TOOLTIPS_CLASS, u"",
                                                  host::WS_POPUP | host::TTS_NOPREFIX | host::TTS_ALWAYSTIP,
                                                  host::CW_USEDEFAULT, host::CW_USEDEFAULT, host::CW_USEDEFAULT,
                                                  host::CW_USEDEFAULT, topLevel, 0, nullptr);
        if (!shared.control) {
            toolTips.erase(topLevel);
            return nullptr;
        }
        host::sendMessage(shared.control, host::TTM_SETMAXTIPWIDTH, 0, kToolTipMaxWidth);
    }
    host::TOOLINFOW tool;
    tool.uFlags = host::TTF_IDISHWND | host::TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<host::UINT_PTR>(window);
    tool.lpszText = text.c_str();
    if (registeredWith) {
        host::sendMessage(shared.control, host::TTM_UPDATETIPTEXTW, 0, reinterpret_cast<host::LPARAM>(&tool));
        return topLevel;
    }
    host::sendMessage(shared.control, host::TTM_ADDTOOLW, 0, reinterpret_cast<host::LPARAM>(&tool));
    host::setWindowPos(shared.control, host::HWND_TOPMOST, 0, 0, 0, 0,
                       host::SWP_NOACTIVATE | host::SWP_NOMOVE | host::SWP_NOSIZE);
    ++shared.tools;
    return topLevel;
}

void removeSharedToolTip(host::HWND window, host::HWND registeredWith) {
    auto& toolTips = toolTipsByTopLevel();
    const auto found = toolTips.find(registeredWith);
    if (found == toolTips.end()) return;
    sSharedToolTip& shared = found->second;
    // Gone already when its top-level was destroyed before this tool.
    const bool alive = host::isWindow(shared.control);
    if (alive) {
        host::TOOLINFOW tool;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<host::UINT_PTR>(window);
        host::sendMessage(shared.control, host::TTM_DELTOOLW, 0, reinterpret_cast<host::LPARAM>(&tool));
    }
    if (--shared.tools > 0) return;
    if (alive) host::destroyWindow(shared.control);
    toolTips.erase(found);
}

}  // namespace zemUI::detail
