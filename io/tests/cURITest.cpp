/*
 * Pins down how cURI splits a text into parts, writes it back, resolves references and compares
 * addresses, together with the escaping functions underneath. Most tests walk a table of UTF-16
 * inputs, build a cURI from each row and compare the result as UTF-8, with SCOPED_TRACE naming the
 * row that failed. The bool after the text is the decode flag: it decides whether escapes are
 * resolved while parsing, and the object keeps it, so that writing the URI encodes again or leaves
 * the parts as they are. The tests share no state and need no order among themselves.
 */
#include "io/cURI.h"

#include "io/URLText.h"
#include "io/tests/PathTestSupport.h"

#include "testing/StringTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using zemCore::cString;
using zemIO::cURI;
using zemIO::decodeURLText;
using zemIO::encodeURLText;
using zemTest::utf8;

// An absent part and an empty one look alike here, both are "". The query is expected without its
// '?', the fragment with its '#'.
struct sPartsCase {
    const char16_t* text;
    const char* scheme;
    const char* schemeSpecificPart;
    const char* authority;
    const char* path;
    const char* query;
    const char* fragment;
};

// The scheme-specific part is the text between the scheme's ':' and the '#', kept as written: for
// ab:/p?q#f it is /p?q, which is then split again into path /p and query q. It keeps escapes and
// "." segments that the path has already resolved. A URI with a scheme but no '/' after the ':' is
// opaque, so authority, path and query stay empty, as for mailto.
TEST(cURITest, ParsingSplitsTheParts) {
    const sPartsCase cases[] = {
        {u"resource:///images/a.png", "resource", "///images/a.png", "", "/images/a.png", "", ""},
        {u"file://server/share/x", "file", "//server/share/x", "server", "/share/x", "", ""},
        {u"ab:/p?q#f", "ab", "/p?q", "", "/p", "q", "#f"},
        // A host and port without a scheme read as an opaque URI...
        {u"hh:8080/x", "hh", "8080/x", "", "", "", ""},
        // ...unless one character stands before the ':', which is a drive
        // letter and belongs to no part.
        {u"h:8080/x", "", "8080/x", "", "8080/x", "", ""},
        {u"C:/dir/file", "", "/dir/file", "", "/dir/file", "", ""},
        {u"../a/b?x=1", "", "../a/b?x=1", "", "../a/b", "x=1", ""},
        {u"#top", "", "", "", "", "", "#top"},
        {u"resource:images/a.png", "resource", "images/a.png", "", "", "", ""},
        {u"file:///C:/data/x.bin", "file", "///C:/data/x.bin", "", "/C:/data/x.bin", "", ""},
        // Scheme and authority come out in lower case, the path keeps its case.
        {u"HTTP://Example.COM/Path/", "http", "//Example.COM/Path/", "example.com", "/Path/", "", ""},
        {u"//host/x", "", "//host/x", "host", "/x", "", ""},
        {u":x", "", ":x", "", ":x", "", ""},
        {u"mailto:Someone@Example.com", "mailto", "Someone@Example.com", "", "", "", ""},
        // Decoded when parsed; the fragment stays as written.
        {u"a/b%20c%2Fd?q=%41#f%20", "", "a/b%20c%2Fd?q=%41", "", "a/b c/d", "q=A", "#f%20"},
        {u"http://h/a/./b/../c", "http", "//h/a/./b/../c", "h", "/a/c", "", ""},
        {u"", "", "", "", "", "", ""},
    };
    for (const auto& item : cases) {
        const cURI uri(item.text, true);
        SCOPED_TRACE(utf8(item.text));
        EXPECT_EQ(utf8(uri.getScheme()), item.scheme);
        EXPECT_EQ(utf8(uri.getSchemeSpecificPart()), item.schemeSpecificPart);
        EXPECT_EQ(utf8(uri.getAuthority()), item.authority);
        EXPECT_EQ(utf8(uri.getPath().toString()), item.path);
        EXPECT_EQ(utf8(uri.getQuery()), item.query);
        EXPECT_EQ(utf8(uri.getFragment()), item.fragment);
    }
}

