/*
 * Builds meshes from simple solids and joins them into one model. The shape functions emit
 * vertices with normals and 0..1 texture coordinates, and AddTriangle derives each face's winding
 * from those normals, so the shapes need not care about corner order. Parts are then placed with
 * Transform and merged with Append, which fits their coordinates into a texture region and
 * renumbers their indices. Tangents come last, because they depend on the final positions, normals
 * and texture coordinates and neither Transform nor Append maintains them. Indices are 16-bit,
 * which limits a mesh to 65536 vertices.
 */
#include "tools/vzmodel/VZModelMesh.h"
#include "foundation/VZ_Maths.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace VZR::VZModel {

using ModelFormat::VZ_Obj3Vertex;

namespace {

VZ_Vector3 Normalised(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}

VZ_Vector3 MeshCross(const VZ_Vector3& a, const VZ_Vector3& b)
{
    VZ_Vector3 c;
    return VZ_Vector3::Cross(c, a, b);
}

float MeshDot(const VZ_Vector3& a, const VZ_Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Adds the triangle wound so that its face looks the way its vertex normals do (clockwise seen
// from that side); a triangle without area is left out.
void AddTriangle(VZ_MeshSource& mesh, WORD a, WORD b, WORD c)
{
    const VZ_Obj3Vertex& va = mesh.vertices[a];
    const VZ_Obj3Vertex& vb = mesh.vertices[b];
    const VZ_Obj3Vertex& vc = mesh.vertices[c];
    const VZ_Vector3 face = MeshCross(vb.vPosition - va.vPosition, vc.vPosition - va.vPosition);
    // Grids that collapse to a point, as at a sphere's poles or a cone's tip, produce such
    // triangles. Only the face is dropped; its vertices stay, so index arithmetic based on the
    // vertex count still holds.
    if (face.LengthSquared() < 1e-14f) return;
    const VZ_Vector3 wanted = va.vNormal + vb.vNormal + vc.vNormal;
    // The sum of the three normals decides, so flipping the normals is enough to turn a surface
    // inside out.
    if (MeshDot(face, wanted) < 0.0f) std::swap(b, c);
    mesh.faces.push_back({{a, b, c}, 0});
}

WORD AddVertex(VZ_MeshSource& mesh, const VZ_Vector3& p, const VZ_Vector3& n, float u, float v)
{
    mesh.vertices.push_back({p, n, u, v});
    return static_cast<WORD>(mesh.vertices.size() - 1);
}

// A grid of (rows + 1) x (columns + 1) vertices from the function, two triangles per cell.
template <class Point> void Grid(VZ_MeshSource& mesh, int rows, int columns, Point point)
{
    // Taken before adding vertices, so a grid can be appended to a mesh that already has some.
    // rows and columns must be at least 1, as both are divisors below.
    const WORD base = static_cast<WORD>(mesh.vertices.size());
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j) {
            VZ_Vector3 p, n;
            point(i, j, p, n);
            AddVertex(mesh, p, n, static_cast<float>(j) / static_cast<float>(columns),
                      static_cast<float>(i) / static_cast<float>(rows));
        }
    // Vertices lie row by row. With 8 columns the stride is 9, so from base 0 the cell at row 0,
    // column 2 uses a = 2, b = 3, c = 11 and d = 12.
    const int stride = columns + 1;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const WORD a = static_cast<WORD>(base + i * stride + j), b = static_cast<WORD>(a + 1);
            const WORD c = static_cast<WORD>(a + stride), d = static_cast<WORD>(c + 1);
            AddTriangle(mesh, a, c, d);
            AddTriangle(mesh, a, d, b);
        }
}

}  // namespace

