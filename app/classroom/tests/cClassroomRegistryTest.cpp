/*
 * Checks how the manager gets its server list, first by parsing replies directly and then by
 * signed requests to a scripted registry on loopback. requestServerList returns when the answer or
 * the failure is in, so the tests read the log, the list and the error text right after it without
 * pumping. Many tests first parse a list with the one server "Kept", which shows whether a failure
 * left the old list alone. Errors thrown by parseServerList reach a direct caller, while
 * requestServerList turns them into a reported text.
 */
#include "app/classroom/tests/ClassroomManagerTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace LumivorTest::classroom_manager {
namespace {

// "name host:port key-bytes password" per server, "; " between them.
std::string describe(const cClassroomManager::ServerList& servers) {
    std::string text;
    for (const auto& server : servers) {
        if (!text.empty()) text += "; ";
        // Absent fields keep their places: a server with nothing but a name gives "Bare :0 0 ",
        // with no host, port 0, a key of 0 bytes and a blank at the end before the empty password.
        text += std::string(server->getName().utf8()) + " " + server->getHostText().utf8() + ":" +
                std::to_string(server->getPort()) + " " + std::to_string(server->getPublicKey().length()) + " " +
                server->getPassword().utf8();
    }
    return text;
}

TEST(ClassroomServerList, TheRepliesServersAndTheAdhocClassroomAreListed) {
    const std::string key = base64Of(kServerPublicKey);
    // Left open after the comma, so that a row can append its ad-hoc keys and the closing brace.
    const std::string servers = R"({"servers": [{"name": "Anatomy 1", "hostname": "10.0.0.7", "port": 7000,
        "publicKey": ")" + key + R"(", "password": "pw"}, {"name": "Bare"}],)";
    const struct {
        const char* name;
        std::string reply;
        cClassroomManager::sAdhocClassroom options;
        std::string listed;
        // How often serversChanged is to be called: once for a list with servers, however many,
        // and not at all for an empty one.
        std::size_t told;
    } rows[] = {
        {"the option's classroom alone", R"({"servers": []})", {"127.0.0.1:61000", "", ""}, "127.0.0.1 127.0.0.1:61000 0 ", 1},
        {"an option without a port adds none", R"({"servers": []})", {"127.0.0.1", "", ""}, "", 0},
        {"the reply's servers, then its ad-hoc classroom",
         servers + R"( "adhocClassroom": "10.0.0.9:61001", "adhocPublicKey": ")" + key +
             R"(", "adhocPassword": "open"})",
         {},
         "Anatomy 1 10.0.0.7:7000 64 pw; Bare :0 0 ; 10.0.0.9 10.0.0.9:61001 64 open", 1},
        {"the option wins over the reply's three keys",
         R"({"adhocClassroom": "10.0.0.9:61001", "adhocPassword": "open"})", {"self:61002", "", "mine"},
         "self self:61002 0 mine", 1},
        {"an empty list tells nobody", R"({"servers": []})", {}, "", 0},
        {"a reply that is no object lists only the option's", "[1, 2]", {"10.0.0.1:9", "", ""}, "10.0.0.1 10.0.0.1:9 0 ",
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new manager per row, so that no list or listener is carried over from the row before.
        const auto manager = std::make_shared<Lumivor::cClassroomManagerDesktop>();
        std::size_t told = 0;
        manager->serversChanged.addListener(1, [&](const cClassroomManager::ServerList&) { ++told; });
        manager->parseServerList(cString(row.reply), row.options);
        EXPECT_EQ(describe(manager->getServers()), row.listed);
        EXPECT_EQ(told, row.told);
    }

    // A key whose length is no multiple of 4 fails the list, which stays
    // as it was.
    const auto manager = std::make_shared<Lumivor::cClassroomManagerDesktop>();
    manager->parseServerList(cString(R"({"servers": [{"name": "Kept"}]})"), {});
    try {
        // The good server comes before the bad one and is still not listed afterwards: the new
        // list takes the old one's place only when the whole reply has been read.
        manager->parseServerList(cString(R"({"servers": [{"name": "Good"}, {"name": "Bad", "publicKey": "abcde"}]})"),
                                 {});
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "Invalid base64 length!");
    }
    EXPECT_EQ(describe(manager->getServers()), "Kept :0 0 ");
}

class cClassroomRegistryTest : public cClassroomFixture {};

