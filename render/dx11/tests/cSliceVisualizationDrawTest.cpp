#include "render/cSliceVisualization.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "io/TextEncoding.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "system/ResourceText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

using namespace zemGraphics;
using zemCore::cString;
using zemImaging::cImage;

namespace {

using Rgb = std::array<double, 3>;
using Pixel = zemMath::Point2<std::int32_t>;

constexpr int kViewSize = 64;
constexpr unsigned kTexels = 4;

// The shaders' conversions, in double.
double toSRGB(double linear) {
    return linear <= 0.00313066844250063 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}
double toLinear(double s) { return s <= 0.0404482362771082 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); }

// What the test sets on the slice before it draws.
struct sSettings {
    const char* what;
    bool tables = false;
    bool visibleOnly = false;
    float alpha = 0.5f;
    zemMath::Color3<float> lower{0.0f, 0.0f, 0.0f};
    zemMath::Color3<float> upper{1.0f, 1.0f, 1.0f};
};

// A 4 x 4 slice under a 64 x 64 orthographic view at 1.5 times its size
// (texels 12 pixels across from pixel 8 on), lit head-on by a white light,
// so that the lighting leaves the slice colours as they are. The labels,
// state and colour tables are fixtures small enough to compute every texel
// from.
class cSliceVisualizationDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        target.clearColor[0] = 0.0f;
        target.clearColor[1] = 0.0f;
        target.clearColor[2] = 1.0f;
        target.clearColor[3] = 1.0f;
        renderer->setContext(target.context());

        auto colours = std::make_shared<cImage>(zemMath::Dimension2<unsigned>{kTexels, kTexels},
                                                zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit,
                                                nullptr);
        for (unsigned i = 0; i < kTexels * kTexels; ++i) {
            std::uint8_t* texel = colours->data() + i * 4;
            texel[0] = static_cast<std::uint8_t>(20 + 15 * i);
            texel[1] = static_cast<std::uint8_t>(240 - 14 * i);
            texel[2] = static_cast<std::uint8_t>(60 + 9 * i);
            texel[3] = 255;
        }
        // Black is never drawn, labelled or not.
        std::memset(colours->data() + 6 * 4, 0, 3);
        std::memset(colours->data() + 9 * 4, 0, 3);
        slice.colorTexture->setImage(colours);
        // One texel a pixel of the probes, so that they read the fixture.
        slice.colorTexture->minifyFilter = TextureFilter::Nearest;
        slice.colorTexture->magnifyFilter = TextureFilter::Nearest;

        auto mask = std::make_shared<cImage>(zemMath::Dimension2<unsigned>{kTexels, kTexels},
                                             zemImaging::PixelFormat::Grey, zemImaging::componentType16Bit, nullptr);
        std::memcpy(mask->data(), kLabels.data(), sizeof(kLabels));
        slice.maskTexture->setImage(mask);

        auto states = std::make_shared<cImage>(zemMath::Dimension2<unsigned>{256, 1}, zemImaging::PixelFormat::Grey,
                                               zemImaging::componentType8Bit, nullptr);
        auto table = std::make_shared<cImage>(zemMath::Dimension2<unsigned>{256, 1}, zemImaging::PixelFormat::RGBA,
                                              zemImaging::componentType8Bit, nullptr);
        for (unsigned label = 0; label < 256; ++label) {
            states->data()[label] = stateOf(label);
            std::uint8_t* colour = table->data() + label * 4;
            colour[0] = static_cast<std::uint8_t>(label * 37);
            colour[1] = static_cast<std::uint8_t>(255 - label);
            colour[2] = static_cast<std::uint8_t>(label * 91);
            colour[3] = 255;
        }
        selection = std::make_shared<cTexture>(states, cString("states"));
        colourTable = std::make_shared<cTexture>(table, cString("colours"));

        slice.transform->setScaleFactor({1.5f, 1.5f, 1.0f});
        root->addNode(std::make_shared<cDirectionalLight>("light"));
        root->addNode(slice.branches[1]);
    }

    // Visible 2, highlighted 4; other bits are not the program's business.
    static std::uint8_t stateOf(unsigned label) {
        switch (label) {
            case 1: return 6;
            case 2: return 2;
            case 3: return 4;
            case 5: return 7;
            case 200: return 14;
            default: return 0;
        }
    }

    void apply(const sSettings& settings) {
        // Without tables the program keeps the ones bound before, but gets
        // no highlight weight.
        slice.setMaskSelectionTexture(settings.tables ? selection : nullptr);
        slice.setMaskColorTableTexture(settings.tables ? colourTable : nullptr);
        slice.showVisibleOnly = settings.visibleOnly;
        slice.setHighlightAlpha(settings.alpha);
        slice.lowerColorLevel = settings.lower;
        slice.upperColorLevel = settings.upper;
    }

    const cImage& draw() {
        target.beginRender();
        target.render(*renderer, root);
        target.endRender();
        return target.resultImage();
    }

    // The probe pixel in the middle of texel (column, row); row 0 lies at
    // the bottom of the view.
    static std::pair<int, int> probeOf(unsigned column, unsigned row) {
        return {14 + 12 * int(column), 50 - 12 * int(row)};
    }

    // Red, green, blue and alpha of a BGRA pixel of the picture.
    static std::array<int, 4> rgbaAt(const cImage& image, int x, int y) {
        const std::uint8_t* p = image.data() + y * image.rowBytes() + x * 4;
        return {p[2], p[1], p[0], p[3]};
    }

    // The drawn colour of a texel in linear 0..1, or none when the fragment
    // is dropped: the template's colour (the texel in sRGB, lit to itself),
    // the level window, the mask, then the template's conversion to linear.
    std::optional<Rgb> expected(unsigned texel, const sSettings& settings) const {
        const std::uint8_t* bytes = slice.colorTexture->image()->data() + texel * 4;
        if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0) return std::nullopt;
        const float lower[3] = {settings.lower.red, settings.lower.green, settings.lower.blue};
        const float upper[3] = {settings.upper.red, settings.upper.green, settings.upper.blue};
        Rgb colour;
        for (int k = 0; k < 3; ++k) {
            const double c = toSRGB(bytes[k] / 255.0);
            colour[k] = (c < lower[k] || upper[k] <= lower[k]) ? 0.0
                        : c > upper[k]                         ? 1.0
                                                               : (c - lower[k]) / (upper[k] - lower[k]);
        }
        const double alpha = settings.tables ? settings.alpha : 0.0;
        const unsigned label = kLabels[texel];
        if ((alpha != 0.0 || settings.visibleOnly) && label != 0) {
            const std::uint8_t state = stateOf(label);
            if (settings.visibleOnly && !(state & 2)) return std::nullopt;
            if (state & 4) {
                const std::uint8_t* table = colourTable->image()->data() + label * 4;
                for (int k = 0; k < 3; ++k)
                    colour[k] = alpha * toSRGB(table[k] / 255.0) + (1.0 - alpha) * colour[k];
            }
        }
        for (double& c : colour) c = toLinear(c);
        return colour;
    }

    void expectTexels(const cImage& image, const sSettings& settings) {
        SCOPED_TRACE(settings.what);
        for (unsigned row = 0; row < kTexels; ++row)
            for (unsigned column = 0; column < kTexels; ++column) {
                SCOPED_TRACE("texel " + std::to_string(column) + ", " + std::to_string(row));
                const auto [x, y] = probeOf(column, row);
                const auto drawn = rgbaAt(image, x, y);
                const auto colour = expected(row * kTexels + column, settings);
                if (!colour) {
                    EXPECT_EQ(drawn, (std::array<int, 4>{0, 0, 255, 255}));
                    continue;
                }
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(drawn[k], (*colour)[k] * 255.0, 2.0) << "channel " << k;
                EXPECT_EQ(drawn[3], 255);
            }
    }

    // Row by row from the bottom: no label, a visible highlighted one, a
    // visible one, a hidden highlighted one, a label no state mentions,
    // labels with unread state bits.
    static constexpr std::array<std::uint16_t, kTexels * kTexels> kLabels{
        0, 1, 2, 3,  //
        4, 5, 1, 0,  //
        200, 2, 3, 1,  //
        0, 5, 200, 4};

    cDXTextureRenderTarget target{{kViewSize, kViewSize}, 5, 1, true, false};
    std::unique_ptr<cDXRenderer> renderer = cDXRenderer::create();
    cSliceVisualization slice{cString(""), cString("slice")};
    std::shared_ptr<cSeparator> root = cSeparator::create(cString("root"));
    std::shared_ptr<cTexture> selection;
    std::shared_ptr<cTexture> colourTable;
};