TEST(cURITest, ResourcePathIsAnAbsoluteFile) {
    // The authority between the second and third slash is empty, so the third slash already
    // belongs to the path and makes it absolute. No slash ends the path, hence a file and not a
    // directory.
    const cURI uri(u"resource:///images/a.png", true);
    EXPECT_TRUE(uri.getPath().isAbsolute());
    EXPECT_FALSE(uri.getPath().isDirectory());
    EXPECT_EQ(utf8(uri.getPath().getFilename().getBaseName()), "a");
    EXPECT_EQ(utf8(uri.getPath().getFilename().getExtension()), "png");
}

TEST(cURITest, TextEndsAtANul) {
    const char16_t units[] = {u'a', u'/', u'b', 0, u'c'};
    // The range of five units takes in the NUL at index 3 and the 'c' behind it. Neither the path
    // nor the written text may show that 'c'.
    const cURI uri(cString(units, 0, 5), true);
    EXPECT_EQ(utf8(uri.getPath().toString()), "a/b");
    EXPECT_EQ(utf8(uri.toString()), "a/b");
}

TEST(cURITest, ComposingFollowsTheSwitches) {
    const struct {
        const char16_t* text;
        bool decode;
        bool withQuery, withFragment, withScheme;
        const char* composed;
    } cases[] = {
        {u"resource:///images/a.png", true, true, true, true, "resource:///images/a.png"},
        {u"resource:///images/a.png", true, true, true, false, "///images/a.png"},
        {u"resource:///a/b.html?q=1#top", true, true, true, true, "resource:///a/b.html?q=1#top"},
        {u"resource:///a/b.html?q=1#top", true, false, true, true, "resource:///a/b.html#top"},
        {u"resource:///a/b.html?q=1#top", true, true, false, true, "resource:///a/b.html?q=1"},
        {u"ab:/p?q#f", true, true, true, true, "ab:///p?q#f"},
        // Without a scheme no "//" is written before the authority.
        {u"//host/x", true, true, true, true, "host/x"},
        {u"hh:8080/x", true, true, true, true, "hh:8080/x"},
        {u"hh:8080/x", true, true, true, false, "8080/x"},
        {u"#top", true, true, true, true, "#top"},
        {u"mailto:Someone@Example.com#x", true, true, true, true, "mailto:Someone@Example.com#x"},
        // Path and authority are encoded again; the query is written back as
        // stored, unescaped.
        {u"http://h/a b", true, true, true, true, "http://h/a%20b"},
        {u"http://h/%41%c3%a9", true, true, true, true, "http://h/A%C3%A9"},
        {u"http://h/p?a=b%20c", true, true, true, true, "http://h/p?a=b c"},
        {u"http://h/100%25", true, true, true, true, "http://h/100%25"},
        // Without the decode flag the parts stay as written.
        {u"http://h/a%20b", false, true, true, true, "http://h/a%20b"},
        {u"http://h/a b", false, true, true, true, "http://h/a b"},
        {u"", true, true, true, true, ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(utf8(item.text));
        const cURI uri(item.text, item.decode);
        EXPECT_EQ(utf8(uri.compose(item.withQuery, item.withFragment, item.withScheme)), item.composed);
    }
    // A default-constructed URI and one parsed from empty text both count as empty, but a fragment
    // alone is enough to make a URI non-empty.
    EXPECT_TRUE(cURI().isEmpty());
    EXPECT_TRUE(cURI(u"", true).isEmpty());
    EXPECT_FALSE(cURI(u"#x", true).isEmpty());
}

// The examples of RFC 3986, section 5.4, against its base. Where this type's
// rules differ, the comment gives the RFC's answer and the reason.
TEST(cURITest, ResolvesTheReferencesOfRfc3986) {
    // The last segment, d;p, is dropped before a reference is joined to the directory /b/c/. The
    // base's query survives only when the reference brings neither a path nor a query: "#s" keeps
    // ?q, while "." and "?y" lose it.
    const cURI base(u"http://a/b/c/d;p?q", true);
    // A reference with a scheme of its own is taken as it stands, so http:g stays opaque and the
    // base plays no part.
    const std::pair<const char16_t*, const char*> cases[] = {
        // A one-character scheme is a drive letter (RFC: g:h).
        {u"g:h", "http://a/b/c/h"},
        {u"g", "http://a/b/c/g"},
        {u"./g", "http://a/b/c/g"},
        {u"g/", "http://a/b/c/g/"},
        {u"/g", "http://a/g"},
        {u"//g", "http://g"},
        // A reference without a path keeps the base's directory, not its last
        // segment (RFC: http://a/b/c/d;p?y and http://a/b/c/d;p?q#s).
        {u"?y", "http://a/b/c/?y"},
        {u"#s", "http://a/b/c/?q#s"},
        {u"g?y", "http://a/b/c/g?y"},
        {u"g#s", "http://a/b/c/g#s"},
        {u"g?y#s", "http://a/b/c/g?y#s"},
        {u";x", "http://a/b/c/;x"},
        {u"g;x", "http://a/b/c/g;x"},
        {u"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {u"", "http://a/b/c/d;p?q"},
        {u".", "http://a/b/c/"},
        {u"./", "http://a/b/c/"},
        {u"..", "http://a/b/"},
        {u"../", "http://a/b/"},
        {u"../g", "http://a/b/g"},
        {u"../..", "http://a/"},
        {u"../../", "http://a/"},
        {u"../../g", "http://a/g"},
        // ".." above the root stays, as in every path (RFC: http://a/g).
        {u"../../../g", "http://a/../g"},
        {u"../../../../g", "http://a/../../g"},
        {u"/./g", "http://a/g"},
        {u"/../g", "http://a/../g"},
        {u"g.", "http://a/b/c/g."},
        {u".g", "http://a/b/c/.g"},
        {u"g..", "http://a/b/c/g.."},
        {u"..g", "http://a/b/c/..g"},
        {u"./../g", "http://a/b/g"},
        {u"./g/.", "http://a/b/c/g/"},
        {u"g/./h", "http://a/b/c/g/h"},
        {u"g/../h", "http://a/b/c/h"},
        {u"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {u"g;x=1/../y", "http://a/b/c/y"},
        {u"g?y/./x", "http://a/b/c/g?y/./x"},
        {u"g?y/../x", "http://a/b/c/g?y/../x"},
        {u"g#s/./x", "http://a/b/c/g#s/./x"},
        {u"g#s/../x", "http://a/b/c/g#s/../x"},
        {u"http:g", "http:g"},
    };
    for (const auto& [reference, expected] : cases) {
        SCOPED_TRACE(utf8(reference));
        EXPECT_EQ(utf8(cURI(base, cString(reference), true).toString()), expected);
    }
}

TEST(cURITest, ReferenceUriIsResolvedByItsText) {
    const cURI base(u"http://a/b/c/d;p?q", true);
    // The reference is written out first and its text is then resolved, so "../g?y#s" goes up one
    // directory from /b/c/ to /b/g.
    EXPECT_EQ(utf8(cURI(base, cURI(u"../g?y#s", true), true).toString()), "http://a/b/g?y#s");
    EXPECT_EQ(utf8(cURI(base, cURI(), true).toString()), "http://a/b/c/d;p?q");
    // Without a scheme a reference writes no "//": its authority reads as a
    // path segment.
    EXPECT_EQ(utf8(cURI(base, cURI(u"//g", true), true).toString()), "http://a/b/c/g");
}

TEST(cURITest, ResolvesReferencesAgainstResourceAddresses) {
    // These rows carry the same rules over to an empty authority, which has to survive as "///". A
    // base's fragment is not inherited, so #old vanishes when c.html is resolved. A reference with
    // a scheme and authority replaces both, and these come out in lower case while the path keeps
    // its case. In the last row %20 is decoded on parsing and encoded again on writing.
    const std::tuple<const char16_t*, const char16_t*, const char*> cases[] = {
        {u"resource:///a/b/x.html", u"../c", "resource:///a/c"},
        {u"resource:///a/b.html?q", u"?x=1", "resource:///a/?x=1"},
        {u"resource:///a/b.html?q", u"#top", "resource:///a/?q#top"},
        {u"resource:///a/b.html#old", u"c.html", "resource:///a/c.html"},
        {u"HTTP://Host/a/", u"B.html", "http://host/a/B.html"},
        {u"http://host/a/", u"HTTPS://Other/x", "https://other/x"},
        {u"file://", u"/C:/dir/a%20b.txt", "file:///C:/dir/a%20b.txt"},
    };
    for (const auto& [base, reference, expected] : cases) {
        SCOPED_TRACE(utf8(base) + " + " + utf8(reference));
        EXPECT_EQ(utf8(cURI(cURI(base, true), cString(reference), true).toString()), expected);
    }
}

TEST(cURITest, EmptyReferenceCopiesTheBaseWithTheDecodeFlagSet) {
    const cURI base(u"http://h/a%20b", false);
    // The base was parsed without decoding, so its path holds the literal text /a%20b. The copy
    // takes that path over unchanged, but its flag is set although false is passed here. Writing
    // it therefore escapes the '%' itself, and %20 turns into %2520.
    const cURI copy(base, cString(), false);
    EXPECT_EQ(utf8(copy.getPath().toString()), "/a%20b");
    EXPECT_EQ(utf8(copy.toString()), "http://h/a%2520b") << "the copy encodes: its flag is set";
}

TEST(cURITest, AssignmentCopiesTheFlagAndAssignPartsDoesNot) {
    const cURI raw(u"http://h/a%20b", false);
    cURI assigned;
    assigned = raw;
    EXPECT_EQ(utf8(assigned.toString()), "http://h/a%20b");
    cURI parts;
    // The target keeps its own flag, which a default-constructed URI has set. The raw path /a%20b
    // is therefore encoded on writing, while the plain assignment above took over the cleared flag
    // and writes it unchanged.
    parts.assignParts(raw);
    EXPECT_EQ(utf8(parts.toString()), "http://h/a%2520b");
}

// User information ends at the first '@', so a@b@c leaves b@c. The port goes with its ':', and a
// URI without an authority has an empty host.
TEST(cURITest, HostDropsUserInformationAndPort) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"http://user:pw@Host.com:8080/x", "host.com"},
        {u"http://h/", "h"},
        {u"http://h:80", "h"},
        {u"http://a@b@c/", "b@c"},
        {u"resource:///x", ""},
        {u"/x", ""},
    };
    for (const auto& [text, host] : cases) {
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(utf8(cURI(text, true).getHost()), host);
    }
}

