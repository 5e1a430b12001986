#include "io/cFileIterator.h"

#include "io/nativePath.h"

#include "host/files/files.h"

#include <string>

namespace zemIO {

cFileIterator::cFileIterator(const cUNCPath& folder, std::shared_ptr<zemUtilities::cFilter<cFile>> filter, int flags)
    : mFilter(std::move(filter)), mFlags(flags) {
    walk(folder.getPath().isDirectory() ? folder : folder.getParent());
}

void cFileIterator::walk(const cUNCPath& folder) {
    const auto text = nativePath(folder);
    const auto entries = text ? host::listDirectory(*text) : std::nullopt;
    if (!entries) return;
    std::vector<cUNCPath> subfolders;
    for (const auto& entry : *entries) {
        const cString name(entry.name);
        if (entry.name.find('\\') != std::string::npos || name.toStdString() != entry.name) continue;
        const cFile found(folder.concatenate(cUNCPath(cPath(name))));
        const bool accepted = !mFilter || mFilter->accept(found);
        if (!entry.isDirectory) {
            if (accepted) mFiles.push_back(found);
            continue;
        }
        if (!entry.isLink) subfolders.push_back(found.getPath());
        if ((mFlags & IncludeFolders) && accepted) mFiles.push_back(found);
    }
    if (mFlags & Recursive)
        for (const auto& subfolder : subfolders) walk(subfolder);
}

}  // namespace zemIO
