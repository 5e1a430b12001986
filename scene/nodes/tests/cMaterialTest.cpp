/*
 * Covers the values, notifications, copying and text output of a material. Setters that change a
 * value fire propertyChanged with a property index, and a small log attached as listener records
 * what is visible at that moment. Copy construction and assignment both carry values but not
 * listeners; assignment also replaces the node part, children included.
 */
#include "scene/nodes/cMaterial.h"

#include "core/text/cString.h"
#include "scene/nodes/tests/AppearanceTestSupport.h"
#include "scene/nodes/tests/NodeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using sceneTest::NaN;
using zemCore::cString;
using zemGraphics::cMaterial;
using zemMath::Color3;
using zemMath::Color4;

namespace {

// Records (property, ambient red, diffuse red) at each propertyChanged, so a
// test sees what a listener sees while the setter runs.
struct sMaterialLog {
    // The listener holds a raw pointer to this log. The log must therefore stay at its address,
    // and nothing may fire propertyChanged on the material once the log is destroyed.
    explicit sMaterialLog(cMaterial& material) {
        material.propertyChanged.addListener(1, [this](cMaterial* m, unsigned property) {
            // An entry reads index, ambient red, diffuse red, with the six decimals of
            // std::to_string. "0:0.500000/1.000000" means property 0 fired while ambient red was
            // 0.5 and diffuse red still 1.
            events.push_back(std::to_string(property) + ":" + std::to_string(m->ambientColor().red) + "/" +
                             std::to_string(m->diffuseColor().red));
            properties.push_back(property);
        });
    }
    std::vector<std::string> events;
    std::vector<unsigned> properties;
};

}  // namespace

TEST(cMaterialTest, StartsWhiteOpaqueAndSupplyingEverything) {
    const auto material = cMaterial::create();
    EXPECT_EQ(material->nodeType(), zemGraphics::NodeType::Material);
    EXPECT_TRUE(material->name().isEmpty());
    EXPECT_EQ(material->ambientColor(), Color3<float>(1, 1, 1));
    EXPECT_EQ(material->diffuseColor(), Color3<float>(1, 1, 1));
    EXPECT_EQ(material->specularColor(), Color3<float>(0, 0, 0));
    EXPECT_EQ(material->emissiveColor(), Color3<float>(0, 0, 0));
    EXPECT_EQ(material->highlightColor(), Color4<float>(0, 0, 0, 0));
    EXPECT_EQ(material->transparency(), 0.0f);
    EXPECT_EQ(material->shininess(), 0.0f);
    // 127 has the seven lowest bits set, among them the highlight bit, 64.
    EXPECT_EQ(material->propertyMask(), 127);
}

// Each setter fires its own property index once per real change; the same
// value again fires nothing, a value that is not a number fires every time.
TEST(cMaterialTest, SettersFireTheirPropertyOnlyOnAChange) {
    // The lambdas capture nothing, so they convert to plain function pointers and one loop can
    // drive setters of different argument types.
    struct sSetter {
        const char* name;
        void (*set)(cMaterial&, float);
        unsigned property;
    };
    const sSetter setters[] = {
        {"ambient", [](cMaterial& m, float v) { m.setAmbientColor({0.5f, v, 0.5f}); }, cMaterial::AmbientColor},
        {"diffuse", [](cMaterial& m, float v) { m.setDiffuseColor({0.5f, 0.5f, v}); }, cMaterial::DiffuseColor},
        {"specular", [](cMaterial& m, float v) { m.setSpecularColor({v, 0.5f, 0.5f}); }, cMaterial::SpecularColor},
        {"emissive", [](cMaterial& m, float v) { m.setEmissiveColor({0.5f, v, 0.5f}); }, cMaterial::EmissiveColor},
        {"transparency", [](cMaterial& m, float v) { m.setTransparency(v); }, cMaterial::Transparency},
        {"shininess", [](cMaterial& m, float v) { m.setShininess(v); }, cMaterial::Shininess},
    };
    for (const sSetter& setter : setters) {
        SCOPED_TRACE(setter.name);
        // A fresh material and log for each row keep the event counts independent.
        cMaterial material{cString()};
        sMaterialLog log(material);
        // 0.25 differs from every starting value involved, 0 or 1, so the first call is a real
        // change and the second is a repeat.
        setter.set(material, 0.25f);
        setter.set(material, 0.25f);
        EXPECT_EQ(log.properties, std::vector<unsigned>{setter.property});
        // For the colours only one channel moves now, from 0.25 to NaN, so a comparison that
        // skipped that channel would miss it. Both calls fire, since NaN never equals itself: 1 +
        // 2 = 3 events.
        setter.set(material, NaN);
        setter.set(material, NaN);
        EXPECT_EQ(log.properties, (std::vector<unsigned>{setter.property, setter.property, setter.property}));
    }
}

