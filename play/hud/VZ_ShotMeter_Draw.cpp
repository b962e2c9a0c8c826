// Drawing the shot meter: the band and its fill in 3D beside the golfer, the click discs and
// the power-guide mark on screen, the mouse traces in practice.
#include <algorithm>
#include "play/hud/VZ_ShotMeter.h"

#include <cstring>

#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingState.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {

// Copies the vertices and colours that BuildArc leaves in the meter into one Direct3D vertex
// buffer and draws parts of it as triangle strips, while discs, guide mark and traces go to the
// quad queue. The arc must be built and CreateBuffers must have run, in either order, before VDraw
// can show the band. VDraw advances the fade, places the band, then draws between BeginMeterState
// and EndMeterState, which must stay paired because they change shared render states. It also
// records the fill it drew, so that clicks can be matched to what was on screen.
constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr UINT kStride = 16;
// Two vertices a position make 510 for the band, and a strip of 510 vertices has 508 triangles.
// The fill's vertices follow from 510 on.
constexpr int kStripTriangles = 508;
constexpr DWORD kClickColour = 0x7028140A;
constexpr float kFadeTime = 0.25f;

// The member order must follow kFVF: position first, then the diffuse colour.
struct MeterVertex {
    float x, y, z;
    DWORD colour;
};
static_assert(sizeof(MeterVertex) == kStride);

void QueueSquare(float cx, float cy, float size, DWORD colour, VZ_Texture* texture, int layer)
{
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetRect(cx - size * 0.5f, cy - size * 0.5f, size, size);
    quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    quad.SetColour(colour);
    quad.SetTexture(texture);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
}

// Each pair of neighbouring points becomes its own quad, 2 pixels wide, so a trace of fewer than
// two points draws nothing.
void DrawTrace(const std::vector<VZ_ShotMeter::TracePoint>& trace, DWORD colour)
{
    for (size_t i = 1; i < trace.size(); ++i) {
        const float dx = trace[i].x - trace[i - 1].x, dy = trace[i].y - trace[i - 1].y;
        const float len = SquareRoot(dx * dx + dy * dy);
        // A mouse that stood still gives two equal points; skipping them avoids a division by zero
        // below.
        if (len <= 0.0f) continue;
        // The segment's unit normal: from (0, 0) to (3, 4) the length is 5 and the normal (-0.8,
        // 0.6).
        const float nx = -dy / len, ny = dx / len;  // 1 pixel either side
        VZ_Quad2D quad;
        quad.Initialise();
        quad.SetPositions(VZ_Vector2(trace[i - 1].x + nx, trace[i - 1].y + ny),
                          VZ_Vector2(trace[i].x + nx, trace[i].y + ny), VZ_Vector2(trace[i].x - nx, trace[i].y - ny),
                          VZ_Vector2(trace[i - 1].x - nx, trace[i - 1].y - ny));
        quad.SetColour(colour);
        quad.iLayer = 90;
        VZ_Rendering::AddQuad(quad, 1);
    }
}

}  // namespace

// Creates only what is still null, so it can be called again after a partial failure or a device
// loss.
void VZ_ShotMeter::CreateBuffers()
{
    if (VZ_Rendering::GetDevice() == nullptr) return;
    if (m_pxIndices == nullptr) {
        m_pxIndices.Reset(VZ_Rendering::CreateIndexBuffer(kIndexCount * sizeof(WORD), D3DUSAGE_WRITEONLY,
                                                          D3DFMT_INDEX16, D3DPOOL_MANAGED));
        void* locked = nullptr;
        if (m_pxIndices != nullptr && SUCCEEDED(m_pxIndices->Lock(0, 0, &locked, 0))) {
            WORD* indices = static_cast<WORD*>(locked);
            // Index i is simply vertex i, so a draw picks its part of the band or fill by the base
            // vertex alone.
            for (int i = 0; i < kIndexCount; ++i) indices[i] = static_cast<WORD>(i);
            m_pxIndices->Unlock();
        }
    }
    if (m_pxVertices == nullptr)
        m_pxVertices.Reset(VZ_Rendering::CreateVertexBuffer(kVertexCount * kStride, D3DUSAGE_WRITEONLY, kFVF,
                                                            D3DPOOL_MANAGED, u"VZ_ShotMeter::CreateBuffersD3D"));
    if (VZ_TextureManager* manager = TGlobal<VZ_TextureManager>::Get()) {
        WCHAR archive[MAX_PATH];
        Platform::FormatWideBuffer(archive, MAX_PATH, u"%s\\UI.QXV", GetDataRootFolder());
        if (m_pxDisc == nullptr) m_pxDisc = manager->GetFromArchive(archive, u"Disc.PNG", 0);
        // The shared marker the program loads at start-up; this takes one more reference.
        if (m_pxMarker == nullptr) m_pxMarker = manager->GetFromArchive(archive, u"Marker.png", 18);
    }
    // An arc built while there was no vertex buffer could not be written then, so it is copied
    // now.
    if (m_bBuilt) WriteVertices();
}

