/*
 * Checks the defaults of the render option node and how its mode, line width and point size appear
 * in the two text dumps.
 */
#include "scene/nodes/cRenderOption.h"

#include "core/text/cString.h"
#include "scene/nodes/tests/AppearanceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zemCore::cString;
using zemGraphics::cRenderOption;
using zemGraphics::RenderMode;

TEST(cRenderOptionTest, StartsKeepingEverythingInForce) {
    const auto option = cRenderOption::create();
    EXPECT_EQ(option->nodeType(), zemGraphics::NodeType::RenderOption);
    EXPECT_EQ(option->renderMode, RenderMode::Keep);
    EXPECT_EQ(option->depthFunction, zemGraphics::DepthFunction::Keep);
    EXPECT_EQ(option->depthWrite, zemGraphics::DepthWrite::Keep);
    EXPECT_EQ(option->LineWidth, 0.0f);
    EXPECT_EQ(option->PointSize, 0.0f);
    // The setter writes the same public field that is read directly on the next line.
    option->setDepthFunction(zemGraphics::DepthFunction::Always);
    EXPECT_EQ(option->depthFunction, zemGraphics::DepthFunction::Always);
}

TEST(cRenderOptionTest, DumpsModeWidthAndSize) {
    // Modes 0 and 7 have no name of their own here and are dumped as "Polygonal", the name of mode
    // 1.
    const struct {
        std::int32_t mode;
        const char* name;
    } cases[] = {{0, "Polygonal"}, {1, "Polygonal"}, {2, "Lines"}, {3, "Points"}, {4, "LinePoints"}, {7, "Polygonal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        cRenderOption option{cString()};
        option.renderMode = static_cast<RenderMode>(c.mode);
        option.LineWidth = 1.5f;
        option.PointSize = 3.0f;
        // The two dumps format numbers differently: describe gives 1.5 and 3.0, the properties
        // give six decimals. The description also ends without a line break.
        EXPECT_EQ(option.describe("", cString("\n")).toStdString(),
                  std::string("  renderMode: ") + c.name + "\n  LineWidth: 1.5\n  PointSize: 3.0");
        EXPECT_EQ(sceneTest::ownProperties(option),
                  (std::vector<std::string>{std::string("renderMode=") + c.name, "LineWidth=1.500000",
                                            "PointSize=3.000000"}));
    }
}
