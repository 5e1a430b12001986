#pragma once

#include "io/cPath.h"

namespace zemIO {

// The path parsed from "/": absolute, a directory, no components. Made on
// first use and destroyed at exit; reading or copying it writes nothing, so
// any thread may use it.
const cPath& rootPath();

}  // namespace zemIO
