/*
 * Grows a tree from a text description and turns it into strips, leaf cards, leaf meshes, a
 * billboard, materials and bounds. LoadTree parses the description and Compute does the work: Grow
 * makes a skeleton of tubes and leaf clusters, the Build functions turn it into geometry at the
 * authored size, and that is then scaled, bounded and stored for the getters to copy out. Compute
 * fails until a load has succeeded. Time, camera and the wind matrix count are shared by all
 * trees; the count is read while growing, so it must be set before Compute.
 */
#include "platform/treekit/CSpeedTreeRT.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/VZPlatformFiles.h"

namespace {

constexpr float kPi = 3.14159265f;

// One instance serves all trees. Of these fields only the wind matrix count affects growth; time
// and camera are stored and handed back.
struct ClassState {
    float fTime = 0.0f;
    float afCamPos[3] = {0, 0, 0};
    float afCamDir[3] = {0, 0, 1};
    // Used as a modulus when wind indices are dealt out, so it must never fall below 1.
    int iWindMatrices = 1;
    bool bDropToBillboard = true;
    bool bKeepShared = false;
};

ClassState& Global()
{
    // Built on the first call, so it is ready even when a static initialiser elsewhere is the
    // first to ask.
    static ClassState s;
    return s;
}

// Small deterministic generator: the same description always grows the same tree.
struct Rng {
    uint32_t s;
    // Multiplying by an odd number and adding a constant loses nothing modulo 2^32, so different
    // seeds start from different states, and seed 0 is as usable as any other.
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    float Next()  // 0..1
    {
        // The state wraps modulo 2^32 by design. The low eight bits are dropped because they
        // repeat soonest in this kind of generator, and the 24 bits kept fit a float exactly. Both
        // 0 and 1 can come out.
        s = s * 1664525u + 1013904223u;
        return float((s >> 8) & 0xffffff) / float(0xffffff);
    }
    // Each call uses up one draw. Adding, removing or reordering calls therefore changes
    // everything drawn later from the same generator, and with it the shape of existing trees.
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

struct V3 {
    float x, y, z;
};
V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
float TreeDot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 TreeCross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A vector too short to normalise becomes straight up instead of dividing by zero, so the cross
// product of two parallel vectors still yields a unit vector.
V3 Norm(V3 a)
{
    float l = std::sqrt(TreeDot(a, a));
    return l > 1e-6f ? a * (1.0f / l) : V3{0, 1, 0};
}
// Unit vector with y up: azimuth turns from x towards z and elevation rises from the horizontal,
// both in radians. Dir(0, 0) is (1, 0, 0).
V3 Dir(float azimuth, float elevation)
{
    return {std::cos(elevation) * std::cos(azimuth), std::sin(elevation), std::cos(elevation) * std::sin(azimuth)};
}

// One tapered tube of the branch skeleton.
struct Tube {
    V3 a, dir;
    float fLength, fR0, fR1;
    int iDepth;  // 0 trunk, 1 limb, 2 twig
    int iWind;
    float fDroop;  // bends the tube's far end down by this share of its length
};

// The point at share s of the tube's length. The droop grows with s squared, so the base stays put
// and the tip sinks most: with length 10 and droop 0.08 the middle drops 0.2 and the tip 0.8.
// Limbs, twigs and clusters are attached through this same function, so they follow the bend.
V3 TubePoint(const Tube& t, float s)
{
    V3 p = t.a + t.dir * (t.fLength * s);
    p.y -= t.fDroop * t.fLength * s * s;
    return p;
}

struct Skeleton {
    std::vector<Tube> vTubes;
    // The wind index is that of the limb or twig the cluster hangs on, so its leaves are given the
    // same matrix as their wood.
    std::vector<std::pair<V3, int>> vClusters;  // leaf cluster centre, wind index
    // The mean of the cluster centres. Leaves take their outward direction and their shading from
    // it.
    V3 xCrown{0, 0, 0};
    float fHeight = 1.0f;
};

// Builds the skeleton at the authored size; scaling comes later in Compute. The trunk is pushed
// first and must stay at index 0, because BuildFronds reads the top of the tree from vTubes[0].
Skeleton Grow(const VZTreeDescription& d)
{
    Skeleton k;
    Rng r(d.uiSeed);
    const float H = d.fSize;
    k.fHeight = H;
    const int windCount = std::max(1, Global().iWindMatrices);
    float trunkH = H;
    switch (d.eKind) {
    case VZTreeDescription::Broadleaf:
        trunkH = H * 0.8f;
        break;
    case VZTreeDescription::Conifer:
        trunkH = H * 0.97f;
        break;
    case VZTreeDescription::Palm:
        trunkH = H * 0.92f;
        break;
    case VZTreeDescription::Bush:
        trunkH = H * 0.35f;
        break;
    }
    // Both arms take two draws, so the kinds stay in step up to this point. A palm may lean about
    // five times as far as the others.
    V3 lean = d.eKind == VZTreeDescription::Palm ? Norm(V3{r.Range(-0.2f, 0.2f), 1.0f, r.Range(-0.2f, 0.2f)})
                                                 : Norm(V3{r.Range(-0.04f, 0.04f), 1.0f, r.Range(-0.04f, 0.04f)});
    Tube trunk{{0, 0, 0}, lean, trunkH, d.fTrunkRadius, d.fTrunkRadius * 0.25f, 0, 0, 0.0f};
    k.vTubes.push_back(trunk);
    const V3 top = TubePoint(trunk, 1.0f);
    // Matrix 0 belongs to the trunk, so limbs and twigs start at 1 and wrap round. With four
    // matrices they get 1, 2, 3, 0, 1 and so on; with one matrix all get 0.
    int wind = 1;
    // The golden angle in radians, about 137.5 degrees. Turning by it from limb to limb spreads
    // them round the trunk without lining them up in columns.
    const float golden = 2.39996f;
    float az = r.Range(0, 2 * kPi);
    for (int i = 0; i < d.iLimbs; ++i) {
        // Runs from 0 at the first limb to 1 at the last: five limbs give 0, 0.25, 0.5, 0.75 and
        // 1. A single limb takes the middle, which avoids dividing by zero.
        const float t = d.iLimbs > 1 ? float(i) / float(d.iLimbs - 1) : 0.5f;
        az += golden + r.Range(-0.3f, 0.3f);
        Tube limb{};
        limb.iDepth = 1;
        limb.iWind = (wind++) % windCount;
        float along = 0, elev = 0, len = 0;
        switch (d.eKind) {
        case VZTreeDescription::Broadleaf:
            // Limbs are spread from the end of the bare trunk to just under its top. Higher ones
            // rise more steeply and are shorter, the length factor falling from 1.1 to 0.6, which
            // rounds the crown.
            along = d.fBareTrunk + (0.95f - d.fBareTrunk) * t;
            elev = r.Range(0.45f, 0.85f) + 0.3f * t;
            len = H * r.Range(0.32f, 0.42f) * (1.1f - 0.5f * t);
            limb.fDroop = 0.08f;
            break;
        case VZTreeDescription::Conifer:
            along = d.fBareTrunk + (0.97f - d.fBareTrunk) * t;
            elev = r.Range(-0.25f, 0.05f);
            // Shrinks in a straight line towards the top for a cone: with H at 30 the lowest limb
            // is 10.4 long and the highest 1.49. The added 0.5 keeps the top limbs from vanishing.
            len = H * 0.33f * (1.0f - t * 0.9f) + 0.5f;
            limb.fDroop = 0.15f;
            break;
        case VZTreeDescription::Palm:
            // Short stubs at the very top. BuildBranches does not draw them, but they still give
            // leaf clusters a place.
            along = 1.0f;
            elev = 0.3f;
            len = H * 0.05f;
            break;
        case VZTreeDescription::Bush:
            // Bush limbs ignore t and start anywhere on the lower part of the trunk, so the bush
            // branches from near the ground.
            along = r.Range(0.05f, 0.6f);
            elev = r.Range(0.5f, 1.1f);
            len = H * r.Range(0.45f, 0.6f);
            limb.fDroop = 0.05f;
            break;
        }
        limb.a = TubePoint(trunk, along);
        limb.dir = Dir(az, elev);
        limb.fLength = len;
        // The trunk's radius where the limb joins. The limb takes 55 percent of it, so it is
        // thinner than the trunk there unless the 0.05 floor applies.
        const float rTrunk = trunk.fR0 + (trunk.fR1 - trunk.fR0) * along;
        limb.fR0 = std::max(0.05f, rTrunk * 0.55f);
        limb.fR1 = limb.fR0 * 0.3f;
        k.vTubes.push_back(limb);
        const V3 tip = TubePoint(limb, 1.0f);
        if (d.iTwigs == 0 || d.eKind == VZTreeDescription::Conifer) {
            // Conifers carry their needles all along the limb.
            const int n = d.eKind == VZTreeDescription::Conifer ? 3 : 1;
            // A conifer limb gets clusters at 1.0, 0.7 and 0.4 of its length; other kinds without
            // twigs get one at the tip.
            for (int c = 0; c < n; ++c) k.vClusters.push_back({TubePoint(limb, 1.0f - 0.3f * float(c)), limb.iWind});
        }
        for (int j = 0; j < d.iTwigs && d.eKind != VZTreeDescription::Conifer; ++j) {
            Tube twig{};
            twig.iDepth = 2;
            twig.iWind = (wind++) % windCount;
            const float s = r.Range(0.45f, 0.95f);
            twig.a = TubePoint(limb, s);
            // Half a direction from the limb and half a random one that points above the
            // horizontal, so twigs fan out yet tend upwards.
            twig.dir = Norm(limb.dir + Dir(r.Range(0, 2 * kPi), r.Range(0.1f, 0.9f)) * 0.9f);
            twig.fLength = len * r.Range(0.35f, 0.5f);
            twig.fR0 = std::max(0.03f, limb.fR0 * 0.45f);
            twig.fR1 = twig.fR0 * 0.3f;
            twig.fDroop = 0.05f;
            k.vTubes.push_back(twig);
            k.vClusters.push_back({TubePoint(twig, 1.0f), twig.iWind});
        }
        // Trees without twigs already got their tip cluster above, so this adds it only where
        // twigs were grown and no tip is counted twice.
        if (d.iTwigs > 0 && d.eKind != VZTreeDescription::Conifer) k.vClusters.push_back({tip, limb.iWind});
    }
    // Tops a conifer with needles and gives a tree without limbs one cluster to carry its leaves.
    if (d.eKind == VZTreeDescription::Conifer || d.iLimbs == 0) k.vClusters.push_back({top, 0});
    V3 sum{0, 0, 0};
    for (auto& c : k.vClusters) sum = sum + c.first;
    // Without clusters there is nothing to average, so the trunk's top stands in and the division
    // by zero is avoided.
    k.xCrown = k.vClusters.empty() ? top : sum * (1.0f / float(k.vClusters.size()));
    return k;
}

// Fills the four wind values of a vertex or leaf: matrix index, weight, zero, and half the weight
// capped at 1. Index 2 with weight 0.6 gives 2, 0.6, 0, 0.3.
void SetWind(float* w, int idx, float weight)
{
    w[0] = float(idx), w[1] = weight, w[2] = 0.0f, w[3] = std::min(1.0f, weight * 0.5f);
}

// Appends strip b to strip a, joined by two repeated indices (degenerate triangles), keeping
// the winding of b even.
void JoinStrip(std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (b.empty()) return;
    if (!a.empty()) {
        a.push_back(a.back());
        a.push_back(b.front());
        // In a strip the winding alternates with each triangle, so b has to start at an even
        // position. Four indices in a grow to six and b can follow; five grow to seven, and one
        // more repeat makes eight.
        if (a.size() % 2 != 0) a.push_back(b.front());
    }
    a.insert(a.end(), b.begin(), b.end());
}

// Appends (rings + 1) x (sides + 1) vertices and one band of indices per ring gap. A trunk with 10
// sides and 4 rings adds 55 vertices and four bands of 22 indices, joined with two repeats each
// into 94.
void TubeStrip(const Tube& t, int sides, int rings, float H, std::vector<CSpeedTreeRT::SBranchVertex>& verts,
               std::vector<uint32_t>& strip, float vScale)
{
    // Vertices of all tubes and levels share one array, so the indices made here must be offset by
    // what is already in it.
    const uint32_t base = uint32_t(verts.size());
    // For a nearly vertical tube the cross product with the y axis would shrink towards zero and
    // give an unsteady direction, so the x axis is used instead.
    V3 side = std::fabs(t.dir.y) < 0.9f ? Norm(TreeCross(t.dir, V3{0, 1, 0})) : V3{1, 0, 0};
    V3 up = Norm(TreeCross(side, t.dir));
    for (int j = 0; j <= rings; ++j) {
        const float s = float(j) / float(rings);
        const V3 c = TubePoint(t, s);
        const float rad = t.fR0 + (t.fR1 - t.fR0) * s;
        // One vertex more than there are sides: the last lies on the first but carries the far end
        // of the texture, so the image does not run backwards across the closing face.
        for (int i = 0; i <= sides; ++i) {
            const float a = 2 * kPi * float(i) / float(sides);
            const V3 n = side * std::cos(a) + up * std::sin(a);
            const V3 p = c + n * rad;
            CSpeedTreeRT::SBranchVertex v{};
            v.afPos[0] = p.x, v.afPos[1] = p.y, v.afPos[2] = p.z;
            v.afNormal[0] = n.x, v.afNormal[1] = n.y, v.afNormal[2] = n.z;
            // The texture repeats a whole number of times round the ring, at least once, so its
            // edges meet at the seam. A radius of 1.2 gives two repeats, 0.4 gives one.
            v.afTexCoord[0] = float(i) / float(sides) * std::max(1.0f, std::round(rad * 2.0f));
            v.afTexCoord[1] = s * t.fLength * vScale;
            // Height as a share of the tree, clamped because a drooping or leaning part may pass
            // either end. The trunk's weight is 0.3 times its square, 0.075 at half height; limbs
            // and twigs go from 0.3 at the base to 1 at the tip.
            const float h = std::clamp(p.y / H, 0.0f, 1.0f);
            SetWind(v.afWind, t.iWind, t.iDepth == 0 ? h * h * 0.3f : 0.3f + 0.7f * s);
            v.afTexCoord2[0] = v.afTexCoord[0], v.afTexCoord2[1] = v.afTexCoord[1];
            const V3 tg = Norm(TreeCross(t.dir, n));
            v.afTangent[0] = tg.x, v.afTangent[1] = tg.y, v.afTangent[2] = tg.z;
            v.afBinormal[0] = t.dir.x, v.afBinormal[1] = t.dir.y, v.afBinormal[2] = t.dir.z;
            verts.push_back(v);
        }
    }
    std::vector<uint32_t> s;
    for (int j = 0; j < rings; ++j) {
        std::vector<uint32_t> band;
        // Takes vertices from the lower and upper ring in turn, which is the order a triangle
        // strip needs.
        for (int i = 0; i <= sides; ++i) {
            band.push_back(base + uint32_t(j * (sides + 1) + i));
            band.push_back(base + uint32_t((j + 1) * (sides + 1) + i));
        }
        JoinStrip(s, band);
    }
    JoinStrip(strip, s);
}

// Which leaves are meshes: conifers carry most of their needles as drooping sprays, broadleaf
// trees and bushes show curved leaf sprays on the outside of the crown among the cards, palms
// have no leaves. Only the finest leaf level has meshes.
bool MeshLeaf(VZTreeDescription::EKind kind, int leafNo, float outside)
{
    switch (kind) {
    case VZTreeDescription::Conifer:
        return leafNo % 3 != 2;
    case VZTreeDescription::Broadleaf:
        // The value passed as outside is near 0 at the crown's centre and near 1 at its edge, so
        // two in three leaves of the outer part become meshes and the inner ones stay cards.
        return outside > 0.5f && leafNo % 3 != 1;
    case VZTreeDescription::Bush:
        return leafNo % 3 == 0;
    case VZTreeDescription::Palm:
        break;
    }
    return false;
}

// The leaf's frame (tangent, binormal, normal). A card faces outwards from the crown. A conifer
// spray lies level: across the limb, outwards, up. A broadleaf spray faces outwards, turned
// about its normal at random so neighbouring sprays do not line up.
void LeafFrame(VZTreeDescription::EKind kind, bool mesh, V3 out, Rng& r, V3 frame[3])
{
    // The branches take different numbers of draws: three for a conifer spray, none for a card,
    // one for a turned spray. Changing which leaves are meshes therefore also moves the leaves
    // that come after them.
    if (mesh && kind == VZTreeDescription::Conifer) {
        V3 along = Norm(V3{out.x, 0.0f, out.z} + V3{r.Range(-0.3f, 0.3f), 0.0f, r.Range(-0.3f, 0.3f)});
        along = Norm(along + V3{0.0f, r.Range(-0.25f, 0.15f), 0.0f});
        const V3 across = Norm(TreeCross(V3{0, 1, 0}, along));
        frame[0] = across;
        frame[1] = along;
        frame[2] = Norm(TreeCross(along, across));
        return;
    }
    const V3 tg = Norm(TreeCross(V3{0, 1, 0}, out));
    const V3 bn = Norm(TreeCross(out, tg));
    if (!mesh) {
        frame[0] = tg, frame[1] = bn, frame[2] = out;
        return;
    }
    const float turn = r.Range(0.0f, 2.0f * kPi);
    const float c = std::cos(turn), s = std::sin(turn);
    // Rotates tangent and binormal together in the plane of the card, so they stay at right angles
    // to each other and to the normal.
    frame[0] = tg * c + bn * s;
    frame[1] = bn * c - tg * s;
    frame[2] = out;
}

// Appends a grid patch of (nx + 1) x (ny + 1) vertices; place(u, v) gives the frame position of
// texture point (u, v). Normals are those of the grid's triangles, averaged.
template <class Place>
void AddPatch(CSpeedTreeRT::SLeafMesh& m, int nx, int ny, float u0, float u1, float v0, float v1, Place place)
{
    // A second patch may follow the first in the same mesh, so indices and the normal pass at the
    // end start from here.
    const uint32_t base = uint32_t(m.vPositions.size() / 3);
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float u = u0 + (u1 - u0) * float(i) / float(nx);
            const float v = v0 + (v1 - v0) * float(j) / float(ny);
            // The callback gets grid fractions from 0 to 1, while the texture runs between the
            // given bounds. Passing v0 = 1 and v1 = 0 turns the image upside down relative to the
            // grid without touching the shape.
            const V3 p = place(float(i) / float(nx), float(j) / float(ny));
            m.vPositions.insert(m.vPositions.end(), {p.x, p.y, p.z});
            // Must start at zero, since the triangles below add their normals to these entries.
            m.vNormals.insert(m.vNormals.end(), {0.0f, 0.0f, 0.0f});
            m.vTexCoords.insert(m.vTexCoords.end(), {u, v});
        }
    auto at = [&](uint32_t k) { return V3{m.vPositions[k * 3], m.vPositions[k * 3 + 1], m.vPositions[k * 3 + 2]}; };
    auto addNormal = [&](uint32_t k, V3 n) {
        m.vNormals[k * 3] += n.x, m.vNormals[k * 3 + 1] += n.y, m.vNormals[k * 3 + 2] += n.z;
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const uint32_t a = base + uint32_t(j * (nx + 1) + i), b = a + 1, c = a + uint32_t(nx + 1), e = c + 1;
            const uint32_t tris[2][3] = {{a, b, e}, {a, e, c}};
            for (const auto& t : tris) {
                m.vIndices.insert(m.vIndices.end(), {t[0], t[1], t[2]});
                // Left at full length on purpose of the sum: it is proportional to the triangle's
                // area, so larger triangles count for more in the average.
                const V3 n = TreeCross(at(t[1]) - at(t[0]), at(t[2]) - at(t[0]));
                for (uint32_t k : t) addNormal(k, n);
            }
        }
    for (size_t k = base; k < m.vPositions.size() / 3; ++k) {
        V3 n = Norm(V3{m.vNormals[k * 3], m.vNormals[k * 3 + 1], m.vNormals[k * 3 + 2]});
        if (n.z < 0.0f) n = n * -1.0f;  // both sides lit alike; keep the normal towards the outside
        m.vNormals[k * 3] = n.x, m.vNormals[k * 3 + 1] = n.y, m.vNormals[k * 3 + 2] = n.z;
    }
}

// The mesh of a leaf at its final size, in the leaf's frame (x tangent, y binormal, z normal).
void BuildLeafMesh(VZTreeDescription::EKind kind, CSpeedTreeRT::SLeaf& leaf)
{
    CSpeedTreeRT::SLeafMesh& m = leaf.xMesh;
    // Empties the mesh first, because AddPatch appends and a second build would otherwise double
    // it.
    m = {};
    const float w = leaf.fWidth, h = leaf.fHeight;
    if (kind == VZTreeDescription::Conifer) {
        // A spray running out from the limb, narrowing and drooping towards its tip, with a
        // slight ridge along its middle.
        AddPatch(m, 2, 3, 0.0f, 1.0f, 1.0f, 0.0f, [&](float a, float t) {
            const float x = (a - 0.5f) * w * (1.0f - 0.45f * t);
            // Runs from -0.18h to 1.02h, so the spray starts a little behind its position and
            // reaches outwards. At the tip it is 0.55 of its full width and, along the middle,
            // 0.45h lower.
            const float y = (t - 0.15f) * h * 1.2f;
            const float z = -0.45f * h * t * t - 0.18f * std::fabs(x);
            return V3{x, y, z};
        });
        return;
    }
    // A cupped spray facing outwards and a smaller one across it, so the crown has depth from
    // every side.
    const float cup = kind == VZTreeDescription::Bush ? 0.3f : 0.22f;
    AddPatch(m, 2, 2, 0.0f, 1.0f, 1.0f, 0.0f, [&](float a, float b) {
        const float xn = 2.0f * a - 1.0f, yn = 2.0f * b - 1.0f;
        // The centre stays at zero and the rim bends back: with w at 1 and a cup of 0.22 the
        // corners lie at -0.44.
        return V3{xn * 0.5f * w, yn * 0.5f * h, -cup * w * (xn * xn + yn * yn)};
    });
    // The same cup turned a quarter, spanning y and z instead of x and y. It is smaller and uses
    // only the inner 80 percent of the texture each way.
    AddPatch(m, 1, 2, 0.1f, 0.9f, 0.9f, 0.1f, [&](float a, float b) {
        const float xn = 2.0f * a - 1.0f, yn = 2.0f * b - 1.0f;
        return V3{-cup * w * (xn * xn + yn * yn) * 0.5f, yn * 0.4f * h, xn * 0.4f * w};
    });
}

}  // namespace