// An origin is scheme, host and port; a port not written is the scheme's
// default (RFC 6454).
TEST(cURITest, PortsAndOriginsTakeTheSchemesDefaultPort) {
    const std::pair<const char16_t*, std::optional<int>> ports[] = {
        {u"https://h/", 443},         {u"HTTP://h/", 80},          {u"https://user:pw@h:8443/", 8443},
        {u"https://h:/", 443},        {u"https://h:0/", std::nullopt}, {u"https://h:65536/", std::nullopt},
        {u"https://h:44x/", std::nullopt}, {u"ftp://h/", std::nullopt}, {u"file:///x", std::nullopt},
    };
    for (const auto& [text, port] : ports) {
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(cURI(text, true).getPort(), port);
    }
    // A pattern without a port stands for the default port of the required scheme. So lessons.test
    // matches with :443 written or left out but not with :8443, and the same holds for patterns
    // that start with "*.".
    const struct {
        const char16_t* uri;
        const char16_t* pattern;
        bool matches;
    } origins[] = {
        {u"https://lessons.test/", u"lessons.test", true},
        {u"https://lessons.test:443/", u"lessons.test", true},
        {u"https://lessons.test:8443/", u"lessons.test", false},
        {u"https://lessons.test:8443/", u"lessons.test:8443", true},
        {u"https://lessons.test/", u"lessons.test:8443", false},
        {u"https://a.lessons.test/", u"*.lessons.test", true},
        {u"https://a.lessons.test:8443/", u"*.lessons.test", false},
        {u"http://lessons.test/", u"lessons.test", false},
        {u"https://other.test/", u"lessons.test", false},
    };
    for (const auto& row : origins) {
        SCOPED_TRACE(utf8(row.uri) + " " + utf8(row.pattern));
        EXPECT_EQ(cURI(row.uri, true).matchesOriginPattern(u"https", row.pattern), row.matches);
    }
}

