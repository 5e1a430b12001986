#include "ui/UserOption.h"

namespace zemUI {

bool isAffirmativeUserOption(UserOption option) {
    switch (option) {
        case 1:
        case 4:
        case 5:
        case 10:
        case 12:
        case 14: return true;
        default: return false;
    }
}

}  // namespace zemUI
