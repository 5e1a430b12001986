#pragma once

#include "core/cVersion.h"
#include "core/text/cString.h"

namespace zemImaging {

using zemCore::cString;
using zemCore::cVersion;

// Names a dataset throughout the program: its identifier text and its
// version. States, bookmarks and the dataset list store it; the dataset
// manager finds the loaded dataset for one. A plain value; one thread at a
// time.
class cDatasetReference {
public:
    cDatasetReference();
    cDatasetReference(const cString& identifier, const cVersion& version);
    cDatasetReference(const cDatasetReference& other);
    cDatasetReference& operator=(const cDatasetReference& other);
    virtual ~cDatasetReference();

    // Neither an identifier nor a version component.
    virtual bool isEmpty() const;

    // Given this reference's own version object, leaves the version as it is.
    void set(const cString& identifier, const cVersion& version);
    cString getIdentifier() const { return mIdentifier; }
    cVersion getVersion() const { return mVersion; }

private:
    cString mIdentifier;
    cVersion mVersion;
};

}  // namespace zemImaging