TEST_F(cSliceVisualizationDrawTest, TexturedSlicesFollowTheTablesAndLevelWindow) {
    zemIO::TextEncoding encoding{};
    const cString builtIn = zemUtilities::readResourceText(cString("SliceVisualization_PS.hlsl"), encoding);
    ASSERT_FALSE(builtIn.isEmpty());
    EXPECT_EQ(slice.maskShader->pixelShaderText().toStdString(), builtIn.toStdString());

    const sSettings cases[] = {
        {"no tables: colours as they are, black dropped"},
        {"tables: highlighted structures tinted", true},
        {"tables, showing visible structures only", true, true, 0.25f},
        {"no highlight weight, visible only", true, true, 0.0f},
        // Blue's window is empty, so blue is 0 throughout.
        {"level window", false, false, 0.5f, {0.3f, 0.1f, 0.6f}, {0.8f, 0.7f, 0.6f}},
        {"level window, then the tint", true, false, 1.0f, {0.2f, 0.2f, 0.2f}, {0.9f, 0.9f, 0.9f}},
    };
    for (const auto& settings : cases) {
        apply(settings);
        expectTexels(draw(), settings);
    }
}

TEST_F(cSliceVisualizationDrawTest, PlaneColourModesAndHiddenBranch) {
    slice.planeColor = {1.0f, 0.5f, 0.0f};
    // The plane colour goes out linear, unlit.
    const std::array<int, 4> plane{255, int(std::lround(toLinear(0.5) * 255.0)), 0, 255};
    const std::array<int, 4> clear{0, 0, 255, 255};

    slice.setDisplayMode(1, SliceDisplayMode::Filled);
    const cImage& filled = draw();
    for (unsigned texel = 0; texel < kTexels * kTexels; ++texel) {
        const auto [x, y] = probeOf(texel % kTexels, texel / kTexels);
        EXPECT_EQ(rgbaAt(filled, x, y), plane) << texel;
    }
    EXPECT_EQ(rgbaAt(filled, 4, 32), clear);

    // The outline runs along the square's left edge at pixel 8; inside it
    // the clear colour shows.
    slice.setDisplayMode(1, SliceDisplayMode::Outlined);
    const cImage& outlined = draw();
    EXPECT_TRUE(rgbaAt(outlined, 7, 32) == plane || rgbaAt(outlined, 8, 32) == plane);
    EXPECT_EQ(rgbaAt(outlined, 32, 32), clear);
    EXPECT_EQ(rgbaAt(outlined, 4, 32), clear);

    slice.setDisplayMode(1, SliceDisplayMode::Hidden);
    const cImage& hidden = draw();
    for (int y = 0; y < kViewSize; y += 7)
        for (int x = 0; x < kViewSize; x += 7) EXPECT_EQ(rgbaAt(hidden, x, y), clear) << x << ", " << y;
}

