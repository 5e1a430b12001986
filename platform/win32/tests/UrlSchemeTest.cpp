#include "platform/win32/UrlScheme.h"

#include "platform/win32/cNativeUIApplication.h"

#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/testing/ScopedDesktopRegistry.h"

#include "system/Registry.h"

#include "host/testing/cScopedEnvironment.h"
#include "host/testing/cScratchFolder.h"

#include "host/system/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using zemCore::cString;

// A file that cannot be opened reads as an empty text, so a missing file shows up as a failed
// comparison.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A registry and a data folder of the test's own, and an xdg-mime on the
// path that writes down its arguments, one a line.
class cUrlSchemeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        std::filesystem::create_directory(folder / "bin");
        const std::string script = folder / "bin/xdg-mime";
        // The stream is a temporary and is closed at the end of this statement, before the file is
        // made executable and run. The script writes with '>', so its output holds the latest call
        // only.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (folder / "xdg-mime.txt") << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        environment.set("XDG_DATA_HOME", (folder / "data").c_str());
        // The path is replaced, not extended, so an xdg-mime installed on the machine is not
        // found. The script still works, as it names its shell by a full path.
        environment.set("PATH", (folder / "bin").c_str());
    }

    cString value(const char* key, const char* name) const {
        return zemUtilities::readRegistryString(zemUtilities::HKEY_CURRENT_USER, cString(key), cString(name));
    }

    lumivorTesting::cScratchFolder folder;
    cScopedEnvironment environment;
    zemUITest::cScopedDesktopRegistry registry;
    // The blanks in the folder and in the file name make a missing quote in the command or the
    // entry visible.
    const std::string executable = "/opt/My Apps/lumivor app";
};

TEST_F(cUrlSchemeTest, RegisteringWritesTheKeysAndTheDesktopEntryAndMakesItTheDefault) {
    zemUI::registerURLScheme(cString("x-kvr"), cString("URL:KVR Protocol"), executable);

    EXPECT_EQ(value("SOFTWARE\\Classes\\x-kvr", ""), cString("URL:KVR Protocol"));
    // Only the presence of this value is checked. It is read directly because value() yields a
    // plain string, which would not show whether the value exists.
    EXPECT_TRUE(host::registry()->readValue(host::RegistryRoot::CurrentUser, u"SOFTWARE\\Classes\\x-kvr", u"URL Protocol"));
    // The icon names the file alone, while the command below needs the full path.
    EXPECT_EQ(value("SOFTWARE\\Classes\\x-kvr\\DefaultIcon", ""), cString("\"lumivor app,1\""));
    EXPECT_EQ(value("SOFTWARE\\Classes\\x-kvr\\shell\\open\\command", ""),
              cString("\"/opt/My Apps/lumivor app\" -url \"%1\""));
    const auto raw = host::registry()->readValue(host::RegistryRoot::CurrentUser, u"SOFTWARE\\Classes\\x-kvr", u"");
    ASSERT_TRUE(raw);
    // The 16 characters take 32 bytes as UTF-16; a terminating NUL would make it 34.
    EXPECT_EQ(raw->data.size(), 2 * std::string("URL:KVR Protocol").size()) << "no terminating NUL";

    EXPECT_EQ(readText(folder / "data/applications/lumivor-x-kvr.desktop"),
              zemUI::desktopEntryText(cString("x-kvr"), cString("Lumivor Tests"), executable));
    EXPECT_EQ(readText(folder / "xdg-mime.txt"), "default\nlumivor-x-kvr.desktop\nx-scheme-handler/x-kvr\n");
}

