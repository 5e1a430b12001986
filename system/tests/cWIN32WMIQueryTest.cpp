/*
 * Runs device queries against a list file chosen by the test and checks both the values returned
 * and the errors reported. The fixture redirects the device list and listens on two events, the
 * query's own and the process-wide one, so a test can tell an empty answer from a failed one. A
 * test that expects a failure calls expectOneReport after each failing call, which also resets the
 * counts for the next.
 */
#include "system/cWIN32WMIQuery.h"

#include "core/cWIN32Error.h"
#include "testing/StringTestSupport.h"

#include "host/system/devices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemCore::cError;
using zemCore::cErrorProducer;
using zemCore::cString;
using zemUtilities::cWIN32WMIQuery;

// One keyboard, one mouse and a power button, whose keys are not a typing
// keyboard's.
const std::string kDevices = std::string(LUMIVOR_HOST_TEST_DATA) + "/inputDevices.txt";
const cString kKeyboardQuery("select * from Win32_Keyboard");
const cString kKeyboardId("/devices/platform/i8042/serio0/input/input2");

// Points the device queries at a list of the test's own and records the
// query's reports, from its own event and the global one.
class cWIN32WMIQueryTest : public testing::Test {
protected:
    void SetUp() override {
        // The earlier path is kept because the setting belongs to the process and would otherwise
        // carry over into later tests.
        mPreviousDevices = host::setInputDevicesFile(kDevices);
        mQuery.errorEvent.addListener(1, [this](std::shared_ptr<cError> error) { mReports.push_back(error); });
        // The fixture's address is the listener's key, and TearDown must pass the same one to
        // remove it.
        cErrorProducer::globalErrorEvent().addListener(
            reinterpret_cast<std::uintptr_t>(this), [this](std::shared_ptr<cError>) { ++mGlobalReports; });
    }
    void TearDown() override {
        // The global event outlives the fixture, and its listener holds this pointer, so a
        // listener left behind would count into a destroyed object.
        cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(this));
        host::setInputDevicesFile(mPreviousDevices);
    }

    // The one report made, as the Win32 error record it must be.
    void expectOneReport(const std::string& text) {
        // A failed ASSERT leaves only this helper, not the calling test, and skips the reset at
        // the end. Later calls in the same test may then fail as well.
        ASSERT_EQ(mReports.size(), 1u);
        EXPECT_EQ(mGlobalReports, 1);
        const auto* error = dynamic_cast<const zemCore::cWIN32Error*>(mReports.front().get());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->severity(), 2);
        EXPECT_FALSE(error->isSuppressed());
        // The record's message is the text, " - " and the error number's.
        EXPECT_EQ(error->message().toStdString().substr(0, text.size() + 3), text + " - ");
        mReports.clear();
        mGlobalReports = 0;
    }

    cWIN32WMIQuery mQuery;
    std::vector<std::shared_ptr<cError>> mReports;
    int mGlobalReports = 0;
    std::string mPreviousDevices;
};

TEST_F(cWIN32WMIQueryTest, AnswersNothingBeforeInitialize) {
    EXPECT_TRUE(mQuery.execute(kKeyboardQuery, cString("DeviceID")).empty());
    expectOneReport("WIN32WMIQuery not initialized");

    EXPECT_TRUE(mQuery.initialize());
    // A second initialize must succeed too and leave the query usable.
    EXPECT_TRUE(mQuery.initialize());
    EXPECT_EQ(mQuery.execute(kKeyboardQuery, cString("DeviceID")), std::vector<cString>{kKeyboardId});
    EXPECT_TRUE(mReports.empty());
}

TEST_F(cWIN32WMIQueryTest, FindsTheKeyboardOnlyAmongTheDevices) {
    ASSERT_TRUE(mQuery.initialize());
    // The second spelling differs in letter case and in the number of blanks, and neither may
    // change the answer.
    for (const char* query : {"select * from Win32_Keyboard", "SELECT  *  FROM  win32_keyboard"}) {
        for (const char* property : {"DeviceID", "deviceid"}) {
            SCOPED_TRACE(std::string(query) + " / " + property);
            EXPECT_EQ(mQuery.execute(cString(query), cString(property)), std::vector<cString>{kKeyboardId});
            EXPECT_EQ(mQuery.firstValue(cString(query), cString(property)), kKeyboardId);
        }
    }
    EXPECT_TRUE(mReports.empty());
}

// Like a property the selected objects lack, or a query that selects none.
TEST_F(cWIN32WMIQueryTest, NoValuesIsNoFailure) {
    ASSERT_TRUE(mQuery.initialize());
    EXPECT_TRUE(mQuery.execute(kKeyboardQuery, cString("Name")).empty());
    EXPECT_TRUE(mQuery.firstValue(kKeyboardQuery, cString("")).isEmpty());

    // An empty but readable list is a valid answer with no devices, unlike the missing file in the
    // last test, which is reported.
    host::setInputDevicesFile("/dev/null");
    EXPECT_TRUE(mQuery.execute(kKeyboardQuery, cString("DeviceID")).empty());
    EXPECT_TRUE(mQuery.firstValue(kKeyboardQuery, cString("DeviceID")).isEmpty());
    EXPECT_TRUE(mReports.empty());
    EXPECT_EQ(mGlobalReports, 0);
}

TEST_F(cWIN32WMIQueryTest, ReportsAQueryItCannotAnswer) {
    ASSERT_TRUE(mQuery.initialize());
    for (const char* query : {"select * from Win32_PointingDevice", "select * from Win32_Keyboard where Status = 'OK'",
                              "select * frm Win32_Keyboard", ""}) {
        SCOPED_TRACE(query);
        EXPECT_TRUE(mQuery.execute(cString(query), cString("DeviceID")).empty());
        // Checking after each call proves that execute and firstValue report once apiece; a single
        // check after both would find two reports and fail.
        expectOneReport(std::string("Executing query ") + query);
        EXPECT_TRUE(mQuery.firstValue(cString(query), cString("DeviceID")).isEmpty());
        expectOneReport(std::string("Executing query ") + query);
    }
}

TEST_F(cWIN32WMIQueryTest, ReportsADeviceListItCannotRead) {
    ASSERT_TRUE(mQuery.initialize());
    host::setInputDevicesFile(std::string(LUMIVOR_HOST_TEST_DATA) + "/no-such-devices-file");
    EXPECT_TRUE(mQuery.execute(kKeyboardQuery, cString("DeviceID")).empty());
    // The record is examined here before expectOneReport, because that helper clears mReports and
    // with it the record this pointer refers to.
    ASSERT_EQ(mReports.size(), 1u);
    const auto* error = dynamic_cast<const zemCore::cWIN32Error*>(mReports.front().get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->win32Code(), ENOENT) << "the number the failed read left";
    expectOneReport("Executing query select * from Win32_Keyboard");
}

}  // namespace
