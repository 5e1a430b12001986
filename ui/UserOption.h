#pragma once

#include <cstdint>

namespace zemUI {

// An answer code of the dialogs.
using UserOption = std::int32_t;

// Whether the answer accepts (codes 1, 4, 5, 10, 12 and 14): how question
// dialogs and the embedded browser's dialogs turn an answer into yes or no.
bool isAffirmativeUserOption(UserOption option);

}  // namespace zemUI
