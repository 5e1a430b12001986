#pragma once

#include "host/window/handles.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <cstdint>

// The standard controls the native peers subclass: "EDIT", "button", the
// trackbar and the progress bar, as window classes of this process with our
// own procedures drawn with GDI. A plain flat look; owner-drawn buttons leave
// their look to the parent (WM_DRAWITEM). Notifications go to the parent:
// WM_COMMAND (high word of wParam the code, low word the child id, lParam the
// control) and WM_HSCROLL / WM_VSCROLL (lParam the trackbar). For the thread
// that owns the controls.
namespace host {

// Registers the classes once per process; later calls only answer true.
// Call before making the first control.
bool registerStandardControls();

inline constexpr char16_t WC_EDIT[] = u"EDIT";
inline constexpr char16_t WC_BUTTON[] = u"Button";
inline constexpr char16_t TRACKBAR_CLASS[] = u"msctls_trackbar32";
inline constexpr char16_t PROGRESS_CLASS[] = u"msctls_progress32";
// A link window without links: the link messages answer 0 (no such link).
inline constexpr char16_t WC_LINK[] = u"SysLink";

inline constexpr UINT WM_DRAWITEM = 0x002B;
// wParam the HFONT (null: the DC's default font), low word of lParam true to
// redraw at once. The sender keeps the font alive while the control uses it.
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;

inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_DELETE = 0x2E;

// Buttons.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr DWORD BS_VERTICAL = 0x0C00;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr WPARAM BST_UNCHECKED = 0x0;
inline constexpr WPARAM BST_CHECKED = 0x1;
inline constexpr LRESULT BST_PUSHED = 0x4;
inline constexpr LRESULT BST_FOCUS = 0x8;
inline constexpr std::uint16_t BN_CLICKED = 0;

inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_NOFOCUSRECT = 0x0200;

// What WM_DRAWITEM points to in lParam; wParam is the control's id.
struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_BUTTON;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;  // the control's client area
    std::uintptr_t itemData = 0;
};

// Edit controls.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;

inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_GETLINE = 0x00C4;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr std::uint16_t EN_CHANGE = 0x0300;

// Trackbars.
inline constexpr DWORD TBS_AUTOTICKS = 0x0001;
inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr DWORD TBS_TOP = 0x0004;
inline constexpr DWORD TBS_BOTH = 0x0008;
inline constexpr DWORD TBS_NOTICKS = 0x0010;

inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
inline constexpr UINT TBM_GETTHUMBRECT = WM_USER + 25;

inline constexpr std::uint16_t TB_LINEUP = 0;
inline constexpr std::uint16_t TB_LINEDOWN = 1;
inline constexpr std::uint16_t TB_PAGEUP = 2;
inline constexpr std::uint16_t TB_PAGEDOWN = 3;
inline constexpr std::uint16_t TB_THUMBPOSITION = 4;
inline constexpr std::uint16_t TB_THUMBTRACK = 5;
inline constexpr std::uint16_t TB_TOP = 6;
inline constexpr std::uint16_t TB_BOTTOM = 7;
inline constexpr std::uint16_t TB_ENDTRACK = 8;

// Custom draw: a trackbar's WM_NOTIFY to its parent around its painting,
// first for the whole control (CDDS_PREPAINT), then, when the answer asked
// for items (CDRF_NOTIFYITEMDRAW), for the thumb (CDDS_ITEMPREPAINT, item
// TBCD_THUMB, disabled and selected while dragged), which the trackbar
// leaves out when the answer is CDRF_SKIPDEFAULT. Channel and ticks are
// always the trackbar's own.
inline constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);
inline constexpr DWORD CDDS_PREPAINT = 0x00000001;
inline constexpr DWORD CDDS_ITEM = 0x00010000;
inline constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
inline constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
inline constexpr UINT CDIS_SELECTED = 0x0001;
inline constexpr UINT CDIS_DISABLED = 0x0004;
inline constexpr std::uintptr_t TBCD_TICS = 1;
inline constexpr std::uintptr_t TBCD_THUMB = 2;
inline constexpr std::uintptr_t TBCD_CHANNEL = 3;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    HDC hdc = nullptr;
    RECT rc;
    std::uintptr_t dwItemSpec = 0;
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;
};

// Progress bars. A vertical one fills from the bottom; a marquee shows a
// block moving through the bar on a timer instead of the position.
inline constexpr DWORD PBS_VERTICAL = 0x04;
inline constexpr DWORD PBS_MARQUEE = 0x08;
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
// wParam starts (nonzero) or stops it; lParam the step interval in ms (0: 30).
inline constexpr UINT PBM_SETMARQUEE = WM_USER + 10;

// Tooltips: one popup window shows the text of the tool under the mouse
// after it rests there for half a second, and hides when the mouse leaves
// the tool or presses a button. With TTF_SUBCLASS the tooltip watches the
// tool's window itself (subclassing it until the tool is deleted or the
// tooltip destroyed); with TTF_IDISHWND the whole window uId is the tool,
// otherwise the rectangle of the window hwnd.
inline constexpr char16_t TOOLTIPS_CLASS[] = u"tooltips_class32";

inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_SUBCLASS = 0x0010;

inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;
inline constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;

// What the TTM_ messages point to in lParam.
struct TOOLINFOW {
    UINT cbSize = 72;
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect;  // client coordinates of hwnd, without TTF_IDISHWND
    const char16_t* lpszText = nullptr;
    LPARAM lParam = 0;
};

}  // namespace host
