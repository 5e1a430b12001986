/*
 * Checks how expandTemplate merges a tagged insert text into a shader template, by comparing
 * complete output texts and exact failure messages. The helpers build a small artificial template
 * with one function per vertex layout, run the expansion on it and assemble the wanted result
 * separately from the same pieces. Each function carries its layout letters in its body, so code
 * taken from the wrong function shows up in the comparison. The tests cover placement at the
 * markers, the limits of each search, templates left alone, vertex heads, repeated expansion and
 * failures.
 */
#include "render/shaders/expandTemplate.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zemGraphics::expandTemplate;
using zemGraphics::ShaderTemplateKind;

namespace {

// Texts are written with "\n" and used with CR LF, as the shader texts are.
std::string crlf(const std::string& text) {
    // Puts a CR before each LF without looking for one already there, so a text that has CR LF
    // must not pass through again: it would end up with two CRs.
    std::string result;
    for (const char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

// The order in which the functions leave the expansion, whatever their order in the template.
const std::vector<std::string> kExpansionOrder{"LNT", "LN", "LT", "L", "LNTT", "LNC"};

// The closing parenthesis is part of the head, so that a search for LN does not stop at LNT, LNTT
// or LNC.
std::string pixelHead(const std::string& letters) {
    return "PixelOut Shader" + letters + "(";
}

// One template function: colour, the two markers, the tail.
std::string function(const std::string& head, const std::string& letters) {
    // For L with its pixel head this gives the head and InL i, then cL, the EARLY marker, the
    // RETURN marker, tL and the closing brace, each on a line of its own.
    return head + "In" + letters + " i) {\n    c" + letters + ";\n//EARLY\n//RETURN\n    t" + letters + ";\n}\n";
}

// A pixel template whose functions stand in another order than the
// expansion's, with text between and after them that is not kept.
std::string pixelTemplate() {
    // The declaration after the FORWARD marker and the comment lines between the functions must
    // both be absent from the result.
    std::string text = "#version 450\n#include \"S.hlsl\"\n//FORWARD\nint dropped;\n";
    for (const std::string letters : {"LT", "L", "LNC", "LN", "LNTT", "LNT"})
        text += function(pixelHead(letters), letters) + "// between\n";
    return crlf(text);
}

std::string expand(const std::string& shaderTemplate, const std::string& insert,
                   ShaderTemplateKind kind = ShaderTemplateKind::Pixel, const std::string& name = "prog") {
    return expandTemplate(zemCore::cString(shaderTemplate), kind, zemCore::cString(insert), zemCore::cString(name))
        .toStdString();
}

const std::string kPrefix = "#version 450\n#include \"S.hlsl\"\n";

// The expansion of pixelTemplate() with the given forward text, and each
// function given by layout (the template's own where not given).
std::string expected(const std::string& forward, const std::vector<std::pair<std::string, std::string>>& functions,
                     const std::string& name = "prog") {
    // The expansion adds a line break of its own before the name line and another before the
    // marker, so an empty forward text still leaves a blank line. The marker is written back,
    // which lets the result serve as a template again.
    std::string text = kPrefix + "\n//" + name + "\n" + forward + "\n//FORWARD\n";
    for (const std::string& letters : kExpansionOrder) {
        // The outer loop fixes the order, so the replacements may be listed in any order; a layout
        // listed twice would take the last one.
        std::string own = function(pixelHead(letters), letters);
        for (const auto& [layout, replaced] : functions)
            if (layout == letters)
                own = replaced;
        text += own;
    }
    return crlf(text);
}

struct sExpansionCase {
    const char* what;
    std::string insert;
    std::string result;
};

TEST(expandTemplateTest, InsertsGoToTheirMarkersForEachLayout) {
    // Early code goes directly before the EARLY marker and late code directly before the RETURN
    // marker, each under its own name line, and both markers stay in the text.
    const std::string lntEarlyLate =
        "PixelOut ShaderLNT(InLNT i) {\n    cLNT;\n//prog\n    early;\n//EARLY\n//prog\n    late;\n"
        "//RETURN\n    tLNT;\n}\n";
    // A block without an early part leaves the place before the EARLY marker untouched, without
    // even a name line.
    const auto lateOnly = [](const std::string& letters, const std::string& code) {
        return pixelHead(letters) + "In" + letters + " i) {\n    c" + letters + ";\n//EARLY\n//prog\n" + code +
               "//RETURN\n    t" + letters + ";\n}\n";
    };
    const std::vector<sExpansionCase> cases{
        {"forward only: six functions in the expansion order, the rest after the marker dropped",
         crlf("<FORWARD>\nint a;\n</FORWARD>\n"), expected("int a;\n", {})},
        {"early and late code; text before <EARLY> dropped",
         crlf("<FORWARD>\nint a;\n</FORWARD>\n<ShaderLNT>\nignored;\n<EARLY>\n    early;\n</EARLY>\n    late;\n"
              "</ShaderLNT>\n"),
         expected("int a;\n", {{"LNT", lntEarlyLate}})},
        {"a layout's own block wins over <Shader*>, which serves the others",
         crlf("<FORWARD>\n</FORWARD>\n<Shader*>\n    all;\n</Shader*>\n<ShaderLN>\n    own;\n</ShaderLN>\n"),
         expected("", {{"LNT", (lateOnly("LNT", "    all;\n"))},
                       {"LN", (lateOnly("LN", "    own;\n"))},
                       {"LT", (lateOnly("LT", "    all;\n"))},
                       {"L", (lateOnly("L", "    all;\n"))},
                       {"LNTT", (lateOnly("LNTT", "    all;\n"))},
                       {"LNC", (lateOnly("LNC", "    all;\n"))}})},
        {"an empty block adds only its name line", crlf("<FORWARD>\n</FORWARD>\n<ShaderL>\n</ShaderL>\n"),
         expected("", {{"L", (lateOnly("L", ""))}})},
        {"a lone LF after a tag is copied, a CR LF is not",
         "<FORWARD>\nint a;\r\n</FORWARD><ShaderL>\n    x;\r\n</ShaderL>",
         crlf(kPrefix + "\n//prog\n") + "\nint a;\r\n" + crlf("\n//FORWARD\n") + [&] {
                 // Only L has a block. The lone LF after its tag is kept as a bare LF in front of
                 // x, so that piece stays outside crlf, which would turn it into CR LF.
                 std::string rest;
                 for (const std::string& letters : kExpansionOrder)
                     rest += letters == "L" ? crlf(pixelHead("L") + "InL i) {\n    cL;\n//EARLY\n//prog\n") +
                                                  "\n    x;\r\n" + crlf("//RETURN\n    tL;\n}\n")
                                            : crlf(function(pixelHead(letters), letters));
                 return rest;
             }()},
        {"no output with an attribute: every function void, ending at its marker",
         crlf("<FORWARD>\n</FORWARD>\n<NO_OUTPUT>\n[earlydepthstencil]\n<Shader*>\n    capture();\n</Shader*>\n"),
         [&] {
             // The attribute line is repeated before every function, the return type becomes void,
             // and the closing brace follows the RETURN marker directly, so the tail lines are
             // gone.
             std::string text = kPrefix + "\n//prog\n\n//FORWARD\n";
             for (const std::string& letters : kExpansionOrder)
                 text += "[earlydepthstencil]\nvoid Shader" + letters + "(In" + letters + " i) {\n    c" + letters +
                         ";\n//EARLY\n//prog\n    capture();\n//RETURN\n}\n";
             return crlf(text);
         }()},
        {"no output without a block for a layout keeps that function's tail",
         crlf("<FORWARD>\n</FORWARD>\n<NO_OUTPUT>\n<ShaderLNT>\n    capture();\n</ShaderLNT>\n"),
         [&] {
             // All six heads become void, but only LNT, which has a block, loses its tail.
             std::string text = kPrefix + "\n//prog\n\n//FORWARD\n";
             for (const std::string& letters : kExpansionOrder)
                 text += letters == "LNT" ? "void ShaderLNT(InLNT i) {\n    cLNT;\n//EARLY\n//prog\n    capture();\n"
                                            "//RETURN\n}\n"
                                          : function("void Shader" + letters + "(", letters);
             return crlf(text);
         }()},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(expand(pixelTemplate(), testCase.insert), testCase.result) << testCase.what;
}

// Every search stays within its own block or function: a block without an
// early part does not take a later block's, and a function without a
// marker does not borrow the next function's.
TEST(expandTemplateTest, SearchesStayWithinTheirBlockOrFunction) {
    const auto lateOnly = [](const std::string& letters, const std::string& code) {
        return pixelHead(letters) + "In" + letters + " i) {\n    c" + letters + ";\n//EARLY\n//prog\n" + code +
               "//RETURN\n    t" + letters + ";\n}\n";
    };
    const auto earlyLate = [](const std::string& letters) {
        return pixelHead(letters) + "In" + letters + " i) {\n    c" + letters + ";\n//prog\n    e;\n//EARLY\n//prog\n"
               "    l;\n//RETURN\n    t" + letters + ";\n}\n";
    };
    // LNT has its own block with late code only, while the Shader* block after it has both parts.
    // If the search for an early part ran past the end of LNT's block, LNT would receive the other
    // block's early line.
    std::vector<std::pair<std::string, std::string>> others;
    for (const std::string letters : {"LN", "LT", "L", "LNTT", "LNC"})
        others.emplace_back(letters, earlyLate(letters));
    others.emplace_back("LNT", lateOnly("LNT", "    own;\n"));
    EXPECT_EQ(expand(pixelTemplate(), crlf("<FORWARD>\n</FORWARD>\n<ShaderLNT>\n    own;\n</ShaderLNT>\n<Shader*>\n"
                                           "<EARLY>\n    e;\n</EARLY>\n    l;\n</Shader*>\n")),
              expected("", others));

    // The template's functions stand as LT, L, LNC, LN, LNTT, LNT: LT is
    // expanded third and is followed by L, which keeps its markers.
    std::string ltWithoutEarly = pixelTemplate();
    // The first match is LT's marker, because LT stands first in the template. The lengths erased
    // are the marker plus CR LF: 7 + 2 here and 8 + 2 below.
    ltWithoutEarly.erase(ltWithoutEarly.find("//EARLY\r\n"), 9);
    std::string ltWithoutReturn = pixelTemplate();
    ltWithoutReturn.erase(ltWithoutReturn.find("//RETURN\r\n"), 10);
    // Each case leaves a decoy further on: L still has both markers after LT has lost one, and the
    // Shader* block holds the closing EARLY tag that the ShaderL block lacks. An unbounded search
    // would find it and expand without a failure.
    const struct {
        std::string shaderTemplate;
        std::string insert;
        std::string message;
    } cases[] = {
        {ltWithoutEarly, crlf("<FORWARD>\n</FORWARD>\n<ShaderLT>\n<EARLY>\nx;\n</EARLY>\n</ShaderLT>\n"),
         "//EARLY not found in predecessor to prog"},
        {ltWithoutReturn, crlf("<FORWARD>\n</FORWARD>\n"), "//RETURN not found in predecessor to prog"},
        {pixelTemplate(), crlf("<FORWARD>\n</FORWARD>\n<ShaderL>\n<EARLY>\nx;\n</ShaderL>\n<Shader*>\n</EARLY>\n"
                               "</Shader*>\n"),
         "</EARLY> not found in prog"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        try {
            const std::string result = expand(testCase.shaderTemplate, testCase.insert);
            // Printing the text shows which neighbour's marker or tag was used.
            ADD_FAILURE() << "expanded to\n" << result;
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_EQ(failure.message.toStdString(), testCase.message);
        }
    }
}

TEST(expandTemplateTest, MissingForwardMarkerOrTagLeavesTheTemplate) {
    // The blocks are complete, so the missing FORWARD part alone is the reason that none of them
    // is applied and nothing is thrown.
    const std::string blocks = crlf("<ShaderLNT>\n<EARLY>\nx;\n</EARLY>\n</ShaderLNT>\n<Shader*>\ny;\n</Shader*>\n");
    EXPECT_EQ(expand(pixelTemplate(), blocks), pixelTemplate());
    // The marker counts only with its CR LF.
    std::string lfMarker = pixelTemplate();
    lfMarker.replace(lfMarker.find("//FORWARD\r\n"), 11, "//FORWARD\n");
    EXPECT_EQ(expand(lfMarker, crlf("<FORWARD>\nint a;\n</FORWARD>\n")), lfMarker);
}

TEST(expandTemplateTest, VertexTemplatesUseTheirOutputHeads) {
    std::string shaderTemplate = "//FORWARD\n";
    for (const std::string& letters : kExpansionOrder)
        shaderTemplate += function("VertexOut" + letters + " Shader" + letters + "(", letters);
    shaderTemplate = crlf(shaderTemplate);
    // The template starts with its marker, so nothing stands before the name line. Dropping 11
    // characters, the marker and its CR LF, leaves the functions, which are already in expansion
    // order with no text between them.
    EXPECT_EQ(expand(shaderTemplate, crlf("<FORWARD>\n</FORWARD>\n"), ShaderTemplateKind::Vertex),
              crlf("\n//prog\n\n//FORWARD\n") + shaderTemplate.substr(11));
    // A pixel expansion does not find them.
    EXPECT_THROW(expand(shaderTemplate, crlf("<FORWARD>\n</FORWARD>\n")), zemCore::cExceptionBase);
}

TEST(expandTemplateTest, StackedProgramsAddAfterEachOther) {
    const std::string first = crlf("<FORWARD>\nint a;\n</FORWARD>\n<ShaderLNT>\n<EARLY>\n    e1;\n</EARLY>\n"
                                   "    l1;\n</ShaderLNT>\n");
    const std::string second = crlf("<FORWARD>\nint b;\n</FORWARD>\n<ShaderLNT>\n<EARLY>\n    e2;\n</EARLY>\n"
                                    "    l2;\n</ShaderLNT>\n");
    const std::string once = expand(pixelTemplate(), first, ShaderTemplateKind::Pixel, "one");
    // The first result is the second template. New code goes directly before a marker that was
    // written back, so it lands after the first program's code. Two blank lines part the forward
    // texts: one break written before the old marker, one before the new name line.
    const std::string twice = expand(once, second, ShaderTemplateKind::Pixel, "two");
    // The first marker goes with the text after it; the second expansion's
    // marker follows its own declarations.
    std::string text = kPrefix + "\n//one\nint a;\n\n\n//two\nint b;\n\n//FORWARD\n";
    for (const std::string& letters : kExpansionOrder)
        text += letters == "LNT" ? "PixelOut ShaderLNT(InLNT i) {\n    cLNT;\n//one\n    e1;\n//two\n    e2;\n//EARLY\n"
                                   "//one\n    l1;\n//two\n    l2;\n//RETURN\n    tLNT;\n}\n"
                                 : function(pixelHead(letters), letters);
    EXPECT_EQ(twice, crlf(text));
}

TEST(expandTemplateTest, FailuresNameWhatIsMissing) {
    std::string noEarly = pixelTemplate();
    // Every function loses the marker, so the failure does not depend on where the search ends.
    for (std::size_t at; (at = noEarly.find("//EARLY\r\n")) != std::string::npos;)
        noEarly.erase(at, 9);
    // The last function loses its marker, so no "//RETURN" follows its head.
    std::string noReturn = pixelTemplate();
    // The last function in the template is LNT, which is also the first to be expanded.
    noReturn.erase(noReturn.rfind("//RETURN\r\n"), 10);
    std::string noLnc = pixelTemplate();
    // The 19 characters are the whole head with its parenthesis. The message names the head in its
    // void form, although the template uses PixelOut.
    noLnc.replace(noLnc.find("PixelOut ShaderLNC("), 19, "PixelOut OtherLNC(");
    // A marker missing from the template is reported against the predecessor, an unclosed tag in
    // the insert against the program's own name.
    const struct {
        std::string shaderTemplate;
        std::string insert;
        std::string message;
    } cases[] = {
        {pixelTemplate(), crlf("<FORWARD>\nint a;\n"), "</FORWARD> not found in prog"},
        {noLnc, crlf("<FORWARD>\n</FORWARD>\n"), "void ShaderLNC( not found in prog"},
        {pixelTemplate(), crlf("<FORWARD>\n</FORWARD>\n<ShaderLN>\nx;\n"), "</ShaderLN> not found in prog"},
        {pixelTemplate(), crlf("<FORWARD>\n</FORWARD>\n<Shader*>\nx;\n"), "</Shader*> not found in prog"},
        {noEarly, crlf("<FORWARD>\n</FORWARD>\n<ShaderL>\n<EARLY>\nx;\n</EARLY>\n</ShaderL>\n"),
         "//EARLY not found in predecessor to prog"},
        {pixelTemplate(), crlf("<FORWARD>\n</FORWARD>\n<ShaderL>\n<EARLY>\nx;\n</ShaderL>\n"),
         "</EARLY> not found in prog"},
        {noReturn, crlf("<FORWARD>\n</FORWARD>\n"), "//RETURN not found in predecessor to prog"},
    };
    for (const auto& testCase : cases) {
        try {
            expand(testCase.shaderTemplate, testCase.insert);
            ADD_FAILURE() << "no failure for " << testCase.message;
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_EQ(failure.message.toStdString(), testCase.message);
        }
    }
}

}  // namespace
