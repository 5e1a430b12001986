#include "app/classroom/cClassroomPopup.h"

#include "app/classroom/tests/ClassroomManagerTestSupport.h"

#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest::classroom_manager {
namespace {

// A start whose registry never answered (the silent port, given up at a
// short deadline), then the classroom popup over the loopback web service,
// whose answer the test holds back behind a gate.
class cClassroomManagerListTest : public cClassroomFixture {
protected:
    void SetUp() override {
        cClassroomFixture::SetUp();
        registryKey(kKeyId, kSecret);
        storeAccessKey(kKeyId, kSecret);
        useRegistry(server().silentUrl("/"));
        classrooms->setListDeadline(300ms);
        classrooms->requestServerList();
        ASSERT_TRUE(classrooms->getServers().empty());
        ASSERT_TRUE(std::string(classrooms->getLastErrorText().utf8()).find("No response") != std::string::npos);

        useRegistry(server().url("/"));
        classrooms->setListDeadline(20s);
        gate = zemTest::freshTag("classroom-list");
        zemTest::sWebServiceReply reply;
        reply.status = 200;
        reply.contentType = "application/json";
        reply.body = R"({"servers": [{"name": "Lab", "hostname": "10.1.1.1", "port": 7000}]})";
        reply.gate = gate;
        ASSERT_TRUE(zemTest::scriptWebService("GET", "/classrooms/lab-3", reply));
        popup = Lumivor::cClassroomPopup::create();
    }
    void TearDown() override {
        popup.reset();
        cClassroomFixture::TearDown();
    }

    // Opens the popup (closing it first) and returns how long that took.
    std::chrono::steady_clock::duration open() {
        popup->setVisible(false);
        const auto start = std::chrono::steady_clock::now();
        popup->setVisible(true);
        return std::chrono::steady_clock::now() - start;
    }
    static std::size_t listRequests() {
        std::size_t count = 0;
        for (const auto& request : zemTest::webServiceLog()) count += request.path == "/classrooms/lab-3";
        return count;
    }

    zemUITest::cRecordingPeerScope mPeers;
    std::shared_ptr<Lumivor::cClassroomPopup> popup;
    std::string gate;
};

TEST_F(cClassroomManagerListTest, OpeningThePopupAsksAgainOnAWorkerAndTheListFillsItWhenItArrives) {
    // Made, not opened: nothing asked yet. Without a stored key nothing is
    // asked either.
    EXPECT_FALSE(classrooms->isListRequestRunning());
    zemUtilities::getUserPreferences()->setPreference(cString(u"classrooms/accessKey"), cString());
    open();
    EXPECT_FALSE(classrooms->isListRequestRunning());
    storeAccessKey(kKeyId, kSecret);

    // The registry holds its answer: the main thread is not held by it,
    // and opening again while the request runs asks nothing more.
    EXPECT_LT(open(), 2s);
    EXPECT_TRUE(classrooms->isListRequestRunning());
    EXPECT_LT(open(), 2s);
    EXPECT_EQ(popup->getDataSource()->numberOfRows(), 0u);

    ASSERT_TRUE(zemTest::openGate(gate));
    ASSERT_TRUE(pumpUntil([&] { return !classrooms->isListRequestRunning(); }));
    EXPECT_EQ(listsTold, (std::vector<std::size_t>{0, 1}));
    ASSERT_EQ(popup->getDataSource()->numberOfRows(), 1u);
    EXPECT_EQ(std::string(popup->getDataSource()->getText(zemUI::IndexPath(0), 0).utf8()), "Lab");
    EXPECT_EQ(listRequests(), 1u);

    // Received: opening once more asks nothing.
    open();
    EXPECT_FALSE(classrooms->isListRequestRunning());
    EXPECT_EQ(listRequests(), 1u);
}

// The program's exit does not wait for the registry's deadline: the manager
// going aborts the request that runs.
TEST_F(cClassroomManagerListTest, AManagerThatGoesWhileTheRequestRunsEndsItAtOnce) {
    open();
    ASSERT_TRUE(classrooms->isListRequestRunning());
    ASSERT_TRUE(pumpUntil([] { return listRequests() == 1; }));
    store().setValue(Lumivor::KVRProperty::ClassroomManager, std::shared_ptr<cClassroomManager>());
    const auto start = std::chrono::steady_clock::now();
    classrooms.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    // The fixture's end asks a manager.
    classrooms = std::make_shared<Lumivor::cClassroomManagerDesktop>();
    EXPECT_TRUE(zemTest::openGate(gate));
}

}  // namespace
}  // namespace LumivorTest::classroom_manager
