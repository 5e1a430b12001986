/*
 * Checks the loading of a prosection end to end, from model files in a scratch folder to mesh
 * nodes, partitions, pins and ray hits. The fixture writes one small model of each kind before
 * every test, and its prosection() makes a prosection over a chosen list of them with the key and
 * the hit tester already set. Tests then load it directly or through setActive and look at the
 * result. Caches and broken files are written by the tests that need them. Listeners on the global
 * error event have to be removed within the test that adds them.
 */
#include "scenes/prosections/cProsection.h"

#include "scenes/cDatasetHitTester.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/cPinScene.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "volume/cVolumeAppDataset.h"
#include "render/sHitContext.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "io/cFileOutputStream.h"
#include "io/cNEEncryptionKey.h"
#include "io/nativePath.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "host/testing/cScratchFolder.h"
#include "testing/crypto/EncryptedContainerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemVolumeApp::cProsection;

// A tetrahedron of four vertices and four triangles, without normals, so that the load has to
// compute them.
constexpr const char* LoadTestPlyAscii =
    "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
    "element face 4\nproperty list uchar int vertex_indices\nend_header\n"
    "0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n";

// The same tetrahedron, little-endian binary.
std::string loadTestPlyBinary() {
    std::string bytes =
        "ply\nformat binary_little_endian 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
        "property float z\nelement face 4\nproperty list uchar int vertex_indices\nend_header\n";
    // Copied as they lie in memory, which matches the header's little-endian format on a
    // little-endian host: 12 floats, 48 bytes.
    const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    bytes.append(reinterpret_cast<const char*>(vertices), sizeof vertices);
    const std::int32_t faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (const auto& face : faces) {
        // The count byte of the face's list, followed by three 4-byte indices: 13 bytes for a
        // face, with no padding between them.
        bytes.push_back(3);
        bytes.append(reinterpret_cast<const char*>(face), sizeof face);
    }
    return bytes;
}

// Two materials: a quad of "bone" at z = 0 and a triangle of "muscle" at
// x = 5; with normals, so none are computed for them.
constexpr const char* LoadTestObj =
    "mtllib skull.mtl\n"
    "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nv 5 0 0\nv 5 2 0\nv 5 0 2\nvn 0 0 1\n"
    "usemtl bone\nf 1//1 2//1 3//1 4//1\n"
    "usemtl muscle\nf 5//1 6//1 7//1\n";
// The diffuse colour of "bone" is compared later, to show that this file was found and read.
constexpr const char* LoadTestMtl = "newmtl bone\nKd 1 1 0.9\nnewmtl muscle\nKd 0.8 0.1 0.1\n";

// Fixed, so that each derivation from the same text gives the same key; a key of another text
// differs by the text alone.
const zemCore::cBuffer<unsigned char, int>& loadTestSalt() {
    static const zemCore::cBuffer<unsigned char, int> salt = [] {
        zemCore::cBuffer<unsigned char, int> bytes;
        EXPECT_TRUE(bytes.resize(8));
        const unsigned char values[] = {3, 1, 4, 1, 5, 9, 2, 6};
        std::memcpy(bytes.data(), values, sizeof values);
        return bytes;
    }();
    return salt;
}

// Derived once: the derivation is slow on purpose.
std::shared_ptr<const zemCrypto::cNEEncryptionKey> loadTestKey(const char* text) {
    auto key = std::make_shared<zemCrypto::cNEEncryptionKey>(cString(text));
    // The salt goes in before the derivation, which depends on it.
    key->setSalt(loadTestSalt());
    EXPECT_TRUE(key->deriveKey(zemCrypto::KeySize::Bits256));
    return key;
}
// Sealing the test files and reading them use this one key object, kept for the whole run.
const std::shared_ptr<const zemCrypto::cNEEncryptionKey>& loadTestRightKey() {
    static const auto key = loadTestKey("prosection test key");
    return key;
}

// The least a scene must supply for a pin set to enter it: it has no dataset and ignores the
// graphs it is handed.
class cLoadTestPinScene : public zemVolumeApp::cPinScene {
public:
    cLoadTestPinScene() : cPinScene(false) {}
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return nullptr; }
    void addPinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}
    void removePinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}
};

