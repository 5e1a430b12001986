/*
 * Checks XML parsing, the reading of element and attribute texts, and the shared ownership of a
 * parsed document. parseXml hands out an owning pointer, and the text helpers read from its root
 * element. A parse failure surfaces as an exception whose message is tinyxml2's error name. The
 * holder test follows one document from its first owner through the holder to a reader that
 * outlasts it.
 */
#include "core/text/XmlDocument.h"

#include "core/cExceptionBase.h"
#include "core/text/cXmlDocumentHolder.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

using zemCore::cExceptionBase;
using zemCore::cString;
using zemCore::cXmlDocumentHolder;
using zemCore::parseXml;
using zemCore::xmlAttributeText;
using zemCore::xmlElementText;
using zemCore::XmlDocumentPtr;

namespace {

// The reference points into the document, so callers keep the document in a variable for as long
// as they use it.
const tinyxml2::XMLElement& root(const XmlDocumentPtr& document) {
    const tinyxml2::XMLElement* element = document->RootElement();
    EXPECT_NE(element, nullptr);
    return *element;
}

}  // namespace

TEST(XmlDocumentTest, ParseErrorsThrowTheirTinyxml2Name) {
    // White space alone counts as an empty document, and an element that is never closed is
    // reported as mismatched.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "XML_ERROR_EMPTY_DOCUMENT"},
        {"  \n", "XML_ERROR_EMPTY_DOCUMENT"},
        {"<a", "XML_ERROR_PARSING_ELEMENT"},
        {"<a>", "XML_ERROR_MISMATCHED_ELEMENT"},
        {"<a></b>", "XML_ERROR_MISMATCHED_ELEMENT"},
        {"<!-- x", "XML_ERROR_PARSING_COMMENT"},
        {"<a b=1/>", "XML_ERROR_PARSING_ATTRIBUTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)parseXml(c.text);
            ADD_FAILURE() << "no exception";
        } catch (const cExceptionBase& exception) {
            EXPECT_EQ(exception.message, cString(c.message));
        }
    }
}

TEST(XmlDocumentTest, ParsesWithEntitiesAndWhitespaceKept) {
    const XmlDocumentPtr document = parseXml("<?xml version=\"1.0\"?>\n<v>  a &lt;&amp;&#233; </v>");
    // Stops the test on null, before root reads through the pointer.
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(xmlElementText(root(document), false), cString(u"  a <&\u00E9 "));
}

TEST(XmlDocumentTest, ElementTextGathersTextChildren) {
    // The flat text joins only the element's own text nodes; the recursive one adds those of its
    // child elements in document order, so a, c and f give "acf". Comments are skipped and CDATA
    // counts as text.
    const struct {
        const char* xml;
        const char16_t* flat;
        const char16_t* recursive;
    } cases[] = {
        {"<v>true</v>", u"true", u"true"},
        {"<v/>", u"", u""},
        {"<v><a>x</a><b>y</b></v>", u"", u"xy"},
        // Only one element level down: d's text stays out.
        {"<v>a<b>c<d>e</d></b>f</v>", u"af", u"acf"},
        {"<v>1<!-- note -->2<![CDATA[<3>]]></v>", u"12<3>", u"12<3>"},
        {"<v>gr\xC3\xBC\xC3\x9F" "e</v>", u"gr\u00FC\u00DFe", u"gr\u00FC\u00DFe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const XmlDocumentPtr document = parseXml(c.xml);
        EXPECT_EQ(xmlElementText(root(document), false), cString(c.flat));
        EXPECT_EQ(xmlElementText(root(document), true), cString(c.recursive));
    }
}

TEST(XmlDocumentTest, AttributeTextIsEmptyWhenMissing) {
    const XmlDocumentPtr document = parseXml("<e id=\"7\" n\xC3\xA4me=\"caf\xC3\xA9\" empty=\"\" amp=\"a&amp;b\"/>");
    const tinyxml2::XMLElement& element = root(document);
    EXPECT_EQ(xmlAttributeText(element, cString(u"id")), cString(u"7"));
    EXPECT_EQ(xmlAttributeText(element, cString(u"n\u00E4me")), cString(u"caf\u00E9"));
    EXPECT_EQ(xmlAttributeText(element, cString(u"amp")), cString(u"a&b"));
    EXPECT_EQ(xmlAttributeText(element, cString(u"empty")), cString(u""));
    // A missing attribute and an empty one give the same text, so the result cannot tell them
    // apart.
    EXPECT_EQ(xmlAttributeText(element, cString(u"missing")), cString(u""));
    EXPECT_EQ(xmlAttributeText(element, cString(u"ID")), cString(u""));
}

TEST(XmlDocumentTest, HolderHandsOutTheSameDocumentUntilTheLastReaderLetsGo) {
    XmlDocumentPtr owner = parseXml("<v>x</v>");
    // Taken before the move below empties owner; used only to compare addresses.
    tinyxml2::XMLDocument* const parsed = owner.get();

    std::weak_ptr<tinyxml2::XMLDocument> watch;
    std::shared_ptr<tinyxml2::XMLDocument> reader;
    {
        cXmlDocumentHolder holder(std::move(owner));
        EXPECT_EQ(owner, nullptr);
        reader = holder.getDocument();
        EXPECT_EQ(reader.get(), parsed);
        EXPECT_EQ(holder.getDocument().get(), parsed);
        watch = reader;
        // The holder and reader are the two owners: the temporaries above are already gone, and a
        // weak pointer does not count.
        EXPECT_EQ(watch.use_count(), 2);
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(xmlElementText(*reader->RootElement(), false), cString(u"x"));
    // The holder went with its scope, so this releases the last owner and destroys the document.
    reader.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(XmlDocumentTest, HolderWithoutDocumentGivesAnEmptyPointer) {
    EXPECT_EQ(cXmlDocumentHolder().getDocument(), nullptr);
    XmlDocumentPtr none;
    EXPECT_EQ(cXmlDocumentHolder(std::move(none)).getDocument(), nullptr);
    EXPECT_EQ(zemCore::shareXmlDocument(XmlDocumentPtr()), nullptr);
}
