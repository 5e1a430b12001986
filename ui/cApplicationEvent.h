#pragma once

#include "core/text/cString.h"

#include <vector>

namespace zemUI {

using zemCore::cString;

// A notice for the product's application (cUIApplication's
// handleApplicationEvent). Types in use: 0 the start-up task has finished
// (no arguments); 1 a second instance handed over its command-line
// arguments.
class cApplicationEvent {
public:
    cApplicationEvent() = default;
    explicit cApplicationEvent(int type, std::vector<cString> arguments = {});
    cApplicationEvent(const cApplicationEvent&) = default;
    cApplicationEvent& operator=(const cApplicationEvent&) = default;
    virtual ~cApplicationEvent() = default;

    int type = 0;
    std::vector<cString> arguments;
};

}  // namespace zemUI
