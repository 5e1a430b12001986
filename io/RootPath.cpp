#include "io/RootPath.h"

namespace zemIO {

const cPath& rootPath() {
    static const cPath root(cString(u"/"));
    return root;
}

}  // namespace zemIO
