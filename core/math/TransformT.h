#pragma once

#include "core/math/Matrix3.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zemMath {

// Which of rotation and scale acts first on a point; see TransformT.
enum class OperationsOrder : std::int32_t {
    RotateScale = 0,
    ScaleRotate = 1,
};

// A rigid pose extended by a centre, a per-axis scale, the orientation of the
// scale axes and the order in which rotation and scale act. With R the
// rotation, c the centre, T the translation and K = SO·S·SO⁻¹ (S the diagonal
// scale, SO the scale orientation):
//   ScaleRotate: p' = R·K·(p - c) + c + T (scale and rotate about the centre)
//   RotateScale: p' = K·(R·(p - c) + c) + T (rotate about the centre, then
//                scale about the origin)
// and a vector maps through the linear part alone. The scene graph's transform
// node and the slice-image events are built on it. Same ownership and thread
// rules as the rigid pose.
template <typename T>
class TransformT : public RigidBodyTransformT<T> {
    using Base = RigidBodyTransformT<T>;

public:
    using Base::setRotation;
    using Base::transformVector;

    TransformT() = default;
    // Every field including the cached identity facts; no listeners.
    TransformT(const TransformT& other)
        : Base(other),
          operationsOrder(other.operationsOrder),
          center(other.center),
          scaleFactor(other.scaleFactor),
          scaleOrientation(other.scaleOrientation),
          rotationIsIdentity(other.rotationIsIdentity),
          scaleIsOne(other.scaleIsOne),
          scaleOrientationIsIdentity(other.scaleOrientationIsIdentity) {}
    // The rigid pose with unit scale and no centre.
    explicit TransformT(const Base& rigid) {
        setRotation(rigid.getRotation());
        this->setTranslation(rigid.getTranslation());
    }

    // Goes through the setters, so the target's listeners hear each real
    // change and its tolerance stays. The order is copied first and silently.
    TransformT& operator=(const TransformT& other) {
        operationsOrder = other.operationsOrder;
        setScaleFactor(other.scaleFactor);
        setCenter(other.center);
        setScaleOrientation(other.scaleOrientation);
        this->setTranslation(other.translation);
        setRotation(other.rotation);
        return *this;
    }

    ~TransformT() override = default;

    void setIdentity() override {
        this->setTranslation(T(0), T(0), T(0));
        setRotation(IdentityRotation);
        setScaleFactor(Vector3<T>(1, 1, 1));
        setCenter(ZeroVector);
        setScaleOrientation(IdentityRotation);
    }

    void setRotation(const Quaternion& q) override {
        if (Quaternion::isEquivalent(this->rotation, q)) return;
        this->rotation = q;
        rotationIsIdentity = isIdentity(q);
        this->changed.fire(this);
    }

    // Makes this the exact inverse mapping with the centre at the origin and
    // the same order of operations, and announces it once.
    void invert() override {
        const Vector3<T> t = transformPoint(ZeroVector);
        center = ZeroVector;
        Quaternion inverseRotation = this->rotation;
        inverseRotation.invert();
        if (scaleIsOne) {
            this->rotation = inverseRotation;
            rotationIsIdentity = isIdentity(inverseRotation);
            this->translation = inverseRotation.rotate(-t);
        } else {
            // The scale axes as the inverse sees them: K⁻¹ = SO·S⁻¹·SO⁻¹ must
            // end up on the same side of the inverted rotation. Stored
            // directly, so listeners never see a half-inverted transform.
            scaleOrientation = operationsOrder == OperationsOrder::RotateScale ? inverseRotation * scaleOrientation
                                                                              : this->rotation * scaleOrientation;
            scaleOrientationIsIdentity = isIdentity(scaleOrientation);
            this->rotation = inverseRotation;
            rotationIsIdentity = isIdentity(inverseRotation);
            scaleFactor = Vector3<T>(T(1) / scaleFactor.x, T(1) / scaleFactor.y, T(1) / scaleFactor.z);
            scaleIsOne = isOne(scaleFactor);
            transformVector(-t, this->translation);
        }
        this->changed.fire(this);
    }

    // The full mapping, without the identity shortcuts.
    Matrix4 toMatrix() const override {
        const Matrix3 r = this->rotation.toMatrix3();
        const Matrix3 k = scaleMatrix();
        if (operationsOrder == OperationsOrder::RotateScale) {
            const Matrix3 linear = k * r;
            return Matrix4::fromLinearAndTranslation(linear, this->translation + k * (center - r * center));
        }
        const Matrix3 linear = r * k;
        return Matrix4::fromLinearAndTranslation(linear, this->translation + center - linear * center);
    }

    // Keeps the translation and the rotation of the matrix; any scale in it
    // is dropped (unit scale, no centre, no scale orientation).
    void setFromMatrix(const Matrix4& m) override {
        Base::setFromMatrix(m);
        setCenter(ZeroVector);
        setScaleFactor(Vector3<T>(1, 1, 1));
        setScaleOrientation(0, ZeroVector);
    }

    void transformVector(const Vector3<T>& v, Vector3<T>& out) const override {
        if (scaleIsOne) {
            out = rotationIsIdentity ? v : this->rotation.rotate(v);
        } else if (operationsOrder == OperationsOrder::RotateScale) {
            out = scale(rotationIsIdentity ? v : this->rotation.rotate(v));
        } else {
            out = scale(v);
            if (!rotationIsIdentity) out = this->rotation.rotate(out);
        }
    }

