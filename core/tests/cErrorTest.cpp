/*
 * Checks the plain error record and its variant that carries a system error number. A shared
 * helper compares the five common fields, so that constructors, copies and clones are all held to
 * the full record. The table test covers how the variant builds its message from the caller's
 * text, the number and the system's own description.
 */
#include "core/cError.h"
#include "core/cWIN32Error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using zemCore::cError;
using zemCore::cString;
using zemCore::cWIN32Error;

namespace {

// Compares all five fields at once, so a field lost or changed by a copy shows up even if the test
// is about another one.
void expectFields(const cError& error, std::int32_t severity, const std::string& message, std::int32_t code,
                  const std::string& detail, bool suppressed) {
    EXPECT_EQ(error.severity(), severity);
    EXPECT_EQ(error.message().toStdString(), message);
    EXPECT_EQ(error.code(), code);
    EXPECT_EQ(error.detail().toStdString(), detail);
    EXPECT_EQ(error.isSuppressed(), suppressed);
}

TEST(cErrorTest, ConstructorsLeaveCodeUnsetAndRecordNotSuppressed) {
    // A code of -1 means that none was set. Neither constructor takes a code, so it has to come
    // from setCode.
    expectFields(cError(2, cString("disk full")), 2, "disk full", -1, "", false);
    expectFields(cError(3, cString("crashed"), cString("at start-up")), 3, "crashed", -1, "at start-up", false);
}

TEST(cErrorTest, CopyAndCloneCarryAllFiveFieldsAndStayIndependent) {
    cError original(1, cString("low memory"), cString("1 MB left"));
    original.setCode(12);
    original.setSuppressed(true);

    const cError copy(original);
    expectFields(copy, 1, "low memory", 12, "1 MB left", true);

    const auto clone = original.clone();
    expectFields(*clone, 1, "low memory", 12, "1 MB left", true);
    // Three fields of the clone are changed. The original must keep its values, while the clone
    // keeps the severity and mark it was made with.
    clone->setMessage(cString("changed"));
    clone->setDetail(cString("other"));
    clone->setCode(3);
    expectFields(original, 1, "low memory", 12, "1 MB left", true);
    expectFields(*clone, 1, "changed", 3, "other", true);
}

// One row of the message table. The expected message is text, " - ", code, ": " and the system
// text. With an empty text the " - " goes too, as in "13: Permission denied".
struct sWin32MessageCase {
    const char* name;
    std::int32_t code;
    const char* text;
    const char* message;  // system texts: glibc's, in the "C" message locale
};

class cWIN32ErrorMessageTest : public testing::TestWithParam<sWin32MessageCase> {};

TEST_P(cWIN32ErrorMessageTest, JoinsTextCodeAndSystemText) {
    const auto& c = GetParam();
    const cWIN32Error error(2, c.code, cString(c.text));
    EXPECT_EQ(error.message().toStdString(), c.message);
    EXPECT_EQ(error.win32Code(), c.code);
    // The system number is kept apart in win32Code(), so the inherited code still reads as unset.
    EXPECT_EQ(error.code(), -1);
    EXPECT_EQ(error.severity(), 2);
    EXPECT_TRUE(error.detail().isEmpty());
}

// The expected texts spell out Linux's numbers: ENOENT is 2, EACCES is 13 and ENOSPC is 28.
INSTANTIATE_TEST_SUITE_P(
    Cases, cWIN32ErrorMessageTest,
    testing::Values(sWin32MessageCase{"WithText", ENOENT, "Opening notes.txt", "Opening notes.txt - 2: No such file or directory"},
                    sWin32MessageCase{"WithoutText", EACCES, "", "13: Permission denied"},
                    sWin32MessageCase{"Success", 0, "Query", "Query - 0: Success"},
                    // Numbers the system has no text for keep the separator.
                    sWin32MessageCase{"UnknownWithText", 100000, "Query", "Query - 100000: "},
                    sWin32MessageCase{"UnknownWithoutText", -1, "", "-1: "},
                    // The caller's text is taken as it is, percent signs included.
                    sWin32MessageCase{"TextTakenAsItIs", ENOSPC, " 100% ", " 100%  - 28: No space left on device"}),
    [](const testing::TestParamInfo<sWin32MessageCase>& info) { return std::string(info.param.name); });

TEST(cWIN32ErrorTest, CloneKeepsClassCodeAndMessage) {
    cWIN32Error original(1, ENOENT, cString("Reading"));
    original.setDetail(cString("details"));
    const std::shared_ptr<cError> clone = original.clone();
    // clone() returns a pointer to the base class. The cast succeeds only if the copy was made as
    // the derived class and not cut down to a cError.
    const auto* win32 = dynamic_cast<const cWIN32Error*>(clone.get());
    ASSERT_NE(win32, nullptr);
    EXPECT_EQ(win32->win32Code(), ENOENT);
    // The message must be carried over as finished text. Building it again from the joined message
    // would add the number and system text twice.
    expectFields(*clone, 1, "Reading - 2: No such file or directory", -1, "details", false);
}

}  // namespace