CSpeedTreeRT::CSpeedTreeRT() = default;
CSpeedTreeRT::~CSpeedTreeRT() = default;

void CSpeedTreeRT::SetTime(float fSeconds)
{
    Global().fTime = fSeconds;
}
float CSpeedTreeRT::GetTime()
{
    return Global().fTime;
}

// Both pointers are needed; if either is null the stored camera stays as it was. GetCamera, in
// contrast, takes null for a value the caller does not want.
void CSpeedTreeRT::SetCamera(const float* pPosition, const float* pDirection)
{
    if (!pPosition || !pDirection) return;
    std::copy(pPosition, pPosition + 3, Global().afCamPos);
    std::copy(pDirection, pDirection + 3, Global().afCamDir);
}

void CSpeedTreeRT::GetCamera(float* pPosition, float* pDirection)
{
    if (pPosition) std::copy(Global().afCamPos, Global().afCamPos + 3, pPosition);
    if (pDirection) std::copy(Global().afCamDir, Global().afCamDir + 3, pDirection);
}

// Angles in degrees; the stored direction need not have unit length. Looking along (1, 0, 1) gives
// azimuth 45 and pitch 0, and looking straight up gives pitch -90. The clamp keeps rounding from
// pushing asin out of its range, and a zero direction gives pitch 0.
void CSpeedTreeRT::GetCameraAngles(float& fAzimuth, float& fPitch)
{
    const float* d = Global().afCamDir;
    fAzimuth = std::atan2(d[2], d[0]) * 180.0f / kPi;
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    fPitch = len > 0 ? -std::asin(std::clamp(d[1] / len, -1.0f, 1.0f)) * 180.0f / kPi : 0.0f;
}

