/*
 * Shows an image slice with a label mask through two scene graph branches, and answers which pixel
 * and label a segment hits. The constructor wires the nodes once; afterwards setDisplayMode only
 * changes switches, flags and colours on them. Settings are plain members that onProgramActivated
 * copies into the shader arguments whenever the program becomes current. The two mask table
 * textures are bound to the program as they are set, and changes of their images are passed on
 * through maskTexturesChanged. For picking, pickPixel comes first and its pixel goes to
 * maskValueAt.
 */
#include "render/cSliceVisualization.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/math/Dimension2.h"
#include "core/math/TransformT.h"
#include "geometry/Intersections.h"
#include "io/TextEncoding.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cSwitch.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "system/ResourceText.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>

using zemCore::cString;
using zemMath::Color3;
using zemMath::Point2;
using zemMath::Vector3;

namespace zemGraphics {

namespace {

constexpr const char* kDefaultShaderName = "SliceVisualization_PS.hlsl";

// The separators' pass modes: the textured slice is opaque geometry; the
// plane-coloured forms are drawn in every pass.
constexpr int kOpaquePassOnly = 0;
constexpr int kEveryPass = 3;

// Units of the textures bound to the program directly. The colour texture has none here, since it
// reaches the program as a node under the switch.
constexpr std::int32_t kMaskUnit = 1;
constexpr std::int32_t kMaskSelectionUnit = 2;
constexpr std::int32_t kMaskColorTableUnit = 3;

std::shared_ptr<cFaceRenderOption> makeFaceOption(FaceLighting lighting) {
    auto option = cFaceRenderOption::create();
    option->faceLighting = lighting;
    return option;
}

// Truncates toward zero like a float-to-int conversion, but gives a value
// outside every image for what no 32-bit integer holds (a segment that
// meets the plane far off the slice, or not a number).
std::int32_t truncatedPixel(float value) {
    // Written as a negated comparison because every comparison with a NaN is false, so NaN takes
    // this branch too. The bound is 2^31, which a float holds exactly; converting anything from
    // there on would be undefined.
    if (!(std::abs(value) < 2147483648.0f))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Stores raw 32-bit words, so floats are passed as their bit patterns: 1.0f arrives as 0x3F800000.
// The name must be one registered with addArgument, because the argument is used without a null
// check. Words beyond the argument's size are dropped, and the change is announced even if the
// values are the same as before.
void writeWords(cShaderProgram& program, const char* name, std::initializer_list<std::uint32_t> words) {
    std::int32_t count = 0;
    ShaderArgument* argument = program.argument(cString(name), count);
    std::size_t at = 0;
    for (const std::uint32_t word : words)
        if (at < argument->values.size()) argument->values[at++] = word;
    program.argumentChanged.fire(*argument);
}

void writeColor(cShaderProgram& program, const char* name, const Color3<float>& color) {
    writeWords(program, name,
               {std::bit_cast<std::uint32_t>(color.red), std::bit_cast<std::uint32_t>(color.green),
                std::bit_cast<std::uint32_t>(color.blue)});
}

}  // namespace

// The order in which nodes are added matters, as each affects what follows it in its branch:
// transform, material, unlit option, switch, render option, and the rectangle last. A node added
// after the rectangle would not act on it.
cSliceVisualization::cSliceVisualization(const cString& shaderName, const cString& name) {
    branches[0] = cSeparator::create(name + u"-color");
    branches[1] = cSeparator::create(name + u"-image");
    transform = cTransform::create();
    for (const auto& branch : branches) branch->addNode(transform);

    for (std::size_t i = 0; i < branchCount; ++i) {
        // Unlike the transform and the rectangle, the material is made per branch, so that one
        // branch can show the plane colour while the other shows the image.
        materials[i] = std::make_shared<cMaterial>(branches[i]->name());
        branches[i]->addNode(materials[i]);
    }

    // Drawn unlit, unless the switch turns the slice image on.
    const auto unlit = makeFaceOption(FaceLighting::Off);
    for (const auto& branch : branches) branch->addNode(unlit);

    for (std::size_t i = 0; i < branchCount; ++i) {
        switches[i] = cSwitch::create();
        branches[i]->addNode(switches[i]);
    }

    // The slice is seen from either side.
    const auto bothSidesLit = makeFaceOption(FaceLighting::Both);
    // These children count only while the switch is on. As the switch comes after the unlit
    // option, this lighting then replaces it; with the switch off the rectangle has neither
    // program nor texture and stays unlit.
    for (const auto& switchNode : switches) switchNode->addNode(bothSidesLit);

    zemIO::TextEncoding encoding{};
    const cString resourceName = shaderName.isEmpty() ? cString(kDefaultShaderName) : shaderName;
    maskShader = std::make_shared<cShaderProgram>("maskShader");
    // A missing resource leaves the text empty: the program then draws as
    // the default one, without the mask.
    maskShader->setPixelShaderText(zemUtilities::readResourceText(resourceName, encoding));
    // Names, types and sizes have to match what onProgramActivated writes. A new setting needs an
    // entry in both places.
    maskShader->addArgument(cString("highlightAlpha"), ShaderArgumentType::Float, 1, 1);
    maskShader->addArgument(cString("showVisibleOnly"), ShaderArgumentType::UInt, 1, 1);
    maskShader->addArgument(cString("highlightOnBlack"), ShaderArgumentType::UInt, 1, 1);
    maskShader->addArgument(cString("lowerColorLevel"), ShaderArgumentType::Float, 3, 1);
    maskShader->addArgument(cString("upperColorLevel"), ShaderArgumentType::Float, 3, 1);
    // The event holds this object's address, so the destructor has to disconnect it: the program
    // may live on in a scene.
    maskShader->activated.connectFirst(this, &cSliceVisualization::onProgramActivated);
    for (const auto& switchNode : switches) switchNode->addNode(maskShader);

    colorTexture = cTexture::create();
    colorTexture->setName(cString("ColorImage"));
    colorTexture->wrapS = TextureWrap::Clamp;
    colorTexture->wrapT = TextureWrap::Clamp;
    colorTexture->setUpdateMode(2);
    for (const auto& switchNode : switches) switchNode->addNode(colorTexture);

    for (std::size_t i = 0; i < branchCount; ++i) {
        renderOptions[i] = cRenderOption::create();
        renderOptions[i]->renderMode = RenderMode::Polygonal;
        branches[i]->addNode(renderOptions[i]);
    }

    const auto rectangle = std::make_shared<cRectangle>(cString("Slice Visualization Rectangle"));
    for (const auto& branch : branches) branch->addNode(rectangle);

    maskTexture = cTexture::create();
    maskTexture->setName(cString("MaskImage"));
    maskTexture->wrapS = TextureWrap::Clamp;
    maskTexture->wrapT = TextureWrap::Clamp;
    maskTexture->setUpdateMode(2);
    // Labels are identifiers and must not be interpolated: blending labels 2 and 4 would give 3,
    // which is another structure.
    maskTexture->minifyFilter = TextureFilter::Nearest;
    maskTexture->magnifyFilter = TextureFilter::Nearest;
    // The width of 1 is what hasMaskImage tests for, so until a real label image is set the
    // highlight weight is 0 and picking measures in the colour image.
    maskTexture->setImage(std::make_shared<zemImaging::cImage>(
        zemMath::Dimension2<unsigned>{1, 1}, zemImaging::PixelFormat::Grey, zemImaging::componentType16Bit, nullptr));

    // Has to wait until the switches, materials and render options exist, because setDisplayMode
    // writes to all of them.
    for (std::size_t i = 0; i < branchCount; ++i) setDisplayMode(i, SliceDisplayMode::Textured);

    maskShader->addTexture(kMaskUnit, cString("maskTexture"), maskTexture);
}

// Leaving an image that was never joined or is already gone does nothing, so this works whether or
// not the tables were set.
cSliceVisualization::~cSliceVisualization() {
    maskShader->activated.disconnect(this, &cSliceVisualization::onProgramActivated);
    leaveImage(mHeardSelectionImage);
    leaveImage(mHeardColorTableImage);
}

// Can be called at any time and in any order of modes, since each visible mode sets everything it
// depends on. Outlined, for example, turns the switch off, takes planeColor, selects Lines, and
// enables the separator for every pass along with its material.
void cSliceVisualization::setDisplayMode(std::size_t branch, SliceDisplayMode mode) {
    assert(branch < branchCount && "a slice has two branches");
    cSeparator& separator = *branches[branch];
    cMaterial& material = *materials[branch];
    const bool textured = mode == SliceDisplayMode::Textured;
    switches[branch]->setWhich(textured ? cSwitch::All : cSwitch::None);
    // Hidden leaves the colour and the render mode at their last values; the next visible mode
    // writes them again.
    if (mode != SliceDisplayMode::Hidden) {
        material.setColor(textured ? Color3<float>(1.0f, 1.0f, 1.0f) : planeColor);
        renderOptions[branch]->renderMode =
            mode == SliceDisplayMode::Outlined ? RenderMode::Lines : RenderMode::Polygonal;
    }
    separator.setEnabled(mode != SliceDisplayMode::Hidden);
    separator.setPassMode(textured ? kOpaquePassOnly : kEveryPass);
    material.setEnabled(!textured);
}

void cSliceVisualization::setMaskSelectionTexture(std::shared_ptr<cTexture> texture) {
    setMaskTable(mMaskSelectionTexture, mHeardSelectionImage, std::move(texture), "MaskSelection",
                 kMaskSelectionUnit, "maskSelectionTexture");
}

void cSliceVisualization::setMaskColorTableTexture(std::shared_ptr<cTexture> texture) {
    setMaskTable(mMaskColorTableTexture, mHeardColorTableImage, std::move(texture), "MaskColorTable",
                 kMaskColorTableUnit, "maskColorTableTexture");
}

// Shared by both table setters, which pass their own member pair by reference. The old image is
// left before the new one is joined, so setting the same texture twice still ends with a single
// connection.
void cSliceVisualization::setMaskTable(std::shared_ptr<cTexture>& held, std::weak_ptr<zemImaging::cImage>& heard,
                                       std::shared_ptr<cTexture> texture, const char* nodeName, std::int32_t unit,
                                       const char* bindingName) {
    leaveImage(heard);
    held = std::move(texture);
    // With an empty texture the held pointer is now null, which makes onProgramActivated send a
    // highlight weight of 0, although the program still has the earlier table bound.
    if (!held) return;
    held->setName(cString(nodeName));
    held->setUpdateMode(2);
    const std::shared_ptr<zemImaging::cImage>& image = held->image();
    assert(image && "a mask table texture comes with its image");
    // Where asserts are compiled out, a texture without an image is still named and bound, but no
    // image is followed for it.
    if (image) {
        image->imageChanged.connectFirst(this, &cSliceVisualization::onMaskImageChanged);
        heard = image;
    }
    // In place of the table bound before: the program would otherwise bind
    // every table it was ever given, each upload wasted on all but the last.
    maskShader->setTexture(unit, cString(bindingName), held);
}

// An expired image took its connection with it, so only a living one is disconnected. The reset
// makes a second call do nothing.
void cSliceVisualization::leaveImage(std::weak_ptr<zemImaging::cImage>& heard) {
    if (const auto image = heard.lock()) image->imageChanged.disconnect(this, &cSliceVisualization::onMaskImageChanged);
    heard.reset();
}

// Only the width is tested, so a real label image one pixel wide also counts as the placeholder.
bool cSliceVisualization::hasMaskImage() const {
    const auto& image = maskTexture->image();
    return image && image->width() > 1;
}

bool cSliceVisualization::pickPixel(const Vector3<float>& start, const Vector3<float>& end, float& t,
                                    Point2<std::int32_t>& pixel) const {
    // In slice space the image is a unit square around the origin in the plane z = 0, which turns
    // the hit into a plain plane test. The parameter t found there holds for the original segment
    // as well.
    const zemMath::TransformT<float> toSlice = static_cast<const zemMath::TransformT<float>&>(*transform).inverse();
    const Vector3<float> a = toSlice.transformPoint(start);
    const Vector3<float> b = toSlice.transformPoint(end);
    if (!ulkGeometry::intersectSegmentPlane(a, b, {0.0f, 0.0f, 1.0f}, 0.0f, t)) return false;
    // The plane may be met on the line beyond the segment's ends; t is already written by then,
    // but pixel is not. Hits exactly at an end, t of 0 or 1, are accepted.
    if (t < 0.0f || t > 1.0f) return false;
    const float x = (1.0f - t) * a.x + t * b.x;
    const float y = (1.0f - t) * a.y + t * b.y;

    // While the label image is the placeholder, the slice is measured in
    // the colour image's pixels.
    const zemImaging::cImage* image = hasMaskImage() ? maskTexture->image().get() : colorTexture->image().get();
    // Without any image the size is 0, and the test at the end then refuses every pixel.
    const std::uint32_t width = image ? image->width() : 0;
    const std::uint32_t height = image ? image->height() : 0;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Maps -0.5..0.5 to 0..w: for a width of 200, x = 0.25 gives 50 + 100 = 150. The right edge, x
    // = 0.5, gives 200 and is refused, as the last column is 199.
    pixel.x = truncatedPixel(w * x + 0.5f * w);
    pixel.y = truncatedPixel(h * y + 0.5f * h);
    // As unsigned numbers negative pixels lie beyond every image too.
    return static_cast<std::uint32_t>(pixel.x) < width && static_cast<std::uint32_t>(pixel.y) < height;
}

std::uint16_t cSliceVisualization::maskValueAt(const Point2<std::int32_t>& pixel) const {
    if (!hasMaskImage()) return 0;
    const zemImaging::cImage& image = *maskTexture->image();
    // Callers pass what pickPixel made of a click; a pixel it refused, or
    // one of an image the owner has replaced since, has no label.
    if (pixel.x < 0 || pixel.y < 0 || static_cast<std::uint32_t>(pixel.x) >= image.width() ||
        static_cast<std::uint32_t>(pixel.y) >= image.height())
        return 0;
    // Rows are stepped by rowBytes, which may be more than the width times the pixel size. With 2
    // bytes a pixel and 256 bytes a row, pixel (3, 2) is at 6 + 512 = 518. The operands are
    // widened first so that large images do not overflow 32 bits.
    const std::size_t offset = std::size_t(image.bytesPerPixel()) * std::size_t(pixel.x) +
                               std::size_t(image.rowBytes()) * std::size_t(pixel.y);
    // Both bytes of the label have to lie within the buffer: offset 518 needs at least 520 bytes.
    if (!image.data() || offset + sizeof(std::uint16_t) > image.bufferSize()) return 0;
    std::uint16_t label = 0;
    // Copied instead of read through a cast pointer, which would need an aligned address.
    std::memcpy(&label, image.data() + offset, sizeof(label));
    return label;
}

void cSliceVisualization::onProgramActivated(cShaderProgram* program, unsigned) {
    if (!program) return;
    const bool tinted = mMaskSelectionTexture && mMaskColorTableTexture && hasMaskImage();
    // The stored weight is not changed, so the highlight comes back by itself once both tables and
    // a label image are present.
    const float alpha = tinted ? mHighlightAlpha : 0.0f;
    writeWords(*program, "highlightAlpha", {std::bit_cast<std::uint32_t>(alpha)});
    // Flags are sent as whole words of 1 or 0, to match the UInt type they were registered with.
    writeWords(*program, "showVisibleOnly", {showVisibleOnly ? 1u : 0u});
    writeWords(*program, "highlightOnBlack", {highlightOnBlack ? 1u : 0u});
    writeColor(*program, "lowerColorLevel", lowerColorLevel);
    writeColor(*program, "upperColorLevel", upperColorLevel);
}

// Serves both tables and ignores which image or rows changed; listeners learn only that this slice
// needs redrawing.
void cSliceVisualization::onMaskImageChanged(zemImaging::cImage*, unsigned, unsigned) {
    maskTexturesChanged.fire(this);
}

}  // namespace zemGraphics