TEST(cURITest, QueryParametersFirstOccurrenceWinsAndPlusIsSpace) {
    // The pieces are split at '&' and then at their first '=', so d=x+y=z gives the value "x y=z".
    // A piece without '=' is a value under the empty name, as c is here, and the second a is
    // ignored.
    const cURI uri(u"http://h/p?a=1&b=&c&a=2&&d=x+y=z", true);
    std::vector<std::pair<std::string, std::string>> parameters;
    for (const auto& [name, value] : uri.getQueryParameters()) parameters.emplace_back(utf8(name), utf8(value));
    // The expected order is by name, with the empty name first, and not the order in which the
    // query lists them.
    EXPECT_THAT(parameters, testing::ElementsAre(std::pair<std::string, std::string>("", "c"),
                                                 std::pair<std::string, std::string>("a", "1"),
                                                 std::pair<std::string, std::string>("b", ""),
                                                 std::pair<std::string, std::string>("d", "x y=z")));
    EXPECT_FALSE(uri.hasQueryParameter(u"b")) << "an empty value counts as absent";
    EXPECT_TRUE(uri.hasQueryParameter(u"a"));
    // Names are looked up without regard to case. An unknown name gives empty text, which the
    // result alone cannot tell from an empty value.
    EXPECT_EQ(utf8(uri.getQueryParameter(u"A")), "1");
    EXPECT_EQ(utf8(uri.getQueryParameter(u"zz")), "");
    EXPECT_TRUE(cURI(u"http://h/p", true).getQueryParameters().empty());
}

