/*
 * Checks the plane's state rules through its public calls and scene nodes, without drawing
 * anything. A plane is built for an axis, its draw state, clip state and opacity are changed, and
 * the results are read back from its two branches, its colour material and its render options. The
 * longest test records the fired events as text and compares them, row by row, with a table whose
 * rows build on one another. The remaining tests check the state words in both directions and the
 * name and colour that go with an axis number.
 */
#include "scenes/cPlane.h"

#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSeparator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using zemVolumeApp::cPlane;
using zemVolumeApp::PlaneClipState;
using zemVolumeApp::PlaneDrawState;

namespace {

// The explicit std::string lets the word be joined with + to the other pieces of the event and
// look texts.
std::string planeTestDrawWord(PlaneDrawState state) {
    return std::string(zemVolumeApp::planeDrawStateWord(state));
}

std::string planeTestClipWord(PlaneClipState state) {
    return std::string(zemVolumeApp::planeClipStateWord(state));
}

std::shared_ptr<cPlane> planeTestMakePlane(std::int32_t axis, float alpha) {
    zemMath::Color4<float> color = zemVolumeApp::planeColorForAxis(axis);
    color.alpha = alpha;
    return std::make_shared<cPlane>(axis, color, zemCore::cString("Coronal"), zemCore::cString());
}

TEST(cPlaneTest, StartsHiddenAndNotClippingInItsColour) {
    const auto plane = planeTestMakePlane(1, 0.4f);
    EXPECT_EQ(plane->getAxis(), 1);
    EXPECT_EQ(plane->getName().toStdString(), "Coronal");
    EXPECT_EQ(plane->getDrawState(), PlaneDrawState::Hidden);
    EXPECT_EQ(plane->getClipState(), PlaneClipState::Disabled);
    EXPECT_FLOAT_EQ(plane->getOpacity(), 0.4f);
    EXPECT_FALSE(plane->isShown());
    EXPECT_FALSE(plane->isClipping());

    // Branch 0 holds the plain colour and branch 1 the slice image; the look texts in the next
    // test rely on this order.
    EXPECT_EQ(plane->branches[0]->name().toStdString(), "coronal-color");
    EXPECT_EQ(plane->branches[1]->name().toStdString(), "coronal-image");
    EXPECT_FALSE(plane->branches[0]->isEnabled());
    EXPECT_FALSE(plane->branches[1]->isEnabled());
    const zemGraphics::cMaterial& material = *plane->materials[0];
    EXPECT_EQ(material.diffuseColor(), (zemMath::Color3<float>{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(material.ambientColor(), (zemMath::Color3<float>{0.0f, 1.0f, 0.0f}));
    // The alpha waits for Filled.
    EXPECT_EQ(material.transparency(), 0.0f);
}

// One plane taken through the states in turn; each row gives the events it
// fires (the plane's and the colour material's) and how the plane then
// looks: draw and clip state, which branches are on, the colour branch's
// render mode and transparency.
TEST(cPlaneTest, ChangesFireOnlyWhenTheyTakeEffect) {
    const auto plane = planeTestMakePlane(0, 1.0f);
    // Both the plane's and the material's listeners append here, so the list also fixes the order
    // between them: a transparency change has to arrive before the draw state change that caused
    // it.
    std::vector<std::string> events;
    // The new state comes before the old one, so "draw filled hidden" reads as now filled, before
    // that hidden.
    plane->drawStateChanged.addListener(1, [&](cPlane& from, PlaneDrawState now, PlaneDrawState old) {
        EXPECT_EQ(&from, plane.get());
        events.push_back("draw " + planeTestDrawWord(now) + " " + planeTestDrawWord(old));
    });
    plane->clipStateChanged.addListener(1, [&](cPlane& from, PlaneClipState now, PlaneClipState old) {
        EXPECT_EQ(&from, plane.get());
        events.push_back("clip " + planeTestClipWord(now) + " " + planeTestClipWord(old));
    });
    plane->materials[0]->propertyChanged.addListener(1, [&](zemGraphics::cMaterial* material, unsigned property) {
        // Changes to other properties of the material are left out, so they neither help nor break
        // a row.
        if (property == zemGraphics::cMaterial::Transparency)
            events.push_back("transparency " + std::to_string(material->transparency()));
    });
    // Sums up the plane as one line, such as "filled disabled color polygons 0.750000". The render
    // mode is given only while the colour branch is on, but the transparency is given in every
    // state, so a value left over from an earlier state shows up too. std::to_string writes six
    // decimals, and the opacities used are exact in binary, so comparing text is reliable.
    const auto look = [&] {
        std::string text = planeTestDrawWord(plane->getDrawState()) + " " + planeTestClipWord(plane->getClipState());
        text += plane->branches[0]->isEnabled() ? " color" : "";
        text += plane->branches[1]->isEnabled() ? " image" : "";
        if (plane->branches[0]->isEnabled())
            text += plane->renderOptions[0]->renderMode == zemGraphics::RenderMode::Lines ? " lines" : " polygons";
        return text + " " + std::to_string(plane->materials[0]->transparency());
    };

    // The order of the rows matters, since each starts from what the previous one left. Opacity
    // 0.25 set while hidden gives transparency 0.75 once filled; 0.5 set while outlined gives 0.5
    // on the next fill. Image leaves the last 0.875 in place, and the final fill with opacity 1
    // needs 0, which outlined had already set, so no transparency event is expected there.
    const struct {
        const char* what;
        std::function<void()> change;
        // An empty list means the change must fire nothing at all.
        std::vector<std::string> events;
        std::string look;
    } rows[] = {
        {"opacity while hidden is only kept", [&] { plane->setOpacity(0.25f); }, {}, "hidden disabled 0.000000"},
        {"clipping refused while hidden",
         [&] { plane->setClipState(PlaneClipState::Enabled); },
         {},
         "hidden disabled 0.000000"},
        {"filled applies 1 - opacity",
         [&] { plane->setDrawState(PlaneDrawState::Filled); },
         {"transparency 0.750000", "draw filled hidden"},
         "filled disabled color polygons 0.750000"},
        {"the same draw state again", [&] { plane->setDrawState(PlaneDrawState::Filled); }, {},
         "filled disabled color polygons 0.750000"},
        {"clipping refused while filled",
         [&] { plane->setClipState(PlaneClipState::Enabled); },
         {},
         "filled disabled color polygons 0.750000"},
        {"outlined is opaque",
         [&] { plane->setDrawState(PlaneDrawState::Outlined); },
         {"transparency 0.000000", "draw outlined filled"},
         "outlined disabled color lines 0.000000"},
        {"opacity while outlined changes nothing drawn", [&] { plane->setOpacity(0.5f); }, {},
         "outlined disabled color lines 0.000000"},
        {"back to filled takes the new opacity",
         [&] { plane->setDrawState(PlaneDrawState::Filled); },
         {"transparency 0.500000", "draw filled outlined"},
         "filled disabled color polygons 0.500000"},
        {"opacity while filled", [&] { plane->setOpacity(0.125f); }, {"transparency 0.875000"},
         "filled disabled color polygons 0.875000"},
        {"the same opacity while filled", [&] { plane->setOpacity(0.125f); }, {},
         "filled disabled color polygons 0.875000"},
        {"image shows the image branch alone",
         [&] { plane->setDrawState(PlaneDrawState::Image); },
         {"draw image filled"},
         "image disabled image 0.875000"},
        {"opacity while showing the image is only kept", [&] { plane->setOpacity(1.0f); }, {},
         "image disabled image 0.875000"},
        {"clipping while showing the image",
         [&] { plane->setClipState(PlaneClipState::Enabled); },
         {"clip enabled disabled"},
         "image enabled image 0.875000"},
        {"the same clip state again", [&] { plane->setClipState(PlaneClipState::Enabled); }, {},
         "image enabled image 0.875000"},
        {"outlined keeps the clip state",
         [&] { plane->setDrawState(PlaneDrawState::Outlined); },
         {"transparency 0.000000", "draw outlined image"},
         "outlined enabled color lines 0.000000"},
        {"another clip side refused outside the image",
         [&] { plane->setClipState(PlaneClipState::Inverted); },
         {},
         "outlined enabled color lines 0.000000"},
        {"clipping may stop in any state",
         [&] { plane->setClipState(PlaneClipState::Disabled); },
         {"clip disabled enabled"},
         "outlined disabled color lines 0.000000"},
        {"hidden", [&] { plane->setDrawState(PlaneDrawState::Hidden); }, {"draw hidden outlined"},
         "hidden disabled 0.000000"},
        {"filled from hidden after opacity 1",
         [&] { plane->setDrawState(PlaneDrawState::Filled); },
         {"draw filled hidden"},
         "filled disabled color polygons 0.000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Without this, a row would also be compared with the events of the rows before it.
        events.clear();
        row.change();
        EXPECT_EQ(events, row.events);
        EXPECT_EQ(look(), row.look);
        // These hold for every row, including the one where the plane is outlined but still
        // clipping because the clip state outlived the image.
        EXPECT_EQ(plane->isShown(), plane->getDrawState() != PlaneDrawState::Hidden);
        EXPECT_EQ(plane->isClipping(), plane->getClipState() != PlaneClipState::Disabled);
    }
}

TEST(cPlaneTest, StatesReadBackFromTheirWords) {
    // An empty optional means that lookup must reject the word. No word belongs to both kinds of
    // state, and matching is exact: a capital letter or a trailing space is enough to fail.
    const struct {
        std::string_view word;
        std::optional<PlaneDrawState> draw;
        std::optional<PlaneClipState> clip;
    } rows[] = {
        {"hidden", PlaneDrawState::Hidden, std::nullopt},
        {"outlined", PlaneDrawState::Outlined, std::nullopt},
        {"filled", PlaneDrawState::Filled, std::nullopt},
        {"image", PlaneDrawState::Image, std::nullopt},
        {"disabled", std::nullopt, PlaneClipState::Disabled},
        {"enabled", std::nullopt, PlaneClipState::Enabled},
        {"inverted", std::nullopt, PlaneClipState::Inverted},
        {"Image", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"image ", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(zemVolumeApp::planeDrawStateForWord(row.word), row.draw);
        EXPECT_EQ(zemVolumeApp::planeClipStateForWord(row.word), row.clip);
        // The way back is checked only for words that name a state.
        if (row.draw) {
            EXPECT_EQ(zemVolumeApp::planeDrawStateWord(*row.draw), row.word);
        }
        if (row.clip) {
            EXPECT_EQ(zemVolumeApp::planeClipStateWord(*row.clip), row.word);
        }
    }
    // Numbers from outside that name no state have no word.
    EXPECT_EQ(zemVolumeApp::planeDrawStateWord(static_cast<PlaneDrawState>(4)), "");
    EXPECT_EQ(zemVolumeApp::planeClipStateWord(static_cast<PlaneClipState>(-1)), "");
}

// Outside 0 to 2 the name is empty but the colour is still the blue of axis 2, below zero as well
// as above, so only the name tells whether an axis is valid.
TEST(cPlaneTest, AxesNameAndColourThePlanes) {
    const struct {
        std::int32_t axis;
        const char* name;
        zemMath::Color4<float> color;
    } rows[] = {
        {0, "sagittal", {1.0f, 0.0f, 0.0f, 1.0f}},  {1, "coronal", {0.0f, 1.0f, 0.0f, 1.0f}},
        {2, "transverse", {0.0f, 0.0f, 1.0f, 1.0f}}, {3, "", {0.0f, 0.0f, 1.0f, 1.0f}},
        {5, "", {0.0f, 0.0f, 1.0f, 1.0f}},           {-1, "", {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.axis);
        EXPECT_EQ(zemVolumeApp::axisNameForAxis(row.axis).toStdString(), row.name);
        EXPECT_EQ(zemVolumeApp::planeColorForAxis(row.axis), row.color);
    }
}

}  // namespace
