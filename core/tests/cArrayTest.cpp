#include "core/cArray.h"

#include "core/cExceptionBase.h"
#include "core/tests/ExceptionTestSupport.h"
#include "core/text/cString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using coreTest::thrownMessage;
using zemCore::cArray;
using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

template <typename T>
std::vector<T> elements(const cArray<T>& array) {
    std::vector<T> result;
    for (std::uint64_t i = 0; i < array.count(); ++i) result.push_back(array.at(i));
    return result;
}

std::vector<std::string> texts(const cArray<cString>& array) {
    std::vector<std::string> result;
    for (std::uint64_t i = 0; i < array.count(); ++i) result.push_back(array.at(i).toStdString());
    return result;
}

// Counts its live instances, so that a leaked or twice destroyed element shows.
struct sCounted {
    static inline int live = 0;
    int value = 0;
    sCounted() { ++live; }
    sCounted(int v) : value(v) { ++live; }
    sCounted(const sCounted& other) : value(other.value) { ++live; }
    sCounted& operator=(const sCounted&) = default;
    ~sCounted() { --live; }
};

}  // namespace

TEST(cArrayTest, GrowsByPowersOfTwoThenBySteps) {
    struct sCase {
        std::uint64_t count;
        bool exact;
        std::uint64_t capacity;
    };
    const sCase cases[] = {
        {0, false, 0},
        {1, false, 1},
        {2, false, 2},
        {3, false, 4},
        {5, false, 8},
        {9, false, 16},
        {1048575, false, 1048576},
        {1048576, false, 1048576},
        {1048577, false, 2097152},
        {3145729, false, 4194304},
        {3, true, 3},
        {1048577, true, 1048577},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.exact ? " exact" : ""));
        cArray<std::uint8_t> array;
        array.resize(c.count, c.exact);
        EXPECT_EQ(array.count(), c.count);
        EXPECT_EQ(array.capacity(), c.capacity);
        EXPECT_EQ(array.data() == nullptr, c.capacity == 0);
    }
}

TEST(cArrayTest, AppendsReallocateOnlyWhenTheCountPassesAPowerOfTwo) {
    cArray<int> array;
    std::vector<std::uint64_t> growths;
    std::uint64_t capacity = 0;
    for (int i = 0; i < 40; ++i) {
        array.append(i);
        if (array.capacity() != capacity) growths.push_back(array.count());
        capacity = array.capacity();
    }
    EXPECT_EQ(growths, (std::vector<std::uint64_t>{1, 2, 3, 5, 9, 17, 33}));
    EXPECT_EQ(array.at(39), 39);
}

TEST(cArrayTest, ResizeKeepsTheStorageWithinTheCapacity) {
    cArray<int> array;
    array.resize(3, true);
    EXPECT_EQ(array.capacity(), 3u);
    array.resize(4, false);
    EXPECT_EQ(array.capacity(), 4u);

    for (int i = 0; i < 4; ++i) *array.elementAt(i) = i * 10;
    const int* storage = array.data();
    array.resize(2, false);
    EXPECT_EQ(array.capacity(), 4u);
    EXPECT_EQ(array.data(), storage);
    EXPECT_EQ(elements(array), (std::vector<int>{0, 10}));

    array.reserve(2);  // never shrinks
    EXPECT_EQ(array.capacity(), 4u);
    array.reserve(6);  // exactly as asked, count unchanged
    EXPECT_EQ(array.capacity(), 6u);
    EXPECT_EQ(elements(array), (std::vector<int>{0, 10}));
}