// Turns a profile of (radius, height) points around the y axis. The profile must run so that its
// outside is on the right-hand side when going up, as from bottom to top along a wall; the reverse
// order makes the normals point inwards. Smooth shares normals across profile points, while the
// other mode gives each segment its own vertices and so keeps hard edges.
VZ_MeshSource Lathe(const std::vector<ProfilePoint>& profile, int segments, bool smooth, bool inward)
{
    VZ_MeshSource mesh;
    const float side = inward ? -1.0f : 1.0f;
    // The outward normal of the profile segment k in the (r, y) plane.
    auto segmentNormal = [&](size_t k) {
        const float dr = profile[k + 1].r - profile[k].r, dy = profile[k + 1].y - profile[k].y;
        const float length = std::sqrt(dr * dr + dy * dy);
        // A wall going straight up has dr = 0 and gets (1, 0), pointing away from the axis; a step
        // outwards at constant height gets (0, -1), facing down. Two equal points have no
        // direction and fall back to (1, 0).
        return length > 0.0f ? ProfilePoint{dy / length, -dr / length} : ProfilePoint{1.0f, 0.0f};
    };
    auto ring = [&](float r, float y, ProfilePoint n, float v, int j, VZ_Vector3& p, VZ_Vector3& normal) {
        // j = segments returns to the angle of j = 0. The seam is thus doubled on purpose: one
        // copy has u = 0, the other u = 1.
        const float a = 2.0f * VZ_PI * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        p = VZ_Vector3(r * c, y, r * s);
        normal = Normalised(VZ_Vector3(n.r * c, n.y, n.r * s)) * side;
        (void)v;
    };
    // The loops below compute size() - 1 and k + 1 < size(), so a profile without a segment ends
    // here as an empty mesh.
    if (profile.size() < 2) return mesh;
    if (smooth) {
        const int rows = static_cast<int>(profile.size()) - 1;
        Grid(mesh, rows, segments, [&](int i, int j, VZ_Vector3& p, VZ_Vector3& n) {
            const size_t k = static_cast<size_t>(i);
            ProfilePoint pn{0.0f, 0.0f};
            // An inner point adds the unit normals of the segments on both sides, an end point
            // takes its single one. The sum needs no scaling here because ring normalises it.
            if (k > 0) pn = segmentNormal(k - 1);
            if (k + 1 < profile.size()) {
                const ProfilePoint next = segmentNormal(k);
                pn = k > 0 ? ProfilePoint{pn.r + next.r, pn.y + next.y} : next;
            }
            ring(profile[k].r, profile[k].y, pn, 0.0f, j, p, n);
        });
    } else {
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            const ProfilePoint pn = segmentNormal(k);
            VZ_MeshSource band;
            Grid(band, 1, segments, [&](int i, int j, VZ_Vector3& p, VZ_Vector3& n) {
                const ProfilePoint& q = profile[k + static_cast<size_t>(i)];
                ring(q.r, q.y, pn, 0.0f, j, p, n);
            });
            // v of the band along the whole profile.
            for (auto& vertex : band.vertices)
                vertex.fV = (static_cast<float>(k) + vertex.fV) / static_cast<float>(profile.size() - 1);
            Append(mesh, band, 0, UVRect{});
        }
    }
    return mesh;
}

// Centred on the origin. The profile runs from the south pole at -90 degrees to the north pole at
// +90, the order Lathe needs for outward normals.
VZ_MeshSource Sphere(float radius, int rings, int segments)
{
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = VZ_PI * static_cast<float>(i) / static_cast<float>(rings) - VZ_PI * 0.5f;
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    // The float cosine at the poles is not exactly 0; this closes both ends to a true point.
    profile.front().r = profile.back().r = 0.0f;
    return Lathe(profile, segments, true);
}

// Stands on y = 0 and reaches up to height, unlike Box and Sphere, which are centred. The caps are
// extra profile points on the axis, which Lathe turns into flat discs with their own normals.
VZ_MeshSource Cylinder(float radius, float height, int segments, bool caps)
{
    std::vector<ProfilePoint> profile;
    if (caps) profile.push_back({0.0f, 0.0f});
    profile.push_back({radius, 0.0f});
    profile.push_back({radius, height});
    if (caps) profile.push_back({0.0f, height});
    return Lathe(profile, segments, false);
}

VZ_MeshSource Cone(float radius, float height, int segments)
{
    return Lathe({{0.0f, 0.0f}, {radius, 0.0f}, {0.0f, height}}, segments, false);
}

// Each side has its own four vertices, 24 in all, so edges stay sharp and each side shows the
// whole 0..1 texture range. On the four upright sides v is 0 along the top edge, which keeps a
// picture the right way up.
VZ_MeshSource Box(float sx, float sy, float sz)
{
    VZ_MeshSource mesh;
    const VZ_Vector3 half(sx * 0.5f, sy * 0.5f, sz * 0.5f);
    const VZ_Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const VZ_Vector3& n : normals) {
        const VZ_Vector3 u = std::fabs(n.y) > 0.5f ? VZ_Vector3(1, 0, 0) : VZ_Vector3(n.z, 0, -n.x);
        const VZ_Vector3 v = MeshCross(n, u);
        auto corner = [&](float a, float b) {
            // n, u and v are perpendicular unit axes, so with a and b at ±1 every component of d
            // is ±1 and scaling by the half sizes lands on a corner.
            const VZ_Vector3 d = n + u * a + v * b;
            return VZ_Vector3(d.x * half.x, d.y * half.y, d.z * half.z);
        };
        const WORD base = static_cast<WORD>(mesh.vertices.size());
        AddVertex(mesh, corner(-1, -1), n, 0, 1);
        AddVertex(mesh, corner(-1, 1), n, 0, 0);
        AddVertex(mesh, corner(1, 1), n, 1, 0);
        AddVertex(mesh, corner(1, -1), n, 1, 1);
        AddTriangle(mesh, base, static_cast<WORD>(base + 1), static_cast<WORD>(base + 2));
        AddTriangle(mesh, base, static_cast<WORD>(base + 2), static_cast<WORD>(base + 3));
    }
    return mesh;
}

