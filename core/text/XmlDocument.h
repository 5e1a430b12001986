#pragma once

#include "core/text/cString.h"

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
class XMLNode;
}  // namespace tinyxml2

namespace zemCore {

// Deletes a tinyxml2 document where tinyxml2 is known, so that owners may
// live in code that only forward-declares it.
struct sXmlDocumentDeleter {
    void operator()(tinyxml2::XMLDocument* document) const;
};

// The one owner of a parsed document: releasing it deletes the document.
using XmlDocumentPtr = std::unique_ptr<tinyxml2::XMLDocument, sXmlDocumentDeleter>;

// Parses UTF-8 text into a new document (entities processed, whitespace
// kept). A fault, the empty text included, throws cExceptionBase with
// tinyxml2's name of the error ("XML_ERROR_EMPTY_DOCUMENT",
// "XML_ERROR_PARSING_ELEMENT"); the document is released.
XmlDocumentPtr parseXml(const std::string& utf8);

// The value of the element's attribute of that name; empty when it has none.
cString xmlAttributeText(const tinyxml2::XMLElement& element, const cString& name);

// The text children of the node joined in document order. With recursive,
// a child element adds its own text children too, one level down only.
// Empty when there is no text.
cString xmlElementText(const tinyxml2::XMLNode& node, bool recursive);

// Moves the document out of its owner (left null) into a shared pointer
// that deletes it as the owner would; a null owner gives an empty pointer.
std::shared_ptr<tinyxml2::XMLDocument> shareXmlDocument(XmlDocumentPtr&& owner);

}  // namespace zemCore
