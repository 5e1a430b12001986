/*
 * Checks the AWS Signature Version 4 signer against published values and hand-written edge cases.
 * Signing runs in a chain: the path, query and headers are put in canonical form, joined with the
 * payload's hash into a canonical request, hashed into a string to sign, and signed with a key
 * derived from secret, date, region and service. The tests check the links one by one, then
 * signAWSv4, which runs the whole chain, and last signRequestAWSv4, which wraps it for the service
 * "execute-api". A fixed time keeps the expected signatures constant.
 */
#include "net/signRequestAWSv4.h"

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using zemCore::cString;
using zemWebServices::AWSv4Header;

namespace {

// The example credentials and time of AWS's Signature Version 4
// documentation and test suite.
constexpr const char* exampleKeyId = "AKIDEXAMPLE";
constexpr const char* exampleSecret = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
// 2015-08-30 12:36:00 UTC. It is built from sys_days, which counts in UTC, so the machine's time
// zone cannot shift the expected values.
const std::chrono::system_clock::time_point exampleTime =
    std::chrono::sys_days{std::chrono::year{2015} / 8 / 30} + 12h + 36min;
// The SHA-256 of no bytes at all, in hex. It closes the canonical request of a request without a
// body, so an empty payload is hashed like any other and not left out.
constexpr const char* emptyPayloadHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// The 66 characters that URI encoding leaves as they are: letters, digits and "-._~". They must
// come through both path and query unchanged.
constexpr const char* unreserved = "-._~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A view, not a copy: the string must outlive the span's use. A temporary is good only until the
// end of the full expression it appears in.
std::span<const unsigned char> bytesOf(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Gives two lower-case digits per byte, high half first, so 0x4f becomes "4f" and 0x05 keeps its
// leading zero. The expected keys are written the same way.
std::string hexOf(const std::vector<unsigned char>& bytes) {
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 0x0F];
    }
    return hex;
}

}  // namespace

TEST(signRequestAWSv4Test, TimestampIsUtcSecondsInBasicFormat) {
    EXPECT_EQ(zemWebServices::awsV4Timestamp(exampleTime), "20150830T123600Z");
    EXPECT_EQ(zemWebServices::awsV4Timestamp(std::chrono::system_clock::time_point{}), "19700101T000000Z");
    // Fractions are cut off, not rounded: 23:59:59.999 stays at 235959. Rounding up would carry
    // the time into 1 March and so change the date the key is derived from.
    const auto leapDayEnd = std::chrono::sys_days{std::chrono::year{2000} / 2 / 29} + 23h + 59min + 59s + 999ms;
    EXPECT_EQ(zemWebServices::awsV4Timestamp(leapDayEnd), "20000229T235959Z");
}

// The derived keys AWS publishes: "Examples of how to derive a signing key
// for Signature Version 4" (20120215) and "Task 3: Calculate the signature
// for AWS Signature Version 4" (20150830), both with the example secret.
TEST(signRequestAWSv4Test, SigningKeyMatchesPublishedDerivations) {
    struct sCase {
        const char* date;
        const char* signingKey;
    };
    const sCase cases[] = {
        {"20120215", "f4780e2d9f65fa895f9c67b32ce1baf0b0d8a43505a000a1a9e090d414db404d"},
        {"20150830", "c4afb1cc5771d871763a393e44b703571b55cc28424d1a5e86da6ed3c154a4b9"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.date);
        // The key comes back as raw bytes, hence hexOf. Only the date differs between the rows,
        // which is why a key serves for one day, region and service and not for others.
        EXPECT_EQ(hexOf(zemWebServices::awsV4SigningKey(exampleSecret, row.date, "us-east-1", "iam")), row.signingKey);
    }
}

