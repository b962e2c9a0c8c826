// Mesh building for the model tool: lathes (profiles turned about y), spheres, cylinders,
// cones, boxes and tubes along a path, placed by a matrix and joined into one VZ_MeshSource
// with a material and, for skinned models, the one bone each part follows. Tangent frames are
// computed from the texture coordinates.
//
// Units: metres, y up; faces wind clockwise seen from outside (Direct3D's default front).
// Texture coordinates of a part are fitted into a rectangle of the texture (UVRect), so one
// painted texture can serve a whole model. Plain functions; any thread.
#pragma once

#include <vector>

#include "foundation/VZ_Matrix.h"
#include "render/VZ_ModelSource.h"

namespace VZR::VZModel {

// Where a part's 0..1 texture coordinates land in the texture.
struct UVRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// A profile point: radius and height.
struct ProfilePoint {
    float r;
    float y;
};

// The profile turned about y in segments steps. smooth: normals shared along the profile
// (round shapes); otherwise each profile segment is its own band (hard edges). inward: faces
// and normals turned to the inside (cups, panoramas). u runs once round, v along the profile.
VZ_MeshSource Lathe(const std::vector<ProfilePoint>& profile, int segments, bool smooth, bool inward = false);
VZ_MeshSource Sphere(float radius, int rings, int segments);
VZ_MeshSource Cylinder(float radius, float height, int segments, bool caps);
VZ_MeshSource Cone(float radius, float height, int segments);
VZ_MeshSource Box(float sx, float sy, float sz);
// A round tube of the radius along the path (open ends closed by small caps).
VZ_MeshSource Tube(const std::vector<VZ_Vector3>& path, float radius, int segments);
// A flat strip facing -z (and +z on its back): columns x rows quads over width x height, from
// the origin along +x and -y.
VZ_MeshSource Sheet(float width, float height, int columns, int rows);

// One flat triangle facing the side the normal points to, with a texture coordinate per corner.
VZ_MeshSource Triangle(const VZ_Vector3 (&corners)[3], const VZ_Vector3& normal, const float (&uv)[3][2]);

// Moves the positions (and turns the normals) by the matrix.
void Transform(VZ_MeshSource& mesh, const VZ_Matrix& matrix);
// A matrix that turns +y to the direction from a to b, scales y by the distance and moves the
// origin to a: a part built along +y with height 1 then spans a to b.
VZ_Matrix Between(const VZ_Vector3& a, const VZ_Vector3& b);

// Appends part to mesh: its faces get the material, its texture coordinates the rectangle,
// and when bone >= 0 every vertex follows that bone with weight 1.
void Append(VZ_MeshSource& mesh, const VZ_MeshSource& part, WORD material, const UVRect& uv, int bone = -1);
// One tangent frame per vertex from the texture coordinates.
void ComputeTangents(VZ_MeshSource& mesh);
// Sorts the faces by material so each material is one batch.
void SortFacesByMaterial(VZ_MeshSource& mesh);

// Placing parts: a translation, a scaling, and a part moved by a matrix.
VZ_Matrix Translation(float x, float y, float z);
VZ_Matrix Scaling(float x, float y, float z);
VZ_MeshSource Placed(VZ_MeshSource part, const VZ_Matrix& matrix);

// A bone at a model-space position under its parent (at parentPosition; parent -1 for the
// root), its bind rotation the identity, so a clip's identity rotations give the bind pose.
VZ_BoneRecord MakeBone(SHORT parent, const char* name, const VZ_Vector3& position, const VZ_Vector3& parentPosition);

// Moves every vertex along its normal by offset(position) and then recomputes the normals
// from the faces, shared between vertices at one place (a sphere's seam stays smooth): lumpy
// stones and bushes from spheres.
template <class F> void Displace(VZ_MeshSource& mesh, F offset);
void RecomputeNormals(VZ_MeshSource& mesh);

template <class F> void Displace(VZ_MeshSource& mesh, F offset)
{
    for (auto& v : mesh.vertices) v.vPosition += v.vNormal * offset(v.vPosition);
    RecomputeNormals(mesh);
}

}  // namespace VZR::VZModel
