/*
 * Checks the tree that cPartitionedMeshSet builds over triangle meshes, its ray queries and its
 * cache, with seeded random scenes and small hand-made ones. Expected answers come from two slower
 * references: a scan over the meshes' triangles, and a walk over the ray's candidates in their
 * listed order. Cache tests write a set to memory, read it back, and compare the result with a
 * freshly built tree, also after the bytes, the meshes or the leaves were changed. The sets work
 * on shared meshes that tests go on altering after construction, so the order of building,
 * changing and querying matters. Several tests repeat their work with and without parallel
 * building and expect the same outcome from both.
 */
#include "geometry/cPartitionedMeshSet.h"

#include "geometry/Intersections.h"

#include "core/cExceptionBase.h"

#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace geometryTest;
using ulkGeometry::cAABBPartitionedSet;
using ulkGeometry::cPartitionedMeshSet;
using ulkGeometry::cTriangleMesh;
using ulkGeometry::cTriangleSimplex;
using ulkGeometry::sPartition;
using ulkGeometry::sPartitionData;
using zemMath::Vector3;

namespace {

using V = Vector3<float>;

// The default values are the full answer for a miss. Tests compare all three fields with what
// findNearestAlongRay writes, so a miss there must also give -1, -1 and NoHitDistance.
struct sHit {
    std::int32_t object = -1;
    std::int32_t triangle = -1;
    float distance = cAABBPartitionedSet::NoHitDistance;
};

// Every visible triangle of every mesh, the slow way.
sHit bruteForce(const cPartitionedMeshSet::Meshes& meshes, const V& origin, const V& direction) {
    sHit best;
    for (std::uint64_t m = 0; m < meshes.count(); ++m) {
        const cTriangleMesh& mesh = *meshes.at(m);
        if (!mesh.isVisible()) continue;
        for (std::uint32_t i = 0; i < mesh.triangleCount(); ++i) {
            const cTriangleSimplex& t = mesh.triangle(i);
            // This test must come before the vertex lookups, because a deleted triangle holds
            // DeletedMarker in index[0] instead of a vertex number.
            if (t.isDeleted()) continue;
            float along, u, v;
            if (!ulkGeometry::rayTriangleIntersection(origin, direction, mesh.vertices().at(t.index[0]),
                                                      mesh.vertices().at(t.index[1]), mesh.vertices().at(t.index[2]),
                                                      true, along, u, v))
                continue;
            // The intersection parameter counts in lengths of the direction, so it is scaled to a
            // real distance: a direction of length 3 met at parameter 7 gives 21. The callers
            // compare distances exactly, so the set has to arrive at the very same float.
            const float d = along * length(direction);
            // The strict comparison keeps the first hit on a tie, which here means the lowest mesh
            // index and then the lowest triangle index.
            if (d < best.distance) best = {static_cast<std::int32_t>(m), static_cast<std::int32_t>(i), d};
        }
    }
    return best;
}

// Draws from the caller's generator and leaves it advanced, so a test's later draws depend on how
// many meshes and triangles were made here. The same seed and the same calls give the same scene
// again.
cPartitionedMeshSet::Meshes randomScene(std::mt19937& random, int meshCount, std::uint32_t triangles) {
    cPartitionedMeshSet::Meshes meshes;
    std::uniform_real_distribution<float> place(-20, 20);
    for (int m = 0; m < meshCount; ++m)
        meshes.append(randomMesh(random, triangles, {place(random), place(random), place(random)}, 6, 1.5f));
    return meshes;
}

// Rays from outside the scene towards random points in it.
std::vector<std::pair<V, V>> randomRays(std::mt19937& random, int count) {
    std::vector<std::pair<V, V>> rays;
    std::uniform_real_distribution<float> inner(-25, 25), outer(-60, 60);
    for (int i = 0; i < count; ++i) {
        const V from(outer(random), outer(random), outer(random));
        const V to(inner(random), inner(random), inner(random));
        // The direction is the whole step to the target and is not normalised, so these rays also
        // exercise the scaling from parameter to distance. A target is no end of the ray: hits
        // beyond it count.
        rays.emplace_back(from, to - from);
    }
    return rays;
}

// Demands the same numbering of partitions and the same order of entries and triangles, not just
// an equivalent tree. ASSERT_EQ leaves only this helper, which is why it returns void and why a
// caller carries on after a mismatch. Each count is compared before it is used to index into both
// sets.
void expectSameTree(const cAABBPartitionedSet& a, const cAABBPartitionedSet& b) {
    ASSERT_EQ(a.partitionCount(), b.partitionCount());
    for (std::uint64_t i = 0; i < a.partitionCount(); ++i) {
        const sPartition& p = a.partition(i);
        const sPartition& q = b.partition(i);
        ASSERT_EQ(p.box, q.box) << "partition " << i;
        ASSERT_EQ(p.firstChild, q.firstChild) << "partition " << i;
        ASSERT_EQ(p.secondChild, q.secondChild) << "partition " << i;
        ASSERT_EQ(p.data.count(), q.data.count()) << "partition " << i;
        for (std::uint64_t k = 0; k < p.data.count(); ++k) {
            ASSERT_EQ(p.data.at(k).objectIndex, q.data.at(k).objectIndex);
            ASSERT_EQ(p.data.at(k).triangles.count(), q.data.at(k).triangles.count());
            for (std::uint64_t t = 0; t < p.data.at(k).triangles.count(); ++t)
                ASSERT_EQ(p.data.at(k).triangles.at(t), q.data.at(k).triangles.at(t));
        }
    }
    for (std::uint64_t i = 0; i < a.objectCount(); ++i)
        EXPECT_EQ(a.object(i).rootPartition, b.object(i).rootPartition);
}

// The answer as documented: the candidates in their order, each entry's
// nearest by nearestTriangle over its list, a later one winning only when
// strictly nearer.
sHit inCandidateOrder(const cAABBPartitionedSet& set, const V& origin, const V& direction) {
    zemCore::cArray<sPartitionData> candidates;
    set.collectRayCandidates(origin, direction, candidates, 0);
    sHit best;
    for (std::uint64_t i = 0; i < candidates.count(); ++i) {
        const sPartitionData& entry = candidates.at(i);
        if (!set.isObjectVisible(entry.objectIndex)) continue;
        // Starts afresh for each entry, since nearestTriangle reports only hits nearer than the
        // distance it is handed. The choice between entries is then made by the strict comparison
        // below alone.
        float local = cAABBPartitionedSet::NoHitDistance;
        // nearestTriangle takes two points on the ray rather than a direction, hence origin +
        // direction. The second point does not limit the reach.
        const std::int32_t hit =
            set.nearestTriangle(entry.objectIndex, entry.triangles, origin, origin + direction, local);
        if (hit >= 0 && local < best.distance) best = {static_cast<std::int32_t>(entry.objectIndex), hit, local};
    }
    return best;
}

// The leaves whose boxes the ray meets by rayBoxIntersection itself, depth
// first, first child first, as collectRayCandidates lists them.
void leavesMet(const cAABBPartitionedSet& set, std::uint64_t index, const V& origin, const V& direction,
               std::vector<std::uint64_t>& leaves) {
    const sPartition& p = set.partition(index);
    float tNear = 0, tFar = 0;
    // A missed box prunes its whole subtree, even if a child's box would pass the test by itself
    // through rounding.
    if (!ulkGeometry::rayBoxIntersection(origin, direction, p.box.minimum, p.box.maximum, tNear, tFar)) return;
    // A negative firstChild marks a leaf; secondChild is read only when there is a first.
    if (p.firstChild < 0) {
        leaves.push_back(index);
        return;
    }
    leavesMet(set, static_cast<std::uint64_t>(p.firstChild), origin, direction, leaves);
    leavesMet(set, static_cast<std::uint64_t>(p.secondChild), origin, direction, leaves);
}

// A mesh of thin triangles in the plane z = 0 that all cover the z axis,
// their centres spread far along x in the order of `apexes`: a ray down the
// axis meets every one at exactly the same distance.
std::shared_ptr<cTriangleMesh> fanAcrossTheAxis(const std::vector<float>& apexes) {
    auto mesh = std::make_shared<cTriangleMesh>();
    for (const float apex : apexes) {
        // Taken before the three vertices are appended, so that the indices base to base + 2 name
        // this triangle's own corners.
        const std::uint32_t base = mesh->vertexCount();
        mesh->vertices().append({-1, -1, 0});
        mesh->vertices().append({1, -1, 0});
        // At y = 0 the triangle is 1/1001 of the way from its base to its apex. With an apex at x
        // = 800 it spans about -0.2 to 1.8 there, so it still covers the axis; apexes must stay
        // within about 1000 of it for this to hold.
        mesh->vertices().append({apex, 1000, 0});
        mesh->triangles().append({base, base + 1, base + 2});
    }
    return mesh;
}

// Apexes from −800 to 800, listed from the middle outwards, so that the
// first listed triangles sort into the middle groups by place.
std::vector<float> apexesFromTheMiddle(int count) {
    std::vector<float> apexes;
    // The arithmetic is in integers until the cast. A count of 40 gives 0, 20, -40, 60 and so on
    // to -760 and 780, so neighbours in the list lie on opposite sides of the axis.
    for (int i = 0; i < count; ++i) apexes.push_back(static_cast<float>((i % 2 ? 1 : -1) * 800 * i / count));
    return apexes;
}

}  // namespace

