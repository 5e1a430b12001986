/*
 * Checks the process-wide constants and shared objects at two moments: while static objects are
 * being built, and later inside the tests. A static object of this file copies what the accessors
 * return before main, and the first test compares that snapshot with the expected start values.
 * The remaining tests read colours, geometry, texts, versions and side words directly. The side
 * words can be modified and are shared by the whole process, so the test that writes to one has to
 * put it back.
 */
#include "core/math/MathConstants.h"
#include "core/text/SideWords.h"
#include "core/text/TextConstants.h"
#include "core/VersionConstants.h"

#include "core/cApplication.h"
#include "core/cErrorProducer.h"
#include "core/detail/processLocales.h"
#include "core/text/languageFromCode.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace zemMath;
using zemCore::cString;
using zemCore::cVersion;

// Compile-time constants: these fail to build if one of them ever needs
// code at start-up, which would expose it to the initialisation order.
static_assert(WhiteColor4f.alpha == 1.0f && MagentaColor4ub.blue == 255 && RedColor3f.red == 1.0f);
static_assert(ZeroRectanglei.width == 0 && NegativeZAxis.z == -1.0f);

namespace {

// What the process-wide objects hold while the static objects of this test
// file are made: before main, in an order against the library's own static
// objects that the language leaves open. Reading them then must already give
// their start values.
struct sStartState {
    std::string emptyText;
    std::string lastTypeName;
    std::string leftWord;
    std::string rightWord;
    // This flag, the translation and the flags below start with the opposite of the expected
    // value, so a field the probe failed to fill would make the test fail.
    bool emptyVersionHasComponents = true;
    std::string datasetVersions;
    Vector3<float> identityTranslation{1.0f, 1.0f, 1.0f};
    bool hasLastException = true;
    bool errorEventHasListeners = true;
    bool localeOverridden = true;
};

// Copies everything into values of its own. A reference kept instead would show the state at the
// time of the test, not the one before main.
sStartState probeStartState() {
    sStartState state;
    state.emptyText = zemCore::emptyString().toStdString();
    state.lastTypeName = zemCore::numericTypeNames().back().toStdString();
    state.leftWord = zemCore::leftSideWord().toStdString();
    state.rightWord = zemCore::rightSideWord().toStdString();
    state.emptyVersionHasComponents = !zemCore::emptyVersion().isEmpty();
    // Joins both bounds into one text, "3.2-3.6", so a single comparison covers the pair.
    state.datasetVersions = (zemCore::lowestDatasetVersion().toString(0) + "-" +
                             zemCore::highestDatasetVersion().toString(0)).toStdString();
    state.identityTranslation = identityRigidBodyTransform().getTranslation();
    state.hasLastException = zemCore::cApplication::getLastException().has_value();
    state.errorEventHasListeners = zemCore::cErrorProducer::globalErrorEvent().hasListeners();
    // An empty locale code means that no application locale has been set.
    state.localeOverridden = !zemCore::detail::applicationLocale().getCode().isEmpty();
    return state;
}

// Initialised by a function call, so the probe runs during static initialisation. No assertion is
// made there; the first test does the comparing.
const sStartState gStartState = probeStartState();

}  // namespace

TEST(ProcessConstantsTest, HoldTheirValuesAndSlotsAreEmptyBeforeMain) {
    EXPECT_EQ(gStartState.emptyText, "");
    EXPECT_EQ(gStartState.lastTypeName, "double");
    EXPECT_EQ(gStartState.leftWord, "Left");
    EXPECT_EQ(gStartState.rightWord, "Right");
    EXPECT_FALSE(gStartState.emptyVersionHasComponents);
    EXPECT_EQ(gStartState.datasetVersions, "3.2-3.6");
    EXPECT_EQ(gStartState.identityTranslation, ZeroVector);
    EXPECT_FALSE(gStartState.hasLastException);
    EXPECT_FALSE(gStartState.errorEventHasListeners);
    EXPECT_FALSE(gStartState.localeOverridden);
}

