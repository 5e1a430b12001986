/*
 * Turns UTF-8 text into an owned tinyxml2 tree and reads attribute and element text back out as
 * cString copies, which do not depend on the document's lifetime.
 */
#include "core/text/XmlDocument.h"

#include "core/cExceptionBase.h"

#include <tinyxml2.h>

namespace zemCore {

void sXmlDocumentDeleter::operator()(tinyxml2::XMLDocument* document) const {
    delete document;
}

XmlDocumentPtr parseXml(const std::string& utf8) {
    XmlDocumentPtr document(new tinyxml2::XMLDocument());
    // The error name is copied into a cString while the document still exists; unwinding from the
    // throw then deletes it.
    if (document->Parse(utf8.data(), utf8.size()) != tinyxml2::XML_SUCCESS)
        throw cExceptionBase(cString(document->ErrorName()));
    return document;
}

cString xmlAttributeText(const tinyxml2::XMLElement& element, const cString& name) {
    const char* value = element.Attribute(name.utf8());
    return value == nullptr ? cString() : cString(value);
}

cString xmlElementText(const tinyxml2::XMLNode& node, bool recursive) {
    cString text;
    for (const tinyxml2::XMLNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
        // CDATA counts as text here too, while comments are skipped. The nested call passes false,
        // which stops the descent after one level.
        if (child->ToText() != nullptr)
            text += cString(child->Value());
        else if (recursive && child->ToElement() != nullptr)
            text += xmlElementText(*child, false);
    }
    return text;
}

std::shared_ptr<tinyxml2::XMLDocument> shareXmlDocument(XmlDocumentPtr&& owner) {
    return std::shared_ptr<tinyxml2::XMLDocument>(std::move(owner));
}

}  // namespace zemCore
