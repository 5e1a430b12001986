#include "system/ResourceText.h"

#include "system/cBufferedDocument.h"

#include "io/InputStreamProducerFactory.h"
#include "io/cInputStream.h"
#include "io/cResourceInputStreamProducer.h"
#include "io/cURI.h"

#include <memory>
#include <utility>

namespace zemUtilities {

using zemCore::cString;
using zemIO::TextEncoding;

namespace {

zemIO::cURI resourceUri(const cString& name) {
    return zemIO::cURI(cString(u"resource:///") + name, true);
}

cString readItemText(zemIO::cInputStreamProducer& producer, const zemIO::cURI& uri, TextEncoding& encoding) {
    std::shared_ptr<zemIO::cInputStream> stream = producer.open(uri);
    if (!stream) return cString();
    return readStreamText(std::move(stream), encoding);
}

}  // namespace

cString readResourceText(const cString& name, TextEncoding& encoding) {
    const auto producer = std::make_shared<zemIO::cResourceInputStreamProducer>();
    return readItemText(*producer, resourceUri(name), encoding);
}

cString readResourceTextViaFactory(const cString& name, TextEncoding& encoding) {
    const zemIO::cURI uri = resourceUri(name);
    std::shared_ptr<zemIO::cInputStreamProducer> producer;
    if (!zemIO::makeInputStreamProducer(uri, producer)) return cString();
    return readItemText(*producer, uri, encoding);
}

cString readStreamText(std::shared_ptr<zemIO::cInputStream> stream, TextEncoding& encoding) {
    if (!stream) return cString();
    const cBufferedDocument document(*stream, TextEncoding::Native);
    stream.reset();
    // Only a document without bytes is left undetected.
    encoding = document.getEncoding() == TextEncoding::Native ? TextEncoding::EightBit : document.getEncoding();
    return document.text();
}

}  // namespace zemUtilities
