/*
 * Checks the clipboard's cycle of opening, changing, reading and closing. Blocks are kept by
 * format and outlast a close, and while one thread has the clipboard open, other threads can
 * neither open, change, read nor close it. The content is shared by the tests, so the fixture
 * empties it before each one and leaves it closed.
 */
#include "host/window/clipboard.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace {

// Spares the tests a cast for each value, since std::byte does not convert from int by itself.
std::vector<std::byte> bytes(std::initializer_list<int> values) {
    std::vector<std::byte> block;
    for (int value : values) block.push_back(static_cast<std::byte>(value));
    return block;
}

class clipboardTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host::openClipboard(nullptr));
        ASSERT_TRUE(host::emptyClipboard());
        ASSERT_TRUE(host::closeClipboard());
    }
};

TEST_F(clipboardTest, KeepsBlocksByFormatUntilEmptied) {
    ASSERT_TRUE(host::openClipboard(nullptr));
    EXPECT_TRUE(host::setClipboardData(host::CF_UNICODETEXT, bytes({'a', 0, 0, 0})));
    EXPECT_TRUE(host::setClipboardData(1, bytes({'b', 0})));
    EXPECT_TRUE(host::setClipboardData(1, bytes({'c', 0})));  // replaces
    ASSERT_TRUE(host::closeClipboard());

    // Asking whether a format is there works on a closed clipboard, unlike reading its block.
    EXPECT_TRUE(host::isClipboardFormatAvailable(host::CF_UNICODETEXT));
    ASSERT_TRUE(host::openClipboard(nullptr));
    EXPECT_EQ(host::getClipboardData(host::CF_UNICODETEXT), bytes({'a', 0, 0, 0}));
    EXPECT_EQ(host::getClipboardData(1), bytes({'c', 0}));
    EXPECT_FALSE(host::getClipboardData(2).has_value());
    EXPECT_TRUE(host::emptyClipboard());
    EXPECT_FALSE(host::getClipboardData(1).has_value());
    EXPECT_TRUE(host::closeClipboard());
    EXPECT_FALSE(host::isClipboardFormatAvailable(host::CF_UNICODETEXT));
}

TEST_F(clipboardTest, OnlyTheOpeningThreadChangesOrReadsIt) {
    // Closed: nothing may be changed or read, and closing again fails.
    EXPECT_FALSE(host::setClipboardData(1, bytes({1})));
    EXPECT_FALSE(host::emptyClipboard());
    EXPECT_FALSE(host::getClipboardData(1).has_value());
    EXPECT_FALSE(host::closeClipboard());

    ASSERT_TRUE(host::openClipboard(nullptr));
    ASSERT_TRUE(host::setClipboardData(1, bytes({1})));
    std::array<bool, 4> elsewhere{};
    std::thread other([&elsewhere] {
        // A braced list is evaluated from left to right, so the later three calls are tried after
        // the open was refused.
        elsewhere = {host::openClipboard(nullptr), host::setClipboardData(1, bytes({2})),
                     host::getClipboardData(1).has_value(), host::closeClipboard()};
    });
    other.join();
    EXPECT_EQ(elsewhere, (std::array<bool, 4>{false, false, false, false}));
    EXPECT_TRUE(host::openClipboard(nullptr));  // again on the same thread
    EXPECT_EQ(host::getClipboardData(1), bytes({1}));
    // One close undoes both opens of this thread, as the next thread shows by opening the
    // clipboard.
    ASSERT_TRUE(host::closeClipboard());

    std::thread after([&elsewhere] { elsewhere[0] = host::openClipboard(nullptr) && host::closeClipboard(); });
    after.join();
    EXPECT_TRUE(elsewhere[0]);
}

}  // namespace
