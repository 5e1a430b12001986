#include "scene/nodes/cShaderProgram.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "scene/nodes/cNodeContextObject.h"
#include "scene/nodes/cTexture.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using zemCore::cExceptionBase;
using zemCore::cString;
using zemGraphics::cShaderProgram;
using zemGraphics::ShaderArgument;
using zemGraphics::ShaderArgumentType;

namespace {

// A compiled program stand-in that counts its releases.
class cCountingContextObject : public zemGraphics::cNodeContextObject {
public:
    // Only counts and ignores the key, so the same object can be attached again after a release
    // and the count goes on.
    void release(int contextKey) override { ++releases; }
    int releases = 0;
};

// The message of the cExceptionBase that the call throws, or "no throw".
template <typename Call>
std::string failureOf(Call&& call) {
    // Catches just the project's exception type; any other exception leaves the helper and fails
    // the test instead of being taken for a message.
    try {
        call();
    } catch (const cExceptionBase& e) {
        return e.message.toStdString();
    }
    return "no throw";
}

// "name:type:rows:columns" of every argument, in order.
std::vector<std::string> argumentTable(const cShaderProgram& program) {
    // Flattens the table into strings so that order, type number and shape are compared in one
    // step. The values are not part of it, so tests that care about them must read them
    // separately.
    std::vector<std::string> table;
    for (std::uint64_t i = 0; i < program.arguments().count(); ++i) {
        const ShaderArgument& a = program.arguments().at(i);
        table.push_back(a.name.toStdString() + ":" + std::to_string(static_cast<int>(a.type)) + ":" +
                        std::to_string(a.rows) + ":" + std::to_string(a.columns));
    }
    return table;
}

// The programs of the system: the plane clipping and the slice mask.
void addSystemArguments(cShaderProgram& program) {
    // The four calls cover the three types and both a single value and a block: 3 rows by 10
    // columns give clipPlanePositions 30 words.
    program.addArgument(cString("clipPlaneCount"), ShaderArgumentType::Int, 1, 1);
    program.addArgument(cString("clipPlanePositions"), ShaderArgumentType::Float, 3, 10);
    program.addArgument(cString("showVisibleOnly"), ShaderArgumentType::UInt, 1, 1);
    program.addArgument(cString("highlightAlpha"), ShaderArgumentType::Float, 1, 1);
}

}  // namespace

TEST(cShaderProgramTest, StartsEmpty) {
    const cShaderProgram program("maskShader");
    EXPECT_EQ(program.name().toStdString(), "maskShader");
    EXPECT_EQ(program.nodeType(), zemGraphics::NodeType::ShaderProgram);
    EXPECT_TRUE(program.pixelShaderText().isEmpty());
    EXPECT_TRUE(program.vertexShaderText().isEmpty());
    EXPECT_TRUE(program.geometryShaderText.isEmpty());
    EXPECT_TRUE(program.compileMessages().isEmpty());
    EXPECT_EQ(program.arguments().count(), 0u);
    EXPECT_TRUE(program.textureBindings().empty());
    EXPECT_TRUE(program.defines().empty());
    EXPECT_FALSE(program.unexpandedTexts);
}

TEST(cShaderProgramTest, ArgumentsKeepTheirOrderShapeAndZeroValues) {
    cShaderProgram program("clip");
    addSystemArguments(program);
    EXPECT_EQ(argumentTable(program), (std::vector<std::string>{"clipPlaneCount:1:1:1", "clipPlanePositions:0:3:10",
                                                                "showVisibleOnly:2:1:1", "highlightAlpha:0:1:1"}));
    // Starts at a value the lookup cannot return for this argument, so the 30 below shows that the
    // call wrote it.
    std::int32_t count = -1;
    const ShaderArgument* positions = program.argument(cString("clipPlanePositions"), count);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(count, 30);
    // The storage is one 32-bit word per element, whatever the type, and starts at zero, so an
    // argument that was never set has defined contents.
    EXPECT_EQ(positions->values, std::vector<std::uint32_t>(30, 0u));
}

