/*
 * Checks the starting values of a face render option and the words its culling and lighting appear
 * as. One table of raw numbers drives both text outputs, describe and the property list, so the
 * two must agree on the names.
 */
#include "scene/nodes/cFaceRenderOption.h"

#include "core/text/cString.h"
#include "scene/nodes/tests/AppearanceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zemCore::cString;
using zemGraphics::cFaceRenderOption;
using zemGraphics::FaceCulling;
using zemGraphics::FaceLighting;

TEST(cFaceRenderOptionTest, StartsWithoutCullingAndFrontLit) {
    const auto option = cFaceRenderOption::create();
    EXPECT_EQ(option->nodeType(), zemGraphics::NodeType::FaceRenderOption);
    EXPECT_EQ(option->faceCulling, FaceCulling::None);
    EXPECT_EQ(option->faceLighting, FaceLighting::Front);
}

// Unlit faces dump as "Off", not as lit on both sides.
TEST(cFaceRenderOptionTest, DumpsCullingAndLighting) {
    // The last row shows the fallback: 9 yields the same words as 2, "None" and "Both", so an
    // unexpected number still gives readable text.
    const struct {
        std::int32_t culling, lighting;
        const char* cullingName;
        const char* lightingName;
    } cases[] = {{0, 0, "CW", "Off"}, {1, 1, "CCW", "Front"}, {2, 2, "None", "Both"}, {9, 9, "None", "Both"}};
    for (const auto& c : cases) {
        // Names the pair of numbers in a failure message, since all rows share the same
        // assertions.
        SCOPED_TRACE(testing::Message() << c.culling << " " << c.lighting);
        cFaceRenderOption option{cString()};
        option.faceCulling = static_cast<FaceCulling>(c.culling);
        option.faceLighting = static_cast<FaceLighting>(c.lighting);
        // The prefix is repeated on each line. For the row 1, 1 the text is ">  faceCulling: CCW",
        // a line break, then ">  faceLighting: Front".
        EXPECT_EQ(option.describe(">", cString("\n")).toStdString(),
                  std::string(">  faceCulling: ") + c.cullingName + "\n>  faceLighting: " + c.lightingName);
        EXPECT_EQ(sceneTest::ownProperties(option),
                  (std::vector<std::string>{std::string("faceCulling=") + c.cullingName,
                                            std::string("faceLighting=") + c.lightingName}));
    }
}
