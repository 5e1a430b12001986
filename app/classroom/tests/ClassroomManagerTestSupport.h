#pragma once

#include "app/classroom/cClassroomManagerDesktop.h"
#include "app/classroom/cClassroomServer.h"
#include "app/classroom/cSynchronizedStateClient.h"
#include "app/classroom/tests/ClassroomTestSupport.h"
#include "app/classroom/tests/SharedStateTestSupport.h"
#include "app/bookmarks/SharedStateLinks.h"
#include "app/core/ClassroomAccessKey.h"
#include "app/core/KVRProperty.h"

#include "io/cNEEncryptionKey.h"
#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"
#include "core/cBuffer.h"
#include "core/cError.h"
#include "core/cNativeApplication.h"
#include "core/testing/MessagePump.h"
#include "core/text/Base64.h"
#include "core/threads/MainThread.h"
#include "testing/crypto/EncryptedContainerTestSupport.h"
#include "testing/loopback/cLoopbackServer.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace LumivorTest::classroom_manager {

using namespace std::chrono_literals;
using Lumivor::cClassroomManager;
using Lumivor::cClassroomServer;
using zemCore::cString;
using State = cClassroomManager::ServerState;
using IO = zemVolumeApp::KVRSharedWorkspaceStateIO_V9;

// Published values, no secret: the P-256 key pair of RFC 6979's test
// vectors (A.2.5), the transport's key format.
inline std::vector<unsigned char> hexBytes(const char* text) {
    std::vector<unsigned char> bytes;
    for (const char* p = text; p[0] && p[1]; p += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}
inline const std::vector<unsigned char> kServerPrivateKey =
    hexBytes("c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721");
inline const std::vector<unsigned char> kServerPublicKey =
    hexBytes("60fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6"
             "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299");
inline std::string base64Of(const std::vector<unsigned char>& bytes) {
    return zemCore::encodeBase64(bytes, zemCore::base64Standard);
}

// The test's registry key (AWS's documentation example) and the fixed time
// requests are signed at.
inline constexpr const char* kKeyId = "AKIDEXAMPLE";
inline constexpr const char* kSecret = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
inline constexpr const char* kSigningDate = "20261219T120000Z";
inline std::chrono::system_clock::time_point signingTime() {
    using namespace std::chrono;
    return sys_days{year{2026} / December / 19} + hours{12};
}

inline constexpr const char* kPassPhrase = "classroom test pass phrase";

// Every byte but letters and digits %-escaped, for the server's query.
inline std::string queryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char c : text) {
        if (std::isalnum(c)) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

// One state change the manager told, with whether it came on the main
// thread.
struct sStateChange {
    std::string server;
    State state;
    std::string text;
    bool onMainThread;
};

// A classroom manager of a test installation: its registry is the loopback
// server's (checking signatures with the test's key and date), its access key
// and identifier are in the user's preferences, enciphered under settings of
// the test, and the synchronised-state client is a real one
// (KVRProperty::SynchronizedStateClient). The main thread's messages run in
// pumpUntil.
class cClassroomFixture : public cFavoritesFixture {
protected:
    void SetUp() override {
        cFavoritesFixture::SetUp();
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
            std::vector<zemCore::cString>{zemCore::cString(u"lumivor_tests")}));
        ASSERT_NE(ensureTestApplication(), nullptr);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        // The registry's failures and the connection errors are suppressed
        // reports.
        zemCore::cErrorProducer::setShowSuppressedErrors(true);
        ASSERT_TRUE(server().isRunning());
        ASSERT_TRUE(zemTest::resetWebService(kTestSharePrefix));
        mKeptSettings = Lumivor::getShareSettings();
        useRegistry(server().url("/"));

        const auto user = zemUtilities::getUserPreferences();
        user->setPreference(cString(Lumivor::kAccessKeyPassPhraseSetting), cString(kPassPhrase));
        user->setPreference(cString(Lumivor::kAccessKeySaltSetting), cString("AQIDBAUGBwg="));
        setIdentifier("lab-3");

        store().setValue(Lumivor::KVRProperty::ShowLabels, false);
        store().setValue(Lumivor::KVRProperty::CrossSectionAxesShown, false);
        store().setValue(Lumivor::KVRProperty::BackgroundColor, zemMath::Color3<float>(0, 0, 0));
        store().setValue(Lumivor::KVRProperty::SynchronizedStateClient, client);
        classrooms->setSigningClock(signingTime);
        store().setValue(Lumivor::KVRProperty::ClassroomManager, std::static_pointer_cast<cClassroomManager>(classrooms));
        classrooms->serverStateChanged.addListener(
            1, [this](std::shared_ptr<cClassroomServer> server, State state, const cString& text) {
                std::lock_guard lock(mLock);
                mChanges.push_back({server ? server->getName().utf8() : "", state, text.utf8(), zemCore::isMainThread()});
            });
        classrooms->serversChanged.addListener(1, [this](const cClassroomManager::ServerList& list) {
            listsTold.push_back(list.size());
        });
    }

    void TearDown() override {
        // The worker's last operation ends before the client goes.
        pumpUntil([&] { return !classrooms->isOperationRunning(); });
        client->disconnect();
        classrooms.reset();
        client.reset();
        Lumivor::installShareSettings(mKeptSettings);
        zemCore::cErrorProducer::setShowSuppressedErrors(false);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
        cFavoritesFixture::TearDown();
    }

    static zemTest::cLoopbackServer& server() { return zemTest::cLoopbackServer::instance(); }

    static void useRegistry(const std::string& address) {
        Lumivor::installShareSettings({zemIO::cURI(cString(address), true),
                                       zemIO::cURI(cString(u"https://www.lumivor.test/"), true),
                                       cString(u"www.search.test")});
    }
    static void setIdentifier(const std::string& identifier) {
        zemUtilities::getUserPreferences()->setPreference(cString(u"classrooms/installationIdentifier"),
                                                          cString(identifier));
    }
    // The kept form of the key: Base64 of the container written under the
    // test's settings, independently of the code under test.
    static void storeAccessKey(const std::string& id, const std::string& secret) {
        const std::string text = json11::Json(json11::Json::object{{"id", id}, {"secret", secret}}).dump();
        zemCrypto::cNEEncryptionKey key{cString(kPassPhrase)};
        const unsigned char salt[]{1, 2, 3, 4, 5, 6, 7, 8};
        key.setSalt(zemCore::cBuffer<unsigned char, int>(static_cast<const unsigned char*>(salt), 8));
        EXPECT_TRUE(key.deriveKey(zemCrypto::KeySize::Bits256));
        const std::vector<unsigned char> container = zemTest::container::write(
            key, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
        zemUtilities::getUserPreferences()->setPreference(
            cString(u"classrooms/accessKey"), cString(zemCore::encodeBase64(container, zemCore::base64Standard)));
    }
    // The key the registry checks signatures with.
    static void registryKey(const std::string& id, const std::string& secret) {
        ASSERT_EQ(zemTest::fetchText(server().url("/webservice/key?id=" + queryValue(id) + "&secret=" +
                                                  queryValue(secret) + "&date=" + kSigningDate)),
                  "key set");
    }
    static void scriptRegistry(const std::string& path, int status, const std::string& body) {
        zemTest::sWebServiceReply reply;
        reply.status = status;
        reply.contentType = "application/json";
        reply.body = body;
        ASSERT_TRUE(zemTest::scriptWebService("GET", path, reply));
    }

    // Runs the main thread's messages until `done`; false when the guard
    // passed first.
    static bool pumpUntil(const std::function<bool()>& done) {
        return zemCoreTest::pumpMessagesUntil(done, 20s);
    }

    std::vector<sStateChange> changes() const {
        std::lock_guard lock(mLock);
        return mChanges;
    }
    bool told(const std::string& server, State state) const {
        for (const auto& change : changes())
            if (change.server == server && change.state == state) return true;
        return false;
    }
    // The texts of the reports of this test, in order.
    std::vector<std::string> reports() const {
        std::vector<std::string> texts;
        for (const auto& error : errors) texts.push_back(error->message().utf8());
        return texts;
    }
    std::shared_ptr<cClassroomServer> serverNamed(const std::string& name) const {
        for (const auto& server : classrooms->getServers())
            if (server->getName().utf8() == name) return server;
        return nullptr;
    }

    std::shared_ptr<Lumivor::cSynchronizedStateClient> client =
        std::make_shared<Lumivor::cSynchronizedStateClient>(95, std::vector<std::uint8_t>{3});
    std::shared_ptr<Lumivor::cClassroomManagerDesktop> classrooms =
        std::make_shared<Lumivor::cClassroomManagerDesktop>();
    std::vector<std::size_t> listsTold;

private:
    mutable std::mutex mLock;
    std::vector<sStateChange> mChanges;
    Lumivor::sShareSettings mKeptSettings;
};

