#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

// Fontconfig keeps its configuration and caches for the life of the process
// and frees them only when told to end, which the layout engine never does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Registers the pinned font file before any text is laid out, so that the
// text tests measure with the same face on every machine.
class cTestFontEnvironment : public testing::Environment {
public:
    void SetUp() override {
        const char* file = LUMIVOR_TEST_DATA "/LiberationSans-Regular.ttf";
        ASSERT_TRUE(FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(file)))
            << "cannot register " << file;
    }
};

[[maybe_unused]] testing::Environment* const fontEnvironment =
    testing::AddGlobalTestEnvironment(new cTestFontEnvironment);

}  // namespace
