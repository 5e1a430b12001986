#pragma once

#include "core/text/cString.h"

namespace zemCore {

// Asks the user a question that is answered yes or no, for code below the
// user interface; the user-interface layer implements it (zemUI::cQuestion).
class cQuestion {
public:
    // True when the user said yes. With elevated, the yes answer is marked
    // as one that needs the administrator's rights.
    virtual bool askYesNo(const cString& message, bool elevated) = 0;
    virtual ~cQuestion() = default;
};

}  // namespace zemCore