// Compares object, triangle and distance exactly with the full scan, for both ways of building and
// with some meshes hidden and shown again.
TEST(cPartitionedMeshSetTest, QueriesAgreeWithBruteForce) {
    std::mt19937 random(20240611);
    cPartitionedMeshSet::Meshes meshes = randomScene(random, 7, 400);
    // Some deleted triangles, which nothing may find.
    auto deleting = std::const_pointer_cast<cTriangleMesh>(meshes.at(2));
    // Marks the 58 triangles 0, 7, 14 up to 399 in mesh 2. This happens before any set is built,
    // so the builder meets them already deleted.
    for (std::uint32_t i = 0; i < 400; i += 7) deleting->triangles().at(i).index[0] = cTriangleSimplex::DeletedMarker;

    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "built on workers" : "built here");
        const cPartitionedMeshSet set(meshes, 10, nullptr, parallel);
        EXPECT_FALSE(set.wasReadFromCache());
        ASSERT_EQ(set.objectCount(), 7u);
        for (bool hideSome : {false, true}) {
            SCOPED_TRACE(hideSome ? "meshes 1 and 4 hidden" : "all visible");
            // Visibility changes after the set was built, so queries must consult the mesh as it
            // is now. The second set is even built while meshes 1 and 4 are still hidden from the
            // first round and must find them once they are shown, so a builder may not leave
            // hidden meshes out.
            std::const_pointer_cast<cTriangleMesh>(meshes.at(1))->setVisible(!hideSome);
            std::const_pointer_cast<cTriangleMesh>(meshes.at(4))->setVisible(!hideSome);
            int hits = 0;
            // The generator runs on, so each of the four rounds gets 300 other rays.
            for (const auto& [origin, direction] : randomRays(random, 300)) {
                const sHit expected = bruteForce(meshes, origin, direction);
                std::int32_t triangle = 0;
                float distance = 0;
                const std::int32_t object = set.findNearestAlongRay(origin, direction, triangle, distance);
                ASSERT_EQ(object, expected.object);
                ASSERT_EQ(triangle, expected.triangle);
                ASSERT_EQ(distance, expected.distance);
                // Adds one for a hit and nothing for a miss. The count guards against a scene
                // where both sides agree merely because nothing is ever met.
                hits += object >= 0;
            }
            EXPECT_GT(hits, 30) << "the rays should mostly hit something";
        }
    }
}

