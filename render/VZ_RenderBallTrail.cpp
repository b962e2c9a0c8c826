/*
 * Draws ball paths as three-sided tubes with a line along one edge, from points held by an owner
 * that this class only reads. Each point becomes a ring of three vertices, and shared index
 * buffers join neighbouring rings. Stored trails are built into one managed buffer when the owner
 * is set; the current trail has its own dynamic buffer, which AppendPoint extends as points
 * arrive. Initialise clears the owner, so it must come before SetOwner. m_iRingsBuilt tells how
 * many rings of the current buffer are valid, and Render draws no further than that.
 */
#include "render/VZ_RenderBallTrail.h"

#include <cmath>

#include "foundation/VZ_GameOptions.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingState.h"

namespace VZR {

VZ_RenderBallTrail g_xRenderBallTrail;

namespace {

constexpr UINT kTrailBytes = VZ_RenderBallTrail::kVerticesPerTrail * VZ_RenderBallTrail::kStride;  // 72000
static_assert(kTrailBytes == 72000, "one trail's vertices");
static_assert(sizeof(VZ_RenderBallTrail::Vertex) == VZ_RenderBallTrail::kStride, "trail vertex layout");

DWORD ColourByte(float value)
{
    // Clamping keeps a value above 1 from spilling into the next channel in Argb. Adding 0.5
    // rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<DWORD>(255.0f * value + 0.5f);
}

// The fourth float of rgb is not read; opacity comes from alpha alone.
DWORD Argb(const float rgb[4], float alpha)
{
    return ColourByte(alpha) << 24 | ColourByte(rgb[0]) << 16 | ColourByte(rgb[1]) << 8 | ColourByte(rgb[2]);
}

void Normalise(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of being divided by zero; BuildRing then puts all three
    // vertices on the point itself.
    if (length > 0.0f)
        for (int i = 0; i < 3; ++i) v[i] /= length;
}

}  // namespace

void VZ_RenderBallTrail::BuildRing(const float p[3], const float d[3], const VZ_BallTrailRecord& trail, float alpha,
                                   Vertex out[3])
{
    // s = (0, 1, 0) x d and t = d x s, neither normalised: the tube narrows where the path is steep.
    const float s[3] = {d[2], 0.0f, -d[0]};
    const float t[3] = {d[1] * s[2] - d[2] * s[1], d[2] * s[0] - d[0] * s[2], d[0] * s[1] - d[1] * s[0]};
    // For a path along +z, d = (0, 0, 1) gives s = (1, 0, 0) and t = (0, 1, 0): vertex 0 lies on
    // the +y side of the point, vertices 1 and 2 on either side in x. A vertical path makes both
    // vectors zero.
    out[0] = {p[0] + kRadius * t[0], p[1] + kRadius * t[1], p[2] + kRadius * t[2], Argb(trail.afColourA, alpha)};
    out[1] = {p[0] + kRadius * s[0], p[1] + kRadius * s[1], p[2] + kRadius * s[2], Argb(trail.afColourB, alpha)};
    out[2] = {p[0] - kRadius * s[0], p[1] - kRadius * s[1], p[2] - kRadius * s[2], Argb(trail.afColourC, alpha)};
}

// Takes the direction from the point before to the point after, which smooths the bend at each
// joint.
void VZ_RenderBallTrail::DirectionAt(const VZ_BallTrailRecord& trail, int i, float out[3])
{
    const int count = trail.iCount;
    float next[3], previous[3];
    for (int k = 0; k < 3; ++k) {
        const float here = trail.afPoints[i][k];
        // A missing neighbour is mirrored from the one that exists: if the last two values are 4
        // and 6, next becomes 8 and the difference 8 - 4 points the same way as the last segment.
        // A lone point yields zero.
        next[k] = i + 1 < count ? trail.afPoints[i + 1][k] : 2.0f * here - (i > 0 ? trail.afPoints[i - 1][k] : here);
        previous[k] =
            i > 0 ? trail.afPoints[i - 1][k] : 2.0f * here - (i + 1 < count ? trail.afPoints[i + 1][k] : here);
        out[k] = next[k] - previous[k];
    }
    Normalise(out);
}

void VZ_RenderBallTrail::CreateCurrentBuffer()
{
    // An existing buffer is kept, so both Initialise and RestoreDeviceObjects can call this.
    if (m_pxCurrent == nullptr)
        m_pxCurrent.Reset(VZ_Rendering::CreateVertexBuffer(kTrailBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFVF,
                                                           D3DPOOL_DEFAULT,
                                                           u"VZ_RenderBallTrail::RestoreDeviceObjects"));
}

void VZ_RenderBallTrail::Initialise()
{
    m_iTrailCount = VZ_BallTrailOwner::kTrailCount;
    m_pxOwner = nullptr;
    m_bInitialised = true;
    CreateCurrentBuffer();
    // Managed resources survive a device reset, so this buffer and the two index buffers are left
    // alone by InvalidateDeviceObjects and RestoreDeviceObjects.
    if (m_pxStored == nullptr)
        m_pxStored.Reset(VZ_Rendering::CreateVertexBuffer(kStoredTrails * kTrailBytes, D3DUSAGE_WRITEONLY, kFVF,
                                                          D3DPOOL_MANAGED, u"VZ_RenderBallTrail::Initialise"));
    if (m_pxTubeIndices == nullptr)
        m_pxTubeIndices.Reset(VZ_Rendering::CreateIndexBuffer(kTubeIndices * sizeof(WORD), D3DUSAGE_WRITEONLY,
                                                              D3DFMT_INDEX16, D3DPOOL_MANAGED));
    if (m_pxLineIndices == nullptr)
        m_pxLineIndices.Reset(VZ_Rendering::CreateIndexBuffer(kLineIndices * sizeof(WORD), D3DUSAGE_WRITEONLY,
                                                              D3DFMT_INDEX16, D3DPOOL_MANAGED));
    FillIndexBuffers();
    m_iRingsBuilt = 0;
}

void VZ_RenderBallTrail::Release()
{
    if (m_bInitialised) m_pxCurrent.Reset();
    m_pxTubeIndices.Reset();
    m_pxStored.Reset();
    m_pxLineIndices.Reset();
    m_bInitialised = false;
    m_pxOwner = nullptr;
}

void VZ_RenderBallTrail::InvalidateDeviceObjects()
{
    // Only the current trail's buffer is in the default pool, so it alone has to go before a
    // reset.
    if (m_bInitialised) m_pxCurrent.Reset();
}

void VZ_RenderBallTrail::RestoreDeviceObjects()
{
    if (!m_bInitialised) return;
    CreateCurrentBuffer();
    // The new buffer has no contents, so the current trail is rebuilt in full from the owner's
    // points.
    m_iRingsBuilt = 0;
    BuildVertices();
}

void VZ_RenderBallTrail::FillIndexBuffers()
{
    void* locked = nullptr;
    if (m_pxTubeIndices != nullptr && SUCCEEDED(m_pxTubeIndices->Lock(0, 0, &locked, 0))) {
        WORD* index = static_cast<WORD*>(locked);
        for (int k = 0; k < VZ_BallTrailRecord::kMaxPoints - 1; ++k) {
            const WORD b = static_cast<WORD>(3 * k);
            // Six triangles cover the three sides between ring k and the next, all wound the same
            // way because Render culls by winding. For k = 1 the rings are vertices 3 to 5 and 6
            // to 8, and the first triangle is 3, 6, 7. The ends stay open.
            const WORD triangles[18] = {b,           WORD(b + 3), WORD(b + 4), b,           WORD(b + 4), WORD(b + 1),
                                        WORD(b + 1), WORD(b + 4), WORD(b + 5), WORD(b + 1), WORD(b + 5), WORD(b + 2),
                                        WORD(b + 3), b,           WORD(b + 2), WORD(b + 3), WORD(b + 2), WORD(b + 5)};
            for (WORD value : triangles) *index++ = value;
        }
        m_pxTubeIndices->Unlock();
    }
    if (m_pxLineIndices != nullptr && SUCCEEDED(m_pxLineIndices->Lock(0, 0, &locked, 0))) {
        WORD* index = static_cast<WORD*>(locked);
        // Picks vertex 0 of each ring (0, 3, 6 and so on), so the strip follows one edge of the
        // tube.
        for (UINT k = 0; k < kLineIndices; ++k) index[k] = static_cast<WORD>(3 * k);
        m_pxLineIndices->Unlock();
    }
}

void VZ_RenderBallTrail::SetOwner(const VZ_BallTrailOwner* owner)
{
    // Only the pointer is kept, so the owner must outlive its use here. Stored trails are built
    // only by this call, so later changes to their points need another one.
    m_pxOwner = owner;
    BuildStoredTrails();
    BuildVertices();
}

void VZ_RenderBallTrail::BuildVertices()
{
    // Cleared first, so an early return leaves nothing of the old trail to draw.
    m_iRingsBuilt = 0;
    if (m_pxOwner == nullptr || m_pxCurrent == nullptr) return;
    const VZ_BallTrailRecord& trail = m_pxOwner->GetTrail(VZ_BallTrailOwner::kCurrentTrail);
    const int count = std::min(trail.iCount, VZ_BallTrailRecord::kMaxPoints);
    if (count < 2) return;
    void* locked = nullptr;
    if (FAILED(m_pxCurrent->Lock(0, static_cast<UINT>(count) * 3 * kStride, &locked, 0))) return;
    Vertex* out = static_cast<Vertex*>(locked);
    for (int i = 0; i < count; ++i) {
        float direction[3];
        DirectionAt(trail, i, direction);
        BuildRing(trail.afPoints[i], direction, trail, trail.fAlpha, out + 3 * i);
    }
    m_pxCurrent->Unlock();
    m_iRingsBuilt = count;
}

// Adds rings for the points recorded since the last call. A new ring takes its direction from the
// segment leading to it and is not revised when the next point arrives, whereas BuildVertices uses
// both neighbours.
void VZ_RenderBallTrail::AppendPoint()
{
    if (m_pxOwner == nullptr || m_pxCurrent == nullptr) return;
    const VZ_BallTrailRecord& trail = m_pxOwner->GetTrail(VZ_BallTrailOwner::kCurrentTrail);
    const int count = std::min(trail.iCount, VZ_BallTrailRecord::kMaxPoints);
    if (count == m_iRingsBuilt || count < 2) return;
    if (count < m_iRingsBuilt) {  // a new trail started without SetOwner
        BuildVertices();
        return;
    }
    // The first point has no segment behind it, so its ring waits for the second point and both
    // share one direction.
    if (m_iRingsBuilt == 0) {
        void* locked = nullptr;
        if (FAILED(m_pxCurrent->Lock(0, 2 * 3 * kStride, &locked, 0))) return;
        float direction[3] = {trail.afPoints[1][0] - trail.afPoints[0][0], trail.afPoints[1][1] - trail.afPoints[0][1],
                              trail.afPoints[1][2] - trail.afPoints[0][2]};
        Normalise(direction);
        Vertex* out = static_cast<Vertex*>(locked);
        BuildRing(trail.afPoints[0], direction, trail, trail.fAlpha, out);
        BuildRing(trail.afPoints[1], direction, trail, trail.fAlpha, out + 3);
        m_pxCurrent->Unlock();
        // Points recorded beyond the second since the last append follow one ring at a time.
        m_iRingsBuilt = 2;
    }
    while (m_iRingsBuilt < count) {
        const int i = m_iRingsBuilt;
        void* locked = nullptr;
        // Locks just the three vertices of ring i; ring 5 starts at vertex 15. If the lock fails,
        // the ring count stays put and the next call resumes at the same point.
        if (FAILED(m_pxCurrent->Lock(static_cast<UINT>(i) * 3 * kStride, 3 * kStride, &locked, 0))) return;
        float direction[3] = {trail.afPoints[i][0] - trail.afPoints[i - 1][0],
                              trail.afPoints[i][1] - trail.afPoints[i - 1][1],
                              trail.afPoints[i][2] - trail.afPoints[i - 1][2]};
        Normalise(direction);
        BuildRing(trail.afPoints[i], direction, trail, trail.fAlpha, static_cast<Vertex*>(locked));
        m_pxCurrent->Unlock();
        ++m_iRingsBuilt;
    }
}

void VZ_RenderBallTrail::BuildStoredTrails()
{
    if (m_pxStored == nullptr || m_pxOwner == nullptr) return;
    void* locked = nullptr;
    if (FAILED(m_pxStored->Lock(0, 0, &locked, 0))) return;
    Vertex* base = static_cast<Vertex*>(locked);
    for (int t = 0; t < kStoredTrails; ++t) {
        const VZ_BallTrailRecord& trail = m_pxOwner->GetTrail(t);
        const int count = std::max(0, std::min(trail.iCount, VZ_BallTrailRecord::kMaxPoints));
        // Opacity rises over the first 30 percent of the points: 100 points give a step of 1/30,
        // from 0 at point 0 to the trail's full alpha at point 30. An empty trail takes 1 to avoid
        // a division by zero.
        const float step = count > 0 ? 1.0f / (0.3f * static_cast<float>(count)) : 1.0f;
        float fade = 0.0f;
        Vertex* out = base + kVerticesPerTrail * static_cast<UINT>(t);
        // Rings past the last point are written too, with a fixed direction, so none is left with
        // undefined contents.
        for (int i = 0; i < VZ_BallTrailRecord::kMaxPoints; ++i) {
            float direction[3] = {0.0f, 0.0f, 1.0f};
            if (i < count) DirectionAt(trail, i, direction);
            BuildRing(trail.afPoints[i], direction, trail, trail.fAlpha * fade, out + 3 * i);
            fade = std::min(1.0f, fade + step);
        }
    }
    m_pxStored->Unlock();
}

void VZ_RenderBallTrail::Render()
{
    // These checks come before any state is changed, so an early return has nothing to restore.
    if (m_pxOwner == nullptr || GetGameOptions().m_iBallTrail == 0 || m_pfnStateHook == nullptr || !m_pfnStateHook())
        return;
    if (m_pxTubeIndices == nullptr || m_pxLineIndices == nullptr) return;
    VZ_Rendering::SetFVF(kFVF);
    VZ_Rendering::SetWorldIdentity();
    VZ_Rendering::SetAlphaRef(0);
    VZ_Rendering::SetTexture(0, nullptr);
    SetDiffuseStageStates();
    VZ_Rendering::SetBlendMode(1);
    // The caller's cull mode is put back at the end; blend mode and stage states return to fixed
    // settings instead.
    const DWORD savedCull = VZ_Rendering::SetCullMode(D3DCULL_CCW);

    const VZ_BallTrailRecord& current = m_pxOwner->GetTrail(VZ_BallTrailOwner::kCurrentTrail);
    auto countOf = [](const VZ_BallTrailRecord& trail) {
        return std::min(trail.iCount, VZ_BallTrailRecord::kMaxPoints);
    };
    VZ_Rendering::SetIndices(m_pxTubeIndices);
    if (m_pxStored != nullptr) {
        VZ_Rendering::SetStreamSource(m_pxStored, 0, kStride);
        for (int t = 0; t < kStoredTrails; ++t) {
            const int count = countOf(m_pxOwner->GetTrail(t));
            // The indices count from the start of a trail, so the base vertex selects which one is
            // drawn. Ten points give 30 vertices and 9 segments, hence 54 triangles.
            if (count > 1)
                DrawIndexedPrims(D3DPT_TRIANGLELIST, static_cast<INT>(kVerticesPerTrail * t), 0, 3 * count, 0,
                                 6 * (count - 1));
        }
    }
    // The owner can hold points that have no ring yet, or fewer points than were built; the
    // smaller number is covered by both.
    const int currentCount = std::min(countOf(current), m_iRingsBuilt);
    if (currentCount > 1 && m_pxCurrent != nullptr) {
        VZ_Rendering::SetStreamSource(m_pxCurrent, 0, kStride);
        DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, 3 * currentCount, 0, 6 * (currentCount - 1));
    }
    // The line pass keeps a trail visible where a steep path narrows the tube to nothing. Ten
    // points give 9 lines.
    VZ_Rendering::SetIndices(m_pxLineIndices);
    if (m_pxStored != nullptr) {
        VZ_Rendering::SetStreamSource(m_pxStored, 0, kStride);
        for (int t = 0; t < kStoredTrails; ++t) {
            const int count = countOf(m_pxOwner->GetTrail(t));
            if (count > 1)
                DrawIndexedPrims(D3DPT_LINESTRIP, static_cast<INT>(kVerticesPerTrail * t), 0, 3 * count, 0, count - 1);
        }
    }
    if (currentCount > 1 && m_pxCurrent != nullptr) {
        VZ_Rendering::SetStreamSource(m_pxCurrent, 0, kStride);
        DrawIndexedPrims(D3DPT_LINESTRIP, 0, 0, 3 * currentCount, 0, currentCount - 1);
    }

    VZ_Rendering::SetBlendMode(0);
    SetQuadStageStates();
    VZ_Rendering::SetCullMode(savedCull);
}

}  // namespace VZR