// The corners may come in either order, since the winding follows the given normal; the hut passes
// both gables in the same order with opposite normals.
VZ_MeshSource Triangle(const VZ_Vector3 (&corners)[3], const VZ_Vector3& normal, const float (&uv)[3][2])
{
    VZ_MeshSource mesh;
    for (int i = 0; i < 3; ++i) AddVertex(mesh, corners[i], normal, uv[i][0], uv[i][1]);
    AddTriangle(mesh, 0, 1, 2);
    return mesh;
}

VZ_MeshSource Tube(const std::vector<VZ_Vector3>& path, float radius, int segments)
{
    VZ_MeshSource mesh;
    if (path.size() < 2) return mesh;
    const int rows = static_cast<int>(path.size()) - 1;
    Grid(mesh, rows, segments, [&](int i, int j, VZ_Vector3& p, VZ_Vector3& n) {
        const size_t k = static_cast<size_t>(i);
        // An inner point takes its direction from the neighbours on both sides, so the ring there
        // halves the bend; the ends use their single segment. In a path of four points, point 1
        // uses path[2] - path[0] and point 3 uses path[3] - path[2].
        const VZ_Vector3 along = Normalised(path[std::min(k + 1, path.size() - 1)] - path[k > 0 ? k - 1 : 0]);
        // A reference nearly parallel to the path would give a cross product close to zero, hence
        // the switch to the x axis for steep directions.
        VZ_Vector3 side = MeshCross(along, std::fabs(along.y) > 0.9f ? VZ_Vector3(1, 0, 0) : VZ_Vector3(0, 1, 0));
        side.Normalise();
        const VZ_Vector3 up = MeshCross(side, along);
        const float a = 2.0f * VZ_PI * static_cast<float>(j) / static_cast<float>(segments);
        n = side * std::cos(a) + up * std::sin(a);
        p = path[k] + n * radius;
    });
    // A whole sphere closes each end; its inner half lies inside the tube.
    for (const VZ_Vector3& end : {path.front(), path.back()})
        Append(
            mesh,
            [&] {
                VZ_MeshSource cap = Sphere(radius, 6, segments);
                Transform(cap, [&] {
                    VZ_Matrix m;
                    return VZ_Matrix::Translation(m, end.x, end.y, end.z);
                }());
                return cap;
            }(),
            0, UVRect{});
    return mesh;
}

// Hangs from y = 0 down to -height, with x from 0 to width. Two layers in the same place face
// opposite ways, so the sheet has a front for either side.
VZ_MeshSource Sheet(float width, float height, int columns, int rows)
{
    VZ_MeshSource mesh;
    for (float side : {-1.0f, 1.0f}) {
        VZ_MeshSource face;
        Grid(face, rows, columns, [&](int i, int j, VZ_Vector3& p, VZ_Vector3& n) {
            p = VZ_Vector3(width * static_cast<float>(j) / static_cast<float>(columns),
                           -height * static_cast<float>(i) / static_cast<float>(rows), 0.0f);
            n = VZ_Vector3(0.0f, 0.0f, side);
        });
        Append(mesh, face, 0, UVRect{});
    }
    return mesh;
}