void VZ_ShotMeter::InvalidateDeviceObjects()
{
    m_pxVertices.Reset();
    m_pxIndices.Reset();
    if (m_pxDisc != nullptr) ReleaseTextureRef(m_pxDisc);
    if (m_pxMarker != nullptr) ReleaseTextureRef(m_pxMarker);
}

void VZ_ShotMeter::RestoreDeviceObjects()
{
    CreateBuffers();
}

// Rewrites the whole buffer from the meter's arrays, which stay the master copy. Without a buffer
// it does nothing, and CreateBuffers calls it again later.
void VZ_ShotMeter::WriteVertices()
{
    void* locked = nullptr;
    if (m_pxVertices == nullptr || FAILED(m_pxVertices->Lock(0, 0, &locked, 0))) return;
    MeterVertex* v = static_cast<MeterVertex*>(locked);
    for (int i = 0; i < kVertexCount; ++i)
        v[i] = MeterVertex{m_avVertex[i].x, m_avVertex[i].y, m_avVertex[i].z, m_adwBandColour[i]};
    m_pxVertices->Unlock();
}

// Gives two screen points of the band at pos: a on its centre line, halfway to the next position,
// and b on its inner edge. Their distance is about half the band's width in pixels, which the
// callers use as their unit of size. Needs m_xWorld from UpdatePlacement.
bool VZ_ShotMeter::ProjectSample(int pos, float* ax, float* ay, float* bx, float* by) const
{
    VZ_Vector3 mid = m_avMid[pos];
    if (pos < kPositions - 1 && pos < 254) mid = (mid + m_avMid[pos + 1]) * 0.5f;
    VZ_Vector3 a, b;
    VZ_Vector3::TransformCoord(a, mid, m_xWorld);
    VZ_Vector3::TransformCoord(b, m_avInner[pos], m_xWorld);
    if (!m_xContext.VProject(a, ax, ay)) return false;
    m_xContext.VProject(b, bx, by);
    return true;
}

