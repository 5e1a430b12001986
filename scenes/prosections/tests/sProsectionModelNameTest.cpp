/*
 * Checks how a model's file name alone settles whether it is encrypted, which reader takes it and
 * what its cache file is called. Each table row is built into an sProsectionModelName, whose
 * members are compared with the row's; no file is opened.
 */
#include "scenes/prosections/sProsectionModelName.h"

#include <gtest/gtest.h>

namespace {

using zemVolumeApp::ProsectionModelKind;

// The name comes first, the other members are the expected results. The reading name is the name
// without a trailing ".enc", and its ending picks the reader.
struct sModelNameCase {
    const char* name;
    bool encrypted;
    const char* readingName;
    ProsectionModelKind kind;
    const char* cacheName;
};

class cProsectionModelNameTest : public testing::TestWithParam<sModelNameCase> {};

TEST_P(cProsectionModelNameTest, DecidesReaderAndCacheFromTheName) {
    const sModelNameCase& row = GetParam();
    const zemVolumeApp::sProsectionModelName name{zemCore::cString(row.name)};
    EXPECT_EQ(name.encrypted, row.encrypted);
    EXPECT_EQ(name.readingName, zemCore::cString(row.readingName));
    EXPECT_EQ(name.kind, row.kind);
    EXPECT_EQ(name.cacheName, zemCore::cString(row.cacheName));
}

// Endings match in any case but keep their spelling: "leg.Ply.Enc" loses ".Enc", reads as
// "leg.Ply" with the PLY reader and caches as "leg.pms". An unknown ending such as ".stl" falls to
// the OBJ reader.
INSTANTIATE_TEST_SUITE_P(
    Names, cProsectionModelNameTest,
    testing::Values(sModelNameCase{"spine.ply", false, "spine.ply", ProsectionModelKind::Ply, "spine.pms"},
                    sModelNameCase{"heart.obj", false, "heart.obj", ProsectionModelKind::Obj, "heart.pms"},
                    sModelNameCase{"heart.obj.enc", true, "heart.obj", ProsectionModelKind::Obj, "heart.pms"},
                    sModelNameCase{"skull.OBJ.ENC", true, "skull.OBJ", ProsectionModelKind::Obj, "skull.pms"},
                    sModelNameCase{"arm.IV", false, "arm.IV", ProsectionModelKind::Inventor, "arm.pms"},
                    sModelNameCase{"leg.Ply.Enc", true, "leg.Ply", ProsectionModelKind::Ply, "leg.pms"},
                    sModelNameCase{"lung.stl", false, "lung.stl", ProsectionModelKind::Obj, "lung.pms"},
                    // No ".": the OBJ reader, and a cache of no name.
                    sModelNameCase{"model", false, "model", ProsectionModelKind::Obj, ".pms"},
                    sModelNameCase{"enc", false, "enc", ProsectionModelKind::Obj, ".pms"},
                    sModelNameCase{".enc", true, "", ProsectionModelKind::Obj, ".pms"},
                    sModelNameCase{"a.enc", true, "a", ProsectionModelKind::Obj, ".pms"},
                    sModelNameCase{"parts/knee.ply", false, "parts/knee.ply", ProsectionModelKind::Ply,
                                   "parts/knee.pms"}));

}  // namespace