// Walks each object's subtree from its rootPartition and counts how often each triangle turns up.
// No triangle is deleted here, so each count must end at exactly one.
TEST(cPartitionedMeshSetTest, EachObjectOwnsASubtreeListingItsTrianglesOnce) {
    std::mt19937 random(7);
    cPartitionedMeshSet::Meshes meshes = randomScene(random, 5, 250);
    // Even a mesh without triangles must get a root partition, as the walk below starts from it.
    // Its list of counts is empty, so only the entries met on the way are checked.
    meshes.append(std::make_shared<cTriangleMesh>());  // nothing to partition
    const cPartitionedMeshSet set(meshes, 16, nullptr, false);
    for (std::uint64_t object = 0; object < set.objectCount(); ++object) {
        SCOPED_TRACE(object);
        std::vector<int> seen(meshes.at(object)->triangleCount(), 0);
        // Serves as a stack; the order of the walk does not matter, because only totals are
        // checked at its end.
        std::vector<std::uint64_t> pending{static_cast<std::uint64_t>(set.object(object).rootPartition)};
        while (!pending.empty()) {
            // The reference points into the set and not into the stack, so it stays good after the
            // pop.
            const sPartition& p = set.partition(pending.back());
            pending.pop_back();
            for (std::uint64_t k = 0; k < p.data.count(); ++k) {
                const sPartitionData& entry = p.data.at(k);
                ASSERT_EQ(entry.objectIndex, object);
                // The checked access throws if a leaf lists a triangle number that the mesh does
                // not have.
                for (std::uint64_t t = 0; t < entry.triangles.count(); ++t) ++seen.at(entry.triangles.at(t));
                if (p.firstChild < 0) {
                    EXPECT_LE(entry.triangles.count(), 16u);
                } else {
                    EXPECT_EQ(entry.triangles.count(), 0u) << "inner partitions only name their objects";
                }
            }
            if (p.firstChild >= 0) {
                pending.push_back(static_cast<std::uint64_t>(p.firstChild));
                pending.push_back(static_cast<std::uint64_t>(p.secondChild));
            }
        }
        for (int count : seen) ASSERT_EQ(count, 1);
    }
    // Five random meshes and the empty one make six.
    EXPECT_EQ(set.partition(0).data.count(), 6u) << "the root names every object";
}

TEST(cPartitionedMeshSetTest, NearestTriangleLowersTheDistanceOnlyWhenNearer) {
    auto mesh = std::make_shared<cTriangleMesh>();
    // Two unit triangles across the z axis at z = 0 and z = −2, and one deleted at z = 1.
    for (float z : {0.0f, -2.0f, 1.0f}) {
        const std::uint32_t base = mesh->vertexCount();
        mesh->vertices().append({-1, -1, z});
        mesh->vertices().append({1, -1, z});
        mesh->vertices().append({0, 1, z});
        mesh->triangles().append({base, base + 1, base + 2});
    }
    // From z = 5 this triangle would be met at distance 4, ahead of the one at z = 0, so any query
    // that failed to skip it would show a wrong answer.
    mesh->triangles().at(2).index[0] = cTriangleSimplex::DeletedMarker;
    cPartitionedMeshSet::Meshes meshes;
    meshes.append(mesh);
    const cPartitionedMeshSet set(meshes, 100, nullptr, false);
    zemCore::cArray<std::uint32_t> all;
    // The farther triangle is listed first, so taking the first hit in the list would give 1
    // instead of 0.
    for (std::uint32_t i : {1u, 0u, 2u}) all.append(i);

    float distance = cAABBPartitionedSet::NoHitDistance;
    // The two points are only 1 apart, yet the plane z = 0 is met at distance 5. The triangle at z
    // = -2 lies at 7 and loses.
    EXPECT_EQ(set.nearestTriangle(0, all, {0, 0, 5}, {0, 0, 4}, distance), 0);
    EXPECT_FLOAT_EQ(distance, 5.0f) << "a distance along the ray, whatever the end point's distance";
    distance = 5.0f;
    // With the limit already at 5, a hit at exactly 5 does not count: the result is -1 and the
    // distance stays as it was. This is what lets an earlier candidate keep a tie.
    EXPECT_EQ(set.nearestTriangle(0, all, {0, 0, 5}, {0, 0, 4}, distance), -1) << "not strictly nearer";
    EXPECT_FLOAT_EQ(distance, 5.0f);
    distance = cAABBPartitionedSet::NoHitDistance;
    // Coming from below, z = -2 is 3 away and z = 0 is 5 away, so now the first listed triangle
    // wins.
    EXPECT_EQ(set.nearestTriangle(0, all, {0, 0, -5}, {0, 0, 0}, distance), 1) << "back faces count";
    EXPECT_FLOAT_EQ(distance, 3.0f);
    // The set holds one object, so index 1 is the first one out of range.
    EXPECT_THROW(set.nearestTriangle(1, all, {0, 0, 5}, {0, 0, 4}, distance), zemCore::cExceptionBase);
}

