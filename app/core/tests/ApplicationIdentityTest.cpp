#include "app/core/ApplicationIdentity.h"

#include "core/testing/LocaleTestSupport.h"
#include "core/text/LocalizedString.h"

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

// What a user reads names the product as its start-up window and executable
// do, in every language, while the identity above (the preference folders,
// the application identifier) keeps the name stored files were made under.
class ApplicationNameTextTest : public zemTest::cLocaleFixture {};

TEST_F(ApplicationNameTextTest, EveryLanguageNamesLumivor) {
    // The product's name (the window title and the questions' title), the
    // Help menu's entries and the sharing text.
    const std::int32_t ids[] = {418, 419, 420, 538};
    for (const char16_t* code : {u"en", u"es-MX", u"ja", u"pt-BR", u"zh-Hans"}) {
        setCurrentCode(code);
        for (const std::int32_t id : ids) {
            const zemCore::cString text = zemCore::getLocalizedString(id);
            SCOPED_TRACE(text.toStdString());
            EXPECT_NE(text.indexOf(zemCore::cString(u"Lumivor")), -1) << "string " << id;
        }
    }
    setCurrentCode(u"en");
    EXPECT_EQ(zemCore::getLocalizedString(418), zemCore::cString(u"Lumivor"));
    EXPECT_EQ(zemCore::getLocalizedString(982),
              zemCore::cString(u"Do you want to set Lumivor as the default app for opening Lumivor links?"));
}

}  // namespace
}  // namespace Lumivor
