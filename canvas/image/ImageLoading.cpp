/*
 * Loads and saves pictures by choosing a codec from a name and handing it a stream. Loads by URI
 * and by resource name meet in readWith, which turns an absent stream into an exception, while
 * loads by file open their stream themselves. A locale with an empty code sends a resource name
 * down the URI path; one with a code goes through the resource lookup instead. Saves pass from
 * path to file to stream, and the codec comes in only at the last step.
 */
#include "canvas/image/ImageLoading.h"

#include "canvas/image/createImageStreamIO.h"
#include "io/cAtomicFileOutputStream.h"
#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "io/InputStreamProducerFactory.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cResourceInputStreamProducer.h"
#include "io/cURI.h"

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cLocale;
using zemCore::cString;

namespace {

// "logo" becomes "logo.png", while "Logo.PNG" stays as it is.
cString withPngEnding(const cString& name) { return name.endsWithIgnoreCase(".png") ? name : name + ".png"; }

cString resourceURIText(const cString& name) { return cString("resource:///") + name; }

std::unique_ptr<cImage> readWith(const cString& codecName, zemIO::cInputStream* stream, const cString& what,
                                 int readFlags) {
    // Tested before the codec is created, because the stream is dereferenced in the next
    // statement.
    if (!stream) throw cExceptionBase(cString::format("Image '%s' not found.", what.utf8()));
    return createImageStreamIO(codecName)->readImage(*stream, readFlags);
}

// The display language: the default locale while the application's
// language is the system's.
cLocale displayLocale() {
    const cLocale& current = cLocale::current();
    return current == cLocale::systemLocale() ? cLocale() : current;
}

}  // namespace

std::unique_ptr<cImage> readImageFromURI(const zemIO::cURI& uri) {
    std::shared_ptr<zemIO::cInputStreamProducer> producer;
    // Both the answer and the pointer are tested, since producer is dereferenced below.
    if (!zemIO::makeInputStreamProducer(uri, producer) || !producer)
        throw cExceptionBase(
            cString::format("Unable to construct cInputStreamProducer from '%s.'", uri.toString().utf8()));
    const cString text = uri.toString();
    // The stream is owned here and must outlive the read, as readWith only borrows it. The URI's
    // text serves both to choose the codec and to name the picture in the error.
    std::unique_ptr<zemIO::cInputStream> stream = producer->open(uri);
    return readWith(text, stream.get(), text, 0);
}

std::unique_ptr<cImage> readImageFromFile(const zemIO::cFile& file, int readFlags) {
    zemIO::cFileInputStream stream(file);
    // The file's name chooses the codec as it stands, with no ending added. readFlags go through
    // to the codec, where the URI and resource loads pass 0.
    return createImageStreamIO(file.getName())->readImage(stream, readFlags);
}

std::unique_ptr<cImage> cImage::loadResource(const cString& name, const cLocale& locale) {
    const cString fullName = withPngEnding(name);
    if (locale.getCode().isEmpty()) return readImageFromURI(zemIO::cURI(resourceURIText(fullName), false));
    std::shared_ptr<zemIO::cInputStream> stream = zemIO::openResourceStream(fullName, locale);
    return readWith(fullName, stream.get(), fullName, 0);
}

bool resourceImageExists(const cString& name, const cLocale& locale) {
    const cString fullName = withPngEnding(name);
    // The branches have to match those of cImage::loadResource; otherwise a picture could be
    // reported in one place and then looked for in another.
    if (!locale.getCode().isEmpty()) return zemIO::resourceExists(fullName, locale);
    const zemIO::cURI uri(resourceURIText(fullName), false);
    std::shared_ptr<zemIO::cInputStreamProducer> producer;
    return zemIO::makeInputStreamProducer(uri, producer) && producer && producer->exists(uri);
}

bool resourceImageExists(const cString& name) { return resourceImageExists(name, displayLocale()); }

std::unique_ptr<cImage> loadResourceImage(const cString& name) { return cImage::loadResource(name, displayLocale()); }

std::unique_ptr<cImage> loadResourceImagePreferring2x(const cString& name, bool& is2x) {
    // The suffix is added before the ending: "icon" is looked for as "icon-2x.png". Names are
    // therefore given without ".png" here, since "icon.png" would be looked for as
    // "icon.png-2x.png".
    is2x = resourceImageExists(name + "-2x");
    return loadResourceImage(is2x ? name + "-2x" : name);
}

std::unique_ptr<cImage> loadResourceImagePreferring2x(const cString& name, bool& is2x, const cLocale& locale) {
    is2x = resourceImageExists(name + "-2x", cLocale());
    return cImage::loadResource(is2x ? name + "-2x" : name, locale);
}

void writeImageToStream(const cImage& image, zemIO::cOutputStream& out, const cString& name, int writeOptions) {
    createImageStreamIO(name)->writeImage(image, out, writeOptions);
}

void writeImageToFile(const cImage& image, const zemIO::cFile& file, int writeOptions) {
    zemIO::cAtomicFileOutputStream out(file.getPath());
    writeImageToStream(image, out, file.getName(), writeOptions);
}

void writeImageToPath(const cImage& image, const cString& path, int writeOptions) {
    writeImageToFile(image, zemIO::cFile(zemIO::cUNCPath(path)), writeOptions);
}

std::unique_ptr<cImage> newEmptyImage(RowOrder rowOrder) {
    return std::make_unique<cImage>(rowOrder, zemMath::Dimension2<unsigned>{0, 0}, PixelFormat::BGR,
                                    componentType8Bit);
}

}  // namespace zemImaging
