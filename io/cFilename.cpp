#include "io/cFilename.h"

#include "io/detail/textUnits.h"

namespace zemIO {

using detail::makeString;
using detail::unitsOf;

cFilename::cFilename(const cString& name) {
    const auto units = unitsOf(name);
    const auto dot = units.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0) {
        mBaseName = makeString(units);
        return;
    }
    mBaseName = makeString(units.substr(0, dot));
    mExtension = makeString(units.substr(dot + 1));
}

cFilename& cFilename::operator=(const cFilename& other) {
    mBaseName = other.mBaseName;
    mExtension = other.mExtension;
    return *this;
}

cString cFilename::toString() const {
    if (mBaseName.isEmpty()) return {};
    if (mExtension.isEmpty()) return mBaseName;
    return mBaseName + u"." + mExtension;
}

}  // namespace zemIO