// The second argument of isSameResource lets http and https stand for each other, in both
// directions. It does not widen the match further: ftp against https still fails, and so does a
// different path.
TEST(cURITest, ComparisonIgnoresCaseAndMayAllowTheSecureScheme) {
    const cURI plain(u"http://Example.com/Lesson.html", true);
    const cURI secure(u"https://example.com/lesson.HTML", true);
    EXPECT_TRUE(plain.isSameResource(cURI(u"HTTP://EXAMPLE.COM/lesson.html", true), false));
    EXPECT_FALSE(plain.isSameResource(secure, false));
    EXPECT_TRUE(plain.isSameResource(secure, true));
    EXPECT_TRUE(secure.isSameResource(plain, true));
    EXPECT_TRUE(plain != secure);
    EXPECT_FALSE(plain != cURI(u"http://example.com/lesson.html", true));
    EXPECT_FALSE(cURI(u"ftp://example.com/lesson.html", true).isSameResource(secure, true));
    EXPECT_FALSE(cURI(u"https://example.com/other.html", true).isSameResource(plain, true));

    // Query and fragment are ignored here, as is case, but the scheme must agree: http and https
    // are never the same document.
    EXPECT_TRUE(plain.isSameDocument(cURI(u"http://example.com/lesson.html?x=1#part2", true)));
    EXPECT_FALSE(plain.isSameDocument(secure));
    EXPECT_FALSE(plain.isSameDocument(cURI(u"http://example.com/other.html", true)));

    // Equality looks at scheme, authority and path only.
    const cURI anchored(u"http://example.com/lesson.html?x=1#part2", true);
    EXPECT_TRUE(plain == anchored);
    // The same pair is both == and !=, because != also looks at the query and the fragment.
    // Neither operator can be replaced by the negation of the other.
    EXPECT_TRUE(plain != anchored);
    EXPECT_FALSE(plain == secure);
    // A slash at the end makes the path a directory, which is not equal to the file of the same
    // name.
    EXPECT_FALSE(plain == cURI(u"http://example.com/lesson.html/", true));
    EXPECT_TRUE(cURI() == cURI(u"", true));
}

// Escaping stops at the first '?' or '#' and the rest is copied unchanged, so "a b?c d" keeps its
// second space. Other characters are turned into UTF-8 and each byte is written as %XX in upper
// case. A surrogate pair has to be joined first: U+1F600 gives the four bytes F0 9F 98 80. Since
// '%' is escaped too, encoding twice changes the text twice.
TEST(cURITest, EncodingEscapesWhatAUriMustNotHoldBeforeQueryAndFragment) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"a b", "a%20b"},
        {u"100%", "100%25"},
        {u"caf\u00E9", "caf%C3%A9"},
        {u"\U0001F600", "%F0%9F%98%80"},
        {u"/a:b@c;d=e,f~g_h-i.j!$&'()*+[x]", "/a:b@c;d=e,f~g_h-i.j!$&'()*+[x]"},
        {u"<\">\\^`{|}", "%3C%22%3E%5C%5E%60%7B%7C%7D"},
        {u"a b?c d", "a%20b?c d"},
        {u"x#y z?", "x#y z?"},
        {u"", ""},
    };
    for (const auto& [text, encoded] : cases) {
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(utf8(encodeURLText(text)), encoded);
    }
}