// Two keyed classroom servers on the loopback address, listed by the
// registry with a third entry of the first one under a wrong password.
class cClassroomsOnLoopback : public cClassroomFixture {
protected:
    void SetUp() override {
        cClassroomFixture::SetUp();
        mFirstPort = zemVolumeApp::classroom_testing::freePort();
        // The server reports a departure on its pass thread, then fires
        // `disconnected`: a test that waits for the count may read the
        // reports.
        mFirst = IO::startServer("127.0.0.1", mFirstPort, kServerPublicKey, kServerPrivateKey, "pw", [this](IO& io) {
            io.disconnected.addListener(1, [this] { ++firstDepartures; });
        });
        ASSERT_NE(mFirst, nullptr);
        mSecondPort = zemVolumeApp::classroom_testing::freePort();
        mSecond = IO::startServer("127.0.0.1", mSecondPort, kServerPublicKey, kServerPrivateKey, "pw2");
        ASSERT_NE(mSecond, nullptr);
        const std::string key = base64Of(kServerPublicKey);
        const auto entry = [&](const char* name, std::uint16_t port, const char* password) {
            return json11::Json::object{{"name", name}, {"hostname", "127.0.0.1"}, {"port", port},
                                        {"publicKey", key}, {"password", password}};
        };
        const json11::Json reply = json11::Json::object{
            {"servers", json11::Json::array{entry("Anatomy 1", mFirstPort, "pw"), entry("Anatomy 2", mSecondPort, "pw2"),
                                            entry("Wrong", mFirstPort, "nope")}}};
        registryKey(kKeyId, kSecret);
        storeAccessKey(kKeyId, kSecret);
        scriptRegistry("/classrooms/lab-3", 200, reply.dump());
        classrooms->requestServerList();
        ASSERT_EQ(classrooms->getServers().size(), 3u);
        first = serverNamed("Anatomy 1");
        second = serverNamed("Anatomy 2");
        wrong = serverNamed("Wrong");
    }
    void TearDown() override {
        cClassroomFixture::TearDown();
        mRaw.reset();
        mFirst.reset();
        mSecond.reset();
    }

