// The golfer's body: lofted surfaces (elliptic rings along the limbs and the trunk) over the
// shared skeleton, each vertex skinned to the nearby bones by distance so the joints bend
// smoothly, painted from one atlas per look.
#include "tools/vzmodel/VZModelGolfer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "tools/vzmodel/VZModelGolferPose.h"
#include "tools/vzmodel/VZModelMesh.h"
#include "foundation/VZ_Maths.h"

namespace VZR::VZModel {

namespace {

using V = VZ_Vector3;

// Regions of the painted atlas "<model>.PNG".
const UVRect kSkin{0.0f, 0.0f, 0.25f, 0.5f};
// Only the head sphere uses this region; the nose, ears and neck are painted from the skin region
// instead.
const UVRect kFace{0.0f, 0.5f, 0.5f, 1.0f};
const UVRect kShirt{0.25f, 0.0f, 0.5f, 0.5f};
const UVRect kShirtPlain{0.26f, 0.43f, 0.49f, 0.45f};  // between the bands and the collar
const UVRect kTrousers{0.5f, 0.0f, 0.75f, 0.5f};
const UVRect kShoes{0.75f, 0.0f, 1.0f, 0.25f};
const UVRect kGlove{0.75f, 0.25f, 1.0f, 0.5f};
const UVRect kCap{0.5f, 0.5f, 0.75f, 0.75f};
const UVRect kBelt{0.75f, 0.5f, 1.0f, 0.75f};
const UVRect kHair{0.5f, 0.75f, 1.0f, 1.0f};

float Dot(const V& a, const V& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

V Cross(const V& a, const V& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

V Unit(V v)
{
    v.Normalise();
    return v;
}

// One ring of a loft: its middle, two axes across the loft and the half-widths along them.
struct Ring {
    V centre;
    // Loft takes rx along its "across" direction and rz at right angles to both that and the path.
    // On an upright limb rz is front to back, but on the shoe, whose path runs forward, it is the
    // half-height.
    float rx, rz;
};

// Rings along the path through the centres, each across the path; closed at both ends.
VZ_MeshSource Loft(const std::vector<Ring>& rings, int segments, const V& across = V(1, 0, 0))
{
    VZ_MeshSource mesh;
    // At least two rings are needed: the v coordinate divides by n - 1, and each cap takes its
    // direction from the neighbouring ring.
    const size_t n = rings.size();
    std::vector<V> centres;
    // The ends close on a point just beyond the last rings.
    for (size_t i = 0; i < n; ++i) centres.push_back(rings[i].centre);
    for (size_t i = 0; i < n; ++i) {
        // The direction comes from the rings either side, so a ring at a bend lies midway between
        // the two stretches and the tube keeps its width there. The end rings use their one
        // neighbour.
        const V along = Unit(centres[std::min(i + 1, n - 1)] - centres[i > 0 ? i - 1 : 0]);
        // Removing the part of "across" that runs along the path leaves an axis square to it. If
        // the path runs nearly parallel to "across", almost nothing is left, so the axis is built
        // from +z instead.
        V x = across - along * Dot(across, along);
        x = x.LengthSquared() < 1e-8f ? Unit(Cross(V(0, 0, 1), along)) : Unit(x);
        // On a limb built downward, as the arms and legs are, this axis turns round and u 0.25
        // falls at -z, the back.
        const V z = Cross(x, along);  // a trunk built upward has its front (u 0.25) at +z
        // The loop includes j == segments, so the first and last vertices of a ring share a place
        // but carry u 0 and u 1. Without the double the last strip would run the texture backwards
        // across its whole width.
        for (int j = 0; j <= segments; ++j) {
            const float a = 2.0f * VZ_PI * static_cast<float>(j) / static_cast<float>(segments);
            const V p = centres[i] + x * (rings[i].rx * std::cos(a)) + z * (rings[i].rz * std::sin(a));
            // v follows the ring's number, not its distance along the path, so adding or moving a
            // ring shifts the painting on the surface. In the ten-ring shirt the second ring is at
            // v 1/9 whatever its height.
            mesh.vertices.push_back({p, Unit(p - centres[i]), static_cast<float>(j) / segments,
                                     static_cast<float>(i) / static_cast<float>(n - 1)});
        }
    }
    const int stride = segments + 1;
    // Callers may give the corners in either order: the face is turned so that its cross product
    // points away from "inside", a point within the body. SmoothNormals takes the same cross
    // product, so this winding also decides which way the normals point. Slivers with almost no
    // area are dropped, as they have no usable direction.
    auto face = [&](int a, int b, int c, const V& inside) {
        const V pa = mesh.vertices[static_cast<size_t>(a)].vPosition,
                pb = mesh.vertices[static_cast<size_t>(b)].vPosition,
                pc = mesh.vertices[static_cast<size_t>(c)].vPosition;
        const V f = Cross(pb - pa, pc - pa);
        if (f.LengthSquared() < 1e-14f) return;
        const V out = (pa + pb + pc) * (1.0f / 3.0f) - inside;
        if (Dot(f, out) < 0.0f) std::swap(b, c);
        mesh.faces.push_back({{static_cast<WORD>(a), static_cast<WORD>(b), static_cast<WORD>(c)}, 0});
    };
    for (size_t i = 0; i + 1 < n; ++i)
        for (int j = 0; j < segments; ++j) {
            // a and b are neighbours on this ring, c and d the same two on the next. The stride is
            // segments + 1 because of the doubled seam vertex.
            const int a = static_cast<int>(i) * stride + j, b = a + 1, c = a + stride, d = c + 1;
            const V inside = (centres[i] + centres[i + 1]) * 0.5f;
            face(a, c, d, inside);
            face(a, d, b, inside);
        }
    // Caps: a fan to the end centre, pushed out a little along the path.
    for (int end = 0; end < 2; ++end) {
        const size_t i = end == 0 ? 0 : n - 1;
        const V outward = Unit(centres[i] - centres[end == 0 ? 1 : n - 2]);
        // The smaller half-width sets the bulge, so flat ends stay shallow. The trousers' lowest
        // ring is 0.13 by 0.1 for the men, giving 0.06 and a tip at height 0.74 under the ring at
        // 0.8.
        const float bulge = std::min(rings[i].rx, rings[i].rz) * 0.6f;
        const WORD tip = static_cast<WORD>(mesh.vertices.size());
        mesh.vertices.push_back({centres[i] + outward * bulge, outward, 0.5f, end == 0 ? 0.0f : 1.0f});
        for (int j = 0; j < segments; ++j) {
            const int a = static_cast<int>(i) * stride + j;
            face(a, a + 1, tip, centres[i] - outward * bulge);
        }
    }
    return mesh;
}

// Normals from the faces, shared by vertices at one place (seams and poles).
void SmoothNormals(VZ_MeshSource& mesh)
{
    // Positions are rounded to a grid of 1/20000, so vertices doubled at a seam, whose sines and
    // cosines differ in the last digits, still fall under one key and get one normal. Otherwise a
    // crease would show down the limb.
    std::map<std::tuple<int, int, int>, V> sums;
    auto key = [](const V& p) {
        return std::make_tuple(static_cast<int>(std::lround(p.x * 2e4f)), static_cast<int>(std::lround(p.y * 2e4f)),
                               static_cast<int>(std::lround(p.z * 2e4f)));
    };
    for (const VZ_FaceRecord& f : mesh.faces) {
        const V a = mesh.vertices[f.awIndex[0]].vPosition, b = mesh.vertices[f.awIndex[1]].vPosition,
                c = mesh.vertices[f.awIndex[2]].vPosition;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // large faces count for more than thin ones.
        const V n = Cross(b - a, c - a);
        for (WORD i : f.awIndex) sums[key(mesh.vertices[i].vPosition)] += n;
    }
    for (auto& v : mesh.vertices) {
        const V n = sums[key(v.vPosition)];
        // Where the faces cancel out or none touch the vertex, there is no direction to take and
        // the vertex keeps the normal it came with.
        if (n.LengthSquared() > 0.0f) v.vNormal = Unit(n);
    }
}

// A bone's length of body in the bind pose, for skinning by distance.
struct Segment {
    int bone;
    V a, b;
};

std::vector<Segment> Segments()
{
    // Hands, feet and head have no further joint here to end at, so their lengths are set by hand:
    // 0.1 down for a hand, 0.15 forward for a foot, up to height 1.8 for the head. A bone absent
    // from this list gets no weight in AddSkinned.
    const V* at = GolferBindPositions();
    return {
        {kPelvis, {0, 0.86f, 0}, at[kSpine]},
        {kSpine, at[kSpine], at[kSpine1]},
        {kSpine1, at[kSpine1], at[kNeck]},
        {kNeck, at[kNeck], at[kHead]},
        {kHead, at[kHead], {0, 1.8f, 0}},
        {kLUpperArm, at[kLUpperArm], at[kLForearm]},
        {kLForearm, at[kLForearm], at[kLHand]},
        {kLHand, at[kLHand], at[kLHand] + V(0, -0.1f, 0.01f)},
        {kRUpperArm, at[kRUpperArm], at[kRForearm]},
        {kRForearm, at[kRForearm], at[kRHand]},
        {kRHand, at[kRHand], at[kRHand] + V(0, -0.1f, 0.01f)},
        {kLThigh, at[kLThigh], at[kLCalf]},
        {kLCalf, at[kLCalf], at[kLFoot]},
        {kLFoot, at[kLFoot], at[kLFoot] + V(0, -0.06f, 0.15f)},
        {kRThigh, at[kRThigh], at[kRCalf]},
        {kRCalf, at[kRCalf], at[kRFoot]},
        {kRFoot, at[kRFoot], at[kRFoot] + V(0, -0.06f, 0.15f)},
    };
}

float DistanceToSegment(const V& p, const Segment& s)
{
    const V d = s.b - s.a;
    // Clamping keeps the nearest point between the bone's ends, so a vertex past a joint is
    // measured from the joint itself. The floor on the divisor keeps a zero-length bone from
    // dividing by zero.
    const float t = std::clamp(Dot(p - s.a, d) / std::max(d.LengthSquared(), 1e-9f), 0.0f, 1.0f);
    return (p - (s.a + d * t)).Length();
}

// Appends the part with each vertex following up to three of the bones, weighted by how near
// their lengths of body are (inverse fourth power: one bone inside a limb, a blend at a joint).
void AddSkinned(VZ_MeshSource& mesh, VZ_MeshSource part, const UVRect& uv, std::initializer_list<int> bones)
{
    // Smoothing runs on the part alone, before it joins the body, so normals blend within a part
    // but not from one to the next, and edges such as the belt's stay crisp.
    SmoothNormals(part);
    const size_t first = mesh.vertices.size();
    Append(mesh, part, 0, uv, bones.size() > 0 ? *bones.begin() : 0);
    static const std::vector<Segment> segments = Segments();
    for (size_t v = first; v < mesh.vertices.size(); ++v) {
        const V p = mesh.vertices[v].vPosition;
        std::vector<std::pair<float, int>> weights;
        for (int bone : bones)
            for (const Segment& s : segments)
                if (s.bone == bone) {
                    // The floor of 0.01 keeps the weight finite for a vertex lying on the bone
                    // itself. At distances 0.05 and 0.1 the weights are 160000 and 10000, so the
                    // nearer bone takes about 94 percent.
                    const float d = std::max(DistanceToSegment(p, s), 0.01f);
                    weights.push_back({1.0f / (d * d * d * d), bone});
                }
        std::sort(weights.begin(), weights.end(), [](auto& a, auto& b) { return a.first > b.first; });
        // The list is sorted nearest first, so a part given four bones, such as the trunk of the
        // trousers, drops the farthest for each vertex. The total is taken after the cut so that
        // the kept weights still add up to 1.
        if (weights.size() > 3) weights.resize(3);
        float total = 0.0f;
        for (auto& w : weights) total += w.first;
        VZ_SkinRecord& skin = mesh.skin[v];
        skin.iInfluences = static_cast<INT>(weights.size());
        // The record has four slots and at most three are used; the rest are cleared.
        for (size_t k = 0; k < 4; ++k) {
            skin.auBones[k] = k < weights.size() ? static_cast<BYTE>(weights[k].second) : 0;
            skin.afWeights[k] = k < weights.size() ? weights[k].first / total : 0.0f;
        }
    }
}

VZ_MeshSource Ellipsoid(const V& centre, const V& radii, int rings = 10, int segments = 16)
{
    VZ_MeshSource s = Sphere(1.0f, rings, segments);
    VZ_Matrix scale, move;
    VZ_Matrix::Scaling(scale, radii.x, radii.y, radii.z);
    VZ_Matrix::Translation(move, centre.x, centre.y, centre.z);
    // Scaling comes first in the product, so the radii act about the sphere's own centre before it
    // is moved. The other order would scale the position too.
    Transform(s, scale * move);
    return s;
}

// Rings along a limb from a to b, with the half-widths (across, front to back) at the shares t.
VZ_MeshSource Limb(const V& a, const V& b, std::initializer_list<std::array<float, 3>> profile, int segments = 14)
{
    std::vector<Ring> rings;
    // Each profile entry is the share of the way from a to b, then rx and rz. Shares should rise,
    // but need not reach 1: the sleeve stops at 0.58.
    for (const auto& p : profile) rings.push_back({a + (b - a) * p[0], p[1], p[2]});
    return Loft(rings, segments);
}

}  // namespace

const std::vector<GolferLook>& GolferLooks()
{
    // The first look is the one MakeGolfer() builds when given none, so the order matters.
    static const std::vector<GolferLook> looks = {
        {"Male 01", false, 0.5f}, {"Male 02", false, 0.85f}, {"Female 01", true, 0.3f}};
    return looks;
}

const std::vector<std::string>& GolferTextureSets()
{
    // MakeGolfer does not read these names: the mesh takes its texture names from the look alone.
    static const std::vector<std::string> sets = {"Default", "Sunday"};
    return sets;
}

VZ_MeshSource MakeGolfer(const GolferLook& look)
{
    VZ_MeshSource mesh;
    const V* at = GolferBindPositions();
    const int* parent = GolferBoneParents();
    const char* const* names = GolferBoneNames();
    for (int b = 0; b < kGolferBoneCount; ++b) {
        // The braces zero the record, which also ends the name, since the loop below copies only
        // the characters before the terminator.
        VZ_BoneRecord bone{};
        bone.sParent = static_cast<SHORT>(parent[b]);
        for (size_t i = 0; names[b][i] != 0; ++i) bone.szName[i] = names[b][i];
        // A plain difference of positions serves as the offset from the parent because every bind
        // rotation is the identity. The root's offset is zero; its place is kept only in
        // vBindPosition.
        bone.vOffset = parent[b] >= 0 ? at[b] - at[parent[b]] : V(0, 0, 0);
        bone.qBindRotation = VZ_Quaternion::Identity();
        bone.vBindPosition = at[b];
        mesh.bones.push_back(bone);
    }
    const bool f = look.female;
    // Male 01 with build 0.5 gives 0.94 + 0.06 = 1.0, the widths as written below; Male 02 gives
    // 1.042 and Female 01 0.936.
    const float broad = (f ? 0.9f : 0.94f) + 0.12f * look.build;  // shoulders and chest
    const float hips = f ? 1.06f : 1.0f;

    // Trunk: trousers from the crotch to the belt, a belt, the shirt from the belt to the neck.
    AddSkinned(mesh,
               Loft({{{0, 0.8f, 0.0f}, 0.13f * hips, 0.1f},
                     {{0, 0.86f, 0.0f}, 0.165f * hips, 0.115f},
                     {{0, 0.93f, -0.005f}, 0.178f * hips, 0.12f},
                     {{0, 1.0f, 0.0f}, 0.168f * hips, 0.112f},
                     {{0, 1.045f, 0.0f}, (f ? 0.145f : 0.16f), 0.108f}},
                    20),
               kTrousers, {kPelvis, kSpine, kLThigh, kRThigh});
    // The belt overlaps both neighbours. On the men it stands a few millimetres outside the
    // trousers, while the shirt starts at 1.03, inside it, and so looks tucked in with no gap at
    // the waist.
    AddSkinned(mesh,
               Loft({{{0, 1.015f, 0.0f}, (f ? 0.152f : 0.167f) * hips, 0.114f},
                     {{0, 1.055f, 0.0f}, (f ? 0.148f : 0.163f), 0.111f}},
                    20),
               kBelt, {kPelvis, kSpine});
    const float waist = f ? 0.135f : 0.152f;
    AddSkinned(mesh,
               Loft({{{0, 1.03f, 0.0f}, waist + 0.004f, 0.106f},
                     {{0, 1.1f, 0.0f}, waist, 0.105f},
                     {{0, 1.2f, 0.005f}, 0.158f * broad, 0.112f},
                     {{0, 1.29f, 0.012f}, 0.17f * broad, f ? 0.132f : 0.12f},
                     {{0, 1.36f, 0.008f}, 0.18f * broad, f ? 0.118f : 0.118f},
                     {{0, 1.415f, 0.0f}, 0.2f * broad, 0.108f},
                     {{0, 1.445f, -0.003f}, 0.195f * broad, 0.1f},
                     {{0, 1.47f, -0.005f}, 0.17f * broad, 0.088f},
                     {{0, 1.49f, -0.005f}, 0.125f * broad, 0.072f},
                     {{0, 1.505f, -0.005f}, 0.07f, 0.06f}},
                    22),
               kShirt, {kPelvis, kSpine, kSpine1, kNeck});
    // Neck, head, face features, hair and cap.
    AddSkinned(
        mesh,
        Limb({0, 1.46f, -0.005f}, {0, 1.64f, 0.0f}, {{0, 0.056f, 0.056f}, {0.6f, 0.05f, 0.052f}, {1, 0.05f, 0.05f}}),
        kSkin, {kSpine1, kNeck, kHead});
    VZ_MeshSource head = Sphere(0.105f, 16, 24);
    VZ_Matrix shape, place;
    VZ_Matrix::Scaling(shape, f ? 0.84f : 0.88f, f ? 1.05f : 1.08f, 1.0f);
    VZ_Matrix::Translation(place, 0.0f, 1.665f, 0.005f);
    Transform(head, shape * place);
    // The head, cap, hair, nose and ears follow the head bone alone, so they move as one rigid
    // piece and cannot slide against each other.
    AddSkinned(mesh, head, kFace, {kHead});
    AddSkinned(mesh, Ellipsoid({0.0f, 1.65f, 0.098f}, {0.015f, 0.028f, 0.024f}, 6, 10), kSkin, {kHead});  // nose
    for (float side : {-1.0f, 1.0f})
        AddSkinned(mesh, Ellipsoid({side * 0.09f, 1.665f, 0.0f}, {0.012f, 0.028f, 0.018f}, 6, 10), kSkin, {kHead});
    if (f) {
        // Hair gathered at the back of the head and a ponytail from under the cap.
        AddSkinned(mesh, Ellipsoid({0.0f, 1.64f, -0.045f}, {0.094f, 0.1f, 0.075f}, 10, 16), kHair, {kHead});
        AddSkinned(mesh,
                   Limb({0.0f, 1.7f, -0.09f}, {0.0f, 1.5f, -0.13f},
                        {{0, 0.035f, 0.03f}, {0.3f, 0.04f, 0.035f}, {0.8f, 0.028f, 0.024f}, {1, 0.012f, 0.012f}}, 10),
                   kHair, {kHead});
    }
    // The profile starts and ends at radius 0, which closes the crown underneath as well. Placed
    // at 1.695 its top reaches 1.805, clear of the men's head, which ends near 1.778.
    VZ_MeshSource crown = Lathe(
        {{0.0f, 0.0f}, {0.101f, 0.0f}, {0.104f, 0.03f}, {0.092f, 0.075f}, {0.05f, 0.103f}, {0.0f, 0.11f}}, 20, true);
    VZ_Matrix crownShape, crownPlace;
    VZ_Matrix::Scaling(crownShape, f ? 0.9f : 0.94f, 1.0f, 1.04f);
    VZ_Matrix::Translation(crownPlace, 0.0f, 1.695f, 0.0f);
    Transform(crown, crownShape * crownPlace);
    AddSkinned(mesh, crown, kCap, {kHead});
    AddSkinned(mesh, Ellipsoid({0.0f, 1.7f, 0.1f}, {0.085f, 0.008f, 0.075f}, 4, 16), kCap, {kHead});  // peak

    // Arms: a shoulder under the shirt, the sleeve, the bare arm, the fists.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        // The forearm and hand are found by counting on from the upper arm, so the three bones
        // must stay consecutive in the skeleton on both sides. The legs rely on the same order.
        const int upper = side == 0 ? kLUpperArm : kRUpperArm, fore = upper + 1, hand = upper + 2;
        const V shoulder = at[upper], elbow = at[fore], wrist = at[hand];
        // Build thickens only the men's arms; the woman's stay at 0.9 whatever her build.
        const float arm = f ? 0.9f : broad;
        // This covers the joint between shirt and sleeve. It takes the plain strip of the shirt so
        // that the painted bands do not wrap round the ball of the shoulder.
        AddSkinned(mesh,
                   Ellipsoid(shoulder + V(-s * 0.012f, -0.012f, 0.0f), {0.066f * arm, 0.064f * arm, 0.066f * arm}),
                   kShirtPlain, {kSpine1, upper});
        // The shares run from 6 percent down the upper arm, so the last ring at 0.58 lies about 60
        // percent of the way to the elbow. The quick narrowing from 0.062 to 0.05 makes the hem.
        AddSkinned(mesh,
                   Limb(shoulder + (elbow - shoulder) * 0.06f, elbow,
                        {{0, 0.058f * arm, 0.058f * arm},
                         {0.1f, 0.066f * arm, 0.066f * arm},
                         {0.4f, 0.064f * arm, 0.062f * arm},
                         {0.55f, 0.062f * arm, 0.06f * arm},
                         {0.58f, 0.05f * arm, 0.05f * arm}}),
                   kShirt, {kSpine1, upper});
        // The bare arm begins inside the sleeve, at 30 percent, so no gap shows at the hem. One
        // loft runs through the elbow to the wrist, letting the skin bend there without a seam.
        AddSkinned(mesh,
                   Loft({{shoulder + (elbow - shoulder) * 0.3f, 0.05f * arm, 0.05f * arm},
                         {shoulder + (elbow - shoulder) * 0.75f, 0.044f * arm, 0.046f * arm},
                         {elbow, 0.04f * arm, 0.041f * arm},
                         {elbow + (wrist - elbow) * 0.3f, 0.044f * arm, 0.04f * arm},
                         {elbow + (wrist - elbow) * 0.75f, 0.033f * arm, 0.028f * arm},
                         {wrist + V(0, -0.01f, 0), 0.029f * arm, 0.023f * arm}},
                        14),
                   kSkin, {upper, fore, hand});
        // The fist round the grip, a thumb along it.
        const V fist = wrist + V(0.0f, -0.085f, 0.012f);
        // The left hand, side 0, wears the glove; the right is bare.
        AddSkinned(mesh, Ellipsoid(fist, {0.033f, 0.052f, 0.046f}, 8, 12), side == 0 ? kGlove : kSkin, {hand});
        AddSkinned(mesh, Ellipsoid(fist + V(-s * 0.018f, -0.015f, 0.035f), {0.013f, 0.032f, 0.014f}, 6, 8),
                   side == 0 ? kGlove : kSkin, {hand});
        // This piece bridges wrist and fist and is shared by both bones, so the join stays covered
        // when the hand turns against the forearm.
        AddSkinned(mesh, Limb(wrist + V(0, 0.005f, 0), fist, {{0, 0.03f, 0.024f}, {1, 0.032f, 0.036f}}, 10),
                   side == 0 ? kGlove : kSkin, {fore, hand});
    }
    // Legs in the trousers down to the shoes.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const int thigh = side == 0 ? kLThigh : kRThigh, calf = thigh + 1, foot = thigh + 2;
        const V hip = at[thigh] + V(-s * 0.005f, 0.05f, 0.0f), knee = at[calf], ankle = at[foot];
        const float leg = f ? 0.95f : 1.0f;
        // The foot bone is left out, so the trouser end stays with the calf when the foot turns.
        AddSkinned(mesh,
                   Loft({{hip, 0.088f * leg * hips, 0.09f * leg},
                         {hip + (knee - hip) * 0.4f, 0.078f * leg * hips, 0.08f * leg},
                         {knee + V(0, 0.03f, 0), 0.062f * leg, 0.064f * leg},
                         {knee + (ankle - knee) * 0.3f, 0.06f * leg, 0.063f * leg},
                         {knee + (ankle - knee) * 0.8f, 0.05f * leg, 0.052f * leg},
                         {ankle + V(0, 0.0f, 0), 0.052f * leg, 0.054f * leg}},
                        14),
                   kTrousers, {kPelvis, thigh, calf});
        // The shoe: a rounded last, sole on the ground, toe forward.
        AddSkinned(mesh,
                   Loft({{ankle + V(0, -0.05f, -0.055f), 0.038f, 0.03f},
                         {ankle + V(0, -0.05f, -0.03f), 0.045f, 0.045f},
                         {ankle + V(0, -0.05f, 0.04f), 0.048f, 0.048f},
                         {ankle + V(0, -0.055f, 0.11f), 0.044f, 0.036f},
                         {ankle + V(0, -0.06f, 0.16f), 0.03f, 0.022f}},
                        14, V(1, 0, 0)),
                   kShoes, {foot});
        // An ankle piece in the shoe's colours blends calf and foot, filling the space between the
        // trouser end and the rigid shoe as the foot turns.
        AddSkinned(
            mesh, Limb(ankle + V(0, 0.03f, 0), ankle + V(0, -0.05f, 0.0f), {{0, 0.05f, 0.05f}, {1, 0.046f, 0.05f}}, 12),
            kShoes, {calf, foot});
    }
    // Tangents depend on the final normals and texture coordinates, so they come after the last
    // part is added.
    ComputeTangents(mesh);
    const std::string stem = look.model;
    // Every part was appended under material 0, so one entry in each texture list serves the whole
    // body.
    mesh.diffuse = {stem + ".PNG"};
    mesh.bump = {stem + " Normal.PNG"};
    mesh.specular = {stem + " Spec.PNG"};
    return mesh;
}

VZ_MeshSource MakeGolfer()
{
    return MakeGolfer(GolferLooks().front());
}

}  // namespace VZR::VZModel