// Puts two clusters behind each other on the z axis, so that the one in front would win as long as
// it is visible.
TEST(cPartitionedMeshSetTest, HiddenObjectsAreNotCandidates) {
    std::mt19937 random(3);
    cPartitionedMeshSet::Meshes meshes;
    meshes.append(randomMesh(random, 200, {0, 0, 0}, 2, 0.5f));
    meshes.append(randomMesh(random, 200, {0, 0, -10}, 2, 0.5f));
    const cPartitionedMeshSet set(meshes, 8, nullptr, false);
    zemCore::cArray<sPartitionData> candidates;
    set.collectRayCandidates({0, 0, 20}, {0, 0, -1}, candidates, 0);
    bool both[2] = {false, false};
    for (std::uint64_t i = 0; i < candidates.count(); ++i) both[candidates.at(i).objectIndex] = true;
    EXPECT_TRUE(both[0] && both[1]);

    // Hidden after the set was built; the set must notice without being rebuilt.
    std::const_pointer_cast<cTriangleMesh>(meshes.at(0))->setVisible(false);
    // A fresh array, so that entries gathered by the first call cannot be mistaken for new ones.
    zemCore::cArray<sPartitionData> fewer;
    set.collectRayCandidates({0, 0, 20}, {0, 0, -1}, fewer, 0);
    for (std::uint64_t i = 0; i < fewer.count(); ++i) EXPECT_EQ(fewer.at(i).objectIndex, 1u);
    std::int32_t triangle = 0;
    float distance = 0;
    EXPECT_EQ(set.findNearestAlongRay({0, 0, 20}, {0, 0, -1}, triangle, distance), 1);
    // At x = 50 the ray passes clear of both clusters. The outputs still hold the previous hit, so
    // the two checks that follow prove that a miss overwrites them.
    EXPECT_EQ(set.findNearestAlongRay({50, 0, 20}, {0, 0, -1}, triangle, distance), -1);
    EXPECT_EQ(triangle, -1);
    EXPECT_EQ(distance, cAABBPartitionedSet::NoHitDistance);
}

// Writes a set, reads it back for the same meshes and threshold, and expects an identical tree.
TEST(cPartitionedMeshSetTest, CacheRoundTrip) {
    std::mt19937 random(99);
    const cPartitionedMeshSet::Meshes meshes = randomScene(random, 5, 300);
    const cPartitionedMeshSet built(meshes, 12, nullptr, true);
    cMemoryOutputStream output;
    ASSERT_TRUE(built.write(output));
    // The cache opens with these 18 characters and the comparison covers no terminator. The later
    // tests rely on this length when they alter the byte that follows.
    ASSERT_EQ(std::string(output.data.begin(), output.data.begin() + 18), "PartitionedMeshSet");

    auto stream = streamOver(output.data);
    const cPartitionedMeshSet read(meshes, 12, stream.get(), true);
    EXPECT_TRUE(read.wasReadFromCache());
    expectSameTree(built, read);

    cMemoryOutputStream full;
    // One byte short of the full size, so everything but the very end fits. A write that ignored a
    // late failure would still report success.
    full.limit = output.data.size() - 1;
    EXPECT_FALSE(built.write(full)) << "a sink that refuses bytes";
}

// The pick's groups as a cache hands them over, for tampering with.
class cGroupsProbe : public cPartitionedMeshSet {
public:
    using cPartitionedMeshSet::cPartitionedMeshSet;
    using cAABBPartitionedSet::sTriangleGroupBox;
    using cAABBPartitionedSet::groupBoxes;
    using cAABBPartitionedSet::groupSlots;
    // Opens adoptRayQueries to the test. The vectors are taken by value, so the caller's copies
    // survive the moves.
    bool adopt(std::vector<std::uint32_t> slots, std::vector<sTriangleGroupBox> boxes, std::uint32_t workers) {
        return adoptRayQueries(std::move(slots), std::move(boxes), workers);
    }
};