// A ray through the middle of each drawn texel picks that texel's pixel of
// the label image, whose label is the one the tables coloured there; a ray
// beside the slice picks nothing.
TEST_F(cSliceVisualizationDrawTest, PickedPixelsNameTheLabelsDrawnThere) {
    for (unsigned texel = 0; texel < kTexels * kTexels; ++texel) {
        SCOPED_TRACE(texel);
        const auto [x, y] = probeOf(texel % kTexels, texel / kTexels);
        // The view's clip space is the scene's: the probe pixel's centre.
        const float sx = (float(x) + 0.5f) / (kViewSize / 2.0f) - 1.0f;
        const float sy = 1.0f - (float(y) + 0.5f) / (kViewSize / 2.0f);
        float t = 0.0f;
        Pixel pixel;
        ASSERT_TRUE(slice.pickPixel({sx, sy, 1.0f}, {sx, sy, -1.0f}, t, pixel));
        EXPECT_FLOAT_EQ(t, 0.5f);
        EXPECT_EQ(pixel, (Pixel{std::int32_t(texel % kTexels), std::int32_t(texel / kTexels)}));
        EXPECT_EQ(slice.maskValueAt(pixel), kLabels[texel]);
    }
    float t = 0.0f;
    Pixel pixel;
    EXPECT_FALSE(slice.pickPixel({-1.5f, 0.0f, 1.0f}, {-1.5f, 0.0f, -1.0f}, t, pixel));
    EXPECT_EQ(pixel, (Pixel{-2, 2}));
    // Read blindly, this pixel's bytes would be those of the label at (2, 1).
    EXPECT_EQ(slice.maskValueAt(pixel), 0);
}

}  // namespace