TEST(cMaterialTest, SetColorChangesAmbientThenDiffuse) {
    cMaterial material{cString()};
    sMaterialLog log(material);
    material.setColor({0.5f, 0.5f, 0.5f});
    // The ambient listener still sees the old diffuse colour.
    EXPECT_EQ(log.events, (std::vector<std::string>{"0:0.500000/1.000000", "1:0.500000/0.500000"}));

    log.events.clear();
    // Moves diffuse away while ambient stays at 0.5. The event this causes is cleared, so what
    // follows shows setColor alone.
    material.setDiffuseColor({0.2f, 0.2f, 0.2f});
    log.events.clear();
    material.setColor({0.5f, 0.5f, 0.5f});  // equal to ambient only
    EXPECT_EQ(log.events, std::vector<std::string>{"1:0.500000/0.500000"});
}

TEST(cMaterialTest, HighlightAndMaskNeverFire) {
    cMaterial material{cString()};
    sMaterialLog log(material);
    material.setHighlightColor({1, 0, 0, 0.5f});
    // The mask is replaced, not merged: it goes from 127 to 64.
    material.setPropertyMask(cMaterial::HighlightColorBit);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(material.highlightColor(), Color4<float>(1, 0, 0, 0.5f));
    EXPECT_EQ(material.propertyMask(), 64);
}

TEST(cMaterialTest, CopyTakesValuesButNoListeners) {
    cMaterial material(cString("skin"));
    material.setColor({0.1f, 0.2f, 0.3f});
    material.setShininess(0.7f);
    material.setHighlightColor({0, 1, 0, 1});
    // 3 differs from the starting mask of 127, so finding it in the copy proves that the mask was
    // carried over.
    material.setPropertyMask(3);
    sMaterialLog log(material);
    cMaterial copy(material);
    EXPECT_EQ(copy.name().toStdString(), "skin");
    EXPECT_EQ(copy.diffuseColor(), material.diffuseColor());
    EXPECT_EQ(copy.shininess(), 0.7f);
    EXPECT_EQ(copy.highlightColor(), material.highlightColor());
    EXPECT_EQ(copy.propertyMask(), 3);
    // If the listener were copied too, changes to the copy would end up in the log of the
    // original.
    EXPECT_FALSE(copy.propertyChanged.hasListeners());
}

