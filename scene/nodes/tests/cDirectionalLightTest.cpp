/*
 * Pins down how a directional light starts, when it notifies listeners and how it is written out
 * as text. Each test builds its own light, so no state passes between them. Intensities go through
 * setters that compare before they fire propertyChanged, while color and direction are written
 * directly as fields.
 */
#include "scene/nodes/cDirectionalLight.h"

#include "core/text/cString.h"
#include "scene/nodes/tests/AppearanceTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using zemCore::cString;
using zemGraphics::cDirectionalLight;
using zemGraphics::cLight;

TEST(cDirectionalLightTest, StartsAsAWhiteLightAlongZ) {
    const cDirectionalLight light("default_headlight");
    EXPECT_EQ(light.name().toStdString(), "default_headlight");
    EXPECT_EQ(light.nodeType(), zemGraphics::NodeType::DirectionalLight);
    EXPECT_EQ(light.color, zemMath::Color3<float>(1, 1, 1));
    EXPECT_EQ(light.diffuseIntensity(), 0.8f);
    EXPECT_EQ(light.specularIntensity(), 1.0f);
    EXPECT_EQ(light.direction, zemMath::Vector3<float>(0, 0, 1));
}

TEST(cDirectionalLightTest, IntensitySettersFireOnlyOnAChange) {
    cDirectionalLight light{cString()};
    std::vector<unsigned> fired;
    light.propertyChanged.addListener(1, [&fired](cLight*, unsigned property) { fired.push_back(property); });
    // Both calls repeat the starting values, 0.8 and 1.0, so the setters find no difference and
    // stay silent.
    light.setDiffuseIntensity(0.8f);
    light.setSpecularIntensity(1.0f);
    EXPECT_TRUE(fired.empty());
    light.setDiffuseIntensity(0.5f);
    light.setSpecularIntensity(0.25f);
    // NaN is unequal to everything, itself included, so the second call counts as a change too.
    // That makes one diffuse and three specular events.
    light.setSpecularIntensity(std::numeric_limits<float>::quiet_NaN());
    light.setSpecularIntensity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(fired, (std::vector<unsigned>{cLight::DiffuseIntensity, cLight::SpecularIntensity,
                                            cLight::SpecularIntensity, cLight::SpecularIntensity}));
    light.color = {0.5f, 0.5f, 0.5f};  // a plain setting
    EXPECT_EQ(fired.size(), 4u);
}

TEST(cDirectionalLightTest, DumpsTheDirectionOnALineOfItsOwn) {
    cDirectionalLight light{cString()};
    light.direction = {0, -1, 0.5f};
    light.setDiffuseIntensity(0.5f);
    // The separator passed in stands between the lines only, so the last line ends without one.
    EXPECT_EQ(light.describe("", cString("\r\n")).toStdString(),
              "  color:  (1.000, 1.000, 1.000)\r\n"
              "  diffuseIntensity:  0.500\r\n"
              "  specularIntensity: 1.000\r\n"
              "  direction:  (0.000, -1.000, 0.500)");
    // Here the scalar intensities carry six decimals, while describe gives them three. Vectors and
    // colours have three in both.
    EXPECT_EQ(sceneTest::ownProperties(light),
              (std::vector<std::string>{"color=(1.000, 1.000, 1.000)", "diffuseIntensity=0.500000",
                                        "specularIntensity=1.000000", "direction=(0.000, -1.000, 0.500)"}));
}
