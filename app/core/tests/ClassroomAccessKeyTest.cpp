/*
 * Checks that an access key kept as enciphered text is read back with a key built from a pass
 * phrase and a salt held in settings stores. The tests build those stores in memory with
 * settingsStore, let makeAccessKeyCipherKey turn one or two of them into a key, and pass that key
 * to decryptAccessKey. The enciphered input comes from keptAccessKey, which derives its own key,
 * so both sides must agree on phrase, salt and key size. Missing or unusable settings show up as a
 * null key, failed decryption as the empty string.
 */
#include "app/core/ClassroomAccessKey.h"

#include "system/cPreferencesJSON.h"

#include "io/cNEEncryptionKey.h"

#include "core/cBuffer.h"
#include "core/text/Base64.h"

#include "testing/crypto/EncryptedContainerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Lumivor {
namespace {

using zemCore::cString;

constexpr const char* kPassPhrase = "test pass phrase";
// Base64 of the eight bytes 1 to 8.
constexpr const char* kSalt = "AQIDBAUGBwg=";

// A null argument leaves its member out of the store, while "" is stored as a present but empty
// value; the tests use both cases.
std::shared_ptr<zemUtilities::cPreferencesJSON> settingsStore(const char* passPhrase, const char* salt) {
    json11::Json::object members;
    if (passPhrase) members[cString(kAccessKeyPassPhraseSetting).utf8()] = passPhrase;
    if (salt) members[cString(kAccessKeySaltSetting).utf8()] = salt;
    return std::make_shared<zemUtilities::cPreferencesJSON>(json11::Json(members));
}

// The kept form of a text: Base64 of the container written under the pass
// phrase and the salt, independently of the code under test.
std::string keptAccessKey(const char* passPhrase, const std::string& text) {
    zemCrypto::cNEEncryptionKey key{cString(passPhrase)};
    // These bytes must stay equal to what kSalt decodes to, or the derived key no longer matches
    // the one made from the settings. The salt is set before deriveKey because the derivation uses
    // it.
    const unsigned char salt[]{1, 2, 3, 4, 5, 6, 7, 8};
    key.setSalt(zemCore::cBuffer<unsigned char, int>(static_cast<const unsigned char*>(salt), 8));
    EXPECT_TRUE(key.deriveKey(zemCrypto::KeySize::Bits256));
    const std::vector<unsigned char> container = zemTest::container::write(
        key, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    return zemCore::encodeBase64(container, zemCore::base64Standard);
}

TEST(ClassroomAccessKeyTest, DecryptsWhatTheSettingsKeyEnciphered) {
    const auto program = settingsStore(kPassPhrase, kSalt);
    const auto key = makeAccessKeyCipherKey(program.get(), nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(decryptAccessKey(cString(keptAccessKey(kPassPhrase, "classroom-7 Zugang")), key.get()),
              cString("classroom-7 Zugang"));
}

TEST(ClassroomAccessKeyTest, TakesTheProgramFolderFirstThenTheUsers) {
    const auto program = settingsStore("other pass phrase", kSalt);
    const auto user = settingsStore(kPassPhrase, kSalt);
    const cString kept(keptAccessKey(kPassPhrase, "secret"));
    // Both stores are usable here, and the user's holds the right phrase. The empty result shows
    // that the program's settings win outright, with no second try with the user's after
    // decryption fails.
    EXPECT_EQ(decryptAccessKey(kept, makeAccessKeyCipherKey(program.get(), user.get()).get()), cString());
    const auto withoutSettings = settingsStore(nullptr, nullptr);
    EXPECT_EQ(decryptAccessKey(kept, makeAccessKeyCipherKey(withoutSettings.get(), user.get()).get()),
              cString("secret"));
}

TEST(ClassroomAccessKeyTest, NoKeyWithoutUsableSettings) {
    const struct {
        const char* passPhrase;
        const char* salt;
    } rows[]{{nullptr, nullptr}, {kPassPhrase, nullptr}, {nullptr, kSalt}, {"", kSalt},
             {kPassPhrase, "AQIDBAUGBw=="} /* 7 bytes */, {kPassPhrase, "not base64!"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.passPhrase ? row.passPhrase : "(none)") + " / " + (row.salt ? row.salt : "(none)"));
        const auto store = settingsStore(row.passPhrase, row.salt);
        EXPECT_EQ(makeAccessKeyCipherKey(store.get(), nullptr), nullptr);
    }
    EXPECT_EQ(makeAccessKeyCipherKey(nullptr, nullptr), nullptr);
}

TEST(ClassroomAccessKeyTest, EveryFailureGivesTheEmptyText) {
    const auto store = settingsStore(kPassPhrase, kSalt);
    const auto key = makeAccessKeyCipherKey(store.get(), nullptr);
    // Stops here on a null key, since the rows below would then give the empty text for that
    // reason alone and prove nothing.
    ASSERT_NE(key, nullptr);
    const std::string kept = keptAccessKey(kPassPhrase, "secret");
    const struct {
        const char* what;
        std::string text;
        const zemCrypto::cNEEncryptionKey* key;
    } rows[]{
        {"no key (no settings)", kept, nullptr},
        {"empty text", "", key.get()},
        {"not Base64", "%%%%", key.get()},
        {"another pass phrase", keptAccessKey("another pass phrase", "secret"), key.get()},
        // The first 64 Base64 characters: the header and part of the ciphertext.
        {"truncated container", kept.substr(0, 64), key.get()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(decryptAccessKey(cString(row.text), row.key), cString());
    }
}

}  // namespace
}  // namespace Lumivor
