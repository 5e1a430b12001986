/*
 * Attaches and detaches a replacement for a function pointer in a table, in transactions that take
 * effect at commit. The test walks one table through a commit, a refused commit, an abort and a
 * final detach, each step starting from the entry that the last one left.
 */
#include "host/window/interception.h"

#include <gtest/gtest.h>

#include <thread>

using namespace host;

namespace {

int entryBeforeAttach(int value) {
    return value;
}

// Negates its argument, so the result of a call tells which of the two functions ran.
int entryAttached(int value) {
    return -value;
}

struct sInterceptedTable {
    int (*entry)(int) = &entryBeforeAttach;
};

// Changes take effect together at commit and only then; a commit with one
// change that no longer fits changes nothing.
TEST(interceptionTest, TransactionsSwapTableEntriesAtCommit) {
    sInterceptedTable table;
    // Outside a transaction there is nothing to queue the change in.
    EXPECT_EQ(detourAttach(&table.entry, &entryAttached), ERROR_INVALID_OPERATION);

    ASSERT_EQ(detourTransactionBegin(), NO_ERROR);
    EXPECT_EQ(detourTransactionBegin(), ERROR_INVALID_OPERATION);
    ASSERT_EQ(detourAttach(&table.entry, &entryAttached), NO_ERROR);
    EXPECT_EQ(table.entry, &entryBeforeAttach);
    long elsewhere = NO_ERROR;
    // A transaction belongs to the thread that began it. The refused commit leaves it pending, as
    // the successful one below shows.
    std::thread([&elsewhere] { elsewhere = detourTransactionCommit(); }).join();
    EXPECT_EQ(elsewhere, ERROR_INVALID_OPERATION);
    ASSERT_EQ(detourTransactionCommit(), NO_ERROR);
    EXPECT_EQ(table.entry, &entryAttached);
    EXPECT_EQ(table.entry(3), -3);

    // Attached again: the commit refuses and changes nothing.
    ASSERT_EQ(detourTransactionBegin(), NO_ERROR);
    detourAttach(&table.entry, &entryAttached);
    EXPECT_EQ(detourTransactionCommit(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(table.entry, &entryAttached);

    // That this begin succeeds shows that the refused commit ended its transaction too.
    ASSERT_EQ(detourTransactionBegin(), NO_ERROR);
    detourDetach(&table.entry, &entryAttached, &entryBeforeAttach);
    EXPECT_EQ(detourTransactionAbort(), NO_ERROR);
    EXPECT_EQ(table.entry, &entryAttached);

    ASSERT_EQ(detourTransactionBegin(), NO_ERROR);
    detourDetach(&table.entry, &entryAttached, &entryBeforeAttach);
    EXPECT_EQ(detourTransactionCommit(), NO_ERROR);
    EXPECT_EQ(table.entry, &entryBeforeAttach);
}

}  // namespace