class cLoadTestProgress : public zemCore::cProgress {
public:
    cLoadTestProgress() {
        // Records the values in the order in which they are reported; tests compare the whole
        // list.
        progressEvent.addListener(1, [this](float value) { values.push_back(value); });
    }
    std::vector<float> values;
};

class cProsectionLoadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mScratch.isValid());
        write("spine.ply", LoadTestPlyAscii);
        // The upper-case ending shows that the reader is chosen without regard to case.
        write("binary.PLY", loadTestPlyBinary());
        write("cube.iv", zemVolumeAppTest::cSceneTestDataset::cubeModelText(20.0f));
        write("skull.obj", LoadTestObj);
        write("skull.mtl", LoadTestMtl);
        const std::string obj(LoadTestObj);
        // The sealed content is the same OBJ text as in skull.obj, so both files must give the
        // same meshes.
        const auto sealed = zemTest::container::write(
            *loadTestRightKey(), {reinterpret_cast<const unsigned char*>(obj.data()), obj.size()});
        // The reading name is "skull.OBJ", which makes it an OBJ model, and its cache name is
        // "skull.pms", the same as for skull.obj.
        write("skull.OBJ.ENC", std::string(sealed.begin(), sealed.end()));
    }

    void write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = mScratch / name;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the bytes as given. The stream is a temporary, closed at the end of
        // the statement, so the file is complete on return.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // A prosection of these models, with the key and a hit tester.
    std::shared_ptr<cProsection> prosection(const std::vector<std::string>& models, const std::string& pins = "") {
        json11::Json::array list;
        for (const std::string& name : models) list.push_back(json11::Json::object{{"name", name}});
        json11::Json::object description{{"identifier", "p"}, {"models", list}};
        if (!pins.empty()) {
            // Written before the prosection is made, whose description merely names the file.
            write("pins.json", pins);
            description["pins"] = "pins.json";
        }
        auto made = std::make_shared<cProsection>(description, zemIO::locationFromNativePath(mScratch.path(), true));
        // Set for plain models as well; tests of a missing or different key replace it before they
        // load.
        made->setEncryptionKey(loadTestRightKey());
        made->setHitTester(mTester);
        return made;
    }

    // The partition cache of these meshes, at that name.
    void writeCache(const std::string& name,
                    const std::vector<std::shared_ptr<zemGraphics::cTriangleMeshNode>>& nodes) {
        ulkGeometry::cPartitionedMeshSet::Meshes meshes;
        // The order of the nodes is the order of the objects in the set, so callers pass them as
        // the model lists them.
        for (const auto& node : nodes) meshes.append(node->mesh());
        const ulkGeometry::cPartitionedMeshSet set(meshes, 10, nullptr, false);
        // Truncate replaces a cache of that name left by an earlier call.
        zemIO::cFileOutputStream output(zemIO::cFile(zemIO::locationFromNativePath(mScratch / name)),
                                        zemIO::FileWriteMode::Truncate);
        ASSERT_TRUE(set.write(output));
        output.close();
    }

    lumivorTesting::cScratchFolder mScratch;
    // One tester for every prosection of a test; the picking test gives it its dataset.
    std::shared_ptr<zemVolumeApp::cDatasetHitTester> mTester =
        std::make_shared<zemVolumeApp::cDatasetHitTester>(zemVolumeApp::cDatasetHitTester::Mode::Prosection);
};

// Gives the message of the exception, or an empty text when nothing was thrown. Looking for a part
// in the empty text fails, so a load that wrongly succeeds is noticed. An exception of another
// type is not caught here.
std::string loadFailure(const std::function<void()>& action) {
    try {
        action();
    } catch (const zemCore::cExceptionBase& error) {
        return error.message.utf8();
    }
    return {};
}

