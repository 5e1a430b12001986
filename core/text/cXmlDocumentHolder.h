#pragma once

#include "core/text/XmlDocument.h"

#include <memory>

namespace zemCore {

// Keeps a parsed document for several readers: each gets one more reference
// to the same document, never a copy, and the document lives until the
// holder and the last reader have let go. Owned by whoever parsed the
// document; readers keep their references as long as they like. No lock:
// the document itself is not safe to read from two threads at once.
class cXmlDocumentHolder {
public:
    cXmlDocumentHolder() = default;
    // Takes the document from its owner, which is left null.
    explicit cXmlDocumentHolder(XmlDocumentPtr&& document);

    // Empty when the holder has no document.
    std::shared_ptr<tinyxml2::XMLDocument> getDocument() const;

private:
    std::shared_ptr<tinyxml2::XMLDocument> mDocument;
};

}  // namespace zemCore
