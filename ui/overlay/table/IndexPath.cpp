#include "ui/overlay/table/IndexPath.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zemUI {

const IndexPath IndexPath::rootPath(std::numeric_limits<std::uint64_t>::max());

IndexPath::IndexPath(std::uint64_t index) : mIndices(std::make_unique<std::uint64_t[]>(1)), mCount(1) {
    mIndices[0] = index;
}

IndexPath::IndexPath(const IndexPath& parent, std::uint64_t childIndex) {
    const std::uint64_t parentCount = parent == rootPath ? 0 : parent.mCount;
    mIndices = std::make_unique<std::uint64_t[]>(parentCount + 1);
    std::copy_n(parent.mIndices.get(), parentCount, mIndices.get());
    mIndices[parentCount] = childIndex;
    mCount = parentCount + 1;
}

IndexPath::IndexPath(const IndexPath& other) { copyIndices(other.mIndices.get(), other.mCount); }

IndexPath& IndexPath::operator=(const IndexPath& other) {
    if (this != &other) copyIndices(other.mIndices.get(), other.mCount);
    return *this;
}

void IndexPath::copyIndices(const std::uint64_t* indices, std::uint64_t count) {
    std::unique_ptr<std::uint64_t[]> copy;
    if (count > 0) {
        copy = std::make_unique<std::uint64_t[]>(count);
        std::copy_n(indices, count, copy.get());
    }
    mIndices = std::move(copy);
    mCount = count;
}

std::uint64_t IndexPath::at(std::uint64_t position) const {
    if (position >= mCount) throw std::out_of_range("Index out of range");
    return mIndices[position];
}

IndexPath::operator std::size_t() const {
    if (mCount == 0) throw zemCore::cExceptionBase("IndexPath::operator size_t - indices are null");
    return mIndices[0];
}

std::uint64_t IndexPath::back() const {
    if (mCount == 0) throw zemCore::cExceptionBase("IndexPath::back - no indices");
    return mIndices[mCount - 1];
}

bool operator==(const IndexPath& a, const IndexPath& b) {
    return a.mCount == b.mCount && std::equal(a.mIndices.get(), a.mIndices.get() + a.mCount, b.mIndices.get());
}

bool operator<(const IndexPath& a, const IndexPath& b) {
    if (a.mCount != b.mCount) return a.mCount < b.mCount;
    return std::lexicographical_compare(a.mIndices.get(), a.mIndices.get() + a.mCount, b.mIndices.get(),
                                        b.mIndices.get() + b.mCount);
}

}  // namespace zemUI
