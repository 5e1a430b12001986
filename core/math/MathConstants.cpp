/*
 * Creates the identity on the first call; C++ makes this initialisation thread-safe.
 */
#include "core/math/MathConstants.h"

namespace zemMath {

const RigidBodyTransformT<float>& identityRigidBodyTransform() {
    static const RigidBodyTransformT<float> identity;
    return identity;
}

}  // namespace zemMath