// Lookups ignore case and the first equal name wins; the values written
// through the pointer are the argument's own.
TEST(cShaderProgramTest, ArgumentLookupIgnoresCase) {
    cShaderProgram program("mask");
    addSystemArguments(program);
    const struct {
        const char* asked;
        const char* found;
        std::int32_t count;
    } cases[] = {{"highlightAlpha", "highlightAlpha", 1},
                 {"HIGHLIGHTALPHA", "highlightAlpha", 1},
                 {"clipplanepositions", "clipPlanePositions", 30},
                 {"ClipPlaneCount", "clipPlaneCount", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        std::int32_t count = 0;
        ShaderArgument* argument = program.argument(cString(c.asked), count);
        ASSERT_NE(argument, nullptr);
        // The name found keeps the spelling it was added with, not the spelling of the request.
        EXPECT_EQ(argument->name.toStdString(), c.found);
        EXPECT_EQ(count, c.count);
    }
    std::int32_t count = 0;
    // Float values are stored as their bit pattern, because the words are unsigned integers;
    // assigning 0.5f directly would convert it to 0.
    program.argument(cString("HighlightAlpha"), count)->values[0] = 0x3F000000u;  // 0.5f
    // A second lookup with another spelling must reach the same storage, not a copy.
    EXPECT_EQ(program.argument(cString("highlightalpha"), count)->values[0], 0x3F000000u);
}

TEST(cShaderProgramTest, UnknownArgumentThrowsAndLeavesTheCountAlone) {
    cShaderProgram program("mask");
    addSystemArguments(program);
    // An arbitrary start value that must survive: the lookup throws before it touches the count.
    std::int32_t count = 77;
    EXPECT_EQ(failureOf([&] { program.argument(cString("lowerColorLevel"), count); }),
              "Unknown argument 'lowerColorLevel'.");
    EXPECT_EQ(count, 77);
    EXPECT_EQ(argumentTable(program).size(), 4u);
}

// A failing addArgument leaves the arguments, and the values already
// written into them, as they were.
TEST(cShaderProgramTest, FailingAddArgumentChangesNothing) {
    cShaderProgram program("clip");
    addSystemArguments(program);
    std::int32_t count = 0;
    // A marker value, read back after each failing call. argumentTable shows names and shapes only
    // and would miss values that were reset.
    program.argument(cString("clipPlaneCount"), count)->values[0] = 3;
    const std::vector<std::string> before = argumentTable(program);
    // The duplicate check ignores case and shape: CLIPPLANECOUNT with 3 by 2 still clashes with
    // the 1 by 1 argument, and the message quotes the name as it was passed. The size check must
    // work in more than 32 bits, since 65536 × 65536 would otherwise look like 0 and be accepted.
    // For "wide", 2 × 0x40000000 is 2147483648, one more than the signed count can hold.
    const struct {
        const char* name;
        std::uint32_t rows, columns;
        const char* message;
    } cases[] = {
        {"clipPlaneCount", 1, 1, "Attempt to add duplicate argument 'clipPlaneCount'."},
        {"CLIPPLANECOUNT", 3, 2, "Attempt to add duplicate argument 'CLIPPLANECOUNT'."},
        // 65536 × 65536 wraps to 0 in 32 bits; 2^31 words do not fit the count.
        {"huge", 65536, 65536, "Shader argument 'huge' is too large."},
        {"wide", 2, 0x40000000u, "Shader argument 'wide' is too large."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { program.addArgument(cString(c.name), ShaderArgumentType::Float, c.rows, c.columns); }),
                  c.message);
        EXPECT_EQ(argumentTable(program), before);
        EXPECT_EQ(program.argument(cString("clipPlaneCount"), count)->values[0], 3u);
    }
    // An empty shape is no failure: it has no words to upload.
    program.addArgument(cString("empty"), ShaderArgumentType::Float, 0, 5);
    EXPECT_EQ(program.argument(cString("empty"), count)->values.size(), 0u);
    EXPECT_EQ(count, 0);
}

TEST(cShaderProgramTest, NewTextReleasesTheCompiledProgram) {
    auto program = std::make_shared<cShaderProgram>("p");
    program->setPixelShaderText(cString("float4 ShaderL() {}"));
    auto compiled = std::make_shared<cCountingContextObject>();
    program->setContextObject(compiled);

    // Setting the text already held is no change and keeps the compiled program, which spares a
    // needless rebuild.
    program->setPixelShaderText(cString("float4 ShaderL() {}"));
    EXPECT_EQ(program->contextObject(), compiled);
    EXPECT_EQ(compiled->releases, 0);

    // One added space is enough: the texts are compared as they are, without regard to whether the
    // code means the same.
    program->setPixelShaderText(cString("float4 ShaderL() { }"));
    EXPECT_EQ(program->contextObject(), nullptr);
    EXPECT_EQ(compiled->releases, 1);
    EXPECT_EQ(program->pixelShaderText().toStdString(), "float4 ShaderL() { }");

    // Attaches the same object again, so the releases keep adding up: 1 from the pixel text above,
    // 2 after the vertex text below.
    program->setContextObject(compiled);
    program->setVertexShaderText(cString(""));  // equal to the empty text held
    EXPECT_EQ(program->contextObject(), compiled);
    program->setVertexShaderText(cString("VertexOut ShaderL() {}"));
    EXPECT_EQ(program->contextObject(), nullptr);
    EXPECT_EQ(compiled->releases, 2);
}

