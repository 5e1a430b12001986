#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemUI {

// Names one row of a table data source: one index in a flat list, the chain
// of child indices from the top level down in a tree. Every copy owns its
// own indices: paths of up to two indices (every row of a list, the two top
// levels of a tree) hold them in place, longer ones in an array of exactly
// their count, so that a tree of many items costs one allocation per path
// at most.
// Ordered by count first, then by the first differing index, so an ordered
// set of paths lists shallower rows before deeper ones.
class IndexPath {
public:
    // The parent of a tree's top level: one index with all bits set. Its
    // children are one-index paths, and it sorts after every other
    // one-index path.
    static const IndexPath rootPath;

    // The empty path; a different value from rootPath.
    IndexPath() = default;
    explicit IndexPath(std::uint64_t index);
    // The parent's indices followed by the child index; the child of rootPath
    // (and of the empty path) has just the child index.
    IndexPath(const IndexPath& parent, std::uint64_t childIndex);
    IndexPath(const IndexPath& other);
    IndexPath& operator=(const IndexPath& other);
    // The other path is left empty.
    IndexPath(IndexPath&& other) noexcept;
    IndexPath& operator=(IndexPath&& other) noexcept;
    virtual ~IndexPath() = default;

    std::uint64_t getCount() const { return mCount; }
    // Throws std::out_of_range "Index out of range" at or past the count.
    std::uint64_t at(std::uint64_t position) const;
    // The first index, the row of a one-index path; throws cExceptionBase
    // for the empty path.
    explicit operator std::size_t() const;
    // Throws cExceptionBase for the empty path.
    std::uint64_t back() const;

    friend bool operator==(const IndexPath& a, const IndexPath& b);
    friend bool operator<(const IndexPath& a, const IndexPath& b);

private:
    static constexpr std::uint64_t kInlineIndices = 2;

    const std::uint64_t* indices() const { return mCount > kInlineIndices ? mIndices.get() : mInline; }
    // Room for count indices, dropping the old ones; count is stored.
    std::uint64_t* reserve(std::uint64_t count);
    void copyIndices(const std::uint64_t* indices, std::uint64_t count);

    std::unique_ptr<std::uint64_t[]> mIndices;
    std::uint64_t mInline[kInlineIndices] = {0, 0};
    std::uint64_t mCount = 0;
};

bool operator==(const IndexPath& a, const IndexPath& b);
bool operator<(const IndexPath& a, const IndexPath& b);

}  // namespace zemUI
