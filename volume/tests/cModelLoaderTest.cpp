/*
 * Runs cModelLoader against recording producers that hold model files in memory as a map from file
 * name to contents. The parameterised test takes one table row per load and compares the delivered
 * names, the delivering threads, the producer calls and the final progress. Separate tests cover a
 * malformed model among good ones, a container sealed under another key, and the state in which a
 * model reaches its listener. Small helpers build the file maps and the enciphered contents.
 * Sealing and loading must use the same pass phrase and salt, so both sides take them from the
 * same constant and function.
 */
#include "volume/cMeshModel.h"
#include "volume/cModelLoader.h"
#include "volume/tests/ModelFixtureSupport.h"

#include "geometry/VertexCacheOrder.h"
#include "geometry/cTriangleMesh.h"

#include "core/cExceptionBase.h"
#include "host/process/threads.h"
#include "io/cNEEncryptionKey.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "system/cConcreteProgress.h"
#include "testing/crypto/EncryptedContainerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace zemImagingTest;
using zemVolumeApp::cMeshModel;
using zemVolumeApp::cModelLoader;

namespace {

constexpr const char* LoaderTestPassPhrase = "loader-id:loader-key";

// Eight equal bytes give the same salt on each call, so a container sealed in one place can be
// opened by a loader given the salt in another.
zemCore::cBuffer<unsigned char, int> loaderTestSalt() {
    zemCore::cBuffer<unsigned char, int> salt;
    salt.resize(8);
    std::fill(salt.data(), salt.data() + 8, static_cast<unsigned char>(3));
    return salt;
}

// The salt has to be set before deriveKey, which works from it. A failed derivation throws here,
// so it shows up as a broken fixture and not as a loader failure. The sealed bytes go into a
// std::string by iterator range, which keeps zero bytes, because the producers' file maps hold
// strings.
std::string loaderTestEnciphered(const std::string& plain) {
    zemCrypto::cNEEncryptionKey key(LoaderTestPassPhrase);
    key.setSalt(loaderTestSalt());
    if (!key.deriveKey(zemCrypto::KeySize::Bits256)) throw std::runtime_error("deriveKey");
    const auto sealed = zemTest::container::write(
        key, {reinterpret_cast<const unsigned char*>(plain.data()), plain.size()});
    return std::string(sealed.begin(), sealed.end());
}

// What the loader delivered, in order of delivery.
struct sDelivery {
    std::string name;
    std::uint16_t id;
    std::string thread;
};

// One load and what it must produce. The name also becomes the gtest case name, so it has to be
// unique and limited to letters, digits and underscores.
struct sLoaderCase {
    const char* name;
    std::vector<std::uint16_t> ids;
    std::map<std::string, std::string> primary;
    std::map<std::string, std::string> fallback;
    bool withKey;
    // Delivered names, in order when onCallingThread, else as a set.
    std::vector<std::string> delivered;
    // Also decides how names are compared: when false they are sorted first, so the delivered list
    // of such a row must be written in ascending order.
    bool onCallingThread;
    // The calls the producers must have seen, in order; empty: not checked.
    std::vector<std::string> calls;
};

class cModelLoaderTest : public ::testing::TestWithParam<sLoaderCase> {};

TEST_P(cModelLoaderTest, ReadsTheListedModels) {
    const sLoaderCase& row = GetParam();
    // Both producers write to one log, so the order of calls between them can be checked, not just
    // the order within each.
    auto log = std::make_shared<cProducerCallLog>();
    auto primary = std::make_shared<cRecordingModelProducer>("primary", log);
    primary->files = row.primary;
    auto fallback = std::make_shared<cRecordingModelProducer>("fallback", log);
    fallback->files = row.fallback;
    auto progress = std::make_shared<zemUtilities::cConcreteProgress>(zemCore::cString("Models"), 1);
    // Starting halfway tells an untouched progress from one set to either end: an empty list must
    // leave 0.5, any other must finish at 1.
    progress->setProgress(0.5f);

    std::vector<sDelivery> delivered;
    {
        // Declared after the vector its listener captures by reference, so the loader is destroyed
        // first.
        cModelLoader loader(progress);
        if (row.withKey) {
            const std::string phrase = LoaderTestPassPhrase;
            loader.setContentKey(std::vector<std::uint8_t>(phrase.begin(), phrase.end()), loaderTestSalt());
        }
        // The thread name has to be taken inside the listener, as it can't be found out later. The
        // vector has no lock, so deliveries from several workers must not overlap.
        loader.modelLoaded.addListener(1, [&](std::shared_ptr<cMeshModel> model) {
            delivered.push_back({model->name().utf8(), model->getIdentifier(),
                                 host::threadName(host::currentThreadId())});
        });
        loader.loadModels(row.ids, primary, fallback);
    }

    const std::string testThread = host::threadName(host::currentThreadId());
    std::vector<std::string> names;
    for (const sDelivery& delivery : delivered) {
        names.push_back(delivery.name);
        if (row.onCallingThread) {
            EXPECT_EQ(delivery.thread, testThread);
        } else {
            // The calling thread reads a share of them too.
            EXPECT_TRUE(delivery.thread == testThread || delivery.thread.rfind("cModelLoader[", 0) == 0)
                << delivery.thread;
        }
    }
    if (!row.onCallingThread) std::sort(names.begin(), names.end());
    EXPECT_EQ(names, row.delivered);
    if (!row.calls.empty()) EXPECT_EQ(log->calls(), row.calls);
    // The empty row does have a file in its primary producer, so this shows that not even an
    // existence check is made.
    if (row.ids.empty()) EXPECT_TRUE(log->calls().empty());
    EXPECT_FLOAT_EQ(progress->progress(), row.ids.empty() ? 0.5f : 1.0f);
}

// The width of four is a minimum: 7 gives m0007.iv and 12345 gives m12345.iv. The longest 16-bit
// identifier needs ten characters with the terminator, so the buffer of 16 is enough.
std::map<std::string, std::string> loaderTestModels(std::initializer_list<int> ids) {
    std::map<std::string, std::string> files;
    for (const int id : ids) {
        char name[16];
        std::snprintf(name, sizeof name, "m%04d.iv", id);
        files[name] = triangleModelText(static_cast<float>(id));
    }
    return files;
}

// Four and five identifiers lie on either side of the change from the calling thread to the
// workers. The extension outranks the producer in the search: with m0012.obj in the primary and
// m0012.iv in the fallback, the fallback's .iv is opened and .obj is never asked for. With a key
// set, only .enc is looked up, even though a plain .iv is there. Zeros and missing models deliver
// nothing, yet progress still ends at 1.
INSTANTIATE_TEST_SUITE_P(
    Loads, cModelLoaderTest,
    ::testing::Values(
        sLoaderCase{"empty_list_touches_nothing", {}, loaderTestModels({1}), {}, false, {}, true, {}},
        sLoaderCase{"four_on_the_calling_thread_in_list_order",
                    {3, 1, 4, 2},
                    loaderTestModels({1, 2, 3, 4}),
                    {},
                    false,
                    {"m0003.iv", "m0001.iv", "m0004.iv", "m0002.iv"},
                    true,
                    {}},
        sLoaderCase{"five_on_the_workers",
                    {1, 2, 3, 4, 5},
                    loaderTestModels({1, 2, 3, 4, 5}),
                    {},
                    false,
                    {"m0001.iv", "m0002.iv", "m0003.iv", "m0004.iv", "m0005.iv"},
                    false,
                    {}},
        sLoaderCase{"iv_in_both_producers_before_obj",
                    {12},
                    {},
                    {{"m0012.obj", triangleObjText(12)}},
                    false,
                    {"m0012.obj"},
                    true,
                    {"primary exists m0012.iv", "fallback exists m0012.iv", "primary exists m0012.obj",
                     "fallback exists m0012.obj", "fallback open m0012.obj"}},
        sLoaderCase{"primary_found_first",
                    {12},
                    {{"m0012.obj", triangleObjText(12)}},
                    {{"m0012.iv", triangleModelText(12)}},
                    false,
                    {"m0012.iv"},
                    true,
                    {"primary exists m0012.iv", "fallback exists m0012.iv", "fallback open m0012.iv"}},
        sLoaderCase{"key_looks_for_enc_only",
                    {12},
                    {{"m0012.iv", triangleModelText(12)},
                     {"m0012.enc", loaderTestEnciphered(triangleModelText(12))}},
                    {},
                    true,
                    {"m0012.enc"},
                    true,
                    {"primary exists m0012.enc", "primary open m0012.enc"}},
        sLoaderCase{"five_digit_identifier", {12345}, loaderTestModels({12345}), {}, false, {"m12345.iv"}, true, {}},
        sLoaderCase{"missing_model_skipped",
                    {1, 9},
                    loaderTestModels({1}),
                    {},
                    false,
                    {"m0001.iv"},
                    true,
                    {}},
        sLoaderCase{"zeros_stop_no_worker",
                    {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6},
                    loaderTestModels({1, 2, 3, 4, 5, 6}),
                    {},
                    false,
                    {"m0001.iv", "m0002.iv", "m0003.iv", "m0004.iv", "m0005.iv", "m0006.iv"},
                    false,
                    {}}),
    [](const ::testing::TestParamInfo<sLoaderCase>& info) { return std::string(info.param.name); });

TEST(cModelLoaderFailureTest, DeliversTheOthersAndThrowsOnceAllWorkersEnd) {
    auto primary = std::make_shared<cRecordingModelProducer>();
    primary->files = loaderTestModels({1, 2, 3, 4, 5, 6, 7, 8});
    // One point is given but the face uses indices 0, 1 and 2, so this model can't be built while
    // its seven neighbours can.
    primary->files["m0004.iv"] = "#Inventor V2.1 ascii\nSeparator { Coordinate3 { point [ 0 0 0 ] }\n"
                                 "IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] } }\n";
    std::set<std::uint16_t> delivered;
    // Stays in place if loadModels returns normally, so the search for the file name then fails
    // with a readable message.
    std::string failure = "(nothing thrown)";
    {
        cModelLoader loader(nullptr);
        loader.modelLoaded.addListener(1, [&](std::shared_ptr<cMeshModel> model) {
            delivered.insert(model->getIdentifier());
        });
        try {
            loader.loadModels({1, 2, 3, 4, 5, 6, 7, 8}, primary, nullptr);
        } catch (const zemCore::cExceptionBase& error) {
            failure = error.message.utf8();
        }
    }
    EXPECT_NE(failure.find("m0004.iv"), std::string::npos) << failure;
    // Models 5 to 8 must arrive as well: one bad model doesn't end the work on those listed after
    // it.
    EXPECT_EQ(delivered, (std::set<std::uint16_t>{1, 2, 3, 5, 6, 7, 8}));
}

TEST(cModelLoaderFailureTest, NamesTheModelOfAContainerOfAnotherKey) {
    auto primary = std::make_shared<cRecordingModelProducer>();
    primary->files["m0001.enc"] = loaderTestEnciphered(triangleModelText(1));
    cModelLoader loader(nullptr);
    const std::string other = "another:key";
    // The salt matches the one used for sealing, so the pass phrase alone makes the keys differ.
    loader.setContentKey(std::vector<std::uint8_t>(other.begin(), other.end()), loaderTestSalt());
    try {
        loader.loadModels({1}, primary, nullptr);
        ADD_FAILURE() << "nothing thrown";
    } catch (const zemCore::cExceptionBase& error) {
        // The whole text is compared, so the file name must be added to the authentication error
        // without replacing it.
        EXPECT_EQ(std::string(error.message.utf8()),
                  "Encrypted file failed authentication (model file 'm0001.enc')");
    }
}

TEST(cModelLoaderPreparationTest, PreparesEachModelForTheRenderer) {
    auto primary = std::make_shared<cRecordingModelProducer>();
    primary->files = loaderTestModels({7});
    std::shared_ptr<cMeshModel> model;
    cModelLoader loader(nullptr);
    loader.modelLoaded.addListener(1, [&](std::shared_ptr<cMeshModel> loaded) { model = loaded; });
    loader.loadModels({7}, primary, nullptr);
    // Fatal, because the lines below dereference the model.
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getTriangleMeshNode()->updateMode, 1);
    // The fixture text was built from identifier 7, which puts the triangle's lowest x at 7.
    EXPECT_EQ(model->getBounds().minimum.x, 7.0f);
    EXPECT_EQ(model->childCount(), 1u);
    // Ordered for the vertex cache on the loading thread, not by the first
    // frame on the main thread.
    ulkGeometry::cTriangleMesh& mesh = *model->getTriangleMeshNode()->mesh();
    const auto order = mesh.takeVertexCacheOrder();
    ASSERT_TRUE(order);
    // Recomputing the order from the mesh's own triangles checks its contents, not merely that
    // some order was stored.
    EXPECT_EQ(*order, ulkGeometry::vertexCacheOrder(mesh.triangles(), mesh.vertexCount()));
}

}  // namespace
