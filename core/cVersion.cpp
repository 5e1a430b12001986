/*
 * Turns text into a list of integers and compares, joins, cuts and prints such lists. Construction
 * from text goes through parse, which splits at mSeparator, and copies carry the separator along
 * with the components. The four comparison operators all rest on compareTo, so they agree on
 * trailing zeros. subVersion and operator+ change a copy, while parse, assignment and
 * keepComponents change the object itself.
 */
#include "core/cVersion.h"

#include "core/text/cStringTokenizer.h"

#include <algorithm>

namespace zemCore {

cVersion::cVersion() : cVersion(cString()) {}

cVersion::cVersion(const cString& text) {
    // Set before parse runs, because parse splits the text at mSeparator.
    mSeparator.assign(cString("."));
    parse(text);
}

cVersion::cVersion(const cVersion& other) : mComponents(other.mComponents) {
    mSeparator.assign(other.mSeparator);
}

cVersion& cVersion::operator=(const cVersion& other) {
    mComponents = other.mComponents;
    mSeparator.assign(other.mSeparator);
    return *this;
}

void cVersion::parse(const cString& text) {
    mComponents.clear();
    cStringTokenizer tokenizer(text, mSeparator, false);
    while (tokenizer.hasMoreTokens()) mComponents.push_back(tokenizer.nextToken().parseInt(false));
}

std::int32_t cVersion::major() const {
    return mComponents.empty() ? 0 : mComponents.front();
}

bool cVersion::isEmpty() const {
    return mComponents.empty();
}

// The first differing shared component decides, as numbers and not as text, so 1.10 is above 1.9.
std::int32_t cVersion::compareTo(const cVersion& other) const {
    const std::size_t shared = std::min(mComponents.size(), other.mComponents.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (mComponents[i] < other.mComponents[i]) return -1;
        if (mComponents[i] > other.mComponents[i]) return 1;
    }
    const bool thisLonger = mComponents.size() > shared;
    const std::vector<std::int32_t>& longer = thisLonger ? mComponents : other.mComponents;
    const bool extraIsZero = std::all_of(longer.begin() + static_cast<std::ptrdiff_t>(shared), longer.end(),
                                         [](std::int32_t component) { return component == 0; });
    if (extraIsZero) return 0;
    return thisLonger ? 1 : -1;
}

bool cVersion::operator==(const cVersion& other) const {
    return compareTo(other) == 0;
}

bool cVersion::operator<=(const cVersion& other) const {
    return compareTo(other) <= 0;
}

bool cVersion::operator>=(const cVersion& other) const {
    return compareTo(other) >= 0;
}

bool cVersion::operator>(const cVersion& other) const {
    return compareTo(other) > 0;
}

cVersion cVersion::operator+(const cVersion& other) const {
    cVersion sum(*this);
    sum.mComponents.insert(sum.mComponents.end(), other.mComponents.begin(), other.mComponents.end());
    return sum;
}

void cVersion::keepComponents(std::uint64_t first, std::uint64_t last) {
    const std::uint64_t count = mComponents.size();
    // Without components "the last one" wraps back to LastComponent, which
    // then pads nothing below.
    if (last == LastComponent) last = count - 1;
    if (last >= first && first < count && last < count) {
        mComponents.erase(mComponents.begin() + static_cast<std::ptrdiff_t>(last + 1), mComponents.end());
        mComponents.erase(mComponents.begin(), mComponents.begin() + static_cast<std::ptrdiff_t>(first));
    } else if (last >= count) {
        while (mComponents.size() < last + 1) mComponents.push_back(0);
    }
}

cVersion cVersion::subVersion(std::uint64_t first, std::uint64_t last) const {
    cVersion part(*this);
    part.keepComponents(first, last);
    return part;
}

cString cVersion::toString(std::uint64_t minimumCount) const {
    cString text;
    for (std::size_t i = 0; i < mComponents.size(); ++i) {
        if (i > 0) text += mSeparator;
        text += cString(mComponents[i]);
    }
    for (std::uint64_t written = mComponents.size(); written < minimumCount; ++written) {
        text += mSeparator;
        text += "0";
    }
    return text;
}

}  // namespace zemCore
