#include "io/cExtensionFileFilter.h"

#include "io/cFile.h"
#include "io/detail/textUnits.h"

#include <algorithm>
#include <string_view>

namespace zemUtilities {

cExtensionFileFilter::cExtensionFileFilter(const cString& extensionList, const cString& description)
    : mDescription(description) {
    const auto list = zemIO::detail::unitsOf(extensionList);
    std::size_t start = 0;
    while (start < list.size()) {
        const auto end = std::min(list.find(u',', start), list.size());
        if (end > start) mExtensions.push_back(zemIO::detail::makeString(list.substr(start, end - start)));
        start = end + 1;
    }
}

void cExtensionFileFilter::addExtension(const cString& extension) {
    mExtensions.push_back(extension);
}

void cExtensionFileFilter::setDescription(const cString& description) {
    mDescription = description;
}

bool cExtensionFileFilter::accept(const zemIO::cFile& file) const {
    if (mExtensions.empty()) return true;
    const zemIO::cPath path = file.getOriginalPath().getPath();
    if (path.isDirectory()) return false;
    const cString extension = path.getFilename().getExtension();
    for (const auto& accepted : mExtensions)
        if (extension.compareIgnoreCase(accepted) == 0) return true;
    return false;
}

cString cExtensionFileFilter::getPatternText() const {
    cString pattern;
    for (const auto& extension : mExtensions) pattern += (pattern.isEmpty() ? u"*." : u"; *.") + extension;
    return pattern;
}

}  // namespace zemUtilities
