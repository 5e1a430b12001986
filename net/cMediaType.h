#pragma once

#include "core/text/cString.h"
#include "core/cVersion.h"

namespace zemNetworking {

// The top-level kinds of media types; Any is the "*" of Accept headers.
enum class MediaTypeKind { Any, Application, Audio, Font, Image, Message, Model, Multipart, Text, Video };

// "application", "text", ..., "*" for Any.
zemCore::cString mediaTypeKindName(MediaTypeKind kind);

// A media type as requests state it in Accept and Content-Type headers: a
// top-level kind, a subtype, the version a service's API is asked for, and
// the quality (0 to 1) of an Accept entry. A plain value; one thread at a
// time.
class cMediaType {
public:
    // application/octet-stream, no version, quality 1.
    cMediaType();
    cMediaType(MediaTypeKind kind, const zemCore::cString& subtype);
    cMediaType(MediaTypeKind kind, const zemCore::cString& subtype, const zemCore::cVersion& version,
               double quality = 1.0);

    MediaTypeKind getKind() const { return mKind; }
    const zemCore::cString& getSubtype() const { return mSubtype; }
    const zemCore::cVersion& getVersion() const { return mVersion; }
    double getQuality() const { return mQuality; }

    // Type "/" subtype, then "; version=" and the version when it has
    // components, then "; q=" and the quality with one decimal when it is
    // not 1 ("application/json; version=2.1; q=0.5"), in the "C" number
    // conventions whatever the locale.
    zemCore::cString toString() const;

private:
    MediaTypeKind mKind = MediaTypeKind::Application;
    zemCore::cString mSubtype;
    zemCore::cVersion mVersion;
    double mQuality = 1.0;
};

}  // namespace zemNetworking
