#include "host/system/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct sErrorTextCase {
    int code;
    const char* text;  // glibc's texts in the "C" message locale the tests run in
};

TEST(errorsTest, SystemErrorTextKnowsSystemNumbersOnly) {
    const sErrorTextCase cases[] = {
        {0, "Success"},
        {ENOENT, "No such file or directory"},
        {EACCES, "Permission denied"},
        {ENOSPC, "No space left on device"},
        // Numbers the system has no text for: strerror_r would give "Unknown error N".
        {-1, ""},
        {41, ""},  // a gap in Linux's numbering
        {4096, ""},
        {100000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(host::systemErrorText(c.code), c.text);
    }
}

}  // namespace