// A reader copies a material it has read, node part included, into a mesh
// node's own material: the target keeps none of its listeners and takes
// none of the source's, and the assignment tells nobody.
TEST(cMaterialTest, AssignmentTakesNodePartAndValuesAndDropsTheTargetsListeners) {
    // The values set here differ from those of the target, so each check after the assignment can
    // tell a copied value from one left alone.
    cMaterial source(cString("bone"));
    source.setColor({0.9f, 0.8f, 0.7f});
    source.setTransparency(0.25f);
    source.setPropertyMask(6);
    source.setEnabled(false);
    source.triangleRenderLimit = 500;
    source.hitObjectId = 42;
    source.exportFlags = zemGraphics::ExportCollapsed;
    const auto child = zemGraphics::cNode::create(zemGraphics::NodeType::Separator, cString("inner"));
    source.addNode(child);
    sMaterialLog sourceLog(source);

    cMaterial target(cString("own"));
    // The test keeps its own pointer to this child so that it can later see whether the target let
    // go of it.
    const auto dropped = zemGraphics::cNode::create(zemGraphics::NodeType::Separator, cString("old"));
    target.addNode(dropped);
    int nodeEvents = 0;
    // The handlers are attached before the assignment, so an event fired while it runs would be
    // counted.
    target.enabledChanged.addHandler([&](zemGraphics::cNode&) { ++nodeEvents; });
    target.childrenChanged.addHandler(
        [&](zemGraphics::cNode&, zemGraphics::ChildChange, std::uint64_t, std::uint64_t) { ++nodeEvents; });
    sMaterialLog targetLog(target);

    target = source;

    EXPECT_EQ(target.name().toStdString(), "bone");
    EXPECT_FALSE(target.isEnabled());
    EXPECT_EQ(target.triangleRenderLimit, 500u);
    EXPECT_EQ(target.hitObjectId, 42);
    EXPECT_EQ(target.exportFlags, static_cast<std::uint32_t>(zemGraphics::ExportCollapsed));
    ASSERT_EQ(target.childCount(), 1u);
    // Children are shared, not cloned: source and target now hold the same node object.
    EXPECT_EQ(target.child(0), child);
    // Only the local pointer is left, so the target has released its former child.
    EXPECT_EQ(dropped.use_count(), 1);
    EXPECT_EQ(target.diffuseColor(), Color3<float>(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(target.transparency(), 0.25f);
    EXPECT_EQ(target.propertyMask(), 6);
    EXPECT_EQ(nodeEvents, 0);
    EXPECT_TRUE(targetLog.events.empty());
    EXPECT_FALSE(target.propertyChanged.hasListeners());
    EXPECT_FALSE(target.enabledChanged.hasListeners());
    EXPECT_FALSE(target.childrenChanged.hasListeners());
    EXPECT_TRUE(source.propertyChanged.hasListeners());
    // Both calls change a value, shininess from 0 to 0.5 and enabled from false to true. Silence
    // in both logs therefore shows that the old listeners are gone and the source's were not taken
    // over.
    target.setShininess(0.5f);
    target.setEnabled(true);
    EXPECT_TRUE(targetLog.events.empty());
    EXPECT_TRUE(sourceLog.events.empty());
    EXPECT_EQ(nodeEvents, 0);

    // Assigned to itself it keeps everything but its listeners.
    cMaterial& same = source;
    // The children and values must survive here. An assignment that emptied its own child list
    // before reading the other's would lose the child in this case.
    source = same;
    EXPECT_FALSE(source.propertyChanged.hasListeners());
    EXPECT_EQ(source.childCount(), 1u);
    EXPECT_EQ(source.diffuseColor(), Color3<float>(0.9f, 0.8f, 0.7f));
}

TEST(cMaterialTest, DumpsColoursShininessAndTransparency) {
    cMaterial material{cString()};
    material.setDiffuseColor({0.25f, 0.5f, 1});
    material.setShininess(0.3f);
    material.setTransparency(0.5f);
    // Diffuse comes before ambient, although ambient has the lower property index. Colours are
    // written with three decimals, shininess and transparency with two, so 0.3 becomes 0.30.
    EXPECT_EQ(material.describe("\t", cString("\n")).toStdString(),
              "\t  diffuse:  (0.250, 0.500, 1.000)\n"
              "\t  ambient:  (1.000, 1.000, 1.000)\n"
              "\t  specular: (0.000, 0.000, 0.000)\n"
              "\t  emissive: (0.000, 0.000, 0.000)\n"
              "\t  shininess:     0.30\n"
              "\t  transparency:  0.50");
    EXPECT_EQ(sceneTest::ownProperties(material),
              (std::vector<std::string>{"diffuse=(0.250, 0.500, 1.000)", "ambient=(1.000, 1.000, 1.000)",
                                        "specular=(0.000, 0.000, 0.000)", "emissive=(0.000, 0.000, 0.000)",
                                        "shininess=0.30", "transparency=0.50"}));
}