// A cache gives the pick its groups ready-made; what it stores must order
// every entry's list and box every group at least as the builder does, or
// a ray could pass by a triangle it meets. Enough leaves (about 500) that
// the groups are made and checked on several threads too, to the same end.
TEST(cPartitionedMeshSetTest, CachedPickGroupsAreTakenOnlyWhenTheyHoldTheirTriangles) {
    std::mt19937 random(21);
    const cPartitionedMeshSet::Meshes meshes = randomScene(random, 4, 3000);
    const cGroupsProbe built(meshes, 40, nullptr, false);
    const cGroupsProbe builtInParallel(meshes, 40, nullptr, true);
    EXPECT_EQ(builtInParallel.groupSlots(), built.groupSlots());
    ASSERT_EQ(builtInParallel.groupBoxes().size(), built.groupBoxes().size());
    // Compares raw bytes, which is stricter than comparing floats: 0.0 and -0.0 would differ. The
    // sizes were found equal just before, so neither array is read past its end.
    EXPECT_EQ(std::memcmp(builtInParallel.groupBoxes().data(), built.groupBoxes().data(),
                          built.groupBoxes().size() * sizeof(cGroupsProbe::sTriangleGroupBox)),
              0);
    cMemoryOutputStream output;
    ASSERT_TRUE(built.write(output));
    auto stream = streamOver(output.data);
    const cGroupsProbe read(meshes, 40, stream.get(), false);
    ASSERT_TRUE(read.wasReadFromCache());
    EXPECT_EQ(read.groupSlots(), built.groupSlots());
    ASSERT_EQ(read.groupBoxes().size(), built.groupBoxes().size());
    std::uniform_real_distribution<float> across(-6, 6);
    for (int i = 0; i < 200; ++i) {
        // Each ray crosses the scene from z = 30 to z = -30. The set that read its groups and the
        // set that made them must agree on it exactly.
        const V origin(across(random), across(random), 30), target(across(random), across(random), -30);
        std::int32_t builtTriangle = 0, readTriangle = 0;
        float builtDistance = 0, readDistance = 0;
        ASSERT_EQ(built.findNearestAlongRay(origin, target - origin, builtTriangle, builtDistance),
                  read.findNearestAlongRay(origin, target - origin, readTriangle, readDistance));
        ASSERT_EQ(builtTriangle, readTriangle);
        ASSERT_EQ(builtDistance, readDistance);
    }

    using Slots = std::vector<std::uint32_t>;
    using Boxes = std::vector<cGroupsProbe::sTriangleGroupBox>;
    struct sCase {
        // The tampering works on copies of the built groups, so no case affects the next.
        const char* name;
        std::function<void(Slots&, Boxes&)> tamper;
    };
    // The untouched case comes first as a control: it must be accepted, or the refusals of the
    // others would prove nothing. Repeating a slot also loses the one it overwrites, although the
    // number of slots still fits. The slot 100000 is far beyond a leaf's list, which the threshold
    // keeps to 40. The last case sets a NaN, for which every ordered comparison is false, so a
    // check has to be worded to fail on it rather than to look for a bound that is too large.
    const sCase cases[] = {
        {"as built", [](Slots&, Boxes&) {}},
        {"a slot twice", [](Slots& slots, Boxes&) { slots[1] = slots[0]; }},
        {"a slot beyond its entry", [](Slots& slots, Boxes&) { slots[0] = 100000; }},
        {"a slot missing", [](Slots& slots, Boxes&) { slots.pop_back(); }},
        {"a group missing", [](Slots&, Boxes& boxes) { boxes.pop_back(); }},
        {"a box shrunk", [](Slots&, Boxes& boxes) { boxes[3].maximum[1] = boxes[3].minimum[1]; }},
        {"a box without padding",
         [](Slots&, Boxes& boxes) {
             // Moves one face inwards by a quarter of the box's width: a box from 0 to 4 would
             // then start at 1. The box still looks well formed, so only comparing it with its
             // triangles can reveal the change.
             const float size = boxes[2].maximum[0] - boxes[2].minimum[0];
             boxes[2].minimum[0] += 0.25f * size;
         }},
        {"a box of no number", [](Slots&, Boxes& boxes) { boxes[0].minimum[2] = std::nanf(""); }},
    };
    for (const sCase& c : cases) {
        for (const std::uint32_t workers : {1u, 4u}) {
            SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers));
            // A new probe for each attempt, so that groups adopted or refused earlier have no
            // influence.
            cGroupsProbe probe(meshes, 40, nullptr, false);
            Slots slots = built.groupSlots();
            Boxes boxes = built.groupBoxes();
            c.tamper(slots, boxes);
            // Only the control may be adopted, and the answer must be the same with one worker as
            // with four.
            EXPECT_EQ(probe.adopt(slots, boxes, workers), std::string(c.name) == "as built");
        }
    }
}

