#pragma once

namespace zemMath {

// A curve evaluated at a parameter: its point and its first and second
// derivatives with respect to that parameter.
template <typename T, typename P>
class cParametricCurve {
public:
    virtual ~cParametricCurve() = default;

    virtual T valueAt(P t) const = 0;
    virtual T firstDerivativeAt(P t) const = 0;
    virtual T secondDerivativeAt(P t) const = 0;
};

}  // namespace zemMath
