#pragma once

#include "core/EventBase.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

#include <cmath>
#include <type_traits>

namespace zemMath {

// A pose: a rotation followed by a translation, with an event that announces
// every real change. Pins, planes, model transforms, cameras and the saved
// state keep their placement in one. A value owned by its holder and used on
// one thread at a time; copies never carry listeners.
//
// Space arguments: ParentSpace (1) gives an offset or rotation in the
// parent's coordinates, any other value in the transform's own.
template <typename T>
class RigidBodyTransformT {
    static_assert(std::is_same_v<T, float>, "the rotation and matrix types are single precision");

public:
    static constexpr int LocalSpace = 0;
    static constexpr int ParentSpace = 1;

    RigidBodyTransformT() = default;
    // Stores both as given, without normalising the rotation.
    RigidBodyTransformT(const Vector3<T>& translation, const Quaternion& rotation)
        : translation(translation), rotation(rotation) {}
    RigidBodyTransformT(const RigidBodyTransformT& other)
        : translation(other.translation), rotation(other.rotation), tolerance(other.tolerance) {}
    // Copies translation, rotation and tolerance; the listeners stay and
    // nothing fires.
    RigidBodyTransformT& operator=(const RigidBodyTransformT& other) = default;

    virtual ~RigidBodyTransformT() = default;

    virtual void setIdentity() {
        setTranslation(ZeroVector);
        setRotation(IdentityRotation);
    }

    virtual void setTranslation(T x, T y, T z) { setTranslation(Vector3<T>(x, y, z)); }

    // Ignores a move of at most the tolerance on every axis; a component that
    // is not a number always counts as a change.
    virtual void setTranslation(const Vector3<T>& t) {
        if (std::abs(translation.x - t.x) <= tolerance && std::abs(translation.y - t.y) <= tolerance &&
            std::abs(translation.z - t.z) <= tolerance)
            return;
        translation = t;
        changed.fire(this);
    }

    virtual void setRotation(T angle, const Vector3<T>& axis) { setRotation(Quaternion::fromAxisAngle(angle, axis)); }

    // Ignores an equivalent rotation (the same one negated or scaled included).
    virtual void setRotation(const Quaternion& q) {
        if (Quaternion::isEquivalent(rotation, q)) return;
        rotation = q;
        changed.fire(this);
    }

    virtual void translate(const Vector3<T>& offset, int space) {
        if (space == ParentSpace)
            setTranslation(translation + offset);
        else
            setTranslation(translation + rotation.rotate(offset));
    }

    virtual void rotate(const Quaternion& q, int space) {
        if (space == ParentSpace)
            setRotation(q * rotation);
        else
            setRotation(rotation * q);
    }

    // Turns the pose about a fixed point, given in the parent's coordinates
    // for ParentSpace and in the transform's own otherwise.
    virtual void rotateAbout(const Vector3<T>& point, const Quaternion& q, int space) {
        if (space == ParentSpace) {
            setTranslation(point + q.rotate(translation - point));
            setRotation(q * rotation);
        } else {
            setTranslation(translation + rotation.rotate(point - q.rotate(point)));
            setRotation(rotation * q);
        }
    }

    virtual void invert() {
        rotation.invert();
        translation = rotation.rotate(-translation);
        changed.fire(this);
    }

    virtual Matrix4 toMatrix() const { return Matrix4::fromLinearAndTranslation(rotation.toMatrix3(), translation); }

    // Takes the translation column and the rotation of the upper-left 3x3,
    // through the setters.
    virtual void setFromMatrix(const Matrix4& m) {
        setTranslation(m.m[3], m.m[7], m.m[11]);
        setRotation(Quaternion::fromMatrix(m));
    }

    virtual void transformVector(const Vector3<T>& v, Vector3<T>& out) const { out = rotation.rotate(v); }

    virtual void transformPoint(const Vector3<T>& p, Vector3<T>& out) const { out = rotation.rotate(p) + translation; }

    virtual Vector3<T> transformVector(const Vector3<T>& v) const {
        Vector3<T> out;
        transformVector(v, out);
        return out;
    }

    virtual Vector3<T> transformPoint(const Vector3<T>& p) const {
        Vector3<T> out;
        transformVector(p, out);
        return out + translation;
    }

    // Translations within the tolerance on every axis and equivalent rotations.
    bool isEqual(const RigidBodyTransformT& other, T tolerance) const {
        return translation.equalsWithin(other.translation, tolerance) &&
               Quaternion::isEquivalent(rotation, other.rotation);
    }

    // This after other; the product has tolerance 0 and no listeners.
    RigidBodyTransformT multiply(const RigidBodyTransformT& other) const {
        return RigidBodyTransformT(rotation.rotate(other.translation) + translation, rotation * other.rotation);
    }

    RigidBodyTransformT inverse() const {
        RigidBodyTransformT result(*this);
        result.invert();
        return result;
    }

    const Vector3<T>& getTranslation() const { return translation; }
    const Quaternion& getRotation() const { return rotation; }
    T getTolerance() const { return tolerance; }
    void setTolerance(T value) { tolerance = value; }

    // Fired with the transform's own address after each change.
    zemCore::EventBase<const RigidBodyTransformT*> changed;

protected:
    Vector3<T> translation;
    Quaternion rotation;
    T tolerance = 0;
};

}  // namespace zemMath