// Takes effect at the next Compute. Trees already computed keep the indices dealt out under the
// old count.
void CSpeedTreeRT::SetNumWindMatrices(int iCount)
{
    Global().iWindMatrices = std::max(1, iCount);
}
int CSpeedTreeRT::GetNumWindMatrices()
{
    return Global().iWindMatrices;
}
void CSpeedTreeRT::SetDropToBillboard(bool bOn)
{
    Global().bDropToBillboard = bOn;
}
bool CSpeedTreeRT::GetDropToBillboard()
{
    return Global().bDropToBillboard;
}
void CSpeedTreeRT::SetKeepSharedGeometry(bool bOn)
{
    Global().bKeepShared = bOn;
}

void CSpeedTreeRT::GetBillboardLightingVectors(float afNormals[16], float afBinormals[16], float afTangents[16])
{
    // Billboard normal maps are authored facing the viewer: z towards the camera, x right, y up.
    for (int i = 0; i < 16; ++i) afNormals[i] = afBinormals[i] = afTangents[i] = 0.0f;
    // Four corners of four floats each; the fourth float stays 0, as for a direction.
    for (int c = 0; c < 4; ++c) {
        afNormals[c * 4 + 2] = 1.0f;
        afBinormals[c * 4 + 1] = 1.0f;
        afTangents[c * 4 + 0] = 1.0f;
    }
}