TEST_F(cUrlSchemeTest, TheCheckWantsTheCommandAndTheEntryToNameThisExecutable) {
    EXPECT_FALSE(zemUI::isURLSchemeRegisteredHere(cString("x-kvr"), executable)) << "nothing registered";
    zemUI::registerURLScheme(cString("x-kvr"), cString("URL:KVR Protocol"), executable);
    EXPECT_TRUE(zemUI::isURLSchemeRegisteredHere(cString("x-kvr"), executable));
    EXPECT_FALSE(zemUI::isURLSchemeRegisteredHere(cString("x-kvr"), "/opt/Other/lumivor app")) << "another folder's";
    EXPECT_FALSE(zemUI::isURLSchemeRegisteredHere(cString("x-kvr"), "/opt/my apps/lumivor app")) << "letter case counts";

    // A command that starts with blanks still names the program first.
    zemUI::registerURLScheme(cString("x-kvr"), cString("URL:KVR Protocol"), executable);
    // Only the command is replaced, and the desktop entry stays as registered, so the result
    // depends on how the leading blanks are read.
    host::registry()->deleteValue(host::RegistryRoot::CurrentUser, u"SOFTWARE\\Classes\\x-kvr\\shell\\open\\command", u"");
    const std::u16string padded = u"   \"/opt/My Apps/lumivor app\" -url \"%1\"";
    host::registry()->setValue(host::RegistryRoot::CurrentUser, u"SOFTWARE\\Classes\\x-kvr\\shell\\open\\command", u"",
                               host::REG_SZ,
                               std::span(reinterpret_cast<const std::uint8_t*>(padded.data()), padded.size() * 2));
    EXPECT_TRUE(zemUI::isURLSchemeRegisteredHere(cString("x-kvr"), executable));

    // The command in the registry still names this executable, so the missing entry alone has to
    // turn the answer to false.
    std::filesystem::remove(folder / "data/applications/lumivor-x-kvr.desktop");
    EXPECT_FALSE(zemUI::isURLSchemeRegisteredHere(cString("x-kvr"), executable)) << "no desktop entry";
}

TEST_F(cUrlSchemeTest, WithoutXdgMimeTheEntryIsStillWrittenAndNoSchemeOfOtherCharactersIsRegistered) {
    // This folder is never created, so no xdg-mime can be found, and the entry must not depend on
    // it.
    environment.set("PATH", (folder / "nowhere").c_str());
    zemUI::registerURLScheme(cString("x-kvr"), cString("URL:KVR Protocol"), executable);
    EXPECT_TRUE(std::filesystem::exists(folder / "data/applications/lumivor-x-kvr.desktop"));
    EXPECT_FALSE(std::filesystem::exists(folder / "xdg-mime.txt"));

    // The scheme becomes part of a file name and of a key, where "../" would lead to another
    // place. Such a name is expected to leave neither a file nor a key.
    zemUI::registerURLScheme(cString("../x"), cString("Elsewhere"), executable);
    EXPECT_FALSE(std::filesystem::exists(folder / "data/x.desktop"));
    EXPECT_EQ(value("SOFTWARE\\Classes\\../x", ""), cString());
}

// The Desktop Entry rules: the executable quoted with '"', '`', '$' and '\'
// escaped inside the quotes and '%' doubled, then the value's own escapes
// ('\' written twice once more).
TEST(UrlSchemeDesktopEntryTest, TheExecutableIsQuotedAndEscapedAndReadsBack) {
    // Holds each character that needs care: '"', '`', '$', '\' and '%'.
    const std::string awkward = "/opt/My \"Apps\"/`lumi`$HOME\\100%";
    const std::string text = zemUI::desktopEntryText(cString("x-kvr"), cString("Lumivor"), awkward);
    // Through both steps one '\' becomes four, '"' gets two backslashes before it, and '%' is only
    // doubled. The literal here doubles each backslash once more for C++.
    EXPECT_EQ(text,
              "[Desktop Entry]\nType=Application\nName=Lumivor\n"
              "Exec=\"/opt/My \\\\\"Apps\\\\\"/\\\\`lumi\\\\`\\\\$HOME\\\\\\\\100%%\" -url %u\n"
              "MimeType=x-scheme-handler/x-kvr;\nNoDisplay=true\n");
    // This input has the value's own escapes already undone, so '\' is written twice and not four
    // times. The arguments after the closing quote are not part of the result.
    EXPECT_EQ(zemUI::desktopExecProgram("\"/opt/My \\\"Apps\\\"/\\`lumi\\`\\$HOME\\\\100%%\" -url %u"), awkward);
    EXPECT_EQ(zemUI::desktopEntryText(cString("x-kvr"), cString("Lumivor"), "/opt/a\nb"), "") << "a line break";
    // A quote that is never closed gives no program at all, rather than the rest of the line.
    EXPECT_EQ(zemUI::desktopExecProgram("\"/opt/never closed"), std::nullopt);
}

TEST_F(cUrlSchemeTest, TheApplicationRegistersItsArgumentZero) {
    // The first element of the vector is argument zero. The two calls below pass no path, so the
    // executable has to come from there.
    zemUI::cNativeUIApplication native(std::vector<cString>{cString(executable.c_str())});
    EXPECT_FALSE(native.isURLSchemeRegisteredHere(cString("x-kvr")));
    native.registerURLScheme(cString("x-kvr"), cString("URL:KVR Protocol"));
    EXPECT_TRUE(native.isURLSchemeRegisteredHere(cString("x-kvr")));
    zemUI::forgetSystemThemes();
}

}  // namespace
