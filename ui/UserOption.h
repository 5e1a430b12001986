#pragma once

#include <cstdint>

namespace zemUI {

// An answer code of the dialogs.
using UserOption = std::int32_t;

// The answers of questions: the common buttons, then the custom buttons by
// their English texts. None: the dialog failed, or a completion handler
// receives the answer instead.
inline constexpr UserOption kUserOptionNone = 0;
inline constexpr UserOption kUserOptionYes = 1;  // also "Save"
inline constexpr UserOption kUserOptionNo = 2;   // also "Don't Save"
inline constexpr UserOption kUserOptionCancel = 3;
inline constexpr UserOption kUserOptionOK = 4;
inline constexpr UserOption kUserOptionRetry = 5;
inline constexpr UserOption kUserOptionHaveDisk = 6;
inline constexpr UserOption kUserOptionIgnore = 7;
inline constexpr UserOption kUserOptionDelete = 10;
inline constexpr UserOption kUserOptionDontDelete = 11;
inline constexpr UserOption kUserOptionKeepBoth = 12;
inline constexpr UserOption kUserOptionStop = 13;
inline constexpr UserOption kUserOptionReplace = 14;

// Whether the answer accepts (codes 1, 4, 5, 10, 12 and 14): how question
// dialogs and the embedded browser's dialogs turn an answer into yes or no.
bool isAffirmativeUserOption(UserOption option);

}  // namespace zemUI