// Moves vertices only. Skin records hold copies of position and normal, so parts are to be
// transformed before Append binds them to a bone.
void Transform(VZ_MeshSource& mesh, const VZ_Matrix& matrix)
{
    VZ_Matrix inverse, normalMatrix;
    if (!VZ_Matrix::Inverse(inverse, nullptr, matrix)) VZ_Matrix::Identity(inverse);
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x doubled, the
    // direction (1, 1, 0) becomes (0.5, 1, 0). A matrix without an inverse leaves the normals'
    // directions as they were.
    VZ_Matrix::Transpose(normalMatrix, inverse);
    for (VZ_Obj3Vertex& v : mesh.vertices) {
        VZ_Vector3 p, n;
        VZ_Vector3::TransformCoord(p, v.vPosition, matrix);
        VZ_Vector3::TransformNormal(n, v.vNormal, normalMatrix);
        v.vPosition = p;
        v.vNormal = Normalised(n);
    }
    // A mirroring matrix turns the faces inside out: wind them back.
    VZ_Vector3 x(matrix(0, 0), matrix(0, 1), matrix(0, 2)), y(matrix(1, 0), matrix(1, 1), matrix(1, 2)),
        z(matrix(2, 0), matrix(2, 1), matrix(2, 2));
    // A negative determinant means mirroring, as with a scale of (1, 1, -1).
    if (MeshDot(MeshCross(x, y), z) < 0.0f)
        for (VZ_FaceRecord& f : mesh.faces) std::swap(f.awIndex[1], f.awIndex[2]);
}

// Maps the segment from y = 0 to y = 1 onto the line from a to b, so a cylinder of height 1 spans
// the two points. x and z keep unit length, which preserves its thickness. If a equals b, the y
// row is zero and the part is flattened.
VZ_Matrix Between(const VZ_Vector3& a, const VZ_Vector3& b)
{
    const VZ_Vector3 d = b - a;
    const float length = d.Length();
    const VZ_Vector3 yAxis = length > 0.0f ? d * (1.0f / length) : VZ_Vector3(0, 1, 0);
    VZ_Vector3 xAxis = MeshCross(yAxis, std::fabs(yAxis.z) > 0.9f ? VZ_Vector3(1, 0, 0) : VZ_Vector3(0, 0, 1));
    xAxis.Normalise();
    const VZ_Vector3 zAxis = MeshCross(xAxis, yAxis);
    // Rows: the images of x, y (scaled by the length) and z, then the translation.
    return VZ_Matrix(xAxis.x, xAxis.y, xAxis.z, 0, yAxis.x * length, yAxis.y * length, yAxis.z * length, 0, zAxis.x,
                     zAxis.y, zAxis.z, 0, a.x, a.y, a.z, 1);
}

// part must not be the mesh itself, as the vertex list grows while part is read. Only vertices and
// faces are taken over, and the faces' own materials are replaced.
void Append(VZ_MeshSource& mesh, const VZ_MeshSource& part, WORD material, const UVRect& uv, int bone)
{
    const WORD base = static_cast<WORD>(mesh.vertices.size());
    for (VZ_Obj3Vertex v : part.vertices) {
        // Fits 0..1 into the region: u = 0.5 in a region from 0 to 0.25 becomes 0.125.
        v.fU = uv.u0 + v.fU * (uv.u1 - uv.u0);
        v.fV = uv.v0 + v.fV * (uv.v1 - uv.v0);
        mesh.vertices.push_back(v);
        // A negative bone means no skinning. Skin records run parallel to the vertices, so a
        // skinned mesh needs a bone for every part appended.
        if (bone < 0) continue;
        VZ_SkinRecord skin{};
        skin.iInfluences = 1;
        skin.auBones[0] = static_cast<BYTE>(bone);
        skin.afWeights[0] = 1.0f;
        skin.vPosition = v.vPosition;
        skin.vNormal = v.vNormal;
        mesh.skin.push_back(skin);
    }
    for (VZ_FaceRecord f : part.faces) {
        for (WORD& index : f.awIndex) index = static_cast<WORD>(index + base);
        f.wMaterial = material;
        mesh.faces.push_back(f);
    }
}

void ComputeTangents(VZ_MeshSource& mesh)
{
    std::vector<VZ_Vector3> tangents(mesh.vertices.size(), VZ_Vector3(0, 0, 0));
    for (const VZ_FaceRecord& f : mesh.faces) {
        const VZ_Obj3Vertex& a = mesh.vertices[f.awIndex[0]];
        const VZ_Obj3Vertex& b = mesh.vertices[f.awIndex[1]];
        const VZ_Obj3Vertex& c = mesh.vertices[f.awIndex[2]];
        const VZ_Vector3 e1 = b.vPosition - a.vPosition, e2 = c.vPosition - a.vPosition;
        const float du1 = b.fU - a.fU, dv1 = b.fV - a.fV, du2 = c.fU - a.fU, dv2 = c.fV - a.fV;
        const float det = du1 * dv2 - du2 * dv1;
        // Without area in texture space a triangle has no direction of increasing u and would
        // divide by almost zero.
        if (std::fabs(det) < 1e-12f) continue;
        // Solves the two edges for the direction in which u grows: e1 = (2, 0, 0) with du1 = 1,
        // dv1 = 0 and e2 = (0, 3, 0) with du2 = 0, dv2 = 1 give det = 1 and t = (2, 0, 0).
        const VZ_Vector3 t = (e1 * dv2 - e2 * dv1) * (1.0f / det);
        for (WORD index : f.awIndex) tangents[index] += t;
    }
    mesh.tangents.clear();
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const VZ_Vector3 n = mesh.vertices[i].vNormal;
        // Gram-Schmidt against the normal; any perpendicular when the coordinates gave none.
        VZ_Vector3 t = tangents[i] - n * MeshDot(n, tangents[i]);
        if (t.LengthSquared() < 1e-12f)
            t = MeshCross(n, std::fabs(n.y) > 0.9f ? VZ_Vector3(1, 0, 0) : VZ_Vector3(0, 1, 0));
        t.Normalise();
        mesh.tangents.push_back({t, MeshCross(n, t)});
    }
}