TEST_F(cProsectionLoadTest, ReadsEachKindIntoMeshNodesWithTheirHitIds) {
    // (model, mesh nodes, triangles of the first)
    const struct {
        const char* model;
        std::size_t meshNodes;
        std::uint64_t triangles;
    } rows[] = {{"spine.ply", 1, 4}, {"binary.PLY", 1, 4}, {"cube.iv", 1, 12}, {"skull.obj", 2, 2},
                {"skull.OBJ.ENC", 2, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        const auto loaded = prosection({row.model});
        std::vector<std::shared_ptr<zemCore::cProgress>> started;
        // Counts the starts, which are announced even though this load is given no progress.
        loaded->loadStarted.addListener(1, [&](std::shared_ptr<zemCore::cProgress> p) { started.push_back(p); });
        ASSERT_TRUE(loaded->load(nullptr, false));
        EXPECT_EQ(started.size(), 1u);

        ASSERT_EQ(loaded->getMeshNodes().size(), row.meshNodes);
        EXPECT_EQ(loaded->getMeshNodes()[0]->mesh()->triangles().count(), row.triangles);
        ASSERT_EQ(loaded->getRootNode()->childCount(), 1u) << "one node per model: the mesh or the OBJ's group";
        // A model of one mesh hangs directly below the root; the two meshes of the OBJ share a
        // group node between them and the root.
        if (row.meshNodes == 1)
            EXPECT_EQ(loaded->getRootNode()->child(0), loaded->getMeshNodes()[0]);
        else {
            EXPECT_EQ(loaded->getRootNode()->child(0)->childCount(), 2u);
            EXPECT_EQ(loaded->getMeshNodes()[0]->ownMaterial()->diffuseColor(), zemMath::Color3<float>(1, 1, 0.9f))
                << "the plain skull.mtl beside the model, also for the encrypted one";
        }
        EXPECT_FALSE(loaded->getRootNode()->isEnabled()) << "load leaves the prosection hidden";
        for (const auto& node : loaded->getMeshNodes()) {
            // These ids lead from a hit back to its prosection: the object id is the prosection's
            // own address, so it differs between prosections that live at the same time.
            EXPECT_EQ(node->hitGroupId, 5);
            EXPECT_EQ(node->hitObjectId, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(loaded.get())));
            EXPECT_EQ(node->hitElementId, 0);
            EXPECT_EQ(node->hitTester(), mTester);
            EXPECT_GT(node->mesh()->normalCount(), 0u);
        }
        // One partition per model, not per mesh: the OBJ's two meshes are two objects of one set.
        ASSERT_EQ(loaded->getMeshPartitions().size(), 1u);
        EXPECT_EQ(loaded->getMeshPartitions()[0].set->objectCount(), row.meshNodes);
    }
}

TEST_F(cProsectionLoadTest, NormalsAreComputedOnlyWhereMissing) {
    // Mesh nodes are numbered on across the models: 0 is the bone, 1 the muscle and 2 the spine.
    const auto loaded = prosection({"skull.obj", "spine.ply"});
    ASSERT_TRUE(loaded->load(nullptr, false));
    // The OBJ's own normal is (0, 0, 1) for every corner, also on the muscle
    // triangle, whose face normal would be (0, -1, 0).
    const auto& muscle = *loaded->getMeshNodes()[1]->mesh();
    // A single normal shows that the file's own one was kept; computing them would give one per
    // vertex. It also has to exist before it is read below.
    ASSERT_EQ(muscle.normalCount(), 1u);
    EXPECT_EQ(muscle.normals().at(0), zemMath::Vector3<float>(0, 0, 1));
    EXPECT_EQ(loaded->getMeshNodes()[2]->mesh()->normalCount(), 4u) << "the PLY had none: one per vertex";
}

