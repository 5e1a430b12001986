#pragma once

#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"

namespace zemMath {

// Colours, sizes and directions that many owners start from. Each is
// constant-initialised, so it holds its value before any constructor of any
// translation unit runs, and read-only, so any thread may use it. The suffix
// names the component type: f float (0 to 1), ub unsigned char (0 to 255),
// i int.

inline constexpr Color4<float> TransparentColor4f{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color4<float> WhiteColor4f{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color4<float> BlackColor4f{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color4<float> RedColor4f{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color4<float> GreenColor4f{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color4<float> BlueColor4f{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color4<float> MagentaColor4f{1.0f, 0.0f, 1.0f, 1.0f};

inline constexpr Color4<unsigned char> TransparentColor4ub{0, 0, 0, 0};
inline constexpr Color4<unsigned char> BlackColor4ub{0, 0, 0, 255};
inline constexpr Color4<unsigned char> WhiteColor4ub{255, 255, 255, 255};
inline constexpr Color4<unsigned char> RedColor4ub{255, 0, 0, 255};
inline constexpr Color4<unsigned char> YellowColor4ub{255, 255, 0, 255};
inline constexpr Color4<unsigned char> GreenColor4ub{0, 255, 0, 255};
inline constexpr Color4<unsigned char> CyanColor4ub{0, 255, 255, 255};
inline constexpr Color4<unsigned char> BlueColor4ub{0, 0, 255, 255};
inline constexpr Color4<unsigned char> MagentaColor4ub{255, 0, 255, 255};

inline constexpr Color3<float> RedColor3f{1.0f, 0.0f, 0.0f};

inline constexpr Rectangle<int> ZeroRectanglei{};
inline constexpr Rectangle<float> ZeroRectanglef{};
inline constexpr Dimension2<int> ZeroDimension2i{};
inline constexpr Point2<int> ZeroPoint2i{};

// A pin starts with these as its up and x directions. The up direction is
// the z axis negated, zero components keeping their minus sign.
inline constexpr Vector3<float> NegativeZAxis = -Vector3<float>(0.0f, 0.0f, 1.0f);
inline constexpr Vector3<float> XAxis{1.0f, 0.0f, 0.0f};

// Translation (0, 0, 0), rotation (0, 0, 0, 1), tolerance 0. Made on first
// use (its change event keeps it from being a compile-time constant); being
// const it takes no listeners, so any thread may read or copy it.
const RigidBodyTransformT<float>& identityRigidBodyTransform();

}  // namespace zemMath