TEST(cArrayTest, BoundsAreTestedByAtInsertAndRemove) {
    cArray<int> array;
    for (int value : {1, 2, 3}) array.append(value);
    struct sCase {
        const char* what;
        std::function<void()> call;
    };
    const sCase cases[] = {
        {"at the count", [&] { array.at(3); }},
        {"at far beyond", [&] { array.at(~std::uint64_t(0)); }},
        {"insert past the end", [&] { array.insert(9, 4); }},
        {"remove at the count", [&] { array.removeAt(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(thrownMessage(c.call), "Index outside of array bounds");
        EXPECT_EQ(elements(array), (std::vector<int>{1, 2, 3}));
    }
    EXPECT_EQ(array.at(2), 3);
    EXPECT_EQ(thrownMessage([] { cArray<int>().at(0); }), "Index outside of array bounds");
}

TEST(cArrayTest, InsertAndRemoveShiftTheFollowingElements) {
    cArray<int> array;
    array.insert(2, 0);
    array.insert(4, 1);  // at the count: appends
    array.insert(1, 0);
    array.insert(3, 2);
    EXPECT_EQ(elements(array), (std::vector<int>{1, 2, 3, 4}));
    array.removeAt(0);
    array.removeAt(1);
    EXPECT_EQ(elements(array), (std::vector<int>{2, 4}));
    array.removeAt(1);
    array.removeAt(0);
    EXPECT_EQ(array.count(), 0u);
}

TEST(cArrayTest, StringElementsSurviveGrowthAndShifts) {
    cArray<cString> array;
    for (int i = 0; i < 20; ++i) array.append(cString(i));
    array.insert(cString("first"), 0);
    array.insert(cString("middle"), 10);
    array.removeAt(20);
    // An element of the array itself as the value to add.
    array.append(array.at(0));
    array.insert(array.at(1), 0);
    // "middle" went in before "9"; removing index 20 dropped "18".
    const std::vector<std::string> expected{"0", "first", "0", "1", "2", "3", "4", "5", "6", "7", "8", "middle",
                                            "9", "10", "11", "12", "13", "14", "15", "16", "17", "19", "first"};
    EXPECT_EQ(texts(array), expected);

    cArray<cString> copy(array);
    copy.at(1) = cString("changed");
    EXPECT_EQ(texts(array), expected);
    array = copy;
    EXPECT_EQ(array.capacity(), array.count());  // a copy is sized exactly
    EXPECT_EQ(texts(array)[1], "changed");
    const auto& same = array;
    array = same;
    EXPECT_EQ(texts(array)[1], "changed");
    const cArray<cString> moved(std::move(copy));
    EXPECT_EQ(moved.count(), expected.size());
    EXPECT_EQ(copy.count(), 0u);
}

TEST(cArrayTest, EveryElementIsDestroyedExactlyOnce) {
    {
        cArray<sCounted> array;
        for (int i = 0; i < 9; ++i) array.append(sCounted(i));
        EXPECT_EQ(sCounted::live, 9);
        array.resize(4, false);  // dropped elements are destroyed
        EXPECT_EQ(sCounted::live, 4);
        array.resize(6, false);  // added ones are made
        EXPECT_EQ(sCounted::live, 6);
        array.removeAt(0);
        array.insert(sCounted(7), 2);
        EXPECT_EQ(sCounted::live, 6);
        cArray<sCounted> other;
        other.append(sCounted(1));
        other = array;
        EXPECT_EQ(sCounted::live, 12);
        array.clear();
        EXPECT_EQ(sCounted::live, 6);
        EXPECT_EQ(array.capacity(), 0u);
        array.append(sCounted(3));  // usable again after clear
        EXPECT_EQ(array.at(0).value, 3);
    }
    EXPECT_EQ(sCounted::live, 0);
}

TEST(cArrayTest, ClearReleasesSharedElementsLastFirst) {
    cArray<std::shared_ptr<int>> array;
    std::vector<std::string> released;
    for (int i = 0; i < 3; ++i) {
        array.append(std::shared_ptr<int>(new int(i), [&array, &released](int* value) {
            // Each element is outside the count while it is destroyed.
            released.push_back(std::to_string(*value) + " at count " + std::to_string(array.count()));
            delete value;
        }));
    }
    const std::shared_ptr<int> kept = array.at(1);
    array.clear();
    EXPECT_EQ(released, (std::vector<std::string>{"2 at count 2", "0 at count 0"}));
    EXPECT_EQ(*kept, 1);
    EXPECT_EQ(array.data(), nullptr);
}

TEST(cArrayTest, DetachHandsTheBlockToTheCaller) {
    cArray<int> array;
    for (int value : {5, 6, 7}) array.append(value);
    int* block = array.data();
    array.detach();
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(block[2], 7);
    std::free(block);
}

TEST(cArrayTest, ServesThroughItsInterface) {
    cArray<int> array;
    zemCore::cArrayBase<int>& base = array;
    base.resize(2, true);
    *base.elementAt(0) = 4;
    *base.elementAt(1) = 8;
    EXPECT_EQ(base.data()[1], 8);
    EXPECT_EQ(base.capacity(), 2u);
    base.clear();
    EXPECT_EQ(array.count(), 0u);
}