bool CSpeedTreeRT::LoadTree(const char* pPath)
{
    m_strError.clear();
    if (!pPath) {
        m_strError = "no path";
        return false;
    }
    std::FILE* f = std::fopen(VZR::Platform::ToNativePath(std::string(pPath)).c_str(), "rb");
    if (!f) {
        m_strError = std::string("cannot open ") + pPath;
        return false;
    }
    // One byte more than the limit, so a longer file reaches the parser with a size above kMaxText
    // instead of being cut to one that looks complete.
    std::vector<unsigned char> data(VZTreeDescription::kMaxText + 1);
    const size_t n = std::fread(data.data(), 1, data.size(), f);
    // Has to be asked before fclose, which ends the stream. A short read alone is no error, just a
    // file smaller than the buffer.
    const bool err = std::ferror(f) != 0;
    std::fclose(f);
    if (err) {
        m_strError = std::string("cannot read ") + pPath;
        return false;
    }
    return LoadTree(data.data(), unsigned(n));
}

bool CSpeedTreeRT::LoadTree(const unsigned char* pData, unsigned int uiSize)
{
    m_strError.clear();
    // Parsed into a local, so a failed load leaves the previous description, size and loaded state
    // untouched.
    VZTreeDescription d;
    if (!d.Parse(reinterpret_cast<const char*>(pData), uiSize, m_strError)) return false;
    m_xDesc = d;
    m_fSize = d.fSize;
    m_fVariance = d.fVariance;
    m_bLoaded = true;
    m_bComputed = false;
    return true;
}

