/*
 * Checks the two plain hit records against one rule: a distance is taken only when it is strictly
 * smaller than the kept one, and FLT_MAX stands for no hit yet. Location and ids may be set only
 * once such a distance has been taken, so the tests provoke the refusal on a fresh record and then
 * repeat the call after an accepted distance. Reset, transform and clone are checked through the
 * same accessors. Each test builds its own records, so the tests can run in any order.
 */
#include "scene/hits/HitInfo.h"

#include "scene/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

using sceneTest::messageOf;
using ulkGeometry::HitInfo;
using ulkGeometry::ObjectHitInfo;
using zemMath::Vector3;

TEST(HitInfoTest, KeepsOnlyStrictlyNearerDistances) {
    HitInfo hit;
    EXPECT_FALSE(hit.isValid());
    EXPECT_EQ(hit.distance(), FLT_MAX);
    EXPECT_EQ(hit.location(), Vector3<float>());
    EXPECT_EQ(hit.normal(), Vector3<float>());

    // Offered in order; the kept distance after each offer.
    const struct {
        float offered;
        bool taken;
        float kept;
    } offers[] = {
        {FLT_MAX, false, FLT_MAX}, {5.0f, true, 5.0f},     {5.0f, false, 5.0f}, {7.0f, false, 5.0f},
        {-1.0f, true, -1.0f},      {NAN, false, -1.0f},    {-INFINITY, true, -INFINITY},
    };
    // One record goes through all rows, so each row starts from the distance the row before left:
    // after 5 the second 5 is a tie and is refused, while -1 is taken because zero is no lower
    // bound.
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.offered);
        EXPECT_EQ(hit.setDistanceIfCloser(offer.offered), offer.taken);
        EXPECT_EQ(hit.distance(), offer.kept);
        EXPECT_EQ(hit.isValid(), offer.kept != FLT_MAX) << "a NaN never gets in, -inf is valid";
    }
}

TEST(HitInfoTest, LocationNeedsAValidRecord) {
    HitInfo hit;
    // The exact text is compared, so rewording the message breaks this test.
    EXPECT_EQ(messageOf([&] { hit.setLocation(Vector3<float>(1, 2, 3)); }), "Location cannot set on invalid hit.");
    EXPECT_EQ(hit.location(), Vector3<float>());

    // A distance below FLT_MAX makes the record valid, which setLocation requires, so this call
    // has to come first.
    hit.setDistanceIfCloser(2.0f);
    hit.setLocation(Vector3<float>(1, 2, 3));
    EXPECT_EQ(hit.location(), Vector3<float>(1, 2, 3));

    hit.reset();
    EXPECT_FALSE(hit.isValid());
    EXPECT_EQ(hit.location(), Vector3<float>());
}

TEST(HitInfoTest, TransformMovesTheLocationAsAPoint) {
    HitInfo hit;
    hit.setDistanceIfCloser(1.0f);
    hit.setLocation(Vector3<float>(1, 0, 0));
    zemMath::TransformT<float> transform;
    transform.setTranslation(Vector3<float>(0, 0, 10));
    transform.setScaleFactor(Vector3<float>(2, 2, 2));
    hit.transform(transform);
    // The scale applies before the translation: x is 1 * 2 + 0 = 2 and z is 0 * 2 + 10 = 10. The
    // other order would give z = 20.
    EXPECT_EQ(hit.location(), Vector3<float>(2, 0, 10));
    EXPECT_EQ(hit.normal(), Vector3<float>()) << "a plain record has no normal to move";
}

TEST(ObjectHitInfoTest, IdsNeedAValidRecord) {
    ObjectHitInfo hit;
    EXPECT_EQ(messageOf([&] { hit.setObject(12, 1, 0); }), "Object cannot set on invalid hit.");
    EXPECT_EQ(hit.object(), -1);
    EXPECT_EQ(hit.group(), -1);
    EXPECT_EQ(hit.element(), -1);

    hit.setDistanceIfCloser(3.0f);
    hit.setObject(12, 1, 0);
    EXPECT_EQ(hit.object(), 12);
    // The arguments are group and element, not the object id 12; the next two calls each get one
    // of the two wrong.
    EXPECT_TRUE(hit.matches(1, 0));
    EXPECT_FALSE(hit.matches(1, 1));
    EXPECT_FALSE(hit.matches(0, 0));
}

TEST(ObjectHitInfoTest, SetIfCloserTakesIdsOnlyWithTheDistance) {
    ObjectHitInfo hit;
    // Offered in order: (distance, object, group, element), taken, the ids kept after.
    const struct {
        float distance;
        std::int64_t object;
        std::int32_t group, element;
        bool taken;
        std::int64_t keptObject;
        std::int32_t keptGroup;
    } offers[] = {
        {4.0f, 40, 1, 2, true, 40, 1},
        {9.0f, 90, 2, 3, false, 40, 1},
        {4.0f, 41, 3, 4, false, 40, 1},  // a tie: the first one stays
        {1.0f, 10, 5, 6, true, 10, 5},
    };
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.distance);
        EXPECT_EQ(hit.setIfCloser(offer.distance, offer.object, offer.group, offer.element), offer.taken);
        EXPECT_EQ(hit.object(), offer.keptObject);
        EXPECT_EQ(hit.group(), offer.keptGroup);
    }
    EXPECT_EQ(hit.location(), Vector3<float>()) << "the location is not part of the offer";

    // The record holds the ids 10, 5 and 6 here, so the -1 values below come from the reset and
    // not from construction.
    hit.reset();
    EXPECT_FALSE(hit.isValid());
    EXPECT_EQ(hit.object(), -1);
    EXPECT_EQ(hit.group(), -1);
    EXPECT_EQ(hit.element(), -1);
}

TEST(ObjectHitInfoTest, MatchesAnyGroup) {
    ObjectHitInfo hit;
    hit.setIfCloser(1.0f, 7, 5, 0);
    EXPECT_FALSE(hit.matchesAnyGroup({}));
    EXPECT_FALSE(hit.matchesAnyGroup(std::vector<std::int32_t>{}));
    EXPECT_TRUE(hit.matchesAnyGroup({3, 5}));
    EXPECT_TRUE(hit.matchesAnyGroup(std::vector<std::int32_t>{5}));
    // -1 is what an unset group reads as, but this record has group 5, so -1 in the list finds
    // nothing.
    EXPECT_FALSE(hit.matchesAnyGroup({3, 4, -1}));
    EXPECT_TRUE(hit.matchesGroup(5));
}

TEST(ObjectHitInfoTest, CloneKeepsClassAndFields) {
    ObjectHitInfo hit;
    hit.setIfCloser(2.5f, 3, 4, 5);
    hit.setLocation(Vector3<float>(1, 1, 1));
    const std::unique_ptr<HitInfo> copy = hit.clone();
    // The copy comes back as a base pointer; the cast shows that clone kept the derived class and
    // did not slice it to HitInfo.
    const auto* object = dynamic_cast<const ObjectHitInfo*>(copy.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->distance(), 2.5f);
    EXPECT_EQ(object->location(), Vector3<float>(1, 1, 1));
    EXPECT_TRUE(object->matches(4, 5));
    EXPECT_EQ(object->object(), 3);
}

}  // namespace