// A set whose leaves can be altered before it writes its cache, so that
// the checksum fits what was altered.
class cLeafProbe : public cPartitionedMeshSet {
public:
    using cPartitionedMeshSet::cPartitionedMeshSet;
    // The first leaf entry listing two triangles or more.
    zemCore::cArray<std::uint32_t>& someList() {
        // Returns a reference into the set's own partitions, so a change made through it ends up
        // in what write stores afterwards. Inner partitions have empty lists, so only a leaf can
        // match.
        for (std::uint64_t i = 0; i < mPartitions.count(); ++i)
            for (std::uint64_t k = 0; k < mPartitions.at(i).data.count(); ++k)
                if (mPartitions.at(i).data.at(k).triangles.count() >= 2) return mPartitions.at(i).data.at(k).triangles;
        // Ends the test with an error if the scene is too small to provide such a list, since
        // there is nothing to refer to.
        throw std::logic_error("no leaf lists two triangles");
    }
};

// Offers caches that are damaged or belong to other meshes. Each must be turned down, and the set
// must then equal one built without a cache.
TEST(cPartitionedMeshSetTest, CachesThatDoNotFitAreRebuilt) {
    std::mt19937 random(5);
    const cPartitionedMeshSet::Meshes meshes = randomScene(random, 4, 120);
    const cPartitionedMeshSet built(meshes, 12, nullptr, false);
    cMemoryOutputStream output;
    ASSERT_TRUE(built.write(output));
    const std::vector<unsigned char> good = output.data;

    // Copies the meshes themselves and not just the pointers. The cases share their meshes, so
    // moving a vertex in place would change the scene of every other case too.
    const auto otherMeshes = [&] {
        cPartitionedMeshSet::Meshes copy;
        for (std::uint64_t i = 0; i < meshes.count(); ++i) copy.append(std::make_shared<cTriangleMesh>(*meshes.at(i)));
        return copy;
    };
    struct sCase {
        const char* name;
        std::vector<unsigned char> bytes;
        cPartitionedMeshSet::Meshes meshes;
    };
    std::vector<sCase> cases;
    cases.push_back({"empty", {}, meshes});
    cases.push_back({"truncated", std::vector<unsigned char>(good.begin(), good.end() - 9), meshes});
    cases.push_back({"other header", good, meshes});
    // Changes the capital P that the header starts with.
    cases.back().bytes[0] = 'p';
    cases.push_back({"later version", good, meshes});
    // Byte 18 is the first one after the 18 characters of the header.
    cases.back().bytes[18] = 4;
    cases.push_back({"flipped byte in a box", good, meshes});
    // Flips a single bit halfway through the bytes, leaving the length and the header as they
    // were.
    cases.back().bytes[good.size() / 2] ^= 0x40;
    {
        cPartitionedMeshSet::Meshes moved = otherMeshes();
        std::const_pointer_cast<cTriangleMesh>(moved.at(2))->vertices().at(5).x += 0.5f;
        cases.push_back({"a vertex moved since (stale)", good, moved});
    }
    {
        cPartitionedMeshSet::Meshes fewer = otherMeshes();
        fewer.resize(3, false);
        cases.push_back({"fewer meshes", good, fewer});
    }
    {
        cPartitionedMeshSet::Meshes renumbered = otherMeshes();
        // Swaps only the pointers. The same meshes are all present, but the object numbers stored
        // in the cache would now name the wrong ones.
        std::swap(renumbered.at(0), renumbered.at(1));
        cases.push_back({"meshes in another order", good, renumbered});
    }
    // Leaves that list a triangle twice or one the mesh lacks, with a
    // checksum that fits.
    using Alter = void (*)(zemCore::cArray<std::uint32_t>&);
    // The lambdas capture nothing, so they convert to the plain function pointers that Alter
    // names.
    for (const auto& [name, alter] : std::initializer_list<std::pair<const char*, Alter>>{
             {"a triangle listed twice", [](zemCore::cArray<std::uint32_t>& list) { list.at(1) = list.at(0); }},
             {"a triangle beyond its mesh", [](zemCore::cArray<std::uint32_t>& list) { list.at(0) = 100000; }}}) {
        cLeafProbe altered(meshes, 12, nullptr, false);
        // Has to happen between building and writing. The first alteration needs a list of at
        // least two triangles, which someList ensures.
        alter(altered.someList());
        cMemoryOutputStream bytes;
        ASSERT_TRUE(altered.write(bytes));
        cases.push_back({name, bytes.data, meshes});
    }
    // A partition count far beyond what the meshes can need, with a
    // checksum that fits: refused before anything is reserved for it.
    {
        std::vector<unsigned char> huge(good.begin(), good.begin() + 18 + 8 + 4 * 20);
        // Read with the low byte first, these four bytes make 0x7FFFFFFF, or 2147483647.
        for (unsigned char b : {0xFF, 0xFF, 0xFF, 0x7F}) huge.push_back(b);
        cases.push_back({"absurd partition count", huge, meshes});
    }

    // In parallel the meshes and the lists are checked on the workers.
    for (const sCase& c : cases)
        for (const bool parallel : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (parallel ? ", in parallel" : ""));
            // Made anew for each attempt, because reading moves a stream onwards.
            auto stream = streamOver(c.bytes);
            const cPartitionedMeshSet set(c.meshes, 12, stream.get(), parallel);
            EXPECT_FALSE(set.wasReadFromCache());
            const cPartitionedMeshSet fresh(c.meshes, 12, nullptr, false);
            // Comparing with a fresh build shows that nothing from the refused cache was left
            // behind in the tree.
            expectSameTree(fresh, set);
        }
}

