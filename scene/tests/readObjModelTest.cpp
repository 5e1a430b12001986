/*
 * Checks readObjModel from its input to the finished nodes. One test writes a model and its
 * material file to a scratch folder and reads them by name through a file producer, comparing each
 * node with a table of expected values. The other reads from memory without a producer and looks
 * at the messages of failing reads. A recording progress object collects the reported values along
 * the way.
 */
#include "scene/readObjModel.h"

#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "scene/tests/SceneTestSupport.h"

#include "geometry/cTriangleMesh.h"
#include "io/cFileInputStreamProducer.h"
#include "io/nativePath.h"
#include "core/cProgress.h"
#include "testing/StreamTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using zemCore::cString;
using zemGraphics::cTriangleMeshNode;

// Two quads (four triangles) of material "red" around one triangle of
// "blue", so the parts come in the order of first use, not of the file.
constexpr const char* ReadObjModelText =
    "mtllib two.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\n"
    "usemtl red\nf 1 2 3 4\n"
    "usemtl blue\nf 1 2 5\n"
    "usemtl red\nf 1 5 6 2\n";
// The materials stand in the opposite order to their first use in the model, so taking the order
// of this file would fail the test. Blue has no Ns and red no d, which covers the defaults as
// well.
constexpr const char* ReadObjMaterialText =
    "newmtl blue\nKd 0 0 1\nd 0.25\n"
    "newmtl red\nKd 1 0 0\nKs 0.5 0.5 0.5\nNs 32\n";

class cReadObjModelTest : public testing::Test {
protected:
    void write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a test reads it.
        std::ofstream(mFolder / name, std::ios::binary) << text;
    }
    std::shared_ptr<zemIO::cInputStreamProducer> producer() const {
        return zemIO::makeFileInputStreamProducer(zemIO::locationFromNativePath(mFolder.path(), true));
    }

    lumivorTesting::cScratchFolder mFolder;
};

class cReadObjRecordingProgress : public zemCore::cProgress {
public:
    cReadObjRecordingProgress() {
        // Records every value the event fires, in order, so that a test can look at the last one.
        progressEvent.addListener(1, [this](float value) { values.push_back(value); });
    }
    std::vector<float> values;
};

TEST_F(cReadObjModelTest, GivesOneMeshNodePerMaterialWithItsValues) {
    write("model.obj", ReadObjModelText);
    write("two.mtl", ReadObjMaterialText);
    // Kept in a variable because readObjModel gets a plain pointer, which must stay valid during
    // the call.
    const auto files = producer();
    cReadObjRecordingProgress progress;

    // With no stream given, the model itself is opened by name through the producer, as is
    // two.mtl.
    const auto group = zemGraphics::readObjModel(cString("model.obj"), nullptr, files.get(), &progress);

    EXPECT_EQ(group->name(), cString("model.obj"));
    ASSERT_EQ(group->childCount(), 2u);
    // (material, triangles, diffuse, transparency, shininess from Ns 32 as 1 − 32/128)
    const struct {
        const char* name;
        std::uint64_t triangles;
        zemMath::Color3<float> diffuse;
        float transparency;
        float shininess;
    } expected[] = {{"red", 4, {1, 0, 0}, 0.0f, 0.75f}, {"blue", 1, {0, 0, 1}, 0.75f, 0.0f}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].name);
        // The group hands out its children as general nodes; the cast also proves that each one is
        // a mesh node.
        const auto node = std::dynamic_pointer_cast<cTriangleMeshNode>(group->child(i));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->name(), cString(expected[i].name));
        EXPECT_EQ(node->mesh()->triangles().count(), expected[i].triangles);
        const zemGraphics::cMaterial& material = *node->ownMaterial();
        EXPECT_TRUE(material.isEnabled()) << "the MTL colours must reach the drawing";
        EXPECT_EQ(material.diffuseColor(), expected[i].diffuse);
        EXPECT_FLOAT_EQ(material.transparency(), expected[i].transparency);
        EXPECT_FLOAT_EQ(material.shininess(), expected[i].shininess);
    }
    ASSERT_FALSE(progress.values.empty()) << "the reader starts at 0, which fires nothing, and ends at 1";
    EXPECT_EQ(progress.values.back(), 1.0f);
}

TEST_F(cReadObjModelTest, ReadsAGivenStreamAndNamesTheFileOfAFault) {
    // Neither a producer nor a progress is needed here, as the text names no material file.
    zemTest::cMemoryInputStream good(zemTest::bytesOf("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    const auto group = zemGraphics::readObjModel(cString("memory.obj"), &good, nullptr, nullptr);
    ASSERT_EQ(group->childCount(), 1u) << "faces before any usemtl form one part";
    EXPECT_EQ(group->child(0)->nodeType(), zemGraphics::NodeType::TriangleMesh);

    // The face refers to vertices 2 and 3, but only one is defined, so reading must fail.
    zemTest::cMemoryInputStream bad(zemTest::bytesOf("v 0 0 0\nf 1 2 3\n"));
    const std::string message =
        sceneTest::messageOf([&] { zemGraphics::readObjModel(cString("broken.obj"), &bad, nullptr, nullptr); });
    EXPECT_NE(message.find("broken.obj"), std::string::npos) << message;

    EXPECT_FALSE(sceneTest::messageOf([&] {
                     // The temporary producer lives until the end of the full expression, and so
                     // throughout the read.
                     zemGraphics::readObjModel(cString("absent.obj"), nullptr, producer().get(), nullptr);
                 }).empty());
}

}  // namespace