TEST_F(cProsectionLoadTest, SharesTheProgressOutOverTheModels) {
    // One model: the given progress itself, from a value it had before.
    auto one = std::make_shared<cLoadTestProgress>();
    // Starts above zero so that the load's return to 0.0 shows up as a change; clearing the list
    // then drops the 0.3 itself.
    one->setProgress(0.3f);
    one->values.clear();
    ASSERT_TRUE(prosection({"spine.ply"})->load(one, false));
    EXPECT_EQ(one->values, (std::vector<float>{0.0f, 0.5f, 1.0f}));

    // Two models: each covers half.
    auto twoProgress = std::make_shared<cLoadTestProgress>();
    ASSERT_TRUE(prosection({"spine.ply", "cube.iv"})->load(twoProgress, false));
    // Each model reports its half-way point and its end, scaled to its share: the first gives 0.5
    // / 2 = 0.25 and 1 / 2 = 0.5, the second 0.5 + 0.25 = 0.75 and then 1.0.
    EXPECT_EQ(twoProgress->values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));

    // No progress: nothing to report, and the models still load.
    EXPECT_TRUE(prosection({"spine.ply", "skull.obj"})->load(nullptr, false));
}

// An OBJ file without faces is a model of nothing: it is passed over and the
// others load; with nothing else the load gives no models.
TEST_F(cProsectionLoadTest, AnObjModelWithoutFacesIsSkipped) {
    write("empty.obj", "# exported without geometry\nv 0 0 0\n");
    // The empty model comes first, so the spine's mesh has to become node 0 without a gap for the
    // one passed over.
    const auto mixed = prosection({"empty.obj", "spine.ply"});
    ASSERT_TRUE(mixed->load(nullptr, false));
    EXPECT_EQ(mixed->getMeshNodes().size(), 1u);
    EXPECT_EQ(mixed->getRootNode()->childCount(), 1u);
    EXPECT_EQ(mixed->getMeshPartitions().size(), 1u);

    const auto alone = prosection({"empty.obj"});
    // Having nothing to show is answered with false, not with an exception as for a file that
    // cannot be read.
    EXPECT_FALSE(alone->load(nullptr, false));
    EXPECT_EQ(alone->getRootNode()->childCount(), 0u);
    EXPECT_TRUE(alone->getMeshPartitions().empty());
}