// Covers a set without any object and one whose five objects have no triangles. Both must answer a
// ray with -1, and the second must also survive the way through the cache.
TEST(cPartitionedMeshSetTest, EmptySets) {
    const cPartitionedMeshSet none(cPartitionedMeshSet::Meshes(), 100, nullptr, true);
    EXPECT_EQ(none.objectCount(), 0u);
    std::int32_t triangle = 0;
    float distance = 0;
    EXPECT_EQ(none.findNearestAlongRay({0, 0, 0}, {1, 0, 0}, triangle, distance), -1);

    cPartitionedMeshSet::Meshes emptyMeshes;
    for (int i = 0; i < 5; ++i) emptyMeshes.append(std::make_shared<cTriangleMesh>());
    const cPartitionedMeshSet empty(emptyMeshes, 100, nullptr, true);
    cMemoryOutputStream output;
    ASSERT_TRUE(empty.write(output));
    auto stream = streamOver(output.data);
    const cPartitionedMeshSet read(emptyMeshes, 100, stream.get(), true);
    EXPECT_TRUE(read.wasReadFromCache());
    EXPECT_EQ(read.findNearestAlongRay({0, 0, 1}, {0, 0, -1}, triangle, distance), -1);
}

TEST(cPartitionedMeshSetTest, MeshesWithMissingVerticesAreRefused) {
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "on workers" : "here");
        // Seeded inside the loop, so that both rounds get the same scene and a newly made mesh to
        // damage.
        std::mt19937 random(11);
        cPartitionedMeshSet::Meshes meshes = randomScene(random, 5, 20);
        // The index must lie past the mesh's last vertex for this test to mean anything; keep that
        // in mind when changing the triangle count or randomMesh.
        std::const_pointer_cast<cTriangleMesh>(meshes.at(3))->triangles().at(7).index[2] = 60;
        // In the parallel round the exception must also reach the calling thread, whichever thread
        // noticed the bad index.
        EXPECT_THROW(cPartitionedMeshSet(meshes, 4, nullptr, parallel), zemCore::cExceptionBase);
    }
}

