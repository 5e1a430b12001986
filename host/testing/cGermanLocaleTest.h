#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

namespace lumivor::testing {

// A fixture that switches the whole process (C library and C++ global
// locale) to a German locale, whose decimal separator is ','. Code that must
// keep the "C" conventions is tested under it; the test is skipped when no
// German locale is installed.
class cGermanLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
        for (const char* name : names) {
            try {
                const std::locale german(name);
                mPreviousGlobal = std::locale::global(german);
                mPreviousC = std::setlocale(LC_ALL, nullptr);
                std::setlocale(LC_ALL, name);
                mSwitched = true;
                return;
            } catch (const std::runtime_error&) {
            }
        }
        GTEST_SKIP() << "no German locale is installed";
    }

    void TearDown() override {
        if (!mSwitched) return;
        std::setlocale(LC_ALL, mPreviousC.c_str());
        std::locale::global(mPreviousGlobal);
    }

private:
    std::locale mPreviousGlobal;
    std::string mPreviousC;
    bool mSwitched = false;
};

}  // namespace lumivor::testing