TEST(ProcessConstantsTest, ColoursHoldTheirComponents) {
    struct sFloatCase { const char* name; Color4<float> color; std::array<float, 4> expected; };
    const sFloatCase floats[] = {
        {"transparent", TransparentColor4f, {0, 0, 0, 0}}, {"white", WhiteColor4f, {1, 1, 1, 1}},
        {"black", BlackColor4f, {0, 0, 0, 1}},             {"red", RedColor4f, {1, 0, 0, 1}},
        {"green", GreenColor4f, {0, 1, 0, 1}},             {"blue", BlueColor4f, {0, 0, 1, 1}},
        {"magenta", MagentaColor4f, {1, 0, 1, 1}},
    };
    for (const auto& row : floats) {
        SCOPED_TRACE(row.name);
        const auto& [red, green, blue, alpha] = row.expected;
        EXPECT_EQ(row.color, (Color4<float>{red, green, blue, alpha}));
    }

    struct sByteCase { const char* name; Color4<unsigned char> color; std::array<int, 4> expected; };
    const sByteCase bytes[] = {
        {"transparent", TransparentColor4ub, {0, 0, 0, 0}}, {"black", BlackColor4ub, {0, 0, 0, 255}},
        {"white", WhiteColor4ub, {255, 255, 255, 255}},     {"red", RedColor4ub, {255, 0, 0, 255}},
        {"yellow", YellowColor4ub, {255, 255, 0, 255}},     {"green", GreenColor4ub, {0, 255, 0, 255}},
        {"cyan", CyanColor4ub, {0, 255, 255, 255}},         {"blue", BlueColor4ub, {0, 0, 255, 255}},
        {"magenta", MagentaColor4ub, {255, 0, 255, 255}},
    };
    for (const auto& row : bytes) {
        SCOPED_TRACE(row.name);
        // Widened to int so that the components match the table's type and a failure shows them as
        // plain numbers.
        const std::array<int, 4> actual = {row.color.red, row.color.green, row.color.blue, row.color.alpha};
        EXPECT_EQ(actual, row.expected);
    }

    EXPECT_EQ(RedColor3f, (Color3<float>{1.0f, 0.0f, 0.0f}));
}

TEST(ProcessConstantsTest, ZeroValuesAxesAndIdentityTransform) {
    EXPECT_EQ(ZeroRectanglei, (Rectangle<int>{0, 0, 0, 0}));
    EXPECT_EQ(ZeroRectanglef, (Rectangle<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ZeroDimension2i, (Dimension2<int>{0, 0}));
    EXPECT_EQ(ZeroPoint2i, (Point2<int>{0, 0}));

    // The zero components of the negated axis are negative zeros.
    EXPECT_TRUE(std::signbit(NegativeZAxis.x));
    EXPECT_TRUE(std::signbit(NegativeZAxis.y));
    EXPECT_EQ(NegativeZAxis.z, -1.0f);
    EXPECT_EQ(XAxis, (Vector3<float>{1.0f, 0.0f, 0.0f}));

    const RigidBodyTransformT<float>& identity = identityRigidBodyTransform();
    // Equal addresses show that each call returns the same shared object and not a fresh one.
    EXPECT_EQ(&identity, &identityRigidBodyTransform());
    EXPECT_EQ(identity.getTranslation(), ZeroVector);
    const Quaternion& rotation = identity.getRotation();
    // The order is x, y, z, w, so the identity rotation has its 1 in the last place.
    EXPECT_EQ((std::array<float, 4>{rotation.x, rotation.y, rotation.z, rotation.w}),
              (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(identity.getTolerance(), 0.0f);
}

TEST(ProcessConstantsTest, TextsAndVersions) {
    EXPECT_TRUE(zemCore::emptyString().isEmpty());
    // Being empty and having storage are checked separately: the shared empty string has to
    // satisfy both.
    EXPECT_TRUE(zemTest::hasStorage(zemCore::emptyString()));
    EXPECT_EQ(&zemCore::emptyString(), &zemCore::emptyString());

    std::vector<std::string> names;
    for (const cString& name : zemCore::numericTypeNames()) names.push_back(name.toStdString());
    // The order counts as well as the names: the start-up probe takes the last entry and expects
    // "double".
    EXPECT_EQ(names, (std::vector<std::string>{"char", "uchar", "short", "ushort", "int", "uint", "float", "double"}));

    struct sVersionCase { const char* name; const cVersion& version; const char* text; };
    const sVersionCase versions[] = {
        {"web request", zemCore::webRequestVersion(), "1.1"},
        {"lowest pins file", zemCore::lowestPinsFileVersion(), "1.0"},
        {"highest pins file", zemCore::highestPinsFileVersion(), "1.0"},
        {"lowest dataset", zemCore::lowestDatasetVersion(), "3.2"},
        {"highest dataset", zemCore::highestDatasetVersion(), "3.6"},
        {"empty", zemCore::emptyVersion(), ""},
    };
    // The empty version must print as an empty text, not as zeros such as "0.0".
    for (const auto& row : versions) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.version.toString(0).toStdString(), row.text);
    }
}

TEST(ProcessConstantsTest, SideWordsShowEnglishAndKeepOtherLanguages) {
    EXPECT_EQ(zemCore::leftSideWord().toStdString(), "Left");
    EXPECT_EQ(zemCore::leftSideWord().getText(zemCore::languageEnglish).toStdString(), "Left");
    EXPECT_EQ(zemCore::rightSideWord().getText(zemCore::languageEnglish).toStdString(), "Right");

    // The application stores the interface language's word; what is shown
    // stays English.
    zemCore::rightSideWord().setText(zemCore::languageSpanishMexico, cString(u"Derecha"));
    EXPECT_EQ(zemCore::rightSideWord().getText(zemCore::languageSpanishMexico).toStdString(), "Derecha");
    EXPECT_EQ(zemCore::rightSideWord().toStdString(), "Right");
    // Replaces the stored word with an empty string, so that "Derecha" does not leak into tests
    // that run afterwards.
    zemCore::rightSideWord().setText(zemCore::languageSpanishMexico, cString());
}