TEST_F(cProsectionLoadTest, AFailedLoadNamesTheFileAndLeavesTheProsectionAsItWas) {
    // The header announces three vertices but just one follows, so the data ends too early.
    write("broken.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                        "property float z\nend_header\n0 0 0\n");
    std::string damaged(LoadTestObj);
    const auto sealed = zemTest::container::write(
        *loadTestRightKey(), {reinterpret_cast<const unsigned char*>(damaged.data()), damaged.size()});
    damaged.assign(sealed.begin(), sealed.end());
    // Flips a single bit, which is enough for the authentication to fail even with the right key.
    damaged[60] = static_cast<char>(damaged[60] ^ 1);
    write("damaged.obj.enc", damaged);

    // (models, key, the message holds all of these)
    const struct {
        std::vector<std::string> models;
        bool withKey;
        std::vector<std::string> message;
    } rows[] = {
        {{"spine.ply", "missing.obj"}, true, {"Could not open file", "missing.obj"}},
        {{"broken.ply"}, true, {"broken.ply"}},
        {{"spine.ply", "skull.OBJ.ENC"}, false, {"Can't load encrypted prosection without encryption key."}},
        {{"skull.OBJ.ENC"}, false, {"Can't load encrypted prosection without encryption key."}},
        {{"damaged.obj.enc"}, true, {"Encrypted file failed authentication", "damaged.obj.enc"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.models.back());
        const auto failing = prosection(row.models);
        // Takes away the key that prosection() has set.
        if (!row.withKey) failing->setEncryptionKey(nullptr);
        const std::string message = loadFailure([&] { failing->load(nullptr, false); });
        for (const std::string& part : row.message) EXPECT_NE(message.find(part), std::string::npos) << message;
        EXPECT_EQ(failing->getRootNode()->childCount(), 0u) << "the models read before the failure are not attached";
        EXPECT_TRUE(failing->getMeshNodes().empty());
        EXPECT_TRUE(failing->getMeshPartitions().empty());
    }

    // A key of another text: the container's error with the file's name.
    const auto wrongKey = prosection({"skull.OBJ.ENC"});
    // The salt is the same, so the differing text alone makes this key the wrong one.
    wrongKey->setEncryptionKey(loadTestKey("another key"));
    const std::string message = loadFailure([&] { wrongKey->load(nullptr, false); });
    EXPECT_NE(message.find("Encrypted file failed authentication"), std::string::npos) << message;
    EXPECT_NE(message.find("skull.OBJ.ENC"), std::string::npos) << message;
}

TEST_F(cProsectionLoadTest, ReadsTheCacheThatFitsAndWarnsAboutOneThatDoesNot) {
    {
        // The block ends the first prosection's life before the second loads, which leaves the
        // files as the one link between them.
        const auto first = prosection({"skull.obj", "spine.ply"});
        ASSERT_TRUE(first->load(nullptr, false));
        EXPECT_FALSE(first->getMeshPartitions()[0].set->wasReadFromCache());
        writeCache("skull.pms", {first->getMeshNodes()[0], first->getMeshNodes()[1]});
        // Written for the skull's meshes, named for the spine.
        writeCache("spine.pms", {first->getMeshNodes()[0], first->getMeshNodes()[1]});
    }
    std::vector<std::string> warnings;
    // The address of the list is the listener's key, needed again to remove it.
    zemCore::cErrorProducer::globalErrorEvent().addListener(
        reinterpret_cast<std::uintptr_t>(&warnings), [&](std::shared_ptr<zemCore::cError> error) {
            EXPECT_EQ(error->severity(), 1);
            warnings.push_back(error->message().utf8());
        });
    const auto loaded = prosection({"skull.OBJ.ENC", "spine.ply"});
    const bool result = loaded->load(nullptr, false);
    // Removed before the first ASSERT, which on failure would return and leave the event with a
    // reference to the dead list.
    zemCore::cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(&warnings));

    ASSERT_TRUE(result);
    ASSERT_EQ(loaded->getMeshPartitions().size(), 2u);
    EXPECT_TRUE(loaded->getMeshPartitions()[0].set->wasReadFromCache()) << "skull.OBJ.ENC uses skull.pms";
    EXPECT_FALSE(loaded->getMeshPartitions()[1].set->wasReadFromCache());
    EXPECT_EQ(loaded->getMeshPartitions()[1].set->objectCount(), 1u) << "built from the spine's one mesh";
    ASSERT_EQ(warnings.size(), 1u);
    // The warning has to name the cache file with its full native path.
    EXPECT_NE(warnings[0].find(mScratch / "spine.pms"), std::string::npos) << warnings[0];
}

TEST_F(cProsectionLoadTest, ActivatingAgainLoadsAgainAndJoinsThePinSetOnce) {
    const auto shown = prosection({"spine.ply"}, R"({"version": "1.0", "pins": [
        {"pinId": "a-1", "structureId": 0, "label": {"name": "Atlas"}},
        {"pinId": "b-2", "structureId": 0, "label": {"name": "Axis"}}]})");
    const auto& pins = shown->getPinSet();
    ASSERT_TRUE(pins);

    shown->setActive(true);
    EXPECT_TRUE(shown->getRootNode()->isEnabled());
    ASSERT_EQ(shown->getMeshNodes().size(), 1u);
    // Holding the old node keeps its address in use, so a node made by a later load cannot compare
    // equal to it by chance.
    const auto firstNode = shown->getMeshNodes()[0];
    EXPECT_TRUE(pins->isShown());

    // Deactivating unloads as well as hides: nodes and partitions are gone, while the pin set
    // stays and is merely no longer shown.
    shown->setActive(false);
    EXPECT_FALSE(shown->getRootNode()->isEnabled());
    EXPECT_EQ(shown->getRootNode()->childCount(), 0u);
    EXPECT_TRUE(shown->getMeshNodes().empty());
    EXPECT_TRUE(shown->getMeshPartitions().empty());
    EXPECT_FALSE(pins->isShown());

    shown->setActive(true);
    // A load on a loaded prosection appends, and joins the set's event no
    // second time.
    ASSERT_TRUE(shown->load(nullptr, false));
    ASSERT_EQ(shown->getMeshNodes().size(), 2u);
    EXPECT_NE(shown->getMeshNodes()[0], firstNode) << "only the nodes of the loads after the deactivation";
    // The second load's partition starts after the one mesh of the first; this offset leads from a
    // hit in a partition to its node.
    EXPECT_EQ(shown->getMeshPartitions()[1].firstMeshNode, 1u);

    // The set enters a scene: its pins show without labels, their graphics named.
    int added = 0;
    // The test's own listener, under a key of its own, shows that the event was raised once.
    pins->sceneAdded.addListener(2, [&](std::shared_ptr<zemVolumeApp::cPinScene>) { ++added; });
    const auto scene = std::make_shared<cLoadTestPinScene>();
    pins->addToScene(scene);
    EXPECT_EQ(added, 1);
    std::vector<std::string> names;
    pins->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) {
        EXPECT_TRUE(pin->isVisible());
        EXPECT_FALSE(pin->isTextVisible());
        const auto graphic = pins->getGraphicalPin(pin, scene);
        // Leaves just the function for this pin, not the test; a missing name then shows in the
        // comparison below.
        ASSERT_TRUE(graphic);
        names.push_back(graphic->name().utf8());
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Prosection Pin Atlas", "Prosection Pin Axis"}));

    // The test's listener goes first, so that any still found after the deactivation would be the
    // prosection's.
    pins->sceneAdded.removeListener(2);
    shown->setActive(false);
    EXPECT_FALSE(pins->sceneAdded.hasListeners()) << "deactivation leaves the set's event";
}

