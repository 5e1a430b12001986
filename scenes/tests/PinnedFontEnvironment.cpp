#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

// Fontconfig, below the labels' text layout, keeps its configuration and
// caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Registers the canvas tests' pinned font before any label is laid out, so
// that labels measure the same on every machine.
class cPinnedFontEnvironment : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(LUMIVOR_PINNED_FONT)))
            << "cannot register " << LUMIVOR_PINNED_FONT;
    }
};

[[maybe_unused]] testing::Environment* const pinnedFontEnvironment =
    testing::AddGlobalTestEnvironment(new cPinnedFontEnvironment);

}  // namespace
