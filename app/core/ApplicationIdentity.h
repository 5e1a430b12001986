#pragma once

#include "io/cURI.h"

#include "core/cVersion.h"
#include "core/text/cString.h"

namespace Lumivor {

// The product's identity, filled in once on first use and kept for the life
// of the process. The first call comes from the main thread while the
// desktop application is made; there is no lock.

// Fills in every value when the full name is still empty; otherwise nothing.
void ensureApplicationIdentity();

// Each fills in the identity first and answers a copy.
zemCore::cString getApplicationFullName();     // "Quillmere 6"
zemCore::cString getApplicationCompany();      // "Korvane"
zemCore::cString getApplicationIdentifier();   // "net.korvane.Quillmere"
zemCore::cVersion getApplicationVersion();     // 6.0
zemIO::cURI getSupportAddress();               // the build's LUMIVOR_SUPPORT_PAGE

}  // namespace Lumivor
