/*
 * Checks how links to shared states are recognised, unwrapped from search redirects and accepted
 * as typed input, and which service addresses count as configured. The fixture swaps the installed
 * share settings for a fixed web site and search host before each test and puts the former ones
 * back afterwards, because the link functions take only a link or a text and get the site and host
 * from those settings. The tests walk tables of rows, so a new case is one more row.
 */
#include "app/bookmarks/SharedStateLinks.h"

#include <gtest/gtest.h>

#include <string>

namespace LumivorTest {
namespace {

using namespace Lumivor;
using zemCore::cString;
using zemIO::cURI;

// The settings of a test installation: its own web site and search host.
class cSharedStateLinksTest : public testing::Test {
protected:
    void SetUp() override {
        // Copied before the install below; taken later, it would hold the test's own settings and
        // TearDown would put those back.
        mKept = getShareSettings();
        // The second address is the one getSharePrefix extends with "share/", and the third value
        // is the host whose "/url?q=" links are unwrapped.
        installShareSettings({cURI(cString(u"http://127.0.0.1:9/"), true),
                              cURI(cString(u"https://www.lumivor.test/"), true), cString(u"www.search.test")});
    }
    void TearDown() override { installShareSettings(mKept); }

    static cURI uri(const char* text) { return cURI(cString(text), true); }

private:
    sShareSettings mKept;
};

TEST_F(cSharedStateLinksTest, SharePrefixIsTheWebSiteAndShare) {
    EXPECT_EQ(std::string(getSharePrefix().utf8()), "https://www.lumivor.test/share/");
}

// The share link wrapped in `layers` redirects, each without escapes.
std::string wrapped(int layers) {
    std::string link = "https://www.lumivor.test/share/Ab12Cd";
    // Each pass puts one more redirect in front. A layer adds 30 characters, so 2000 layers and
    // the 37 characters of the share link make 60,037.
    for (int layer = 0; layer < layers; ++layer) link = "https://www.search.test/url?q=" + link;
    return link;
}

TEST_F(cSharedStateLinksTest, RecognisesShareLinksDirectlyAndThroughRedirects) {
    // A redirect counts only when a share link lies behind it; one to another site comes back
    // unchanged. In the nested escaped row the first decoding turns %253A into %3A and the second
    // makes it a colon. The inner "&sa=U" is written %26sa%3DU, so it belongs to the inner layer
    // and not to the outer one.
    const struct {
        std::string link;
        bool share;
        bool redirect;
        std::string unwrapped;  // what unwrapSearchRedirectLink gives
    } rows[] = {
        {"https://www.lumivor.test/share/Ab12Cd", true, false, "https://www.lumivor.test/share/Ab12Cd"},
        // The prefix alone is a share link, though nothing names a state.
        {"https://www.lumivor.test/share/", true, false, "https://www.lumivor.test/share/"},
        {"https://www.lumivor.test/SHARE/Ab12Cd", true, false, "https://www.lumivor.test/SHARE/Ab12Cd"},
        // No "/" after "share": no first segment.
        {"https://www.lumivor.test/share", false, false, "https://www.lumivor.test/share"},
        {"https://www.lumivor.test/lessons/Ab12Cd", false, false, "https://www.lumivor.test/lessons/Ab12Cd"},
        {"https://elsewhere.test/share/Ab12Cd", false, false, "https://elsewhere.test/share/Ab12Cd"},
        // A %-encoded share link behind "q=", with the engine's further
        // parameters after "&".
        {"https://www.search.test/url?q=https%3A%2F%2Fwww.lumivor.test%2Fshare%2FAb12Cd&sa=U&ved=2", true, true,
         "https://www.lumivor.test/share/Ab12Cd"},
        {"https://WWW.SEARCH.TEST/URL?Q=https://www.lumivor.test/share/Ab12Cd", true, true,
         "https://www.lumivor.test/share/Ab12Cd"},
        // Another parameter before "q=" is not recognised.
        {"https://www.search.test/url?sa=U&q=https://www.lumivor.test/share/Ab12Cd", false, false,
         "https://www.search.test/url?sa=U&q=https://www.lumivor.test/share/Ab12Cd"},
        {"https://www.search.test/url?q=https://elsewhere.test/share/Ab12Cd", false, false,
         "https://www.search.test/url?q=https://elsewhere.test/share/Ab12Cd"},
        {"https://www.search.test/search?q=https://www.lumivor.test/share/Ab12Cd", false, false,
         "https://www.search.test/search?q=https://www.lumivor.test/share/Ab12Cd"},
        // Nesting: every layer is unwrapped, up to three of them; the
        // further parameters of each layer go.
        {wrapped(2), true, true, "https://www.lumivor.test/share/Ab12Cd"},
        {"https://www.search.test/url?q=https%3A%2F%2Fwww.search.test%2Furl%3Fq%3Dhttps%253A%252F%252F"
         "www.lumivor.test%252Fshare%252FAb12Cd%26sa%3DU&sa=X",
         true, true, "https://www.lumivor.test/share/Ab12Cd"},
        {wrapped(3), true, true, "https://www.lumivor.test/share/Ab12Cd"},
        {wrapped(4), false, false, wrapped(4)},
        // Thousands of layers (a link of about 60 KB): refused, without
        // exhausting the stack.
        {wrapped(2000), false, false, wrapped(2000)},
    };
    for (const auto& row : rows) {
        // Cut to 200 characters, since the longest row would fill the report with some 60 KB.
        SCOPED_TRACE(row.link.substr(0, 200));
        EXPECT_EQ(isShareLink(uri(row.link.c_str())), row.share);
        EXPECT_EQ(isSearchRedirectLink(uri(row.link.c_str())), row.redirect);
        // The expected text passes through cURI as well, so a spelling that cURI itself changes
        // does not count as a difference.
        EXPECT_EQ(std::string(unwrapSearchRedirectLink(uri(row.link.c_str())).toString().utf8()),
                  std::string(uri(row.unwrapped.c_str()).toString().utf8()));
    }
}

TEST_F(cSharedStateLinksTest, PromptTakesLinksThatNameAStateOrSixLettersAndDigits) {
    // A bare code has exactly six characters, but the identifier in a link may have another length
    // and a hyphen. The accented row has six characters too, so it fails for its letter and not
    // for its length. The share prefix alone is refused here, although isShareLink accepts it.
    const struct {
        const char* text;
        bool valid;
    } rows[] = {
        {"Ab12Cd", true},
        {"Ab12C", false},
        {"Ab12Cd3", false},
        {"Ab-2Cd", false},
        {"Ab12C\xC3\xA9", false},  // a letter outside A-Z and a-z
        {"", false},
        {"https://www.lumivor.test/share/", false},
        {"https://www.lumivor.test/share/Ab12Cd", true},
        {"https://www.lumivor.test/share/any-identifier", true},
        {"https://www.lumivor.test/Share/Ab12Cd/", true},
        {"https://www.search.test/url?q=https://www.lumivor.test/share/Ab12Cd", true},
        {"https://elsewhere.test/share/Ab12Cd", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(isValidSharedStateInput(cString(row.text)), row.valid);
    }
}

TEST_F(cSharedStateLinksTest, AServiceIsConfiguredOnlyOutsideTheReservedNames) {
    // Reserved names are matched as whole last labels, without regard to case or a final dot:
    // "example" alone is refused while "examples.org" passes. The ftp row has an ordinary host and
    // fails for its scheme. The loopback address in digits is accepted, unlike "localhost".
    const struct {
        const char* address;
        bool configured;
    } rows[] = {
        {"https://api.korvane.example/", false},  // the built-in default
        {"https://API.Korvane.EXAMPLE./", false},
        {"http://share.invalid/", false},
        {"https://example/", false},
        {"http://localhost:8080/", false},
        {"https://api.school.test/", false},
        {"ftp://api.school.org/", false},
        {"", false},
        {"http://127.0.0.1:9/", true},
        {"https://api.school.org/v1/", true},
        {"https://examples.org/", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(isConfiguredServiceAddress(uri(row.address)), row.configured);
    }
}

}  // namespace
}  // namespace LumivorTest
