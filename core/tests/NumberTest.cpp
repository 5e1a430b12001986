/*
 * Checks that Number offers a new value to its preChange listeners, which may alter it, and
 * announces through `changed` only a result that differs from the current value. Each table row
 * starts from 5 and lists the announcements expected.
 */
#include "core/Number.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using zemCore::Number;

struct sNumberChangeCase {
    const char* name;
    short set;
    short clampTo;  // what the pre-change listener turns a proposal into; -1 leaves it
    short expected;
    std::vector<std::pair<short, short>> changes;
};

class NumberChangeTest : public ::testing::TestWithParam<sNumberChangeCase> {};

TEST_P(NumberChangeTest, AnnouncesOnlyRealChanges) {
    const auto& row = GetParam();
    Number<short> number(5);
    std::vector<std::pair<short, short>> proposals;
    std::vector<std::pair<short, short>> changes;
    // The proposal arrives by reference, so assigning to it replaces the value about to be stored.
    number.preChange.addListener(1, [&](short& proposed, short current) {
        proposals.emplace_back(proposed, current);
        if (row.clampTo >= 0) proposed = row.clampTo;
    });
    number.changed.addListener(1, [&](short now, short old) { changes.emplace_back(now, old); });

    number.setValue(row.set);

    EXPECT_EQ(number.getValue(), row.expected);
    EXPECT_EQ(changes, row.changes);
    // Setting 5 again is dropped before preChange is asked. In "AlteredBackToCurrent" 9 is
    // proposed once and turned into 5, so preChange ran but `changed` stays silent.
    EXPECT_EQ(proposals.size(), row.set == 5 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NumberChangeTest,
    ::testing::Values(sNumberChangeCase{"Different", 9, -1, 9, {{9, 5}}},
                      sNumberChangeCase{"Same", 5, -1, 5, {}},
                      sNumberChangeCase{"AlteredByListener", 9, 7, 7, {{7, 5}}},
                      sNumberChangeCase{"AlteredBackToCurrent", 9, 5, 5, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberTest, StartsAtZero) {
    EXPECT_EQ(Number<short>().getValue(), 0);
}

}  // namespace