TEST_F(cProsectionLoadTest, TheHitTesterPicksOnEveryModelOfTheActiveProsection) {
    // The mesh nodes are 0 for the spine, 1 and 2 for the skull's bone and muscle, and 3 for the
    // cube.
    const auto shown = prosection({"spine.ply", "skull.obj", "cube.iv"});
    shown->setActive(true);
    auto dataset = std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
    // The tester asks this dataset for its active prosection, so until one is set below, a ray
    // over loaded meshes hits nothing.
    mTester->setSource(dataset);
    const zemGraphics::sHitContext context;
    const auto pick = [&](zemMath::Vector3<float> start, zemMath::Vector3<float> direction) {
        auto hit = mTester->rayHit(shown->getRootNode(), {}, start, direction, context, nullptr);
        return std::unique_ptr<zemGraphics::MeshHit>(dynamic_cast<zemGraphics::MeshHit*>(hit.release()));
    };
    EXPECT_EQ(pick({0.2f, 0.2f, 10}, {0, 0, -1}), nullptr) << "no active prosection";
    dataset->setActiveProsection(shown);

    // (ray start and direction, mesh node hit, distance): from below, the
    // spine's base at z = 0 ties with the bone's quad at z = 0 and the
    // earlier model wins.
    const struct {
        zemMath::Vector3<float> start, direction;
        std::size_t node;
        float distance;
    } rows[] = {{{0.2f, 0.2f, -10}, {0, 0, 1}, 0, 10.0f},
                {{1.5f, 1.5f, 10}, {0, 0, -1}, 1, 10.0f},
                {{10, 0.5f, 0.5f}, {-1, 0, 0}, 2, 5.0f},
                {{20, 20, 40}, {0, 0, -1}, 3, 18.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.node);
        const auto hit = pick(row.start, row.direction);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->node(), shown->getMeshNodes()[row.node]);
        // The index counts over all models, so it can be used directly on getMeshNodes().
        EXPECT_EQ(hit->meshIndex, static_cast<std::int32_t>(row.node));
        EXPECT_FLOAT_EQ(hit->distance(), row.distance);
    }
    EXPECT_EQ(pick({50, 50, 50}, {0, 0, 1}), nullptr);

    // The prosection is still the dataset's active one here, but it holds no meshes any more.
    shown->setActive(false);
    EXPECT_EQ(pick({0.2f, 0.2f, 10}, {0, 0, -1}), nullptr) << "nothing loaded";
    dataset->setActiveProsection(nullptr);
    EXPECT_EQ(pick({0.2f, 0.2f, 10}, {0, 0, -1}), nullptr);
}

}  // namespace
