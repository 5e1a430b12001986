#pragma once

#include "canvas/image/cImage.h"
#include "core/text/cString.h"

#include <memory>

namespace zemCore {
class cLocale;
}
namespace zemIO {
class cFile;
class cOutputStream;
class cURI;
}  // namespace zemIO

namespace zemImaging {

// Loading and saving pictures by URI, file, path and built-in resource name.
// Every failure throws (cExceptionBase, or a stream exception); a picture
// that was not read whole is never returned. Any thread.

// Throws "Unable to construct cInputStreamProducer from '%s.'" when no
// producer serves the URI; the codec is chosen from the URI's full text.
std::unique_ptr<cImage> readImageFromURI(const zemIO::cURI& uri);
std::unique_ptr<cImage> readImageFromFile(const zemIO::cFile& file, int readFlags);

// Whether a built-in picture exists: ".png" is appended unless the name
// ends so (any case); a locale with a code asks for the resource in that
// language (else the file of that name beside the program), the default
// locale for "resource:///" and the name.
bool resourceImageExists(const zemCore::cString& name, const zemCore::cLocale& locale);
// The same in the display language: the default locale while the
// application's language is the system's, else the application's.
bool resourceImageExists(const zemCore::cString& name);
std::unique_ptr<cImage> loadResourceImage(const zemCore::cString& name);
// The "-2x" variant when it exists (is2x tells), else the picture itself.
std::unique_ptr<cImage> loadResourceImagePreferring2x(const zemCore::cString& name, bool& is2x);
// As above; the "-2x" name is looked for in the default locale and the
// chosen one loaded in the locale given.
std::unique_ptr<cImage> loadResourceImagePreferring2x(const zemCore::cString& name, bool& is2x,
                                                      const zemCore::cLocale& locale);

// The codec is chosen from name; out is closed at the end.
void writeImageToStream(const cImage& image, zemIO::cOutputStream& out, const zemCore::cString& name,
                        int writeOptions);
// The picture is encoded first and then replaces the file at once (a new
// file in the same folder renamed over it), so a failed save never leaves
// a truncated picture behind. Missing folders are made. Throws
// cOutputStreamException "Can not open file for write: " and the path when
// the file cannot be written.
void writeImageToPath(const cImage& image, const zemCore::cString& path, int writeOptions);
void writeImageToFile(const cImage& image, const zemIO::cFile& file, int writeOptions);

// A 0 × 0 BGR 8-bit picture for the codecs that read into a given image.
std::unique_ptr<cImage> newEmptyImage(RowOrder rowOrder);

}  // namespace zemImaging
