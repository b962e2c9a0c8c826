// The cloth's simulation: layout, forces, Verlet steps, constraints and the drawn vertices.
#include "scenery/cloth/VZ_NewCloth.h"

#include <algorithm>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"

namespace VZR {

namespace {

// Divides the length by the spacing, drops the fraction and holds the result to 2..7: 0.3 m gives
// 4.28 and so 4 particles, 1 m gives 14.3 and so 7.
UINT ParticlesAlong(float length)
{
    const float n = length / VZ_NewCloth::kSpacing;
    // Written as a negated comparison so that a NaN length also ends at the minimum and never
    // reaches the cast.
    if (!(n >= static_cast<float>(VZ_NewCloth::kMinParticles))) return VZ_NewCloth::kMinParticles;
    if (n >= static_cast<float>(VZ_NewCloth::kMaxParticles)) return VZ_NewCloth::kMaxParticles;
    return static_cast<UINT>(n);
}

float Random01()
{
    return RandomNext() / 32767.0f;
}

}  // namespace

VZ_NewCloth::VZ_NewCloth(const VZ_Vector3& position, float width, float height)
    : VZ_Entity(nullptr, position, width, height, 1.0f)
{
    m_uRows = ParticlesAlong(width);
    m_uColumns = ParticlesAlong(height);
    m_uNumParticles = m_uRows * m_uColumns;
    const UINT n = m_uNumParticles;
    m_piPinned.assign(n, 0);
    m_pfInvMass.assign(n, 1.0f);
    m_pxAccel.assign(n, VZ_Vector3{});
    m_pxPrevPos.assign(n, VZ_Vector3{});
    m_axPositions[0].assign(n, VZ_Vector3{});
    m_axPositions[1].assign(n, VZ_Vector3{});
    m_pxCurrPos = m_axPositions[0].data();
    m_pxNextPos = m_axPositions[1].data();

    VZ_AABB box;
    box.SetEmpty();
    for (UINT i = 0; i < m_uRows; ++i)
        for (UINT j = 0; j < m_uColumns; ++j) {
            const UINT p = i * m_uColumns + j;
            // The outer rows and columns lie on the cloth's edges (counts are at least 2), so the
            // cloth is as wide and as tall as asked and its pinned edge spans what Place spans.
            const VZ_Vector3 at =
                position + VZ_Vector3{j * width / (m_uColumns - 1), -(i * height / (m_uRows - 1)), 0.0f};
            // Equal positions in all three sets mean the cloth starts at rest, because the Verlet
            // step takes its velocity from their difference.
            m_pxCurrPos[p] = m_pxNextPos[p] = m_pxPrevPos[p] = at;
            box.AddPoint(at);
            // Column 0 is the pinned edge. An inverse mass of 0 marks it for the constraints,
            // which copy the value, so this must be done before the links are made.
            if (j == 0) {
                m_piPinned[p] = 1;
                m_pfInvMass[p] = 0.0f;
            }
        }
    SetBounds(box);

    for (UINT i = 0; i < m_uRows; ++i)
        for (UINT j = 0; j < m_uColumns; ++j) {
            const UINT p = i * m_uColumns + j;
            // The rest length is measured from the flat layout, so the positions must be final
            // here. Linking only to the right and downward records each neighbouring pair once: 84
            // links for 7 x 7 particles.
            auto link = [&](UINT q) {
                m_axConstraints.push_back({static_cast<int>(p), m_pfInvMass[p], static_cast<int>(q), m_pfInvMass[q],
                                           (m_pxCurrPos[q] - m_pxCurrPos[p]).Length()});
            };
            if (j + 1 < m_uColumns) link(p + 1);
            if (i + 1 < m_uRows) link(p + m_uColumns);
        }

    // Each cell has two triangles on each of the two sides; 7 x 7 particles give 4 * 6 * 6 = 144.
    m_uNumTriangles = 4 * (m_uRows - 1) * (m_uColumns - 1);
    // The first n vertices are the front side and the next n the back side, at the same positions
    // but with opposite normals.
    m_axVertices.assign(2 * n, Vertex{});
    CreateBuffersD3D();
    // The first step reads its normals from these vertices, so they have to be filled before any
    // update.
    InitVertices();
}

VZ_NewCloth::~VZ_NewCloth()
{
    if (m_pxFlapVoice != nullptr) m_pxFlapVoice->Stop();
    m_pxFlapVoice = nullptr;
    if (m_pxVB != nullptr) m_pxVB->Release();
    if (m_pxIB != nullptr) m_pxIB->Release();
}

// Writes the pinned column into all three position sets. Steps swap two of them and never move
// pinned particles, so a set left out would bring an old edge back or blend it into the drawn one.
// There are at least 2 rows, so the division is never by zero.
void VZ_NewCloth::Place(const VZ_Vector3& top, const VZ_Vector3& bottom)
{
    for (UINT i = 0; i < m_uRows; ++i) {
        const UINT p = i * m_uColumns;
        const VZ_Vector3 at = top + (bottom - top) * (static_cast<float>(i) / (m_uRows - 1));
        m_pxPrevPos[p] = m_axPositions[0][p] = m_axPositions[1][p] = at;
    }
}

// Setting all three sets moves the particle without giving it any velocity. An index out of range
// is ignored.
void VZ_NewCloth::SetParticle(UINT i, const VZ_Vector3& p)
{
    if (i >= m_uNumParticles) return;
    m_pxPrevPos[i] = m_axPositions[0][i] = m_axPositions[1][i] = p;
}

void VZ_NewCloth::Update()
{
    UpdateBy(VZ_GameClock::GetFrameTime());
}

void VZ_NewCloth::UpdateBy(float frameTime)
{
    // While hidden the simulation time stands still, so the cloth has no missed steps to catch up
    // on when it is shown again.
    if (IsHidden()) {
        if (m_pxFlapVoice != nullptr) {
            DWORD status = 0;
            if (SUCCEEDED(m_pxFlapVoice->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) m_pxFlapVoice->Stop();
        }
        return;
    }
    // A zero, negative or broken frame time advances nothing.
    if (frameTime > 0.0f) m_fSimTime += frameTime;
    if (m_fSimTime > m_fStepTime) {
        // Takes enough steps to pass the simulation time. With the last step at 0 and the time at
        // 0.05 s, 2.5 becomes 2 + 1 = 3 steps, ending at 0.06 s. At 0.1 s six would be needed, but
        // three are taken and the time falls back to 0.06 s.
        const int k = std::min(kMaxStepsPerFrame, static_cast<int>((m_fSimTime - m_fStepTime) / m_fTimeStep) + 1);
        for (int s = 0; s < k; ++s) Step();
        // What is still behind after three steps is dropped.
        if (m_fStepTime < m_fSimTime) m_fSimTime = m_fStepTime;
    }
    BuildVertices();
    UpdateSound();
}

// The swap makes the newest positions the current ones and frees the older set to be overwritten
// by Integrate. The constraints come last, so they correct the new positions before these are
// drawn or used by the next step.
void VZ_NewCloth::Step()
{
    m_fPrevStepTime = m_fStepTime;
    std::swap(m_pxCurrPos, m_pxNextPos);
    m_fStepTime += m_fTimeStep;
    AccumulateForces();
    Integrate();
    SatisfyConstraints();
}

void VZ_NewCloth::AccumulateForces()
{
    const float r = Random01();
    // Averaging this step's random number with the last one softens the jumps between gusts.
    const float gust = (m_fGustLevel + r) * 0.5f;
    m_fGustLevel = r;
    const VZ_Environment& environment = VZ_Environment::Get();
    VZ_Vector3 force, direction;
    environment.RandomWindDirection(&force, 3.14159265f / 16.0f);
    // The added 0.1 leaves a scale of 0.0375 even when the wind speed is 0.
    force *= (environment.m_fWindSpeed + 0.1f) * 0.375f;
    environment.GetWindDirection(&direction);
    for (UINT i = 0; i < m_uNumParticles; ++i) {
        if (m_piPinned[i]) continue;
        // The normals date from the last vertex build, so the steps taken within one frame all use
        // the same ones.
        const Vertex& v = m_axVertices[i];
        const VZ_Vector3 normal{v.nx, v.ny, v.nz};
        // Maps 0..1 to -0.1..1.0, so now and then a particle is pushed slightly against the wind.
        const float flutter = Random01() * 1.1f - 0.1f;
        // The force enters twice, as vector and in the dot product, so this part grows with its
        // square and vanishes where the cloth lies edge-on to it. The gust part ignores the
        // cloth's direction.
        m_pxAccel[i] =
            m_xGravity + force * (std::fabs(DotVector3(force, normal)) * flutter) + direction * (3.0f * gust);
    }
}

void VZ_NewCloth::Integrate()
{
    VZ_AABB box;
    box.SetEmpty();
    const float dt2 = m_fTimeStep * m_fTimeStep;
    for (UINT i = 0; i < m_uNumParticles; ++i) {
        if (m_piPinned[i]) continue;
        const VZ_Vector3 current = m_pxCurrPos[i];
        // Position Verlet: current minus previous stands for the velocity. From rest under gravity
        // alone, the first step moves a particle by -2 * 0.0004 = -0.0008 m.
        m_pxNextPos[i] = current * 2.0f - m_pxPrevPos[i] + m_pxAccel[i] * dt2;
        box.AddPoint(m_pxNextPos[i]);
        // Stores the position before the move. The constraints shift only the new position, so
        // their correction becomes part of the velocity in the next step.
        m_pxPrevPos[i] = current;
    }
    SetBounds(box);
}

// One pass in list order, where each link already sees the corrections of those before it. The
// links are therefore only approximately at rest length afterwards.
void VZ_NewCloth::SatisfyConstraints()
{
    for (const VZ_ClothConstraint& c : m_axConstraints) {
        // Links down the pinned column join two fixed particles, and neither may be moved.
        if (c.fInvMassA == 0.0f && c.fInvMassB == 0.0f) continue;
        VZ_Vector3& a = m_pxNextPos[c.iA];
        VZ_Vector3& b = m_pxNextPos[c.iB];
        const VZ_Vector3 d = b - a;
        const float length = d.Length();
        // Two particles on one spot give no direction to push along (and would spread NaN).
        if (!(length > kMinConstraintLength)) continue;
        // The share of the link to take away, negative when it is too short. Rest length 0.07 and
        // length 0.10 give 0.3: two free ends move 0.015 each, while beside a pinned end the free
        // one moves the full 0.03.
        const float f = (length - c.fRestLength) / length;
        if (c.fInvMassA != 0.0f && c.fInvMassB != 0.0f) {
            a += d * (0.5f * f);
            b -= d * (0.5f * f);
        } else if (c.fInvMassA != 0.0f) {
            a += d * f;
        } else {
            b -= d * f;
        }
    }
}

VZ_Vector3 VZ_NewCloth::Interpolated(UINT i, float alpha) const
{
    return m_pxCurrPos[i] + (m_pxNextPos[i] - m_pxCurrPos[i]) * alpha;
}

// Averages the unit normals of the cells around a particle: one at a corner, two on an edge, four
// inside. The neighbour pairs are taken in the same turning order, so on a flat cloth their
// normals agree instead of cancelling out.
VZ_Vector3 VZ_NewCloth::ComputeNormal(UINT row, UINT column, float alpha) const
{
    const UINT p = row * m_uColumns + column;
    const VZ_Vector3 centre = Interpolated(p, alpha);
    const bool up = row > 0, right = column + 1 < m_uColumns, down = row + 1 < m_uRows, left = column > 0;
    const VZ_Vector3 U = up ? Interpolated(p - m_uColumns, alpha) - centre : VZ_Vector3{};
    const VZ_Vector3 R = right ? Interpolated(p + 1, alpha) - centre : VZ_Vector3{};
    const VZ_Vector3 D = down ? Interpolated(p + m_uColumns, alpha) - centre : VZ_Vector3{};
    const VZ_Vector3 L = left ? Interpolated(p - 1, alpha) - centre : VZ_Vector3{};
    VZ_Vector3 sum{};
    int count = 0;
    auto add = [&](bool both, const VZ_Vector3& a, const VZ_Vector3& b) {
        if (!both) return;
        VZ_Vector3 n = CrossVector3(a, b);
        n.Normalise();
        sum += n;
        ++count;
    };
    add(up && right, U, R);
    add(right && down, R, D);
    add(down && left, D, L);
    add(left && up, L, U);
    if (count > 0) sum *= 1.0f / count;
    sum.Normalise();
    return sum;
}

// The only place that sets texture coordinates; later builds change just positions and normals.
// The back side runs u from 1 to 0, so the picture is not mirrored when seen from behind.
void VZ_NewCloth::InitVertices()
{
    const UINT n = m_uNumParticles;
    for (UINT i = 0; i < m_uRows; ++i)
        for (UINT j = 0; j < m_uColumns; ++j) {
            const UINT p = i * m_uColumns + j;
            const VZ_Vector3 at = m_pxCurrPos[p];
            const VZ_Vector3 normal = ComputeNormal(i, j, 0.0f);
            const float u = static_cast<float>(j) / (m_uColumns - 1), v = static_cast<float>(i) / (m_uRows - 1);
            m_axVertices[p] = {at.x, at.y, at.z, normal.x, normal.y, normal.z, u, v};
            m_axVertices[n + p] = {at.x, at.y, at.z, -normal.x, -normal.y, -normal.z, 1.0f - u, v};
        }
    m_bVerticesDirty = true;
}

void VZ_NewCloth::BuildVertices()
{
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const float t = std::clamp(m_fSimTime, m_fPrevStepTime, std::max(m_fPrevStepTime, m_fStepTime));
    const float span = m_fStepTime - m_fPrevStepTime;
    // Steps at 0.04 and 0.06 s with the time at 0.05 s give 0.5, halfway between them. Before the
    // first step the span is 0 and the newest positions are used.
    const float alpha = span > 0.0f ? std::clamp((t - m_fPrevStepTime) / span, 0.0f, 1.0f) : 1.0f;
    const UINT n = m_uNumParticles;
    for (UINT i = 0; i < m_uRows; ++i)
        for (UINT j = 0; j < m_uColumns; ++j) {
            const UINT p = i * m_uColumns + j;
            const VZ_Vector3 at = Interpolated(p, alpha);
            const VZ_Vector3 normal = ComputeNormal(i, j, alpha);
            Vertex& front = m_axVertices[p];
            Vertex& back = m_axVertices[n + p];
            front.x = back.x = at.x;
            front.y = back.y = at.y;
            front.z = back.z = at.z;
            front.nx = normal.x;
            front.ny = normal.y;
            front.nz = normal.z;
            back.nx = -normal.x;
            back.ny = -normal.y;
            back.nz = -normal.z;
        }
    m_bVerticesDirty = true;
}

}  // namespace VZR