void VZ_ShotMeter::VDraw(int active, int layer)
{
    // The traces come before the swing type test, so they also show for the mouse swings, which
    // draw no band.
    if (m_xContext.VIsPractice()) {
        DrawTrace(m_axDownScreen, 0xFF00FF00);
        DrawTrace(m_axBackScreen, 0xFFFF0000);
    }
    VZ_MeterGolfer golfer;
    VZ_SwingFigure* figure = m_xContext.VGetFigure();
    if (!m_xContext.VGetGolfer(&golfer) || figure == nullptr || golfer.SwingType == 2 || golfer.SwingType == 3) return;

    // The fade follows the game's time, drawn or not: the frames since the last draw each add
    // their time (a run that draws one frame in many shows the meter as faded in as any other).
    const UINT frame = VZ_GameClock::GetFrameCount();
    // Frames 100 then 103 count as three frame times. The first draw, or a counter that has not
    // moved, counts as one.
    const UINT passed = frame > m_uFadeFrame && m_uFadeFrame != 0 ? frame - m_uFadeFrame : 1;
    m_uFadeFrame = frame;
    const float dt = m_xContext.VGetFrameTime() * static_cast<float>(passed);
    // The meter shows while the mouse is over a visible golfer, and stays through a swing wherever
    // the mouse goes.
    const bool wanted =
        (active != 0 && figure->VIsMouseOver() && !figure->VIsHidden()) || m_xSwing.state != kIdle || m_bMouseSwing;
    if (wanted) {
        if (m_fFade < kFadeTime) m_fFade = std::clamp(m_fFade + dt, 0.0f, kFadeTime);
    } else if (m_fFade > 0.0f) {
        m_fFade = std::clamp(m_fFade - dt, 0.0f, kFadeTime);
    }
    // The fade runs from 0 to 0.25 seconds, so times 4 it spans 0 to 1: 0.125 seconds gives alpha
    // 127.
    const int alpha = static_cast<int>(std::clamp(m_fFade * 4.0f, 0.0f, 1.0f) * 255.0f);
    if (alpha <= 0 || !m_bBuilt || m_pxVertices == nullptr || m_pxIndices == nullptr) return;

    UpdatePlacement(golfer);
    // This is shifted into the top byte of the texture factor, so MeterOpacity must stay within
    // 0..1 or the alpha would wrap.
    const DWORD factorAlpha = static_cast<DWORD>(static_cast<float>(alpha) * golfer.MeterOpacity);
    const MeterState saved = BeginMeterState(factorAlpha);
    DrawIndexedPrims(D3DPT_TRIANGLESTRIP, 0, 0, kVertexCount, 0, kStripTriangles);

    if (m_xSwing.state != kIdle || m_bMouseSwing) {
        int current = m_xSwing.current;
        // While the swing animation plays, the fill follows its time rather than the stored
        // position.
        if (figure->VIsPlaying(m_iSwingAnimation)) current = PositionOfAnimationTime(m_xSwing.animTime);
        if (!m_bMouseSwing) {
            // What this frame puts on screen, noted once it is presented (NoteShownFrame).
            m_xDrawn = ShownFrame{m_xContext.VGetInput().VNow(), current, m_xSwing.animTime >= m_xEvents.Impact};
            m_bDrawn = true;
        }
        // Positions fall as the fill grows, so anything past the start position counts as no fill.
        const int start = current < kStartPosition ? current : kStartPosition;
        // The fill covers start up to the position before kStartPosition, and the draw below caps
        // it at the end of the buffer: from start 200 at most 508 - 400 = 108 triangles remain.
        const int triangles = (kStartPosition - start) * 2 - 2;
        if (triangles > 0 && start >= 0)
            DrawIndexedPrims(D3DPT_TRIANGLESTRIP, 510 + 2 * start, 0, kVertexCount - 510 - 2 * start, 0,
                             triangles > kStripTriangles - 2 * start ? kStripTriangles - 2 * start : triangles);
        // The clicks: the band's quad darkened, a disc on screen.
        SetClickStages();
        for (int pos : {m_xSwing.powerPosition, m_xSwing.accuracyPosition}) {
            // A negative position means that click has not been made.
            if (pos < 0) continue;
            // The band's last quad starts at 253: one further on would take the fill's vertices.
            if (pos > 253) pos = 253;
            DrawIndexedPrims(D3DPT_TRIANGLESTRIP, 2 * pos, 0, 4, 0, 2);
            DrawClickMarker(pos);
        }
    }
    if (golfer.PowerGuide) DrawPowerGuide(golfer);
    EndMeterState(saved);
}

VZ_ShotMeter::MeterState VZ_ShotMeter::BeginMeterState(DWORD factorAlpha)
{
    VZ_Rendering::SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&m_xWorld));
    MeterState saved;
    saved.alphaTest = VZ_Rendering::SetAlphaTest(FALSE);
    saved.cull = VZ_Rendering::SetCullMode(D3DCULL_NONE);
    // The band is drawn over whatever stands in front of it. Culling is off too, since a
    // left-hander's mirrored band has its triangles wound the other way.
    saved.zFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    VZ_Rendering::SetFVF(kFVF);
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetTextureFactor(factorAlpha << 24);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // Vertex alpha times the factor's alpha, so the fade and opacity scale the whole band without
    // rewriting its vertices.
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    VZ_Rendering::SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    VZ_Rendering::SetBlendMode(1);
    VZ_Rendering::SetIndices(m_pxIndices);
    VZ_Rendering::SetStreamSource(m_pxVertices, 0, kStride);
    return saved;
}

