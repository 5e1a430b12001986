/*
 * Checks when a cTranslation reports a change of its vector, and how the node prints itself. The
 * first test runs a table of value pairs through a fresh node each and counts the calls of its
 * change listener; the second follows one node from its initial state through a change, reading it
 * back as text, as property pairs and through its axes.
 */
#include "scene/nodes/cTranslation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using zemCore::cString;
using zemGraphics::cTranslation;
using zemMath::Vector3;

TEST(cTranslationTest, OnlyAChangeBeyondTheRelativeEpsilonIsAnnounced) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* label;
        Vector3<float> current;
        Vector3<float> proposed;
        bool announced;
    } cases[] = {
        {"the next float above 1000", {0, 0, 1000}, {0, 0, std::nextafter(1000.0f, 2000.0f)}, false},
        {"two floats above 1000", {0, 0, 1000}, {0, 0, std::nextafter(std::nextafter(1000.0f, 2000.0f), 2000.0f)},
         true},
        {"a tiny value at 0", {0, 0, 0}, {0, 0, 1e-30f}, true},
        {"the same value", {1, 2, 3}, {1, 2, 3}, false},
        {"not a number", {0, 0, 0}, {nan, 0, 0}, true},
        {"another axis", {0, 0, 1000}, {1, 0, 1000}, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        const auto node = cTranslation::create();
        // The starting value is set before the listener is added, so this change is not counted.
        node->setTranslation(row.current);
        int announced = 0;
        node->translationChanged.addListener(1, [&](cTranslation& changed) {
            EXPECT_EQ(&changed, node.get());
            ++announced;
        });
        node->setTranslation(row.proposed);
        EXPECT_EQ(announced, row.announced ? 1 : 0);
        const Vector3<float>& kept = row.announced ? row.proposed : row.current;
        // Only z is compared: the not-a-number row carries its NaN in x, and a NaN compares
        // unequal even to itself.
        EXPECT_EQ(node->translation().z, kept.z);
    }
}

TEST(cTranslationTest, ANewTranslationIsZeroWithHiddenAxesAndDumpsOneLine) {
    const auto node = cTranslation::create(cString("offset"));
    EXPECT_EQ(node->nodeType(), zemGraphics::NodeType::Translation);
    EXPECT_EQ(node->describe("\t", cString("\n")).toStdString(), "\t  translation:  (0.000, 0.000, 0.000)");
    // As a float, -0.0005 lies slightly beyond the halfway point, so three decimals give -0.001.
    node->setTranslation(Vector3<float>(1.0f, -0.0005f, 2.25f));
    EXPECT_EQ(node->describe("", cString("\n")).toStdString(), "  translation:  (1.000, -0.001, 2.250)");
    const auto pairs = node->properties(false);
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(pairs.back().first.toStdString(), "translation");
    EXPECT_EQ(pairs.back().second.toStdString(), "(1.000, -0.001, 2.250)");

    const auto& axes = node->axes();
    EXPECT_FALSE(axes.isEnabled());
    EXPECT_EQ(axes.length, 0.0f);
    EXPECT_EQ(axes.thickness, 2.0f);
    EXPECT_FALSE(axes.positiveOnly);
}

}  // namespace
