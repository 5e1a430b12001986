#pragma once

namespace zemUtilities {

// The root of filters, which decide item by item what a walk or a chooser
// keeps. Held by shared pointers.
class cFilterBase {
public:
    virtual ~cFilterBase() = default;
};

// A filter over items of one type. accept must not change the filter: one
// filter may serve several walks.
template <typename T>
class cFilter : public cFilterBase {
public:
    virtual bool accept(const T& item) const = 0;
};

}  // namespace zemUtilities
