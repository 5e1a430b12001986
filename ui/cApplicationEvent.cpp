#include "ui/cApplicationEvent.h"

#include <utility>

namespace zemUI {

cApplicationEvent::cApplicationEvent(int type, std::vector<cString> arguments)
    : type(type), arguments(std::move(arguments)) {}

}  // namespace zemUI
