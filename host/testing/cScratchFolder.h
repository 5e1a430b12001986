#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace lumivorTesting {

// A fresh folder under the temporary folder (or the given parent), made with
// mkdtemp so that parallel test processes never share one, and removed with
// everything in it when the object goes (its own permissions restored
// first, for tests that take them away).
class cScratchFolder {
public:
    explicit cScratchFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / "lumivor-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) mPath = pattern;
    }
    ~cScratchFolder() {
        if (mPath.empty()) return;
        std::error_code ignored;
        std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(mPath, ignored);
    }
    cScratchFolder(const cScratchFolder&) = delete;
    cScratchFolder& operator=(const cScratchFolder&) = delete;

    // False when mkdtemp failed; the path is empty then.
    bool isValid() const { return !mPath.empty(); }
    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

}  // namespace lumivorTesting
