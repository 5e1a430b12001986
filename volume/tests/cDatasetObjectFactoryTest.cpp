/*
 * Checks that the factory lookup returns the very factory that is installed, and that it throws
 * both before the installation and after its scope has ended.
 */
#include "volume/cDatasetObjectFactory.h"
#include "volume/tests/RecordingDatasetObjectFactory.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(cDatasetObjectFactoryTest, AnswersWithTheInstalledFactoryOnly) {
    const auto failure = [] {
        try {
            (void)zemVolumeApp::getDatasetObjectFactory();
        } catch (const zemCore::cExceptionBase& error) {
            return std::string(error.message.utf8());
        }
        return std::string("(nothing thrown)");
    };
    EXPECT_EQ(failure(), "No dataset object factory installed");
    {
        zemImagingTest::cScopedRecordingFactory installed;
        EXPECT_EQ(&zemVolumeApp::getDatasetObjectFactory(), installed.factory.get());
    }
    // The installation went with its scope, so the lookup must throw again.
    EXPECT_EQ(failure(), "No dataset object factory installed");
}

}  // namespace