void CSpeedTreeRT::GetTreeSize(float& fSize, float& fVariance) const
{
    fSize = m_fSize;
    fVariance = m_fVariance;
}

// Each value is checked by itself, and one that is not finite or is out of range leaves its old
// value in place. The authored size in the description is not changed; the new size shows at the
// next Compute.
void CSpeedTreeRT::SetTreeSize(float fSize, float fVariance)
{
    if (std::isfinite(fSize) && fSize > 0.0f) m_fSize = fSize;
    if (std::isfinite(fVariance) && fVariance >= 0.0f) m_fVariance = fVariance;
}

namespace {
// The phases of Compute, in order: each fills its part of the geometry.

// Branches: level l keeps fewer sides, then drops twigs, then limbs.
void BuildBranches(const VZTreeDescription& d, const Skeleton& k, CSpeedTreeRT::SGeometry& g)
{
    const float H = k.fHeight;
    const int lods = d.iLods;
    const bool palm = d.eKind == VZTreeDescription::Palm;
    g.vBranchLevels.resize(size_t(lods));
    for (int l = 0; l < lods; ++l) {
        std::vector<uint32_t> strip;
        for (const Tube& t : k.vTubes) {
            // Twigs appear at level 0 only, limbs at levels 0 and 1, and the trunk at all levels.
            if (t.iDepth == 2 && l >= 1) continue;
            if (t.iDepth == 1 && l >= 2 && !palm) continue;
            if (palm && t.iDepth == 1) continue;  // the crown of a palm is fronds
            const int base = t.iDepth == 0 ? 10 : t.iDepth == 1 ? 6 : 4;
            // Halves with each level but never goes below a triangle: the trunk gets 10, 5, 3
            // sides and a limb 6, 3. Rings shrink likewise, 4, 2, 1 for a trunk and 8, 4, 2 for a
            // palm, whose trunk needs more to show its length smoothly.
            const int sides = std::max(3, base >> l);
            const int rings = t.iDepth == 0 ? std::max(1, (palm ? 8 : 4) >> l) : std::max(1, 3 >> l);
            TubeStrip(t, sides, rings, H, g.vBranchVertices, strip, 0.25f);
        }
        g.vBranchLevels[size_t(l)].vStrips.push_back(strip);
    }
}

// Fronds: drooping ribbons round the top of the trunk.
void BuildFronds(const VZTreeDescription& d, const Skeleton& k, CSpeedTreeRT::SGeometry& g)
{
    const int lods = d.iLods;
    if (d.iFronds > 0) {
        // A generator of its own, so the fronds do not depend on how many draws Grow took.
        Rng r(d.uiSeed ^ 0x5a5a5a5au);
        const V3 top = TubePoint(k.vTubes[0], 1.0f);
        g.vFrondLevels.resize(size_t(lods));
        for (int l = 0; l < lods; ++l) {
            std::vector<uint32_t> strip;
            const int segs = std::max(2, 8 >> l);
            for (int f = 0; f < d.iFronds; ++f) {
                // From level 2 on every second frond is left out.
                if (l >= 2 && f % 2) continue;
                const float az = 2 * kPi * float(f) / float(d.iFronds) + r.Range(-0.2f, 0.2f);
                const float el = r.Range(0.2f, 0.7f);
                const float len = d.fFrondLength * r.Range(0.8f, 1.1f);
                const V3 along = Dir(az, el);
                const V3 side = Norm(TreeCross(along, V3{0, 1, 0}));
                const float width = len * 0.22f;
                std::vector<uint32_t> ribbon;
                for (int s = 0; s <= segs; ++s) {
                    const float u = float(s) / float(segs);
                    V3 c = top + along * (len * u);
                    c.y -= len * 0.9f * u * u;
                    // The slope of the droop above: 0.9 u squared has the derivative 1.8 u. If one
                    // changes, the other must too, or the lighting no longer fits the curve.
                    V3 tangent = Norm(along + V3{0, -1.8f * u, 0});
                    V3 n = Norm(TreeCross(side, tangent));
                    if (n.y < 0) n = n * -1.0f;
                    // A frond 10 long is about 1.2 wide at its base, about 2.4 a little before the
                    // middle, and 0.2 at the tip. The added 0.2 keeps the tip from closing to a
                    // point.
                    const float w = width * std::sin(kPi * (0.15f + 0.85f * u)) + 0.2f;
                    for (int e = 0; e < 2; ++e) {
                        // A slight V across the frond so it catches light on both halves.
                        const V3 p = c + side * (e ? w * 0.5f : -w * 0.5f) + V3{0, w * 0.08f, 0};
                        CSpeedTreeRT::SBranchVertex v{};
                        v.afPos[0] = p.x, v.afPos[1] = p.y, v.afPos[2] = p.z;
                        v.afNormal[0] = n.x, v.afNormal[1] = n.y, v.afNormal[2] = n.z;
                        v.afTexCoord[0] = float(e), v.afTexCoord[1] = u;
                        SetWind(v.afWind, (f + 1) % std::max(1, Global().iWindMatrices), 0.3f + 0.7f * u);
                        ribbon.push_back(uint32_t(g.vFrondVertices.size()));
                        g.vFrondVertices.push_back(v);
                    }
                }
                JoinStrip(strip, ribbon);
            }
            g.vFrondLevels[size_t(l)].vStrips.push_back(strip);
        }
    }
}

// Leaves: cards scattered round every cluster; coarser levels keep fewer, larger cards.
void BuildLeaves(const VZTreeDescription& d, const Skeleton& k, CSpeedTreeRT::SGeometry& g)
{
    const int lods = d.iLods;
    if (d.iLeavesPerCluster > 0 && !k.vClusters.empty()) {
        // Leaves have at most three levels even when branches have more, so level counts can
        // differ between the parts.
        const int leafLevels = std::min(lods, 3);
        g.vLeafLevels.resize(size_t(leafLevels));
        Rng r(d.uiSeed ^ 0x1234567u);
        const float spread =
            std::max(d.fLeafWidth, d.fLeafHeight) * (d.eKind == VZTreeDescription::Conifer ? 0.9f : 1.3f);
        // At least 1, so the division for dist below is never by zero, even with a single cluster.
        float crownR = 1.0f;
        for (auto& c : k.vClusters)
            crownR = std::max(crownR, std::sqrt(TreeDot(c.first - k.xCrown, c.first - k.xCrown)));
        // Counts across clusters and does not restart, so the mesh pattern and the thinning run on
        // through the whole tree.
        int leafNo = 0;
        for (auto& c : k.vClusters) {
            for (int i = 0; i < d.iLeavesPerCluster; ++i, ++leafNo) {
                V3 off{r.Range(-1, 1), r.Range(-0.7f, 1), r.Range(-1, 1)};
                const V3 p = c.first + off * spread;
                // The upward push turns leaves towards the sky, including those low in the crown.
                const V3 out = Norm(p - k.xCrown + V3{0, crownR * 0.3f, 0});
                const float dist = std::sqrt(TreeDot(p - k.xCrown, p - k.xCrown)) / (crownR + spread);
                CSpeedTreeRT::SLeaf leaf{};
                leaf.afPos[0] = p.x, leaf.afPos[1] = p.y, leaf.afPos[2] = p.z;
                leaf.afNormal[0] = out.x, leaf.afNormal[1] = out.y, leaf.afNormal[2] = out.z;
                leaf.fWidth = d.fLeafWidth * r.Range(0.8f, 1.2f);
                leaf.fHeight = d.fLeafHeight * r.Range(0.8f, 1.2f);
                leaf.afPivot[0] = 0.5f, leaf.afPivot[1] = 0.5f;
                SetWind(leaf.afWind, c.second, 0.6f + 0.4f * r.Next());
                const float corners[4][2] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
                for (int j = 0; j < 4; ++j) leaf.afCorners[j][0] = corners[j][0], leaf.afCorners[j][1] = corners[j][1];
                leaf.afAngleOffsets[0] = r.Range(-30, 30);
                leaf.afAngleOffsets[1] = r.Range(0, 360);
                // Leaves deep inside are darker: 0.45 at the centre, 0.75 halfway out, and full
                // brightness from about 0.92.
                leaf.fDimming = std::clamp(0.45f + 0.6f * dist, 0.4f, 1.0f);
                leaf.bHasMesh = MeshLeaf(d.eKind, leafNo, dist);
                V3 fr[3];
                LeafFrame(d.eKind, leaf.bHasMesh, out, r, fr);
                for (int a = 0; a < 3; ++a)
                    leaf.afVectors[a][0] = fr[a].x, leaf.afVectors[a][1] = fr[a].y, leaf.afVectors[a][2] = fr[a].z;
                for (int l = 0; l < leafLevels; ++l) {
                    // Level 0 keeps all leaves, level 1 every second and level 2 every fourth: 100
                    // leaves become 50 and 25.
                    const int keep = 1 << l;
                    if (leafNo % keep != 0) continue;
                    CSpeedTreeRT::SLeaf ll = leaf;
                    // Meshes are for trees near the camera: coarser levels keep their leaves as
                    // cards.
                    if (l > 0) ll.bHasMesh = false;
                    // Width and height both grow by the root, so area grows by keep itself and the
                    // leaves left cover about as much as those dropped.
                    const float grow = std::sqrt(float(keep));
                    ll.fWidth *= grow;
                    ll.fHeight *= grow;
                    g.vLeafLevels[size_t(l)].push_back(ll);
                }
            }
        }
        g.afLeafAngleScalars[0] = d.eKind == VZTreeDescription::Conifer ? 0.3f : 1.0f;
        g.afLeafAngleScalars[1] = d.eKind == VZTreeDescription::Conifer ? 0.3f : 1.0f;
    }
}

// Scales everything to the size asked for.
void ScaleGeometry(float scale, CSpeedTreeRT::SGeometry& g)
{
    // Only positions and leaf sizes change; normals, wind and texture coordinates hold under an
    // even scale. Running this twice would scale twice.
    auto scalePos = [scale](float* p) { p[0] *= scale, p[1] *= scale, p[2] *= scale; };
    for (auto& v : g.vBranchVertices) scalePos(v.afPos);
    for (auto& v : g.vFrondVertices) scalePos(v.afPos);
    for (auto& lvl : g.vLeafLevels)
        for (auto& l : lvl) {
            scalePos(l.afPos);
            l.fWidth *= scale, l.fHeight *= scale;
        }
}

// Leaf meshes at their final size, in each leaf's own frame.
void BuildLeafMeshes(VZTreeDescription::EKind kind, CSpeedTreeRT::SGeometry& g)
{
    for (auto& lvl : g.vLeafLevels)
        for (auto& l : lvl)
            if (l.bHasMesh) BuildLeafMesh(kind, l);
}

// Bounds over the finest level of every part.
void ComputeBounds(const CSpeedTreeRT::SGeometry& g, float box[6])
{
    // Starts inside out, minimum above maximum, so the first point sets all six values. If nothing
    // is added it stays inverted, which the check at the end turns into zeros.
    const float empty[6] = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
    std::copy(empty, empty + 6, box);
    auto grow = [box](const float* p, float r) {
        for (int i = 0; i < 3; ++i) {
            box[i] = std::min(box[i], p[i] - r);
            box[3 + i] = std::max(box[3 + i], p[i] + r);
        }
    };
    for (auto& v : g.vBranchVertices) grow(v.afPos, 0);
    for (auto& v : g.vFrondVertices) grow(v.afPos, 0);
    // A card reaches half its size from its position. A mesh spray extends further to one side, so
    // its full size is allowed.
    if (!g.vLeafLevels.empty())
        for (auto& l : g.vLeafLevels[0]) grow(l.afPos, (l.bHasMesh ? 1.0f : 0.5f) * std::max(l.fWidth, l.fHeight));
    if (box[0] > box[3])
        for (int i = 0; i < 6; ++i) box[i] = 0;
}
// Billboard images in one row of the atlas, sized by the description or else by the tree's box.
CSpeedTreeRT::SBillboard BillboardOf(const VZTreeDescription& d, float scale, const float box[6])
{
    CSpeedTreeRT::SBillboard b{};
    const float width = std::max(box[3] - box[0], box[5] - box[2]);
    b.iNumImages = d.iImages;
    b.fWidth = d.fBillboardWidth > 0 ? d.fBillboardWidth * scale : width;
    // Uses the top of the box rather than its height, so the default measures from y = 0, where
    // the trunk starts.
    b.fHeight = d.fBillboardHeight > 0 ? d.fBillboardHeight * scale : box[4];
    for (int i = 0; i < d.iImages; ++i) {
        const float w = 1.0f / float(d.iImages);
        // Left edge, top, width and height of the image's share of the atlas. With four images,
        // image 2 gets 0.5, 0, 0.25, 1.
        const float tc[4] = {float(i) * w, 0.0f, w, 1.0f};
        b.vTexCoords.insert(b.vTexCoords.end(), tc, tc + 4);
    }
    return b;
}

// A part's material from its colour: diffuse, ambient lifted towards the tree's ambient level,
// a faint specular.
CSpeedTreeRT::SMaterial MaterialOf(const float* c, float ambient)
{
    CSpeedTreeRT::SMaterial m{};
    for (int i = 0; i < 3; ++i) {
        m.afColours[0][i] = c[i];
        // A channel of 0.5 with ambient 1 gives 0.55, so even a black part keeps a little ambient
        // colour.
        m.afColours[1][i] = c[i] * 0.9f + 0.1f * ambient;
        m.afColours[2][i] = 0.1f;
        m.afColours[3][i] = 0.0f;
    }
    m.fShininess = 5.0f;
    return m;
}

// The texture names the description gives each part.
CSpeedTreeRT::SMapBank MapsOf(const VZTreeDescription& d)
{
    CSpeedTreeRT::SMapBank maps{};
    maps.astrBranchMaps[0] = d.strBranchMap;
    maps.astrBranchMaps[2] = d.strBranchNormal;
    // Empty names are not added, so the leaf and frond lists stay empty when the description names
    // no map.
    if (!d.strLeafMap.empty()) maps.vLeafMaps.push_back(d.strLeafMap);
    if (!d.strFrondMap.empty()) maps.vFrondMaps.push_back(d.strFrondMap);
    maps.strCompositeMap = d.strComposite;
    maps.astrBillboardMaps[0] = d.strBillboardMap;
    maps.astrBillboardMaps[2] = d.strBillboardNormal;
    return maps;
}
}  // namespace

