// Rotation quaternion (x, y, z, w) and the conversions the rigid bodies need, in the conventions
// of the Direct3D maths library: matrices are row-major and used with row vectors (p' = p * M),
// QuaternionMultiply(out, a, b) is the rotation a followed by b, which is the Hamilton product
// b (x) a.
//
// The rigid bodies integrate their orientation as a quaternion and rebuild the matrix every
// substep, and skeletal animation blends its bone rotations with them, so every result must be
// bit-identical on every machine. Square roots are the IEEE operation; the slerp's arc cosine
// and sines come from the deterministic kernels of VZ_Maths.h, never from the C library.
// A plain value (16 bytes); any thread. Default construction leaves the components undefined.
#pragma once

#include <type_traits>

#include "foundation/VZ_Matrix.h"

namespace VZR {
struct VZ_Quaternion {
    float x, y, z, w;

    VZ_Quaternion() = default;
    constexpr VZ_Quaternion(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}

    static constexpr VZ_Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    bool operator==(const VZ_Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const VZ_Quaternion& o) const { return !(*this == o); }
};

static_assert(std::is_trivially_copyable_v<VZ_Quaternion>, "held in snapshots");
static_assert(sizeof(VZ_Quaternion) == 16, "four packed floats");

// The rotation of a pure rotation matrix (its upper 3 x 3 part). The sign of the result follows
// the branch taken (trace, or the largest diagonal element); q and -q are the same rotation.
VZ_Quaternion& QuaternionRotationMatrix(VZ_Quaternion& out, const VZ_Matrix& m);

// The rotation matrix of a quaternion (assumed unit length), translation row zero.
VZ_Matrix& MatrixRotationQuaternion(VZ_Matrix& out, const VZ_Quaternion& q);

// Rotation a followed by rotation b: the Hamilton product b (x) a. out may be a or b.
VZ_Quaternion& QuaternionMultiply(VZ_Quaternion& out, const VZ_Quaternion& a, const VZ_Quaternion& b);

// Unit length; a zero quaternion stays zero.
VZ_Quaternion& QuaternionNormalize(VZ_Quaternion& out, const VZ_Quaternion& q);

// Spherical interpolation along the shorter arc: t = 0 gives a, t = 1 the rotation b. Nearly
// equal rotations are blended linearly.
VZ_Quaternion& QuaternionSlerp(VZ_Quaternion& out, const VZ_Quaternion& a, const VZ_Quaternion& b, float t);
}  // namespace VZR
