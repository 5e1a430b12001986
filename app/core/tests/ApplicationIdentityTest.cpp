#include "app/core/ApplicationIdentity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace Lumivor {
namespace {

bool identityIsTheProducts() {
    return getApplicationFullName() == zemCore::cString(u"Quillmere 6") &&
           getApplicationCompany() == zemCore::cString(u"Korvane") &&
           getApplicationIdentifier() == zemCore::cString(u"net.korvane.Quillmere") &&
           getApplicationVersion() == zemCore::cVersion(zemCore::cString(u"6.0")) &&
           getApplicationVersion() > zemCore::cVersion(zemCore::cString(u"5.9")) &&
           getSupportAddress().toString() == zemIO::cURI(zemCore::cString(LUMIVOR_TEST_SUPPORT_PAGE), false).toString();
}

// The identity is filled once per process, so each getter is called first in
// a child process of its own.
TEST(ApplicationIdentityDeathTest, AnyGetterFirstFillsEveryValue) {
    const std::function<void()> firsts[]{
        [] { (void)getApplicationFullName(); },   [] { (void)getApplicationCompany(); },
        [] { (void)getApplicationIdentifier(); }, [] { (void)getApplicationVersion(); },
        [] { (void)getSupportAddress(); },
    };
    for (std::size_t i = 0; i < std::size(firsts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EXIT(
            {
                firsts[i]();
                std::_Exit(identityIsTheProducts() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
    EXPECT_TRUE(identityIsTheProducts());
}

}  // namespace
}  // namespace Lumivor
