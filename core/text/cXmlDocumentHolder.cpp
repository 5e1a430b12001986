/*
 * Turns sole ownership of a parsed document into shared ownership and hands out references to it.
 */
#include "core/text/cXmlDocumentHolder.h"

namespace zemCore {

cXmlDocumentHolder::cXmlDocumentHolder(XmlDocumentPtr&& document) : mDocument(shareXmlDocument(std::move(document))) {}

std::shared_ptr<tinyxml2::XMLDocument> cXmlDocumentHolder::getDocument() const {
    return mDocument;
}

}  // namespace zemCore