bool CSpeedTreeRT::Compute(const float* /*pTransform*/, unsigned int uiSeed, bool /*bComposite*/)
{
    if (!m_bLoaded) return false;
    const VZTreeDescription& d = m_xDesc;
    Skeleton k = Grow(d);
    // The authored shape in feet scaled to the size asked for; a seed other than 1 picks a
    // size within the variance.
    float size = m_fSize;
    // This seed affects size alone; the shape comes from the seed in the description. Size 30 with
    // variance 5 gives something from 25 to 35.
    if (uiSeed != 1) {
        Rng r(uiSeed);
        size += m_fVariance * r.Range(-1.0f, 1.0f);
    }
    const float scale = size / d.fSize;
    SGeometry g;
    g.xBillboard = {};

    BuildBranches(d, k, g);
    BuildFronds(d, k, g);
    BuildLeaves(d, k, g);
    // Order matters from here: leaf meshes are built from the scaled leaf sizes, bounds need the
    // scaled positions, and the billboard's default size needs the bounds.
    ScaleGeometry(scale, g);
    BuildLeafMeshes(d.eKind, g);
    float box[6];
    ComputeBounds(g, box);
    std::copy(box, box + 6, m_afBox);

    g.xBillboard = BillboardOf(d, scale, box);
    m_afBillboardValues[0] = g.xBillboard.fWidth;
    m_afBillboardValues[4] = d.fAmbient;
    // Four times the height of the tree, at least 20. It replaces the near limit set earlier, so a
    // caller's own SetLodLimits has to follow Compute.
    m_fLodNear = std::max(20.0f, box[4] * 4.0f);
    m_axMaterials[0] = MaterialOf(d.afBranchColour, d.fAmbient);
    m_axMaterials[1] = MaterialOf(d.afFrondColour, d.fAmbient);
    m_axMaterials[2] = MaterialOf(d.afLeafColour, d.fAmbient);
    m_xMaps = MapsOf(d);

    m_xGeometry = std::move(g);
    m_bComputed = true;
    return true;
}

