#pragma once

#include "net/cHTTPMessage.h"
#include "net/cMediaType.h"

#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemNetworking {

// One named part of a form: its media type and its bytes.
struct sMultipartPart {
    zemCore::cString name;
    cMediaType type;
    std::shared_ptr<cByteBuffer> bytes;
};

// The parts of a multipart/form-data request body, in the order added, and
// the body made of them. The boundary is random and never occurs in any
// part: adding a part or making the body chooses another when a part
// contains it, so read the content type after making the body. One thread at
// a time.
class cMultipartInput {
public:
    cMultipartInput();

    // The text as UTF-8 bytes.
    void addPart(const zemCore::cString& name, const cMediaType& type, const zemCore::cString& text);
    // The buffer itself, shared: its bytes as they are when the body is made.
    // A null buffer stands for no bytes.
    void addPart(const zemCore::cString& name, const cMediaType& type, std::shared_ptr<cByteBuffer> bytes);

    const std::vector<sMultipartPart>& getParts() const { return mParts; }
    const zemCore::cString& getBoundary() const { return mBoundary; }
    // "multipart/form-data; boundary=" and the boundary: the request's
    // Content-Type value.
    zemCore::cString getContentType() const;
    // Each part as "--boundary", its Content-Disposition (form-data with the
    // name, in which '"', CR and LF are written %22, %0D and %0A) and
    // Content-Type lines, an empty line and its bytes, then the closing
    // "--boundary--"; lines end with CR LF.
    std::shared_ptr<cByteBuffer> toBody();

private:
    // Replaces the boundary by one that no part contains.
    void chooseBoundary();
    bool anyPartContains(const std::string& text) const;

    std::vector<sMultipartPart> mParts;
    zemCore::cString mBoundary;
};

}  // namespace zemNetworking
