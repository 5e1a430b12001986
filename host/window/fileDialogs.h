#pragma once

#include "host/window/handles.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The common file dialogs and the folder browser. Nothing is shown: the
// display answers each dialog (the headless one with the answer its test
// scripted, oldest first; with none waiting the dialog is cancelled). A
// display that answers no dialogs (displayAnswersFileDialogs false) leaves
// the program to show a chooser of its own. For the owner window's thread.
namespace host {

inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x00000004;
inline constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr std::uint32_t OFN_CREATEPROMPT = 0x00002000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x00080000;

inline constexpr std::uint32_t FNERR_INVALIDFILENAME = 0x3002;
inline constexpr std::uint32_t FNERR_BUFFERTOOSMALL = 0x3003;

inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

struct OPENFILENAMEW {
    HWND hwndOwner = nullptr;
    std::u16string lpstrFilter;  // description and pattern pairs, each ended by a null unit
    std::uint32_t nFilterIndex = 0;  // 1-based; the chosen filter on return
    // The caller's buffer of nMaxFile units: the initial name in, the result
    // out (with several files: the folder, then each name, each ended by a
    // null unit, and one more null unit at the end).
    char16_t* lpstrFile = nullptr;
    std::uint32_t nMaxFile = 0;
    std::u16string lpstrTitle;
    std::uint32_t Flags = 0;
    std::u16string lpstrDefExt;  // without the dot; added to a saved name without extension
    std::uint16_t nFileOffset = 0;     // where the (first) name starts in lpstrFile
    std::uint16_t nFileExtension = 0;  // where its extension starts; 0 without one
};

struct BROWSEINFOW {
    HWND hwndOwner = nullptr;
    std::u16string lpszTitle;
    UINT ulFlags = 0;
};

// What a display answers a file dialog: the chosen files with their full
// paths (none: cancelled; several only where several may be chosen, all in
// one folder) and the filter chosen.
struct sFileDialogAnswer {
    std::vector<std::u16string> files;
    std::uint32_t filterIndex = 1;
};

// True while a display answers these dialogs itself (the headless display,
// with its scripted answers).
[[nodiscard]] bool displayAnswersFileDialogs();

// True when files were chosen. False for a cancelled dialog
// (commDlgExtendedError 0) and for a failure (its code, as FNERR_BUFFERTOOSMALL
// with the units needed in the first two units of the buffer).
bool getOpenFileName(OPENFILENAMEW& dialog);
bool getSaveFileName(OPENFILENAMEW& dialog);
// The failure of the calling thread's last file dialog; 0 when it succeeded or was cancelled.
[[nodiscard]] std::uint32_t commDlgExtendedError();
// An item the folder browser returned: a folder of the file system, or a
// place without a path there (a display answers that with an empty path).
struct sBrowsedItem {
    std::filesystem::path path;
};

// The item chosen; null when cancelled.
[[nodiscard]] std::optional<sBrowsedItem> shBrowseForFolder(const BROWSEINFOW& browse);
// The item's file-system path; null for a place that has none.
[[nodiscard]] std::optional<std::filesystem::path> shGetPathFromIDList(const sBrowsedItem& item);

}  // namespace host