    void transformPoint(const Vector3<T>& p, Vector3<T>& out) const override {
        if (scaleIsOne) {
            out = rotationIsIdentity ? p + this->translation
                                     : this->rotation.rotate(p - center) + center + this->translation;
        } else if (operationsOrder == OperationsOrder::RotateScale) {
            out = scale(rotationIsIdentity ? p : this->rotation.rotate(p - center) + center) + this->translation;
        } else {
            out = scale(p - center);
            if (!rotationIsIdentity) out = this->rotation.rotate(out);
            out = out + center + this->translation;
        }
    }

    Vector3<T> transformPoint(const Vector3<T>& p) const override {
        Vector3<T> out;
        transformPoint(p, out);
        return out;
    }

    // Stores the centre and announces nothing.
    virtual void setCenter(const Vector3<T>& c) { center = c; }

    // Ignores a change of at most 2^-23 on every axis.
    virtual void setScaleFactor(const Vector3<T>& s) {
        if (std::abs(scaleFactor.x - s.x) <= Epsilon && std::abs(scaleFactor.y - s.y) <= Epsilon &&
            std::abs(scaleFactor.z - s.z) <= Epsilon)
            return;
        scaleFactor = s;
        scaleIsOne = isOne(s);
        this->changed.fire(this);
    }

    virtual void setScaleOrientation(T angle, const Vector3<T>& axis) {
        setScaleOrientation(Quaternion::fromAxisAngle(angle, axis));
    }

    // Ignores an equivalent orientation.
    virtual void setScaleOrientation(const Quaternion& q) {
        if (Quaternion::isEquivalent(scaleOrientation, q)) return;
        scaleOrientation = q;
        scaleOrientationIsIdentity = isIdentity(q);
        this->changed.fire(this);
    }

    // This after other: translation through both, rotations multiplied, scales
    // multiplied per axis; centre, scale orientation and order stay at their
    // defaults. Exact for transforms without centre and scale orientation
    // whose scales are uniform.
    virtual TransformT multiply(const TransformT& other) const {
        TransformT result;
        result.setTranslation(transformPoint(other.transformPoint(ZeroVector)));
        result.setRotation(this->rotation * other.rotation);
        result.setScaleFactor(Vector3<T>(scaleFactor.x * other.scaleFactor.x, scaleFactor.y * other.scaleFactor.y,
                                         scaleFactor.z * other.scaleFactor.z));
        return result;
    }

    // Other after this.
    virtual TransformT premultiply(const TransformT& other) const { return other.multiply(*this); }

    TransformT inverse() const {
        TransformT result(*this);
        result.invert();
        return result;
    }

    OperationsOrder getOperationsOrder() const { return operationsOrder; }
    // Stored as it is, without an announcement.
    void setOperationsOrder(OperationsOrder order) { operationsOrder = order; }
    const Vector3<T>& getCenter() const { return center; }
    const Vector3<T>& getScaleFactor() const { return scaleFactor; }
    const Quaternion& getScaleOrientation() const { return scaleOrientation; }

    bool isRotationIdentity() const { return rotationIsIdentity; }
    bool isScaleOne() const { return scaleIsOne; }
    bool isScaleOrientationIdentity() const { return scaleOrientationIsIdentity; }

protected:
    static constexpr T Epsilon = std::numeric_limits<float>::epsilon();

    // Identity within float precision: w alone would also pass rotations of up
    // to about 1e-3 radians, which the shortcuts would then drop.
    static bool isIdentity(const Quaternion& q) {
        return std::abs(q.w - 1.0f) < Epsilon && std::abs(q.x) < Epsilon && std::abs(q.y) < Epsilon &&
               std::abs(q.z) < Epsilon;
    }
    static bool isOne(const Vector3<T>& s) {
        return std::abs(s.x - 1) <= Epsilon && std::abs(s.y - 1) <= Epsilon && std::abs(s.z - 1) <= Epsilon;
    }

    // K·v, the scale along the scale axes.
    Vector3<T> scale(const Vector3<T>& v) const {
        if (scaleOrientationIsIdentity)
            return Vector3<T>(v.x * scaleFactor.x, v.y * scaleFactor.y, v.z * scaleFactor.z);
        const Quaternion& so = scaleOrientation;
        const Vector3<T> local = Quaternion(-so.x, -so.y, -so.z, so.w).rotate(v);
        return so.rotate(Vector3<T>(local.x * scaleFactor.x, local.y * scaleFactor.y, local.z * scaleFactor.z));
    }

    // K as a matrix: SO·S·SO^T, SO orthonormal.
    Matrix3 scaleMatrix() const {
        const Matrix3 so = scaleOrientation.toMatrix3();
        const float s[3] = {scaleFactor.x, scaleFactor.y, scaleFactor.z};
        Matrix3 k;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                k(i, j) = so(i, 0) * s[0] * so(j, 0) + so(i, 1) * s[1] * so(j, 1) + so(i, 2) * s[2] * so(j, 2);
        return k;
    }

    OperationsOrder operationsOrder = OperationsOrder::RotateScale;
    Vector3<T> center;
    Vector3<T> scaleFactor{1, 1, 1};
    Quaternion scaleOrientation;
    bool rotationIsIdentity = true;
    bool scaleIsOne = true;
    bool scaleOrientationIsIdentity = true;
};

}  // namespace zemMath