void CSpeedTreeRT::GetBoundingBox(float afBox[6]) const
{
    std::copy(m_afBox, m_afBox + 6, afBox);
}

void CSpeedTreeRT::SetLodLimits(float fNear, float fFar)
{
    m_fLodNear = fNear;
    m_fLodFar = fFar;
}

void CSpeedTreeRT::GetLodLimits(float& fNear, float& fFar) const
{
    fNear = m_fLodNear;
    fFar = m_fLodFar;
}

// A value of 1 picks the finest level and 0 the coarsest; one that is not finite counts as 0. With
// four levels, 1 gives level 0, 0.5 gives level 2, and 0 would give 4 but is held at 3. A part
// without levels reports -1.
void CSpeedTreeRT::GetLodValues(float fLod, SLodValues& x) const
{
    const float lod = std::clamp(std::isfinite(fLod) ? fLod : 0.0f, 0.0f, 1.0f);
    auto level = [lod](int count) {
        if (count <= 0) return -1;
        return std::min(count - 1, int((1.0f - lod) * float(count)));
    };
    x.iBranchLevel = level(GetNumBranchLodLevels());
    x.iFrondLevel = level(GetNumFrondLodLevels());
    x.aiLeafLevels[0] = level(GetNumLeafLodLevels());
    x.aiLeafLevels[1] = -1;
    x.fBranchAlpha = x.fFrondAlpha = x.afLeafAlpha[0] = x.afLeafAlpha[1] = 84.0f;
    x.fBillboardFade = 0.0f;
}