// Replaces the factor that held the fade, so the band and fill must be drawn before this. The
// colour now comes from the factor alone, and its alpha is added to the vertex's.
void VZ_ShotMeter::SetClickStages()
{
    VZ_Rendering::SetTextureFactor(kClickColour);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_ADD);
}

void VZ_ShotMeter::EndMeterState(const MeterState& saved)
{
    // Only three states return to their saved values; the rest go to the fixed settings used for
    // quads. A state newly changed in BeginMeterState needs its reset here.
    SetQuadStageStates();
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetZFunc(saved.zFunc);
    VZ_Rendering::SetCullMode(saved.cull);
    VZ_Rendering::SetAlphaTest(saved.alphaTest);
    VZ_Rendering::SetWorldIdentity();
}

// Runs both stage setups and both textures once, without needing a golfer, a swing or any fade.
void VZ_ShotMeter::DrawForWarmUp()
{
    if (m_pxVertices == nullptr || m_pxIndices == nullptr) return;
    const MeterState saved = BeginMeterState(0);
    DrawIndexedPrims(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2);
    SetClickStages();
    // Must follow SetClickStages, which sets its own factor.
    VZ_Rendering::SetTextureFactor(0);
    DrawIndexedPrims(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2);
    EndMeterState(saved);
    // The click disc and the power guide's marker, queued with the interface's quads.
    QueueSquare(8.0f, 8.0f, 8.0f, 0, m_pxDisc, 96);
    QueueSquare(8.0f, 8.0f, 8.0f, 0, m_pxMarker, 96);
}

void VZ_ShotMeter::DrawClickMarker(int pos)
{
    float ax, ay, bx, by;
    if (!ProjectSample(pos, &ax, &ay, &bx, &by)) return;
    const float dx = ax - bx, dy = ay - by;
    // For a half width of 16 pixels the dark disc is 20 across and the white one 16, a difference
    // of 2 pixels on each side.
    const float size = 1.25f * SquareRoot(dx * dx + dy * dy);
    QueueSquare(ax + 0.5f, ay + 0.5f, size, 0xC0000000, m_pxDisc, 96);
    QueueSquare(ax + 0.5f, ay + 0.5f, size - 4.0f, 0xC0FFFFFF, m_pxDisc, 95);
}

float VZ_ShotMeter::GetGuidePower() const
{
    // The suggested power is already the meter's power under the chosen power scale (its trials
    // launch through the scale), so it is not divided by the scale again: a mark raised by the
    // scale would send the ball well past the pin.
    return std::clamp(m_xContext.VGetSuggestedPower(), 0.0f, 1.0f);
}

void VZ_ShotMeter::DrawPowerGuide(const VZ_MeterGolfer& golfer)
{
    const float x = GetGuidePower();
    // Full power marks kPowerTop and zero power lies 205 positions further on; 0.5 gives 102 after
    // truncation.
    int t = kPowerTop + static_cast<int>(205.0f * (1.0f - x));
    t = t < 0 ? 0 : (t > 254 ? 254 : t);
    float ax, ay, bx, by;
    if (!ProjectSample(t, &ax, &ay, &bx, &by)) return;
    const float dx = ax + 0.5f - bx, dy = ay + 0.5f - by;
    // Twice the step from inner edge to centre line reaches the outer edge, where the mark begins.
    const float cx = bx + 2.0f * dx, cy = by + 2.0f * dy;
    const float nx = -dy, ny = dx;
    // Half the mark's side in units of that step: with a step of 10 pixels the square is 15 a
    // side, or 10 for the putter, club 16.
    const float s = golfer.Club == 16 ? 0.5f : 0.75f;
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetPositions(
        VZ_Vector2(cx + s * nx, cy + s * ny), VZ_Vector2(cx + s * nx + 2 * s * dx, cy + s * ny + 2 * s * dy),
        VZ_Vector2(cx - s * nx + 2 * s * dx, cy - s * ny + 2 * s * dy), VZ_Vector2(cx - s * nx, cy - s * ny));
    quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    quad.SetColour(0xFFFFFFFF);
    quad.SetTexture(m_pxMarker);
    quad.iLayer = 96;
    VZ_Rendering::AddQuad(quad, 1);
}

}  // namespace VZR
