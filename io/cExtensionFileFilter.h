#pragma once

#include "io/cFilter.h"

#include "core/text/cString.h"

#include <vector>

namespace zemIO {
class cFile;
}

namespace zemUtilities {

using zemCore::cString;

// Keeps the files whose extension is one of a list, compared ignoring case;
// the file choosers show its description and pattern text. Without
// extensions it keeps everything, folders included; with extensions it
// refuses every folder. Used by one thread at a time.
class cExtensionFileFilter : public cFilter<zemIO::cFile> {
public:
    cExtensionFileFilter() = default;
    // The extensions from a comma-separated list, each taken as it stands
    // (no trimming, no dot removed); consecutive commas give nothing.
    cExtensionFileFilter(const cString& extensionList, const cString& description);

    void addExtension(const cString& extension);
    void setDescription(const cString& description);
    cString getDescription() const { return mDescription; }
    const std::vector<cString>& getExtensions() const { return mExtensions; }

    // Looks at the location as given to the file (its folder mark and its
    // file name's extension), not at the file system.
    bool accept(const zemIO::cFile& file) const override;
    // "*.png; *.jpg" for the extensions png and jpg; empty without any.
    cString getPatternText() const;

private:
    std::vector<cString> mExtensions;
    cString mDescription;
};

}  // namespace zemUtilities
