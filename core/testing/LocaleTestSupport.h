#pragma once

#include "core/cLocale.h"
#include "core/detail/processLocales.h"
#include "host/system/locale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace zemTest {

// Gives each test its own user interface language and empty process-wide
// locales, and puts back what was there before.
class cLocaleFixture : public testing::Test {
protected:
    void SetUp() override {
        mSavedApplication = zemCore::detail::applicationLocale();
        mSavedSystem = zemCore::detail::systemLocaleSlot();
        mSavedSource = host::setUILanguageSource(std::make_shared<host::cFixedUILanguageSource>(1033));
        zemCore::detail::applicationLocale() = zemCore::cLocale();
        zemCore::detail::systemLocaleSlot() = zemCore::cLocale();
    }

    void TearDown() override {
        host::setUILanguageSource(mSavedSource);
        zemCore::detail::applicationLocale() = mSavedApplication;
        zemCore::detail::systemLocaleSlot() = mSavedSystem;
    }

    // The language the platform reports from now on. The system locale keeps
    // a code it already has.
    static void setUserLanguage(std::uint16_t languageId) {
        host::setUILanguageSource(std::make_shared<host::cFixedUILanguageSource>(languageId));
    }

    static void setCurrentCode(const char16_t* code) {
        zemCore::cLocale::setCurrent(zemCore::cLocale(zemCore::cString(code)));
    }

private:
    zemCore::cLocale mSavedApplication;
    zemCore::cLocale mSavedSystem;
    std::shared_ptr<const host::cUILanguageSource> mSavedSource;
};

}  // namespace zemTest