// Copies the parts named in the mask and leaves the others in xOut as the caller had them.
void CSpeedTreeRT::GetGeometry(SGeometry& xOut, unsigned int uiMask) const
{
    if (uiMask & GEOM_BRANCHES) {
        xOut.vBranchVertices = m_xGeometry.vBranchVertices;
        xOut.vBranchLevels = m_xGeometry.vBranchLevels;
    }
    if (uiMask & GEOM_FRONDS) {
        xOut.vFrondVertices = m_xGeometry.vFrondVertices;
        xOut.vFrondLevels = m_xGeometry.vFrondLevels;
    }
    if (uiMask & GEOM_LEAVES) {
        xOut.vLeafLevels = m_xGeometry.vLeafLevels;
        xOut.afLeafAngleScalars[0] = m_xGeometry.afLeafAngleScalars[0];
        xOut.afLeafAngleScalars[1] = m_xGeometry.afLeafAngleScalars[1];
    }
    if (uiMask & GEOM_BILLBOARD) xOut.xBillboard = m_xGeometry.xBillboard;
}

void CSpeedTreeRT::GetBillboardValues(float afValues[8]) const
{
    std::copy(m_afBillboardValues, m_afBillboardValues + 8, afValues);
}

int CSpeedTreeRT::GetCollisionObjectCount() const
{
    return int(m_xDesc.vCollision.size());
}

// The outputs are written only when the index is valid. Objects come straight from the
// description, so they can be read after LoadTree without Compute.
bool CSpeedTreeRT::GetCollisionObject(int iIndex, int& iType, float afPos[3], float afDims[3]) const
{
    if (iIndex < 0 || iIndex >= GetCollisionObjectCount()) return false;
    const auto& c = m_xDesc.vCollision[size_t(iIndex)];
    iType = c.iType;
    std::copy(c.afPos, c.afPos + 3, afPos);
    std::copy(c.afDims, c.afDims + 3, afDims);
    return true;
}

// Clearing alone would keep the memory reserved, hence the shrink. The level entries remain with
// no strips in them, and Compute has to run again to bring the geometry back.
void CSpeedTreeRT::DeleteBranchGeometry()
{
    m_xGeometry.vBranchVertices.clear();
    m_xGeometry.vBranchVertices.shrink_to_fit();
    for (auto& l : m_xGeometry.vBranchLevels) l.vStrips.clear();
}

void CSpeedTreeRT::DeleteFrondGeometry()
{
    m_xGeometry.vFrondVertices.clear();
    m_xGeometry.vFrondVertices.shrink_to_fit();
    for (auto& l : m_xGeometry.vFrondLevels) l.vStrips.clear();
}

void CSpeedTreeRT::DeleteLeafGeometry()
{
    // The level count stays: the LOD choice still needs it.
    for (auto& l : m_xGeometry.vLeafLevels) {
        l.clear();
        l.shrink_to_fit();
    }
}

void CSpeedTreeRT::DeleteTransientData()
{
    // Asks only for spare capacity to be released; the billboard's coordinates themselves stay
    // readable.
    m_xGeometry.xBillboard.vTexCoords.shrink_to_fit();
}
