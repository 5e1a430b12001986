#pragma once

#include "io/cFile.h"
#include "io/cFilter.h"
#include "io/cUNCPath.h"

#include <memory>
#include <vector>

namespace zemIO {

// The entries of a folder, collected once on construction: each file the
// filter accepts and, with IncludeFolders, each folder it accepts, sorted by
// name; with Recursive then the entries of every folder found, the same way,
// in the same order. A location that is not a folder location stands for
// its parent folder.
//
// The walk never descends into a link to a folder: a link may lead out of
// the tree or back into it. An entry whose name holds a '\' or is no UTF-8
// is left out: its location would read the '\' as a separator, or the text
// would hold U+FFFD, and name another entry.
// A folder that cannot be read contributes nothing. Used by one thread.
class cFileIterator {
public:
    static constexpr int Recursive = 1;
    static constexpr int IncludeFolders = 2;

    // A null filter accepts everything.
    cFileIterator(const cUNCPath& folder, std::shared_ptr<zemUtilities::cFilter<cFile>> filter, int flags);

    const std::vector<cFile>& getFiles() const { return mFiles; }

private:
    void walk(const cUNCPath& folder);

    std::shared_ptr<zemUtilities::cFilter<cFile>> mFilter;
    int mFlags;
    std::vector<cFile> mFiles;
};

}  // namespace zemIO