// Unlike encodeURLText, this also escapes '/', '?' and '#' and does not stop at them, so that the
// result stays one segment whatever name goes in: "../x" becomes ..%2Fx.
TEST(cURITest, APathSegmentKeepsOnlyTheUnreservedCharacters) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"Ab-._~09", "Ab-._~09"},
        {u"a/b", "a%2Fb"},
        {u"../x", "..%2Fx"},
        {u"100%", "100%25"},
        {u"x?y#z", "x%3Fy%23z"},
        {u"!$&'()*+,;=:@[]", "%21%24%26%27%28%29%2A%2B%2C%3B%3D%3A%40%5B%5D"},
        {u"caf\u00E9 \U0001F600", "caf%C3%A9%20%F0%9F%98%80"},
        {u"", ""},
    };
    for (const auto& [text, encoded] : cases) {
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(utf8(zemIO::encodeURLPathSegment(text)), encoded);
    }
}

// Decoding stops at the first '?' or '#', as encoding does. What is not a complete escape stays as
// text, such as %G1, %4 or a lone '%', and so does %00, so no NUL gets into the result.
TEST(cURITest, DecodingReadsEscapedBytesAsUtf8) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"a%20b", u"a b"},
        {u"%C3%A9", u"\u00E9"},
        {u"%c3%a9", u"\u00E9"},
        // A byte that is not UTF-8 becomes U+FFFD.
        {u"%E9", u"\uFFFD"},
        {u"%F0%9F%98%80", u"\U0001F600"},
        // Unescaped characters stand for themselves.
        {u"caf\u00E9 \U0001F600", u"caf\u00E9 \U0001F600"},
        {u"100%", u"100%"},
        {u"%G1%4", u"%G1%4"},
        {u"a%00b", u"a%00b"},
        {u"a%20b?c%20d", u"a b?c%20d"},
        {u"%41#%41", u"A#%41"},
        {u"", u""},
    };
    for (const auto& [text, decoded] : cases) {
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(zemTest::units(decodeURLText(text)), decoded);
    }
    // The round trip holds because '%' is escaped as well: 50%20off is encoded as 50%2520off and
    // decoded back to 50%20off, not to "50 off".
    for (const char16_t* text : {u"50%20off", u"caf\u00E9 \U0001F600", u"a/b:c@d", u"%%%"}) {
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(zemTest::units(decodeURLText(encodeURLText(text))), text) << "encoding is undone by decoding";
    }
}

}  // namespace

namespace {

// Only the host takes part: user information, port, scheme and path do not.
TEST(cURITest, HostPatternsMatchTheHostIgnoringCase) {
    struct sCase {
        const char16_t* uri;
        const char16_t* pattern;
        bool matches;
    };
    // A leading "*" means that the host must end with the rest of the pattern. "*.d.test" asks for
    // the seven characters .d.test, which the six of d.test cannot hold, while "*d.test" accepts
    // both d.test and bad.test. Without a leading "*" the whole host must be equal. A lone "*"
    // matches nothing, and a URI without a host matches none of the patterns tried.
    const sCase cases[] = {
        {u"https://a.d.test/x", u"*.d.test", true},
        {u"https://b.a.D.TEST/", u"*.d.test", true},
        {u"https://d.test/", u"*.d.test", false},  // shorter than the suffix
        {u"https://d.test/", u"*d.test", true},
        {u"https://bad.test/", u"*d.test", true},
        {u"https://d.test.evil/", u"*d.test", false},
        {u"https://user:pw@Lessons.Test:8443/p?q", u"lessons.test", true},
        {u"https://www.lessons.test/", u"lessons.test", false},
        {u"https://lessons.test/", u"lessons.*", false},  // "*" only leads
        {u"file:///home/u/lesson.html", u"lessons.test", false},
        {u"file:///home/u/lesson.html", u"*.test", false},
        {u"https://any.test/", u"*", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(utf8(cString(testCase.uri)) + " ~ " + utf8(cString(testCase.pattern)));
        EXPECT_EQ(cURI(cString(testCase.uri), true).matchesHostPattern(cString(testCase.pattern)), testCase.matches);
    }
}

}  // namespace
