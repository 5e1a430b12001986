/*
 * Pairs a dataset identifier with a version; assignment and the two-argument constructor both
 * write through set, while the copy constructor copies the members directly.
 */
#include "volume/cDatasetReference.h"

namespace zemImaging {

cDatasetReference::cDatasetReference() = default;

cDatasetReference::cDatasetReference(const cString& identifier, const cVersion& version) {
    set(identifier, version);
}

cDatasetReference::cDatasetReference(const cDatasetReference& other)
    : mIdentifier(other.mIdentifier), mVersion(other.mVersion) {}

cDatasetReference& cDatasetReference::operator=(const cDatasetReference& other) {
    // Copies first: the other may be this reference.
    const cString identifier = other.mIdentifier;
    const cVersion version = other.mVersion;
    set(identifier, version);
    return *this;
}

cDatasetReference::~cDatasetReference() = default;

// Both parts must be empty: an identifier without a version still counts as a reference.
bool cDatasetReference::isEmpty() const {
    return mIdentifier.isEmpty() && mVersion.isEmpty();
}

void cDatasetReference::set(const cString& identifier, const cVersion& version) {
    mIdentifier = identifier;
    // A caller may pass this object's own version to change only the identifier; self-assignment
    // is then skipped.
    if (&version != &mVersion)
        mVersion = version;
}

}  // namespace zemImaging
