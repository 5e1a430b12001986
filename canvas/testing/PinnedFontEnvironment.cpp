#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

// Fontconfig keeps its configuration and caches for the life of the process
// and frees them only when told to end, which the layout engine never does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Registers the pinned font file before any text is laid out, so that text
// measures with the same face on every machine.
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