    // Selects the server and waits until its connection is up and the
    // worker has been released.
    void enter(const std::shared_ptr<cClassroomServer>& server) {
        classrooms->selectServer(server);
        ASSERT_TRUE(pumpUntil([&] { return told(server->getName().utf8(), State::Connected); }));
        ASSERT_TRUE(pumpUntil([&] { return !classrooms->isOperationRunning(); }));
    }
    // Another participant of the first classroom, uploading a file or not.
    void joinRaw() {
        IO::ConnectResult joined = IO::connectToServer("127.0.0.1", mFirstPort, kServerPublicKey, "pw");
        ASSERT_NE(joined.object, nullptr) << joined.errorText.utf8();
        mRaw = std::move(joined.object);
        ASSERT_TRUE(pumpUntil([&] { return mRaw->isConnected(); }));
    }

    // The manager's reports (the servers of the test report too), each
    // with its severity; the connection errors are suppressed.
    std::vector<std::string> classroomReports() const {
        std::vector<std::string> texts;
        for (const auto& error : errors) {
            const std::string text = error->message().utf8();
            if (text.find("classroom: ") == std::string::npos) continue;
            texts.push_back(std::to_string(error->severity()) + (error->isSuppressed() ? " suppressed " : " ") + text);
        }
        return texts;
    }

    std::shared_ptr<cClassroomServer> first, second, wrong;
    // The participants the first server has seen leave.
    std::atomic<int> firstDepartures{0};
    std::uint16_t mFirstPort = 0, mSecondPort = 0;
    std::unique_ptr<IO> mFirst, mSecond, mRaw;
};

}  // namespace LumivorTest::classroom_manager
