#include "core/math/integrateSplineLength.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zemMath {

namespace {

// Gauss-Kronrod 7-15: the Kronrod abscissae on [0, 1] (the odd ones, counted
// from 1, are the 7-point Gauss nodes) with their weights, and the Gauss weights.
constexpr double KronrodNodes[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                    0.207784955007898467600689403773245, 0.0};
constexpr double KronrodWeights[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                      0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                      0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                      0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double GaussWeights[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// Splitting stops here even when the tolerance is not met (a kink or noise
// in the integrand); 15 evaluations per piece keeps the worst case bounded.
constexpr int MaxPieces = 512;

struct sPiece {
    double from;
    double to;
    double value;
    double error;
};

sPiece integratePiece(const std::function<float(float)>& speed, double from, double to) {
    const double centre = 0.5 * (from + to);
    const double halfWidth = 0.5 * (to - from);
    const auto at = [&](double x) { return static_cast<double>(speed(static_cast<float>(x))); };
    const double middle = at(centre);
    double kronrod = KronrodWeights[7] * middle;
    double gauss = GaussWeights[3] * middle;
    for (int i = 0; i < 7; ++i) {
        const double offset = halfWidth * KronrodNodes[i];
        const double pair = at(centre - offset) + at(centre + offset);
        kronrod += KronrodWeights[i] * pair;
        if (i % 2 == 1) gauss += GaussWeights[i / 2] * pair;
    }
    return {from, to, kronrod * halfWidth, std::abs((kronrod - gauss) * halfWidth)};
}

}  // namespace

float integrateSplineLength(const std::function<float(float)>& speed, float from, float to, float tolerance) {
    if (from == to) return 0.0f;
    // A max-heap on the error: the worst piece is split first.
    const auto byError = [](const sPiece& a, const sPiece& b) { return a.error < b.error; };
    std::vector<sPiece> pieces{integratePiece(speed, from, to)};
    double value = pieces.front().value;
    double error = pieces.front().error;
    const double requested = std::isnan(tolerance) ? 0.0 : static_cast<double>(tolerance);
    while (static_cast<int>(pieces.size()) < MaxPieces) {
        const double floor = 8.0 * std::numeric_limits<float>::epsilon() * std::abs(value);
        // Also ends on an error that is not a number.
        if (!(error > std::max(requested, floor))) break;
        std::pop_heap(pieces.begin(), pieces.end(), byError);
        const sPiece worst = pieces.back();
        pieces.pop_back();
        const double middle = 0.5 * (worst.from + worst.to);
        const sPiece left = integratePiece(speed, worst.from, middle);
        const sPiece right = integratePiece(speed, middle, worst.to);
        value += left.value + right.value - worst.value;
        error += left.error + right.error - worst.error;
        pieces.push_back(left);
        std::push_heap(pieces.begin(), pieces.end(), byError);
        pieces.push_back(right);
        std::push_heap(pieces.begin(), pieces.end(), byError);
    }
    return static_cast<float>(value);
}

}  // namespace zemMath