void SortFacesByMaterial(VZ_MeshSource& mesh)
{
    // The stable sort makes each material one run of faces and keeps the order within it.
    std::stable_sort(mesh.faces.begin(), mesh.faces.end(),
                     [](const VZ_FaceRecord& a, const VZ_FaceRecord& b) { return a.wMaterial < b.wMaterial; });
}

VZ_Matrix Translation(float x, float y, float z)
{
    VZ_Matrix m;
    return VZ_Matrix::Translation(m, x, y, z);
}

VZ_Matrix Scaling(float x, float y, float z)
{
    VZ_Matrix m;
    return VZ_Matrix::Scaling(m, x, y, z);
}

// Takes the part by value, so a shape passed as a variable stays unchanged and can be placed
// again.
VZ_MeshSource Placed(VZ_MeshSource part, const VZ_Matrix& matrix)
{
    Transform(part, matrix);
    return part;
}

VZ_BoneRecord MakeBone(SHORT parent, const char* name, const VZ_Vector3& position, const VZ_Vector3& parentPosition)
{
    VZ_BoneRecord bone{};
    bone.sParent = parent;
    // Stops one short of the array's size; the zeroed record then ends the name even when it is
    // cut.
    for (size_t i = 0; name[i] != 0 && i + 1 < sizeof(bone.szName); ++i) bone.szName[i] = name[i];
    // The offset is relative to the parent, while the bind position below stays absolute. A
    // negative parent marks a root, whose offset is zero.
    bone.vOffset = parent >= 0 ? position - parentPosition : VZ_Vector3(0, 0, 0);
    bone.qBindRotation = VZ_Quaternion::Identity();
    bone.vBindPosition = position;
    return bone;
}

// Hard edges at shared positions are lost, as a box's corner gets one blended normal. Run it
// before ComputeTangents, which reads the normals.
void RecomputeNormals(VZ_MeshSource& mesh)
{
    // Vertices within 0.1 mm of each other share one normal: the sum of their faces'.
    auto key = [](const VZ_Vector3& p) {
        // 0.25003 and 0.24998 both round to 2500 and so meet in one entry.
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    std::map<std::tuple<long, long, long>, VZ_Vector3> sums;
    for (const VZ_FaceRecord& f : mesh.faces) {
        const VZ_Vector3& a = mesh.vertices[f.awIndex[0]].vPosition;
        const VZ_Vector3& b = mesh.vertices[f.awIndex[1]].vPosition;
        const VZ_Vector3& c = mesh.vertices[f.awIndex[2]].vPosition;
        // The cross product's length is twice the face's area, so large faces weigh more in the
        // sum.
        VZ_Vector3 face = MeshCross(b - a, c - a);
        // Faces wind clockwise seen from outside: the cross product points inwards.
        if (MeshDot(face, mesh.vertices[f.awIndex[0]].vNormal) < 0.0f) face = face * -1.0f;
        for (WORD index : f.awIndex) {
            auto [it, added] = sums.try_emplace(key(mesh.vertices[index].vPosition), VZ_Vector3(0, 0, 0));
            it->second += face;
        }
    }
    for (VZ_Obj3Vertex& v : mesh.vertices) {
        const auto it = sums.find(key(v.vPosition));
        // Vertices no face uses keep their normal, and so do those whose sum cancels out, as on
        // the two opposite layers of a flat Sheet.
        if (it != sums.end() && it->second.LengthSquared() > 1e-20f) v.vNormal = Normalised(it->second);
    }
}

}  // namespace VZR::VZModel