TEST(cShaderProgramTest, EveryCompileReportsItsMessages) {
    cShaderProgram program("p");
    std::vector<std::string> heard;
    // The event passes the program itself along with the messages, so one listener could serve
    // several programs.
    program.compileMessagesChanged.addListener(1, [&](cShaderProgram* p, const cString& messages) {
        EXPECT_EQ(p, &program);
        heard.push_back(messages.toStdString());
    });
    program.setCompileMessages(cString("warning X3206"));
    // Unlike the shader texts, an equal message is still announced: a listener hears once per
    // call, even when the text did not change.
    program.setCompileMessages(cString("warning X3206"));
    EXPECT_EQ(heard, (std::vector<std::string>{"warning X3206", "warning X3206"}));
    EXPECT_EQ(program.compileMessages().toStdString(), "warning X3206");
}

TEST(cShaderProgramTest, TextureBindingsKeepEveryCallInOrder) {
    cShaderProgram program("p");
    const auto mask = zemGraphics::cTexture::create();
    const auto colors = zemGraphics::cTexture::create();
    program.addTexture(2, cString("maskTexture"), mask);
    // addTexture never replaces: both calls name unit 2 and both bindings stay, in the order of
    // the calls. setTexture is the call that leaves a unit with one.
    program.addTexture(2, cString("maskSelectionTexture"), colors);
    ASSERT_EQ(program.textureBindings().size(), 2u);
    EXPECT_EQ(program.textureBindings()[0].texture, mask);
    EXPECT_EQ(program.textureBindings()[0].name.toStdString(), "maskTexture");
    EXPECT_EQ(program.textureBindings()[1].texture, colors);
    EXPECT_EQ(program.textureBindings()[1].unit, 2);
}

// The unit's first binding is replaced where it stands and its later ones
// go; other units keep theirs and their order.
TEST(cShaderProgramTest, SetTextureLeavesTheUnitOneBindingInPlace) {
    cShaderProgram program("p");
    const auto first = zemGraphics::cTexture::create();
    const auto other = zemGraphics::cTexture::create();
    const auto second = zemGraphics::cTexture::create();
    const auto third = zemGraphics::cTexture::create();
    // No binding for unit 2 exists yet, so setTexture appends one.
    program.setTexture(2, cString("selection"), first);
    ASSERT_EQ(program.textureBindings().size(), 1u);
    program.addTexture(1, cString("mask"), other);
    program.addTexture(2, cString("stale"), first);
    // Before this call the units stand as 2, 1, 2. The first entry takes the new texture, the
    // stale third one is dropped and unit 1 stays second, which leaves 2, 1.
    program.setTexture(2, cString("selection"), second);
    ASSERT_EQ(program.textureBindings().size(), 2u);
    EXPECT_EQ(program.textureBindings()[0].texture, second);
    EXPECT_EQ(program.textureBindings()[0].unit, 2);
    EXPECT_EQ(program.textureBindings()[0].name.toStdString(), "selection");
    EXPECT_EQ(program.textureBindings()[1].texture, other);
    // Unit 3 is new, so its binding goes to the end and the earlier positions do not move.
    program.setTexture(3, cString("table"), third);
    ASSERT_EQ(program.textureBindings().size(), 3u);
    EXPECT_EQ(program.textureBindings()[2].texture, third);
    EXPECT_EQ(program.textureBindings()[2].unit, 3);
}

TEST(cShaderProgramTest, DumpsNoProgram) {
    cShaderProgram program("p");
    program.setPixelShaderText(cString("x"));
    // The text is the same even with a pixel shader set: the indent, one space and the words,
    // without the line break that was passed in.
    EXPECT_EQ(program.describe("\t\t", cString("\n")).toStdString(), "\t\t No program");
    // The qualified call bypasses virtual dispatch and asks the base directly, so equal sizes show
    // that the program adds no pairs of its own.
    EXPECT_EQ(program.properties(true).size(), program.cNode::properties(true).size());
}