// The registry checks every request's signature itself (the test's key, at
// the fixed signing time, over the path as it arrived escaped once more)
// and answers 403 "signature mismatch" when it differs; the scripted answers
// come only after a good signature.
TEST_F(cClassroomRegistryTest, TheSignedRequestNamesTheInstallationAndItsAnswerIsReported) {
    const std::string identifier199(199, 'a');
    const std::string identifier200(200, 'a');
    // Each % is escaped to %25, so 67 of them become 201 characters. The limit counts the escaped
    // text, which is why this short identifier is refused like the one of 200.
    const std::string escaped67(67, '%');
    const std::string listed = R"({"servers": [{"name": "Lab", "hostname": "10.1.1.1", "port": 7000}]})";
    const struct {
        const char* name;
        const char* identifier;
        // The stored access key, and the one the registry checks with.
        std::pair<const char*, const char*> stored;
        // Differs from the stored pair in the row with another secret, whose signature the
        // registry then refuses, and in the row without a stored key, where the registry checks
        // with empty texts.
        std::pair<const char*, const char*> checked;
        // The path the registry is to receive; empty: no request.
        std::string path;
        // 0 scripts no answer, either because no request is expected or because the registry's own
        // 403 is.
        int status;
        // A raw literal: the 403 row sends a backslash and an n, and the error text is expected to
        // have a real line break in their place.
        std::string body;
        std::string servers;
        // Empty for a row that succeeds; this decides which of the two groups of checks below
        // applies.
        std::string error;
    } rows[] = {
        {"a blank travels escaped once, and signed escaped twice", "lab 3", {kKeyId, kSecret}, {kKeyId, kSecret},
         "/classrooms/lab%203", 200, listed, "Lab 10.1.1.1:7000 0 ", ""},
        {"UTF-8 bytes and a slash stay in the one segment", "hörsaal/2", {kKeyId, kSecret}, {kKeyId, kSecret},
         "/classrooms/h%C3%B6rsaal%2F2", 200, listed, "Lab 10.1.1.1:7000 0 ", ""},
        {"without a stored key the request is signed with empty texts", "lab-3", {nullptr, nullptr}, {"", ""},
         "/classrooms/lab-3", 200, listed, "Lab 10.1.1.1:7000 0 ", ""},
        {"a 403 shows its body with real line breaks", "lab-3", {kKeyId, kSecret}, {kKeyId, kSecret},
         "/classrooms/lab-3", 403, R"(Access denied.\nAsk the administrator.)", "",
         "Classroom registry load failure: 403\nAccess denied.\nAsk the administrator."},
        {"a key that is no Base64 fails the list, not the caller", "lab-3", {kKeyId, kSecret}, {kKeyId, kSecret},
         "/classrooms/lab-3", 200, R"({"servers": [{"name": "Bad", "publicKey": "abcde"}]})", "",
         "Classroom registry load failure: \nInvalid base64 length!"},
        {"a signature of another key is refused by the registry", "lab-3", {kKeyId, "another secret"},
         {kKeyId, kSecret}, "/classrooms/lab-3", 0, "", "",
         "Classroom registry load failure: 403\n{\"message\": \"signature mismatch\"}"},
        {"199 characters fit with the terminator", identifier199.c_str(), {kKeyId, kSecret}, {kKeyId, kSecret},
         "/classrooms/" + identifier199, 200, listed, "Lab 10.1.1.1:7000 0 ", ""},
        {"200 characters do not", identifier200.c_str(), {kKeyId, kSecret}, {kKeyId, kSecret}, "", 0, "", "",
         "Classroom registry load failure: \nInvalid installation identifier"},
        {"nor do 67 characters escaped to 201", escaped67.c_str(), {kKeyId, kSecret}, {kKeyId, kSecret}, "", 0, "",
         "", "Classroom registry load failure: \nInvalid installation identifier"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Empties the log, so that exactly one entry can be expected per row. The key and the
        // scripted answer are set again after it.
        ASSERT_TRUE(zemTest::resetWebService(kTestSharePrefix));
        registryKey(row.checked.first, row.checked.second);
        // A null key id stands for no stored key. The preference has to be emptied then, as the
        // row before has left its own key there.
        if (row.stored.first)
            storeAccessKey(row.stored.first, row.stored.second);
        else
            zemUtilities::getUserPreferences()->setPreference(cString(u"classrooms/accessKey"), cString());
        setIdentifier(row.identifier);
        if (row.status != 0) scriptRegistry(row.path, row.status, row.body);
        // The previous list stays when the registry fails.
        classrooms->parseServerList(cString(R"({"servers": [{"name": "Kept"}]})"), {});
        // Cleared after the parsing above, which has itself told the listeners about a list of one
        // server.
        listsTold.clear();
        errors.clear();

        classrooms->requestServerList();
        const auto log = zemTest::webServiceLog();
        // The identifier was refused before anything was sent, so the registry has seen no
        // request.
        if (row.path.empty()) {
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_EQ(log.size(), 1u);
            // Compared as it travelled. "lab 3" arrives as lab%203, and the signature is made over
            // that path escaped once more, lab%25203.
            EXPECT_EQ(log[0].path, row.path);
            EXPECT_EQ(log[0].method, "GET");
            EXPECT_EQ(log[0].header("Expect"), "");
            // The registry computes the signature for this fixed time, so a request dated by the
            // clock would not match.
            EXPECT_EQ(log[0].header("X-Amz-Date"), kSigningDate);
        }
        if (row.error.empty()) {
            EXPECT_EQ(describe(classrooms->getServers()), row.servers);
            // One call, with the size of the new list.
            EXPECT_EQ(listsTold, std::vector<std::size_t>{1});
            EXPECT_TRUE(reports().empty());
        } else {
            EXPECT_EQ(describe(classrooms->getServers()), "Kept :0 0 ");
            // On a failure the listeners are still called, with an empty list, while getServers
            // goes on returning the old one. A listener that needs the kept servers has to ask the
            // manager.
            EXPECT_EQ(listsTold, std::vector<std::size_t>{0});
            // The status follows the colon when the registry answered with an error. For failures
            // found on this side, such as the key "abcde" or an identifier that is too long, that
            // place stays empty and the reason stands on the next line.
            EXPECT_EQ(std::string(classrooms->getLastErrorText().utf8()), row.error);
            // An ASSERT, since the lines below read errors[0] and must not run without an entry.
            ASSERT_EQ(reports(), std::vector<std::string>{row.error});
            EXPECT_TRUE(errors[0]->isSuppressed());
            EXPECT_EQ(errors[0]->severity(), 2);
        }
    }
}

TEST_F(cClassroomRegistryTest, ARegistryThatDoesNotResolveIsReportedWithTheDownloadersText) {
    // The top-level domain "invalid" is reserved and never resolves, so this fails at the name
    // lookup without reaching a server.
    useRegistry("http://registry.invalid/");
    classrooms->requestServerList();
    EXPECT_EQ(std::string(classrooms->getLastErrorText().utf8()),
              "Classroom registry load failure: \nNo response from registry server (host resolve error)");
    EXPECT_EQ(listsTold, std::vector<std::size_t>{0});
}

// A registry that accepts the connection and never answers ends the request
// at the deadline: the start goes on without the list.
TEST_F(cClassroomRegistryTest, ARegistryThatNeverAnswersIsGivenUpAtTheDeadline) {
    useRegistry(zemTest::cLoopbackServer::instance().silentUrl("/"));
    classrooms->setListDeadline(std::chrono::milliseconds(300));
    classrooms->parseServerList(cString(R"({"servers": [{"name": "Kept"}]})"), {});
    listsTold.clear();
    classrooms->requestServerList();
    // Compares the beginning only and leaves open which reason the downloader adds, unlike the
    // test above, which expects its exact words.
    EXPECT_TRUE(std::string(classrooms->getLastErrorText().utf8())
                    .starts_with("Classroom registry load failure: \nNo response from registry server"))
        << classrooms->getLastErrorText().utf8();
    EXPECT_EQ(describe(classrooms->getServers()), "Kept :0 0 ");
    EXPECT_EQ(listsTold, std::vector<std::size_t>{0});
}

// A reply longer than the list's limit is refused whole: the list stays.
TEST_F(cClassroomRegistryTest, AListLongerThanItsLimitIsRefused) {
    const std::string listed = R"({"servers": [{"name": "Lab", "hostname": "10.1.1.1", "port": 7000}]})";
    storeAccessKey(kKeyId, kSecret);
    setIdentifier("lab-3");
    classrooms->parseServerList(cString(R"({"servers": [{"name": "Kept"}]})"), {});
    // The reply has 68 bytes: a limit of 68 still accepts it, 67 refuses it.
    for (const int limit : {static_cast<int>(listed.size()), static_cast<int>(listed.size()) - 1}) {
        SCOPED_TRACE(limit);
        ASSERT_TRUE(zemTest::resetWebService(kTestSharePrefix));
        registryKey(kKeyId, kSecret);
        scriptRegistry("/classrooms/lab-3", 200, listed);
        classrooms->setListBodyLimit(limit);
        classrooms->requestServerList();
        if (limit == static_cast<int>(listed.size())) {
            EXPECT_EQ(describe(classrooms->getServers()), "Lab 10.1.1.1:7000 0 ");
            // The first pass has replaced the list, so "Kept" is put back for the second to show
            // that a refused reply leaves it.
            classrooms->parseServerList(cString(R"({"servers": [{"name": "Kept"}]})"), {});
        } else {
            EXPECT_EQ(std::string(classrooms->getLastErrorText().utf8()),
                      "Classroom registry load failure: \nThe reply is longer than " + std::to_string(limit) + " bytes");
            EXPECT_EQ(describe(classrooms->getServers()), "Kept :0 0 ");
        }
    }
}

TEST_F(cClassroomRegistryTest, TheAccessKeyIsReadDecipheredAndEmptyWithoutOne) {
    // Nothing has been stored yet: a missing key reads as two empty texts and does not throw.
    EXPECT_EQ(Lumivor::cClassroomManagerDesktop::readAccessKey(), std::make_pair(cString(), cString()));
    storeAccessKey(kKeyId, kSecret);
    EXPECT_EQ(Lumivor::cClassroomManagerDesktop::readAccessKey(), std::make_pair(cString(kKeyId), cString(kSecret)));
    // Text that is no container of the settings' key reads as no key.
    zemUtilities::getUserPreferences()->setPreference(cString(u"classrooms/accessKey"), cString(u"AAAA"));
    EXPECT_EQ(Lumivor::cClassroomManagerDesktop::readAccessKey(), std::make_pair(cString(), cString()));
}

}  // namespace
}  // namespace LumivorTest::classroom_manager