TEST(cPartitionedMeshSetTest, FindNearestAlongRayKeepsTheCandidateAndListOrder) {
    // Each case gives a scene, rays and an optional later change. Every ray is checked against
    // inCandidateOrder; object and triangle add a fixed answer for the first ray only.
    struct sCase {
        const char* name;
        std::function<cPartitionedMeshSet::Meshes(std::mt19937&)> scene;
        std::uint32_t splitThreshold;
        // Rays as origin and direction.
        std::vector<std::pair<V, V>> rays;
        // Applied to the meshes after the set is made, before the rays.
        std::function<void(const cPartitionedMeshSet::Meshes&)> change;
        // For the first ray: the object and triangle the lists' order gives.
        std::int32_t object, triangle;
    };
    const auto one = [](std::shared_ptr<cTriangleMesh> mesh) {
        cPartitionedMeshSet::Meshes meshes;
        meshes.append(std::move(mesh));
        return meshes;
    };
    const auto cluster = [](std::mt19937& random) {
        cPartitionedMeshSet::Meshes meshes;
        meshes.append(randomMesh(random, 300, {0, 0, 0}, 4, 1.0f));
        return meshes;
    };
    const auto fromTheCentre = [] {
        // Has its own seed, so the rays are the same whichever cases use them and in whatever
        // order.
        std::mt19937 random(12);
        std::uniform_real_distribution<float> direction(-1, 1);
        std::vector<std::pair<V, V>> rays;
        for (int i = 0; i < 200; ++i)
            rays.emplace_back(V(0.1f, -0.2f, 0.3f), V(direction(random), direction(random), direction(random)));
        return rays;
    };
    const auto alongTheAxes = [] {
        std::vector<std::pair<V, V>> rays;
        // Five by three offsets with three rays each make 45. Two components of each direction are
        // zero, which is the awkward case for a box test that divides by the direction. The rays
        // along z have length 3, so parameter and distance differ.
        for (float a : {-3.0f, -1.0f, 0.0f, 0.5f, 2.0f})
            for (float b : {-2.0f, 0.0f, 1.5f}) {
                rays.emplace_back(V(-20, a, b), V(1, 0, 0));
                rays.emplace_back(V(a, 20, b), V(0, -1, 0));
                rays.emplace_back(V(a, b, -20), V(0, 0, 3));
            }
        return rays;
    };
    // Starts 5 above the plane z = 0, so each triangle of an unmoved fan is met at distance 5 and
    // only the order of the lists can decide.
    const std::vector<std::pair<V, V>> downTheAxis{{V(0, 0, 5), V(0, 0, -1)}};
    // The threshold picks what a tie must cross: 100 keeps a fan of 40 triangles in one leaf,
    // while 4 forces it into several. In the latter case the winner depends on how the leaves were
    // split, so only the object is fixed.
    const sCase cases[] = {
        {"a tie inside one leaf goes to the first listed, whatever its group",
         [&](std::mt19937&) { return one(fanAcrossTheAxis(apexesFromTheMiddle(40))); }, 100, downTheAxis, {}, 0, 0},
        {"a tie across leaves goes to the earlier candidate",
         [&](std::mt19937&) { return one(fanAcrossTheAxis(apexesFromTheMiddle(40))); }, 4, downTheAxis, {}, 0, -1},
        {"a tie across objects goes to the earlier candidate",
         [&](std::mt19937&) {
             cPartitionedMeshSet::Meshes meshes = one(fanAcrossTheAxis(apexesFromTheMiddle(20)));
             meshes.append(fanAcrossTheAxis(apexesFromTheMiddle(20)));
             return meshes;
         },
         100, downTheAxis, {}, 0, 0},
        {"a leaf of fewer triangles than a group",
         [&](std::mt19937&) { return one(fanAcrossTheAxis({-50, 0, 50})); }, 100, downTheAxis, {}, 0, 0},
        {"a triangle deleted after the set was made is passed over inside its group",
         [&](std::mt19937&) { return one(fanAcrossTheAxis(apexesFromTheMiddle(40))); }, 100, downTheAxis,
         [](const cPartitionedMeshSet::Meshes& meshes) {
             // Triangle 0 would win the tie. Once it is deleted, the next in the list, triangle 1,
             // must win, although the groups were made while 0 still existed.
             std::const_pointer_cast<cTriangleMesh>(meshes.at(0))->triangles().at(0).index[0] =
                 cTriangleSimplex::DeletedMarker;
         },
         0, 1},
        {"a hidden object is passed over for the one behind it",
         [&](std::mt19937&) {
             cPartitionedMeshSet::Meshes meshes = one(fanAcrossTheAxis(apexesFromTheMiddle(20)));
             auto behind = fanAcrossTheAxis(apexesFromTheMiddle(20));
             // Lowers the second fan to z = -1, where it is met at distance 6 against 5 for the
             // first. It can win only because the first is hidden.
             for (std::uint64_t v = 0; v < behind->vertexCount(); ++v) behind->vertices().at(v).z = -1;
             meshes.append(behind);
             return meshes;
         },
         100, downTheAxis,
         [](const cPartitionedMeshSet::Meshes& meshes) {
             std::const_pointer_cast<cTriangleMesh>(meshes.at(0))->setVisible(false);
         },
         1, 0},
        {"rays starting inside the boxes", cluster, 100, fromTheCentre(), {}, -2, -2},
        {"rays starting inside the boxes, small leaves", cluster, 8, fromTheCentre(), {}, -2, -2},
        {"rays along the axes", cluster, 20, alongTheAxes(), {}, -2, -2},
        {"a ray of no length", cluster, 20, {{V(0, 0, 0), V(0, 0, 0)}}, {}, -1, -1},
        // Below rayBoxIntersection's parallel limit the ray counts as parallel
        // to the box's face, and it starts just outside that face, above the
        // triangles.
        {"a ray all but parallel to a box's face",
         [&](std::mt19937&) { return one(fanAcrossTheAxis({0, 5})); }, 100, {{V(0.5f, 0, 1e-30f), V(1, 0, -1e-7f)}}, {},
         -1, -1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded for each case, so adding or reordering cases does not change the scenes of the
        // others.
        std::mt19937 random(5);
        const cPartitionedMeshSet::Meshes meshes = c.scene(random);
        const cPartitionedMeshSet set(meshes, c.splitThreshold, nullptr, false);
        // Must follow the construction: these cases are about a set that was built before its
        // meshes changed.
        if (c.change) c.change(meshes);
        for (std::size_t r = 0; r < c.rays.size(); ++r) {
            SCOPED_TRACE(r);
            const auto& [origin, direction] = c.rays[r];
            std::vector<std::uint64_t> leaves;
            leavesMet(set, 0, origin, direction, leaves);
            zemCore::cArray<sPartitionData> candidates;
            set.collectRayCandidates(origin, direction, candidates, 0);
            std::uint64_t listed = 0;
            for (const std::uint64_t leaf : leaves) listed += set.partition(leaf).data.count();
            ASSERT_EQ(candidates.count(), listed) << "the traversal meets the boxes rayBoxIntersection meets";

            const sHit expected = inCandidateOrder(set, origin, direction);
            std::int32_t triangle = 0;
            float distance = 0;
            const std::int32_t object = set.findNearestAlongRay(origin, direction, triangle, distance);
            // Compared exactly, the distance included, so the grouped search may skip work but may
            // not settle on another triangle of equal distance.
            ASSERT_EQ(object, expected.object);
            ASSERT_EQ(triangle, expected.triangle);
            ASSERT_EQ(distance, expected.distance);
            // An object of -2 says that the case fixes no answer of its own and relies on the
            // comparison above.
            if (r == 0 && c.object != -2) {
                EXPECT_EQ(object, c.object);
                // With an object expected, a triangle of -1 means that any triangle will do. With
                // object -1 it is the real expected value, because a miss must report triangle -1
                // as well.
                if (c.triangle != -1 || c.object == -1) {
                    EXPECT_EQ(triangle, c.triangle);
                }
            }
        }
    }
}
