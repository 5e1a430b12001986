#include "ui/overlay/table/IndexPath.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace zemUI {

const IndexPath IndexPath::rootPath(std::numeric_limits<std::uint64_t>::max());

IndexPath::IndexPath(std::uint64_t index) { reserve(1)[0] = index; }

IndexPath::IndexPath(const IndexPath& parent, std::uint64_t childIndex) {
    const std::uint64_t parentCount = parent == rootPath ? 0 : parent.mCount;
    const std::uint64_t* from = parent.indices();
    std::uint64_t* to = reserve(parentCount + 1);
    std::copy_n(from, parentCount, to);
    to[parentCount] = childIndex;
}

IndexPath::IndexPath(const IndexPath& other) { copyIndices(other.indices(), other.mCount); }

IndexPath& IndexPath::operator=(const IndexPath& other) {
    if (this != &other) copyIndices(other.indices(), other.mCount);
    return *this;
}

IndexPath::IndexPath(IndexPath&& other) noexcept
    : mIndices(std::move(other.mIndices)), mCount(std::exchange(other.mCount, 0)) {
    std::copy_n(other.mInline, kInlineIndices, mInline);
}

IndexPath& IndexPath::operator=(IndexPath&& other) noexcept {
    if (this != &other) {
        mIndices = std::move(other.mIndices);
        std::copy_n(other.mInline, kInlineIndices, mInline);
        mCount = std::exchange(other.mCount, 0);
    }
    return *this;
}

std::uint64_t* IndexPath::reserve(std::uint64_t count) {
    mCount = count;
    if (count <= kInlineIndices) {
        mIndices.reset();
        return mInline;
    }
    mIndices = std::make_unique<std::uint64_t[]>(count);
    return mIndices.get();
}

void IndexPath::copyIndices(const std::uint64_t* from, std::uint64_t count) {
    if (count <= kInlineIndices) {
        // The source may be this path's own inline indices.
        std::uint64_t copy[kInlineIndices] = {0, 0};
        std::copy_n(from, count, copy);
        std::copy_n(copy, kInlineIndices, reserve(count));
        return;
    }
    auto copy = std::make_unique<std::uint64_t[]>(count);
    std::copy_n(from, count, copy.get());
    mIndices = std::move(copy);
    mCount = count;
}

std::uint64_t IndexPath::at(std::uint64_t position) const {
    if (position >= mCount) throw std::out_of_range("Index out of range");
    return indices()[position];
}

IndexPath::operator std::size_t() const {
    if (mCount == 0) throw zemCore::cExceptionBase("IndexPath::operator size_t - indices are null");
    return indices()[0];
}

std::uint64_t IndexPath::back() const {
    if (mCount == 0) throw zemCore::cExceptionBase("IndexPath::back - no indices");
    return indices()[mCount - 1];
}

bool operator==(const IndexPath& a, const IndexPath& b) {
    return a.mCount == b.mCount && std::equal(a.indices(), a.indices() + a.mCount, b.indices());
}

bool operator<(const IndexPath& a, const IndexPath& b) {
    if (a.mCount != b.mCount) return a.mCount < b.mCount;
    return std::lexicographical_compare(a.indices(), a.indices() + a.mCount, b.indices(), b.indices() + b.mCount);
}

}  // namespace zemUI