// The IAM ListUsers request of AWS's "Create a canonical request", "Create a
// string to sign" and "Calculate the signature" pages, step by step.
TEST(signRequestAWSv4Test, IamListUsersExampleStepByStep) {
    EXPECT_EQ(zemWebServices::awsV4PayloadHash({}), emptyPayloadHash);
    // Deliberately out of order and in mixed case: the canonical request must list content-type
    // before host, with the names in lower case. X-Amz-Date must stay last, as a later step
    // changes it through back().
    const std::vector<AWSv4Header> headers = {
        {"Host", "iam.amazonaws.com"},
        {"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"},
        {"X-Amz-Date", "20150830T123600Z"},
    };
    const std::string canonicalRequest = zemWebServices::awsV4CanonicalRequest(
        "GET", "/?Action=ListUsers&Version=2010-05-08", headers, zemWebServices::awsV4PayloadHash({}));
    // The lines are method, path, query, one line per header, an empty line, the signed header
    // names and the payload hash. Each header line ends in its own line break, and the separator
    // after the headers adds one more, which makes the empty line.
    EXPECT_EQ(canonicalRequest,
              "GET\n"
              "/\n"
              "Action=ListUsers&Version=2010-05-08\n"
              "content-type:application/x-www-form-urlencoded; charset=utf-8\n"
              "host:iam.amazonaws.com\n"
              "x-amz-date:20150830T123600Z\n"
              "\n"
              "content-type;host;x-amz-date\n"
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    const std::string scope = zemWebServices::awsV4CredentialScope("20150830", "us-east-1", "iam");
    EXPECT_EQ(scope, "20150830/us-east-1/iam/aws4_request");
    const std::string stringToSign = zemWebServices::awsV4StringToSign("20150830T123600Z", scope, canonicalRequest);
    // The last line is the SHA-256 of the canonical request in hex, so a single differing byte
    // further up shows here as an entirely different hash.
    EXPECT_EQ(stringToSign,
              "AWS4-HMAC-SHA256\n"
              "20150830T123600Z\n"
              "20150830/us-east-1/iam/aws4_request\n"
              "f536975d06c0309214f805bb90ccff089219ecd68b2577efef23edd43b7e1a59");

    const auto key = zemWebServices::awsV4SigningKey(exampleSecret, "20150830", "us-east-1", "iam");
    EXPECT_EQ(zemWebServices::awsV4Signature(key, stringToSign),
              "5d672d79c15b13162d9279b0855cfba6789a8edb4c82c400e06b5924a6f2b5d7");

    // The whole, with the signer's own X-Amz-Date in place of the one given.
    zemWebServices::sAWSv4Request request;
    request.method = "GET";
    request.target = "/?Action=ListUsers&Version=2010-05-08";
    request.headers = headers;
    // A date that contradicts exampleTime. If the signer kept it or added a second X-Amz-Date
    // beside it, the canonical request would no longer equal the one built by hand above.
    request.headers.back().second = "19990101T000000Z";
    const auto signing =
        zemWebServices::signAWSv4(request, exampleKeyId, exampleSecret, "us-east-1", "iam", exampleTime);
    EXPECT_EQ(signing.canonicalRequest, canonicalRequest);
    EXPECT_EQ(signing.stringToSign, stringToSign);
    EXPECT_EQ(signing.authorization,
              "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/iam/aws4_request, "
              "SignedHeaders=content-type;host;x-amz-date, "
              "Signature=5d672d79c15b13162d9279b0855cfba6789a8edb4c82c400e06b5924a6f2b5d7");
}

namespace {

// One request and what signing it must give. headers leaves out Host and X-Amz-Date, which the
// test and the signer add, while signedHeaders names them too. The strings put together at run
// time are std::string, so that the row owns them.
struct sSuiteCase {
    const char* name;
    const char* method;
    std::string target;
    std::vector<AWSv4Header> headers;
    std::string body;
    std::string signedHeaders;
    const char* signature;
};

// AWS's Signature Version 4 test suite (service "service", us-east-1, the
// example credentials and time) as the AWS SDK for JavaScript v3 carries it
// in packages/signature-v4/src/suite.fixture.ts; queries here are written
// as sent, %-encoded.
const std::vector<sSuiteCase>& suiteCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The raw UTF-8 path of get-utf8 and the %-encoded query of get-vanilla-utf8-query hold
    // the same three bytes: the path is encoded on signing, whereas the query must not be encoded
    // twice.
    static const std::vector<sSuiteCase> cases = {
        {"get-vanilla", "GET", "/", {}, "", "host;x-amz-date",
         "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        {"get-vanilla-empty-query-key", "GET", "/?Param1=value1", {}, "", "host;x-amz-date",
         "a67d582fa61cc504c4bae71f336f98b97f1ea3c7a6bfe1b6e45aec72011b9aeb"},
        {"get-vanilla-query-order-key-case", "GET", "/?Param2=value2&Param1=value1", {}, "", "host;x-amz-date",
         "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
        {"get-vanilla-query-unreserved", "GET", std::string("/?") + unreserved + "=" + unreserved, {}, "",
         "host;x-amz-date", "9c3e54bfcdf0b19771a7f523ee5669cdf59bc7cc0884027167c21bb143a40197"},
        {"get-vanilla-utf8-query", "GET", "/?%E1%88%B4=bar", {}, "", "host;x-amz-date",
         "2cdec8eed098649ff3a119c94853b13c643bcf08f8b0a1d91e12c9027818dd04"},
        {"get-utf8", "GET", "/\xE1\x88\xB4", {}, "", "host;x-amz-date",
         "8318018e0b0f223aa2bbf98705b62bb787dc9c0e678f255a891fd03141be5d85"},
        {"get-unreserved", "GET", std::string("/") + unreserved, {}, "", "host;x-amz-date",
         "07ef7494c76fa4850883e2b006601f940f8a34d404d0cfa977f52a65bbf5f24f"},
        {"get-header-key-duplicate", "GET", "/",
         {{"My-Header1", "value2"}, {"My-Header1", "value2"}, {"My-Header1", "value1"}}, "",
         "host;my-header1;x-amz-date", "c9d5ea9f3f72853aea855b47ea873832890dbdd183b4468f858259531a5138ea"},
        {"get-header-value-order", "GET", "/",
         {{"My-Header1", "value4"}, {"My-Header1", "value1"}, {"My-Header1", "value3"}, {"My-Header1", "value2"}},
         "", "host;my-header1;x-amz-date", "08c7e5a9acfcfeb3ab6b2185e75ce8b1deb5e634ec47601a50643f830c755c01"},
        {"get-header-value-trim", "GET", "/", {{"My-Header1", " value1"}, {"My-Header2", "\"a   b   c\""}}, "",
         "host;my-header1;my-header2;x-amz-date", "acc3ed3afb60bb290fc8d2dd0098b9911fcaa05412b367055dee359757a9c736"},
        {"post-vanilla", "POST", "/", {}, "", "host;x-amz-date",
         "5da7c1a2acd57cee7505fc6676e4e544621c30862966e37dddb68e92efbe5d6b"},
        {"post-header-key-sort", "POST", "/", {{"My-Header1", "value1"}}, "", "host;my-header1;x-amz-date",
         "c5410059b04c1ee005303aed430f6e6645f61f4dc9e1461ec8f8916fdf18852c"},
        {"post-header-value-case", "POST", "/", {{"My-Header1", "VALUE1"}}, "", "host;my-header1;x-amz-date",
         "cdbc9802e29d2942e5e10b5bccfdd67c5f22c7c4e8ae67b53629efa58b974b7d"},
        {"post-vanilla-query", "POST", "/?Param1=value1", {}, "", "host;x-amz-date",
         "28038455d6de14eafc1f9222cf5aa6f1a96197d7deb8263271d420d138af7f11"},
        {"post-vanilla-query-nonunreserved", "POST",
         "/?%40%23%24%25%5E=&%2B=%2F%2C%3F%3E%3C%60%22%3B%3A%5C%7C%5D%5B%7B%7D", {}, "", "host;x-amz-date",
         "66c82657c86e26fb25238d0e69f011edc4c6df5ae71119d7cb98ed9b87393c1e"},
        {"post-vanilla-query-space", "POST", "/?p", {}, "", "host;x-amz-date",
         "e71688addb58a26418614085fb730ba3faa623b461c17f48f2fbdb9361b94a9b"},
        {"post-x-www-form-urlencoded", "POST", "/", {{"Content-Type", "application/x-www-form-urlencoded"}},
         "Param1=value1", "content-type;host;x-amz-date",
         "ff11897932ad3f4e8b18135d722051e5ac45fc38421b1da7b9d196a0fe09473a"},
        {"post-x-www-form-urlencoded-parameters", "POST", "/",
         {{"Content-Type", "application/x-www-form-urlencoded; charset=utf8"}}, "Param1=value1",
         "content-type;host;x-amz-date", "1a72ec8f64bd914b0e42e42607c7fbce7fb2c7465f63e3092b3b0d39fa77a6fe"},
    };
    return cases;
}

}  // namespace

TEST(signRequestAWSv4Test, SignsTestSuiteRequests) {
    for (const auto& row : suiteCases()) {
        SCOPED_TRACE(row.name);
        zemWebServices::sAWSv4Request request;
        request.method = row.method;
        request.target = row.target;
        request.headers = row.headers;
        // Host has to be among the signed headers. Putting it first has no effect on the result,
        // because the canonical form sorts by name.
        request.headers.insert(request.headers.begin(), {"Host", "example.amazonaws.com"});
        // The span points into the row, which lives in the static table and so outlasts the
        // signing.
        request.payload = bytesOf(row.body);
        const auto signing =
            zemWebServices::signAWSv4(request, exampleKeyId, exampleSecret, "us-east-1", "service", exampleTime);
        // On a mismatch the canonical request is printed, since two differing signatures do not
        // tell which part of the request was put in the wrong form.
        EXPECT_EQ(signing.signature, row.signature) << signing.canonicalRequest;
        EXPECT_EQ(signing.authorization, "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/"
                                         "aws4_request, SignedHeaders=" +
                                             row.signedHeaders + ", Signature=" + row.signature);
    }
}

// The path is first split at '/' and tidied, then encoded segment by segment. "/a/b/../c/./d"
// loses b to the ".." and the "." altogether, leaving "/a/c/d". Repeated slashes shrink to one, a
// slash at the end is kept, and an empty path becomes "/". The '/' between segments is never
// encoded, but a %2F inside one stays part of it and becomes %252F.
TEST(signRequestAWSv4Test, CanonicalUriNormalisesThenEncodesEveryReservedByte) {
    struct sCase {
        std::string path;
        std::string canonical;
    };
    const sCase cases[] = {
        {"", "/"},
        {"/", "/"},
        // The test suite's normalize-path cases.
        {"/example/..", "/"},
        {"/example1/example2/../..", "/"},
        {"//", "/"},
        {"//example//", "/example/"},
        {"/./", "/"},
        {"/./example", "/example"},
        {"/example space/", "/example%20space/"},
        // Above the root stays at the root.
        {"/../a", "/a"},
        {"/a/b/../c/./d", "/a/c/d"},
        {std::string("/") + unreserved, std::string("/") + unreserved},
        {"/\xE1\x88\xB4", "/%E1%88%B4"},
        // A path sent %-encoded is encoded once more, as services other
        // than S3 expect.
        {"/%E1%88%B4/a%2Fb", "/%25E1%2588%25B4/a%252Fb"},
        {"/a+b/c*d=e", "/a%2Bb/c%2Ad%3De"},
        {"/stage/items/", "/stage/items/"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(zemWebServices::awsV4CanonicalURI(row.path), row.canonical);
    }
}

// Parameters are decoded, encoded again in one uniform way and then sorted, so "%2f" and "%2F"
// come out alike. This differs from the path, where a '%' is always encoded once more.
TEST(signRequestAWSv4Test, CanonicalQuerySortsEncodedParameters) {
    struct sCase {
        std::string query;
        std::string canonical;
    };
    // A parameter splits at its first '=', so "a=b=c" is a with the value "b=c". One without '='
    // gets an empty value, "flag" becoming "flag=". Empty pieces between '&' are dropped, but "=v"
    // is kept, since it has a value although no name.
    const sCase cases[] = {
        {"", ""},
        {"Action=ListUsers&Version=2010-05-08", "Action=ListUsers&Version=2010-05-08"},
        {"Param2=value2&Param1=value1", "Param1=value1&Param2=value2"},
        // Byte order: upper case before lower case; equal names by value.
        {"b=1&B=2&a=3", "B=2&a=3&b=1"},
        {"b=2&a=x%20y&a=1&flag", "a=1&a=x%20y&b=2&flag="},
        {"a=b=c", "a=b%3Dc"},
        {"q=*&s=a,b", "q=%2A&s=a%2Cb"},
        // '+' is a plus, not a space; a lone '%' is a percent sign.
        {"%2B=+", "%2B=%2B"},
        {"x=%zz&y=%", "x=%25zz&y=%25"},
        {"x=%2f", "x=%2F"},
        {"&&a=1&", "a=1"},
        {"%E1%88%B4=bar", "%E1%88%B4=bar"},
        {"=v", "=v"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.query);
        EXPECT_EQ(zemWebServices::awsV4CanonicalQuery(row.query), row.canonical);
    }
}

// Names and values are trimmed, and a run of spaces or tabs inside a value becomes one space, even
// between quotes. Names turn to lower case before sorting, so X-B and X-b count as the same
// header.
TEST(signRequestAWSv4Test, CanonicalHeadersTrimLowerSortAndJoin) {
    struct sCase {
        const char* name;
        std::vector<AWSv4Header> headers;
        std::string text;
        std::string signedHeaders;
    };
    // In the second row X-B: 2 and X-b: 3 join to "x-b:2,3" in the order given; sorting the values
    // would sign something other than what is sent. A header with a blank value still gets its
    // line and its place among the signed names.
    const sCase cases[] = {
        {"trim and collapse",
         {{"Host", "example.amazonaws.com"}, {" My-Header1 ", " value1 "}, {"my-header2", "\"a   b \t c\""}},
         "host:example.amazonaws.com\nmy-header1:value1\nmy-header2:\"a b c\"\n", "host;my-header1;my-header2"},
        {"sorted by lower-case name, repeats joined in order",
         {{"X-B", "2"}, {"x-a", "1"}, {"X-b", "3"}, {"A", "\tx\t"}},
         "a:x\nx-a:1\nx-b:2,3\n", "a;x-a;x-b"},
        {"case of values kept", {{"X-V", "VALUE1"}}, "x-v:VALUE1\n", "x-v"},
        {"empty value", {{"X-Empty", "   "}}, "x-empty:\n", "x-empty"},
        {"none", {}, "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto canonical = zemWebServices::awsV4CanonicalHeaders(row.headers);
        EXPECT_EQ(canonical.text, row.text);
        EXPECT_EQ(canonical.signedHeaders, row.signedHeaders);
    }
}

TEST(signRequestAWSv4Test, ApiGatewayRequestGetsHostDateAndAuthorization) {
    const std::string body = "{\"name\":\"femur\"}";
    const auto headers = zemWebServices::signRequestAWSv4(
        cString(exampleKeyId), cString(exampleSecret), zemNetworking::HTTPMethod::Post,
        cString("abc123.execute-api.us-east-1.amazonaws.com"), cString("/prod/items?b=2&a=1"), bytesOf(body),
        cString("us-east-1"), exampleTime);
    // Fatal on failure, because the lines below index three elements. Callers get Host, X-Amz-Date
    // and Authorization in this order, and the next test also reads Authorization at index 2.
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[0].toString().toStdString(), "Host: abc123.execute-api.us-east-1.amazonaws.com");
    EXPECT_EQ(headers[1].toString().toStdString(), "X-Amz-Date: 20150830T123600Z");
    EXPECT_EQ(headers[2].getKind(), zemNetworking::HTTPHeaderKind::Authorization);

    // The same as the general signer gives for service "execute-api".
    zemWebServices::sAWSv4Request request;
    request.method = "POST";
    request.target = "/prod/items?b=2&a=1";
    // Lower case here and "Host" in the result above: the spelling does not reach the signature,
    // so both ways of signing must agree.
    request.headers = {{"host", "abc123.execute-api.us-east-1.amazonaws.com"}};
    request.payload = bytesOf(body);
    const auto signing =
        zemWebServices::signAWSv4(request, exampleKeyId, exampleSecret, "us-east-1", "execute-api", exampleTime);
    EXPECT_EQ(headers[2].getValue().toStdString(), signing.authorization);
    EXPECT_NE(signing.authorization.find("Credential=AKIDEXAMPLE/20150830/us-east-1/execute-api/aws4_request, "
                                         "SignedHeaders=host;x-amz-date, Signature="),
              std::string::npos);
    // The query is signed in sorted order although the target keeps b before a. Only the canonical
    // form is rearranged, and the server does the same with what it receives.
    EXPECT_NE(signing.canonicalRequest.find("\n/prod/items\na=1&b=2\n"), std::string::npos);

    // The secret only goes into the key derivation. It must not show up in a header, since these
    // travel with the request; indexOf gives -1 where the text is not found.
    for (const auto& header : headers) EXPECT_EQ(header.getValue().indexOf(cString(exampleSecret)), -1);
}

TEST(signRequestAWSv4Test, RegionDefaultsToUsEast1AndEveryInputCounts) {
    const std::string body = "{}";
    // Signs with one input changed at a time and returns the Authorization value, so that a
    // difference from base can only come from that input.
    const auto authorization = [&](const char* secret, const char* region, const char* path, const std::string& payload,
                                   std::chrono::system_clock::time_point when) {
        const auto headers = zemWebServices::signRequestAWSv4(cString(exampleKeyId), cString(secret),
                                                              zemNetworking::HTTPMethod::Post, cString("h.example"),
                                                              cString(path), bytesOf(payload), cString(region), when);
        return headers[2].getValue().toStdString();
    };
    // Neither region nor time is passed. Without a fixed time there is no known signature to
    // compare with, so only the end of the credential scope is looked for.
    const auto defaulted = zemWebServices::signRequestAWSv4(cString(exampleKeyId), cString(exampleSecret),
                                                            zemNetworking::HTTPMethod::Post, cString("h.example"),
                                                            cString("/p"), bytesOf(body));
    EXPECT_NE(defaulted[2].getValue().toStdString().find("/us-east-1/execute-api/aws4_request"), std::string::npos);

    const std::string base = authorization(exampleSecret, "us-east-1", "/p", body, exampleTime);
    // Equal input gives an equal signature, with nothing random in it. Without this check the
    // inequalities below would prove nothing.
    EXPECT_EQ(authorization(exampleSecret, "us-east-1", "/p", body, exampleTime), base);
    EXPECT_NE(authorization("another secret", "us-east-1", "/p", body, exampleTime), base);
    EXPECT_NE(authorization(exampleSecret, "eu-west-1", "/p", body, exampleTime), base);
    EXPECT_NE(authorization(exampleSecret, "us-east-1", "/q", body, exampleTime), base);
    EXPECT_NE(authorization(exampleSecret, "us-east-1", "/p", "{ }", exampleTime), base);
    // One second later is still the same day, so the scope and the signing key are unchanged. The
    // difference has to come from the X-Amz-Date that is signed, 20150830T123601Z.
    EXPECT_NE(authorization(exampleSecret, "us-east-1", "/p", body, exampleTime + 1s), base);
}
