#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <vector>

namespace zemCore {

// A dotted version number (application, dataset, file-format and state
// versions): integer components, most significant first, possibly none.
// Missing trailing components count as 0 in comparisons, so 1.2 equals
// 1.2.0.0. A plain value; one thread at a time.
class cVersion {
public:
    // For keepComponents and subVersion: up to the last component.
    static constexpr std::uint64_t LastComponent = ~std::uint64_t(0);

    // No components.
    cVersion();
    // Parsed with the separator ".".
    explicit cVersion(const cString& text);
    cVersion(const cVersion& other);
    cVersion& operator=(const cVersion& other);
    virtual ~cVersion() = default;

    // Replaces the components by the numbers between separators; runs of
    // separators count as one, a token is read as its leading decimal
    // integer ("2b" gives 2, "beta" gives 0).
    void parse(const cString& text);

    // The first component, 0 without components.
    std::int32_t major() const;
    bool isEmpty() const;

    // -1, 0 or 1.
    std::int32_t compareTo(const cVersion& other) const;
    bool operator==(const cVersion& other) const;
    bool operator<=(const cVersion& other) const;
    bool operator>=(const cVersion& other) const;
    bool operator>(const cVersion& other) const;

    // This version's components, then other's, with this separator.
    cVersion operator+(const cVersion& other) const;

    // Keeps the components first to last (LastComponent: to the end). A last
    // beyond the components instead pads with zeros up to last + 1 components
    // and keeps them all; any other range leaves the version as it is.
    void keepComponents(std::uint64_t first, std::uint64_t last);
    cVersion subVersion(std::uint64_t first, std::uint64_t last) const;

    // The components joined by the separator, padded with "0" components up
    // to minimumCount: "1.2" at 3 gives "1.2.0", the empty version at 2 ".0.0".
    cString toString(std::uint64_t minimumCount) const;

private:
    std::vector<std::int32_t> mComponents;
    cString mSeparator;
};

}  // namespace zemCore
