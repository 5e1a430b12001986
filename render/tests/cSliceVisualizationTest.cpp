/*
 * Checks a textured slice that can be drawn in two branches and picked with a segment. The
 * constructor builds both branches over a shared transform, shader and rectangle, while each
 * branch has its own material, switch and render option, so display modes can differ. Settings are
 * plain fields or setters whose values reach the shader's arguments when the program's activated
 * event fires; the tests fire it by hand and need no renderer. Picking turns a segment into a
 * pixel of the label image, or of the colour image while the label image is a placeholder, and
 * that pixel is then looked up as a label.
 */
#include "render/cSliceVisualization.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cSwitch.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace zemGraphics;
using zemCore::cString;
using zemMath::Point2;
using zemMath::Vector3;
using zemImaging::cImage;

namespace {

using Pixel = Point2<std::int32_t>;

// Makes a 16-bit grey image, one label per pixel. The labels are given row by row and must not
// outnumber width times height, since the copy does not check.
std::shared_ptr<cImage> labelImage(unsigned width, unsigned height, const std::vector<std::uint16_t>& labels = {}) {
    auto image = std::make_shared<cImage>(zemMath::Dimension2<unsigned>{width, height}, zemImaging::PixelFormat::Grey,
                                          zemImaging::componentType16Bit, nullptr);
    if (!labels.empty()) std::memcpy(image->data(), labels.data(), labels.size() * sizeof(std::uint16_t));
    return image;
}

// Each call makes a texture with an image of its own, so two tables can be told apart by identity
// and by whose change event fires.
std::shared_ptr<cTexture> tableTexture() {
    return std::make_shared<cTexture>(
        std::make_shared<cImage>(zemMath::Dimension2<unsigned>{256, 1}, zemImaging::PixelFormat::Grey,
                                 zemImaging::componentType8Bit, nullptr),
        cString("table"));
}

std::string nameOf(const std::shared_ptr<cNode>& node) { return node->name().toStdString(); }

// The words the program's argument holds.
std::vector<std::uint32_t> wordsOf(cShaderProgram& program, const char* name) {
    // The lookup wants a variable for the count, which is not used here. The result is
    // dereferenced at once, so the name must be one of the program's arguments.
    std::int32_t count = 0;
    return program.argument(cString(name), count)->values;
}

float floatOf(cShaderProgram& program, const char* name) {
    // Arguments are kept as 32-bit words, so the bits are reinterpreted, not converted: the word
    // 0x3F400000 reads as 0.75.
    return std::bit_cast<float>(wordsOf(program, name).at(0));
}

TEST(cSliceVisualizationTest, BuildsBothBranchesOverSharedNodesInTexturedMode) {
    cSliceVisualization slice(cString(""), cString("2"));
    // The constructor's second text becomes the stem of both branch names.
    EXPECT_EQ(nameOf(slice.branches[0]), "2-color");
    EXPECT_EQ(nameOf(slice.branches[1]), "2-image");
    for (std::size_t k = 0; k < cSliceVisualization::branchCount; ++k) {
        SCOPED_TRACE(k);
        const auto& branch = slice.branches[k];
        // The checks below index children 0 to 5, so a wrong count has to end the test here.
        ASSERT_EQ(branch->childCount(), 6u);
        EXPECT_EQ(branch->child(0), slice.transform);
        EXPECT_EQ(branch->child(1), slice.materials[k]);
        EXPECT_EQ(branch->child(3), slice.switches[k]);
        EXPECT_EQ(branch->child(4), slice.renderOptions[k]);
        // Shared between the branches.
        EXPECT_EQ(branch->child(2), slice.branches[0]->child(2));
        // Comparing with branch 0 says nothing for k = 0; it is the round with k = 1 that proves
        // the node is shared.
        EXPECT_EQ(branch->child(5), slice.branches[0]->child(5));
        const auto unlit = std::dynamic_pointer_cast<cFaceRenderOption>(branch->child(2));
        ASSERT_TRUE(unlit);
        EXPECT_EQ(unlit->faceLighting, FaceLighting::Off);
        EXPECT_EQ(unlit->faceCulling, FaceCulling::None);
        const auto rectangle = std::dynamic_pointer_cast<cRectangle>(branch->child(5));
        ASSERT_TRUE(rectangle);
        EXPECT_EQ(nameOf(rectangle), "Slice Visualization Rectangle");
        // Half extents of 0.5 make the rectangle run from -0.5 to 0.5 in its own frame, the range
        // pickPixel measures in.
        EXPECT_EQ(rectangle->halfExtents, (zemMath::Vector2<float>{0.5f, 0.5f}));

        const auto& switchNode = slice.switches[k];
        ASSERT_EQ(switchNode->childCount(), 3u);
        // Lighting on both faces sits inside the switch, while the unlit option stands before it
        // in the branch. With the switch at None only the unlit option is left.
        const auto bothLit = std::dynamic_pointer_cast<cFaceRenderOption>(switchNode->child(0));
        ASSERT_TRUE(bothLit);
        EXPECT_EQ(bothLit->faceLighting, FaceLighting::Both);
        EXPECT_EQ(switchNode->child(1), slice.maskShader);
        EXPECT_EQ(switchNode->child(2), slice.colorTexture);

        // Textured: everything switched on, the material white and left out.
        EXPECT_EQ(switchNode->which(), cSwitch::All);
        EXPECT_EQ(nameOf(slice.materials[k]), nameOf(branch));
        EXPECT_EQ(slice.materials[k]->diffuseColor(), (zemMath::Color3<float>{1.0f, 1.0f, 1.0f}));
        // A disabled material still holds its colour, so white can be checked although it takes no
        // part.
        EXPECT_FALSE(slice.materials[k]->isEnabled());
        EXPECT_EQ(slice.renderOptions[k]->renderMode, RenderMode::Polygonal);
        EXPECT_TRUE(branch->isEnabled());
        EXPECT_EQ(branch->passMode(), 0);
    }

    EXPECT_EQ(nameOf(slice.colorTexture), "ColorImage");
    EXPECT_EQ(slice.colorTexture->wrapS, TextureWrap::Clamp);
    EXPECT_EQ(slice.colorTexture->updateMode, 2);
    EXPECT_EQ(nameOf(slice.maskTexture), "MaskImage");
    EXPECT_EQ(slice.maskTexture->magnifyFilter, TextureFilter::Nearest);
    EXPECT_EQ(slice.maskTexture->updateMode, 2);
    // The placeholder label image: one 16-bit pixel holding 0.
    const auto& placeholder = *slice.maskTexture->image();
    // At one pixel wide, this image counts as no label image for hasMaskImage.
    EXPECT_EQ(placeholder.width(), 1u);
    EXPECT_EQ(placeholder.height(), 1u);
    EXPECT_EQ(placeholder.componentType(), zemImaging::componentType16Bit);
    EXPECT_EQ(placeholder.channels(), 1u);

    EXPECT_EQ(nameOf(slice.maskShader), "maskShader");
    std::vector<std::string> arguments;
    for (std::uint64_t i = 0; i < slice.maskShader->arguments().count(); ++i)
        arguments.push_back(slice.maskShader->arguments().at(i).name.toStdString());
    EXPECT_EQ(arguments, (std::vector<std::string>{"highlightAlpha", "showVisibleOnly", "highlightOnBlack",
                                                   "lowerColorLevel", "upperColorLevel"}));
    // Index 3 is lowerColorLevel in the list above; its three rows take the three colour
    // components.
    EXPECT_EQ(slice.maskShader->arguments().at(3).rows, 3u);
    ASSERT_EQ(slice.maskShader->textureBindings().size(), 1u);
    // Unit 1 belongs to the label image; the selection and colour tables take units 2 and 3 once
    // they are set.
    EXPECT_EQ(slice.maskShader->textureBindings()[0].unit, 1);
    EXPECT_EQ(slice.maskShader->textureBindings()[0].texture, slice.maskTexture);
}

// What one branch should look like after a mode is set: the switch, the material and its colour,
// the way it is drawn, and whether and in which pass.
struct sModeCase {
    SliceDisplayMode mode;
    std::int32_t which;
    zemMath::Color3<float> color;
    RenderMode renderMode;
    bool branchEnabled;
    int passMode;
    bool materialEnabled;
};

// Each mode set on branch 0 after Outlined in red: Hidden keeps the colour
// and the lines it found; branch 1 stays textured throughout.
TEST(cSliceVisualizationTest, DisplayModesSetTheirRowOnOneBranch) {
    const zemMath::Color3<float> red{1.0f, 0.0f, 0.0f};
    const zemMath::Color3<float> white{1.0f, 1.0f, 1.0f};
    const sModeCase cases[] = {
        {SliceDisplayMode::Textured, cSwitch::All, white, RenderMode::Polygonal, true, 0, false},
        {SliceDisplayMode::Filled, cSwitch::None, red, RenderMode::Polygonal, true, 3, true},
        {SliceDisplayMode::Outlined, cSwitch::None, red, RenderMode::Lines, true, 3, true},
        {SliceDisplayMode::Hidden, cSwitch::None, red, RenderMode::Lines, false, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        cSliceVisualization slice(cString(""), cString("plane"));
        // Set before any mode, because setDisplayMode is what copies the plane colour into the
        // material.
        slice.planeColor = red;
        // Outlined first moves every property away from its textured start. Textured then has to
        // restore them all, while Hidden must change nothing but the branch's enabled flag.
        slice.setDisplayMode(0, SliceDisplayMode::Outlined);
        slice.setDisplayMode(0, c.mode);
        EXPECT_EQ(slice.switches[0]->which(), c.which);
        EXPECT_EQ(slice.materials[0]->ambientColor(), c.color);
        EXPECT_EQ(slice.materials[0]->diffuseColor(), c.color);
        EXPECT_EQ(slice.renderOptions[0]->renderMode, c.renderMode);
        EXPECT_EQ(slice.branches[0]->isEnabled(), c.branchEnabled);
        EXPECT_EQ(slice.branches[0]->passMode(), c.passMode);
        EXPECT_EQ(slice.materials[0]->isEnabled(), c.materialEnabled);

        // Each branch has its own switch and material, so the calls on branch 0 must not show
        // here.
        EXPECT_EQ(slice.switches[1]->which(), cSwitch::All);
        EXPECT_TRUE(slice.branches[1]->isEnabled());
        EXPECT_FALSE(slice.materials[1]->isEnabled());
    }
}

// The highlight weight reaches the program only when both tables and a
// label image are there; the other settings always, each announced.
TEST(cSliceVisualizationTest, ActivationWritesTheSettingsIntoTheArguments) {
    cSliceVisualization slice(cString(""), cString("s"));
    cShaderProgram& program = *slice.maskShader;
    std::vector<std::string> announced;
    // Collects the names in the order they are announced, to be compared after the first
    // activation.
    program.argumentChanged.addHandler(
        [&](const ShaderArgument& argument) { announced.push_back(argument.name.toStdString()); });
    slice.showVisibleOnly = true;
    slice.lowerColorLevel = {0.25f, 0.5f, 0.75f};
    slice.upperColorLevel = {0.5f, 0.75f, 1.0f};

    // Firing the event by hand stands in for the program being made current. The fields set above
    // reach the arguments in its handler.
    program.activated.fire(&program, 0);
    EXPECT_EQ(floatOf(program, "highlightAlpha"), 0.0f);
    EXPECT_EQ(wordsOf(program, "showVisibleOnly"), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(wordsOf(program, "highlightOnBlack"), (std::vector<std::uint32_t>{0}));
    // The three components are stored as three words in order, each the bit pattern of its float.
    EXPECT_EQ(wordsOf(program, "lowerColorLevel"),
              (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(0.25f), std::bit_cast<std::uint32_t>(0.5f),
                                          std::bit_cast<std::uint32_t>(0.75f)}));
    EXPECT_EQ(std::bit_cast<float>(wordsOf(program, "upperColorLevel").at(2)), 1.0f);
    // Five names after one activation: each argument is announced once, in the order in which the
    // program declares them.
    EXPECT_EQ(announced, (std::vector<std::string>{"highlightAlpha", "showVisibleOnly", "highlightOnBlack",
                                                   "lowerColorLevel", "upperColorLevel"}));

    // Tables without a label image, then a label image without a colour
    // table, still give 0.
    slice.setMaskSelectionTexture(tableTexture());
    slice.setMaskColorTableTexture(tableTexture());
    program.activated.fire(&program, 0);
    EXPECT_EQ(floatOf(program, "highlightAlpha"), 0.0f);
    // A 4 x 4 image is wider than one pixel and so counts as a label image; now the missing colour
    // table alone holds the weight at 0.
    slice.maskTexture->setImage(labelImage(4, 4));
    slice.setMaskColorTableTexture(nullptr);
    program.activated.fire(&program, 0);
    EXPECT_EQ(floatOf(program, "highlightAlpha"), 0.0f);

    // With both tables and the label image present, the weight of 0.75 passes through to the
    // program.
    slice.setMaskColorTableTexture(tableTexture());
    slice.setHighlightAlpha(0.75f);
    slice.highlightOnBlack = true;
    program.activated.fire(&program, 0);
    EXPECT_EQ(floatOf(program, "highlightAlpha"), 0.75f);
    EXPECT_EQ(wordsOf(program, "highlightOnBlack"), (std::vector<std::uint32_t>{1}));
}

TEST(cSliceVisualizationTest, HasMaskImageOnlyForImagesWiderThanOnePixel) {
    cSliceVisualization slice(cString(""), cString("s"));
    EXPECT_FALSE(slice.hasMaskImage());
    // Only the width counts: 1 x 300 is refused although it has 300 pixels, while 2 x 1 is
    // accepted.
    slice.maskTexture->setImage(labelImage(1, 300));
    EXPECT_FALSE(slice.hasMaskImage());
    slice.maskTexture->setImage(labelImage(2, 1));
    EXPECT_TRUE(slice.hasMaskImage());
}

// A segment with what picking it should give. t runs from 0 at the start to 1 at the end.
struct sPickCase {
    const char* what;
    Vector3<float> start;
    Vector3<float> end;
    bool hit;
    float t;
    Pixel pixel;
};

// A 512 x 512 label image on the unit square; parameters and pixels follow
// from x · 512 + 256 and y · 512 + 256 truncated.
TEST(cSliceVisualizationTest, PickPixelFindsThePixelWhereTheSegmentMeetsTheSlice) {
    cSliceVisualization slice(cString(""), cString("s"));
    slice.maskTexture->setImage(labelImage(512, 512));
    // Worked through: from z = 3 to -1 the plane is met at t = 3 / 4 = 0.75. The slanted segment
    // meets it at (0.4, 0.3), so 460.8 and 409.6 truncate to 460 and 409. At x = 0.5 the column is
    // 512, one past the last, and so a miss.
    const sPickCase cases[] = {
        {"through the centre", {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, true, 0.5f, {256, 256}},
        {"near the lower left corner", {-0.499f, -0.499f, 3.0f}, {-0.499f, -0.499f, -1.0f}, true, 0.75f, {0, 0}},
        {"upper right, slanted", {0.0f, 0.0f, 1.0f}, {0.8f, 0.6f, -1.0f}, true, 0.5f, {460, 409}},
        {"left of the slice", {-0.6f, 0.0f, 1.0f}, {-0.6f, 0.0f, -1.0f}, false, 0.5f, {-51, 256}},
        {"beyond the right edge", {0.5f, 0.0f, 1.0f}, {0.5f, 0.0f, -1.0f}, false, 0.5f, {512, 256}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting values that no case expects, so an output left unwritten would be noticed.
        float t = -7.0f;
        Pixel pixel{-9, -9};
        EXPECT_EQ(slice.pickPixel(c.start, c.end, t, pixel), c.hit);
        EXPECT_FLOAT_EQ(t, c.t);
        // Checked for misses too: when the plane is met outside the rectangle, t and the pixel are
        // still filled in, and only the return value tells the difference.
        EXPECT_EQ(pixel, c.pixel);
    }

    // Segments that never reach the plane between their ends leave the
    // pixel alone.
    const std::pair<Vector3<float>, Vector3<float>> misses[] = {
        {{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}},   // ends before it
        {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -2.0f}},  // starts behind it
        {{-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}},   // parallel above it
    };
    // By start.z / (start.z - end.z) the first segment would meet the plane at t = 2 and the
    // second at t = -1, both outside 0 to 1. For the parallel one the divisor is 0 and there is no
    // t.
    for (const auto& [start, end] : misses) {
        float t = 0.0f;
        Pixel pixel{-9, -9};
        EXPECT_FALSE(slice.pickPixel(start, end, t, pixel));
        EXPECT_EQ(pixel, (Pixel{-9, -9}));
    }
}

TEST(cSliceVisualizationTest, PickPixelMeasuresInTheTransformedFrame) {
    cSliceVisualization slice(cString(""), cString("s"));
    slice.maskTexture->setImage(labelImage(4, 4));
    // A square of 2 x 2 units centred on (10, 0, 5).
    slice.transform->setScaleFactor({2.0f, 2.0f, 1.0f});
    // The shift in z moves the plane to z = 5, which the segments below cross halfway between 6
    // and 4.
    slice.transform->setTranslation(10.0f, 0.0f, 5.0f);
    float t = 0.0f;
    Pixel pixel;
    // x 10.6 is 0.3 of the square right of its centre: column 4 · 0.3 + 2.
    EXPECT_TRUE(slice.pickPixel({10.6f, -0.9f, 6.0f}, {10.6f, -0.9f, 4.0f}, t, pixel));
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Column 4 * 0.3 + 2 = 3.2 gives 3. The row comes from y / 2 = -0.45, so 4 * -0.45 + 2 = 0.2
    // gives 0.
    EXPECT_EQ(pixel, (Pixel{3, 0}));
    // In the square's frame x is (0.6 - 10) / 2 = -4.7, far outside -0.5 to 0.5. Without the
    // shift, 0.3 would lie inside.
    EXPECT_FALSE(slice.pickPixel({0.6f, -0.9f, 6.0f}, {0.6f, -0.9f, 4.0f}, t, pixel));
}

// While the label image is the placeholder the colour image gives the
// measure, and no pixel has a label.
TEST(cSliceVisualizationTest, WithoutLabelImageTheColourImageMeasuresAndLabelsAreZero) {
    cSliceVisualization slice(cString(""), cString("s"));
    slice.colorTexture->setImage(std::make_shared<cImage>(zemMath::Dimension2<unsigned>{300, 200},
                                                          zemImaging::PixelFormat::RGBA,
                                                          zemImaging::componentType8Bit, nullptr));
    float t = 0.0f;
    Pixel pixel;
    EXPECT_TRUE(slice.pickPixel({0.25f, 0.25f, 1.0f}, {0.25f, 0.25f, -1.0f}, t, pixel));
    // Column 0.25 * 300 + 150 = 225 and row 0.25 * 200 + 100 = 150, so the size is that of the
    // colour image.
    EXPECT_EQ(pixel, (Pixel{225, 150}));
    // This pixel lies outside the 1 x 1 placeholder; (0, 0) below lies inside it and reads its
    // stored 0.
    EXPECT_EQ(slice.maskValueAt(pixel), 0);
    EXPECT_EQ(slice.maskValueAt({0, 0}), 0);
}

// Labels are read by row from the first buffer row; pixels outside the
// image have none instead of reading past the buffer.
TEST(cSliceVisualizationTest, MaskValueAtReadsTheLabelAndRefusesPixelsOutsideTheImage) {
    cSliceVisualization slice(cString(""), cString("s"));
    std::vector<std::uint16_t> labels(12);
    // Starting at 1000 keeps each label distinct from the 0 that means no label.
    for (std::uint16_t i = 0; i < 12; ++i) labels[i] = static_cast<std::uint16_t>(1000 + i);
    slice.maskTexture->setImage(labelImage(4, 3, labels));
    EXPECT_EQ(slice.maskValueAt({0, 0}), 1000);
    EXPECT_EQ(slice.maskValueAt({3, 0}), 1003);
    // Row 2, column 1 is entry 2 * 4 + 1 = 9, hence 1009.
    EXPECT_EQ(slice.maskValueAt({1, 2}), 1009);
    EXPECT_EQ(slice.maskValueAt({3, 2}), 1011);
    // Column 4 in row 0 would be entry 4, a real label of the next row, so each coordinate needs
    // its own range check. The last value is the smallest 32-bit integer, written as a difference
    // because its positive part does not fit an int.
    for (const Pixel& outside : {Pixel{4, 0}, Pixel{0, 3}, Pixel{-1, 0}, Pixel{0, -1}, Pixel{2000000000, 1},
                                Pixel{-2147483647 - 1, 0}}) {
        SCOPED_TRACE(std::to_string(outside.x) + "," + std::to_string(outside.y));
        EXPECT_EQ(slice.maskValueAt(outside), 0);
    }
}

// A second selection table replaces the first in the program, and only the
// table held is heard; each change is passed on once.
TEST(cSliceVisualizationTest, SecondSelectionTableReplacesTheFirstBindingAndListener) {
    cSliceVisualization slice(cString(""), cString("s"));
    int heard = 0;
    // Counts the changes passed on and checks that the slice names itself as the sender.
    slice.maskTexturesChanged.addHandler([&](cSliceVisualization* from) {
        EXPECT_EQ(from, &slice);
        ++heard;
    });
    const auto first = tableTexture();
    const auto second = tableTexture();
    const auto colors = tableTexture();
    slice.setMaskSelectionTexture(first);
    slice.setMaskColorTableTexture(colors);
    slice.setMaskSelectionTexture(second);

    EXPECT_EQ(slice.maskSelectionTexture(), second);
    // Both tables were made with the name "table"; setting them gives them the name for their
    // role.
    EXPECT_EQ(nameOf(second), "MaskSelection");
    EXPECT_EQ(nameOf(colors), "MaskColorTable");
    EXPECT_EQ(second->updateMode, 2);
    std::vector<std::pair<std::int32_t, std::shared_ptr<cTexture>>> bindings;
    for (const auto& binding : slice.maskShader->textureBindings())
        bindings.emplace_back(binding.unit, binding.texture);
    // The second table takes over unit 2 in place, so there are three bindings and not four, and
    // the order by unit holds.
    EXPECT_EQ(bindings, (std::vector<std::pair<std::int32_t, std::shared_ptr<cTexture>>>{
                            {1, slice.maskTexture}, {2, second}, {3, colors}}));
    EXPECT_EQ(slice.maskShader->textureBindings()[1].name.toStdString(), "maskSelectionTexture");

    first->image()->notifyChanged(true);
    // Zero shows two things: the replaced table is no longer heard, and the three setter calls
    // above raised no event themselves.
    EXPECT_EQ(heard, 0);
    second->image()->notifyChanged(true);
    EXPECT_EQ(heard, 1);
    colors->image()->notifyChanged(true);
    EXPECT_EQ(heard, 2);

    // An empty table keeps the binding but is no longer heard.
    slice.setMaskSelectionTexture(nullptr);
    second->image()->notifyChanged(true);
    EXPECT_EQ(heard, 2);
    // Clearing the selection table leaves its entry in the list, so the count stays at three.
    EXPECT_EQ(slice.maskShader->textureBindings().size(), 3u);
}

// The images a texture held when it was set are left, even after the
// texture was given another image; and the object leaves every event when
// it goes while images and program live on.
TEST(cSliceVisualizationTest, LeavesTheImagesItJoinedAndThePrograms) {
    const auto table = tableTexture();
    // Kept separately because the texture is given another image below, after which it no longer
    // leads to this one.
    const auto joined = table->image();
    std::shared_ptr<cShaderProgram> program;
    {
        cSliceVisualization slice(cString(""), cString("s"));
        // A second owner, so the program outlives the slice and its listeners can be checked
        // afterwards.
        program = slice.maskShader;
        slice.setMaskSelectionTexture(table);
        // From here the texture holds a copy, while the slice joined the first image. Leaving
        // through the texture's current image would miss the one it joined.
        table->setImage(std::make_shared<cImage>(*joined));
        slice.setMaskSelectionTexture(nullptr);
        EXPECT_FALSE(joined->imageChanged.hasListeners());
        // Joins again, this time the new image, so that the slice still has a table to leave when
        // it is destroyed at the end of the block.
        slice.setMaskColorTableTexture(table);
    }
    EXPECT_FALSE(program->activated.hasListeners());
    // The texture itself still listens to its image; firing reaches only it.
    table->image()->notifyChanged(true);
    joined->notifyChanged(true);
    // A handler left behind would run here on a slice that no longer exists.
    program->activated.fire(program.get(), 0);
}

}  // namespace
