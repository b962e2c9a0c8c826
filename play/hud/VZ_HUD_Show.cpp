// What the HUD shows in the world and on its bar: the spinning aim marker with its distance,
// the green grids, the item widgets and the panels; and the HUD's lifecycle and frame, which
// build, update and draw them. The HUD's core (VZ_HUD.cpp) stays below what it shows.
#include <algorithm>
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_PathUtils.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_HUDShow.h"
#include "play/hud/VZ_UI_HudStanceControl.h"
#include "play/hud/VZ_UI_HudWidgets.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "terrain/VZ_QTNode.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/widgets/VZ_UI_Menu.h"

namespace VZR {
namespace {

// MarkerSize clamps to this distance, so a marker further away keeps its far size instead of
// growing on.
constexpr float kFarDistance = 274.32f;  // 300 yards
// PlaceGreenGrids centres the coarse grid on the pin up to and including this distance from the
// green's edge, and VDrawGreenGrids draws the fine grid only beyond it. Keep the two comparisons
// complementary.
constexpr float kGreenReach = 36.576f;   // 40 yards
constexpr float kOnScreenRadius = 10.0f;

// Returns null without a model manager. The constructor keeps the result, the drawing code tests
// it for null, and the destructor releases the reference.
VZ_Model* LoadMarkerModel()
{
    VZ_ModelManager* models = TGlobal<VZ_ModelManager>::Get();
    if (models == nullptr) return nullptr;
    WCHAR archive[MAX_PATH];
    Platform::FormatWideBuffer(archive, MAX_PATH, u"%s\\Objs.QXV", GetDataRootFolder());
    return models->GetFromArchive(archive, u"ShotMarker.VQ2", 0);
}

// Whether a sphere lies at least partly inside the view-projection's frustum (the six planes
// of a row-vector matrix, near plane at z = 0).
bool SphereInFrustum(const D3DXMATRIX& m, const VZ_Vector3& c, float r)
{
    // Clip coordinates are the point times the matrix, so each is a dot product with one column.
    // The left plane, x >= -w, becomes column 4 plus column 1, and the right plane, x <= w, column
    // 4 minus column 1. The near plane, z >= 0, is column 3 alone.
    const float planes[6][4] = {
        {m._14 + m._11, m._24 + m._21, m._34 + m._31, m._44 + m._41},
        {m._14 - m._11, m._24 - m._21, m._34 - m._31, m._44 - m._41},
        {m._14 + m._12, m._24 + m._22, m._34 + m._32, m._44 + m._42},
        {m._14 - m._12, m._24 - m._22, m._34 - m._32, m._44 - m._42},
        {m._13, m._23, m._33, m._43},
        {m._14 - m._13, m._24 - m._23, m._34 - m._33, m._44 - m._43},
    };
    for (const auto& p : planes) {
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // A plane without a normal can't reject anything and would divide by zero. An all-zero
        // matrix therefore counts every sphere as inside.
        if (length <= 0.0f) continue;
        // Dividing by the normal's length gives a distance in world units, comparable with r. With
        // r = 10, a centre 9 outside a plane is kept and one 11 outside is rejected. The test errs
        // towards true: a sphere beyond a corner of the frustum can pass all six planes.
        if ((p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3]) / length < -r) return false;
    }
    return true;
}

const VZ_Hole* ShowCurrentHole()
{
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    return course != nullptr ? course->GetCurrentHole() : nullptr;
}

}  // namespace

// Runs from VZ_HUD's initialiser list, before that constructor's body has set its flags, so the
// panels may keep the reference but must not rely on the HUD's state yet. Without a device the
// effect and grids are left unloaded, while the marker model is still asked for.
VZ_HUDShow::VZ_HUDShow(VZ_HUD& hud) : playerInfo(hud), swingInfo(hud), miniMap(hud)
{
    if (VZ_Rendering::GetDevice() != nullptr) {
        LogMessage(u"HUD: Loading FX\n");
        effectLoaded = effect.LoadHudEffect();
        LogMessage(u"HUD: Done\n");
        coarseGrid.Init(kCoarseCell, kCoarseSize);
        fineGrid.Init(kFineCell, kFineSize);
    }
    marker = LoadMarkerModel();
}

VZ_HUDShow::~VZ_HUDShow()
{
    if (marker != nullptr) marker->ReleaseReference();
}

// --- Lifecycle and frame -------------------------------------------------------------------------

VZ_HUD::VZ_HUD(VZ_HUDRound& round) : m_xRound(round), m_xMeter(*this), m_pxShow(std::make_unique<VZ_HUDShow>(*this))
{
    m_uFlags = (round.IsMiniMapOptionOn() ? kFlagMiniMap : 0u) | 0x4041u | kFlagAimMarker;
    m_uFlags &= ~kFlagGridsPlaced;
    CreateWidgets();
    m_uFlags |= kFlagGridsWanted;
    // The host is one program-wide pointer, so the HUD constructed last receives the shot meter's
    // calls.
    VZ_Clubs::SetShotMeterHost(this);
}

VZ_HUD::~VZ_HUD()
{
    // A newer HUD may have registered before this one goes. Clearing the host unconditionally
    // would cut that one off.
    if (VZ_Clubs::GetShotMeterHost() == this) VZ_Clubs::SetShotMeterHost(nullptr);
}

void VZ_HUD::InvalidateDeviceObjects()
{
    // With the flag down, VDrawGreenGrids draws nothing until PlaceGreenGrids has run again.
    // RestoreDeviceObjects recreates the grids but leaves the flag down.
    m_uFlags &= ~kFlagGridsPlaced;
    m_pxShow->coarseGrid.Invalidate();
    m_pxShow->fineGrid.Invalidate();
    m_xMeter.InvalidateDeviceObjects();
    m_pxShow->miniMap.InvalidateDeviceObjects();
}

void VZ_HUD::RestoreDeviceObjects()
{
    m_pxShow->coarseGrid.Recreate();
    m_pxShow->fineGrid.Recreate();
    m_xMeter.RestoreDeviceObjects();
    m_pxShow->miniMap.RestoreDeviceObjects();
}

void VZ_HUD::RenderMiniMap()
{
    m_pxShow->miniMap.RenderMapForHole();
}

void VZ_HUD::RenderMiniMapAhead(const std::function<void()>& pause)
{
    m_pxShow->miniMap.RenderMapAhead(pause);
}

void VZ_HUD::PreUpdate()
{
    FollowFlags();
    // Lets VDrawAimMarker write the distance once per update, however often the marker is drawn
    // before the next one.
    m_pxShow->markerTextDrawn = false;
    // Stands before the early return, so a pending map is rendered even while the HUD is hidden or
    // a replay plays.
    m_pxShow->miniMap.RenderIfPending();
    if ((m_uFlags & kFlagShown) == 0 || m_xRound.IsReplayPlaying()) return;
    VZ_Golfer* golfer = CurrentGolfer();
    // The prediction behind the aim marker and the power guide follows the line-up in the
    // update, not only when a frame is drawn: what the HUD offers never depends on the frames.
    if (CurrentPhase() == VZ_HUDRound::kPhaseLineUpShot) GetPredictedDistance();
    if (CurrentPhase() == VZ_HUDRound::kPhaseLineUpShot && (m_uFlags & kFlagGridsWanted) && (m_uFlags & kFlagGridsOn))
        PlaceGreenGrids();
    // Both widget pointers are null when the game mode hides that widget, as AddItemWidgets leaves
    // them.
    if (golfer != nullptr && m_pxShow->clubs != nullptr) m_pxShow->clubs->RebuildMenu();
    if (m_pxShow->shotType != nullptr) m_pxShow->shotType->RebuildMenu();
    // A change of golfer while the HUD is hidden is not lost: the last golfer is remembered only
    // here, so the first shown update sees the difference.
    if (golfer != m_pxLastGolfer) {
        m_pxLastGolfer = golfer;
        UpdateMenuBar();
    }
}

// Input goes to the meter first, then to the mini map. Whichever returns nonzero ends the update
// with 1, and the wheel and right button are not looked at in that frame.
int VZ_HUD::VUpdate()
{
    if ((m_uFlags & kFlagShown) == 0 || (m_uFlags & kFlagDisplay) == 0) return 0;
    if (!m_xRound.IsReplayPlaying() && m_bMeterActive && m_xMeter.VUpdate() != 0) return 1;
    if (IsMiniMapShown() && m_pxShow->miniMap.VUpdate() != 0) return 1;
    VZ_Golfer* golfer = CurrentGolfer();
    VZ_Mouse& mouse = GetMouse();
    if (golfer != nullptr && !mouse.DoesInterfaceHoldMouse()) {
        const int before = golfer->CurrClubIndex;
        if (mouse.WasWheelTurnedForwards()) golfer->PreviousClub();
        else if (mouse.WasWheelTurnedBackwards()) golfer->NextClub();
        // Comparing the index keeps a wheel step that leaves the club as it was from counting as a
        // change.
        if (golfer->CurrClubIndex != before) OnClubChanged();
    }
    if (golfer != nullptr && mouse.WasRightButtonPressed() && !VHitTest()) {
        VZ_Vector3 origin, direction;
        VZ_SwingFigure* figure = m_xRound.GetFigure(golfer);
        // The click must land on the golfer's own figure. With shot type 0 only the putter's power
        // scale can be cycled this way; the other shot types allow it with any club.
        if (figure != nullptr && m_xRound.MouseRay(&origin, &direction) && figure->VHitByRay(origin, direction) &&
            (m_iShotType != 0 || CurrentClub() == kClubPutter))
            CyclePowerScale();
    }
    return 0;
}

void VZ_HUD::VDraw(int active, int layer)
{
    const int phase = CurrentPhase();
    if (phase == VZ_HUDRound::kPhaseCourseFlyBy || phase == VZ_HUDRound::kPhaseHoleFlyBy) VDrawRoundPicture();
    // The lines stand while the rest of the HUD is away: the hole's caption over the fly-by,
    // the result once the ball is at rest, the wait for the other players, with Toggle HUD off.
    if ((m_uFlags & (kFlagMessages | kFlagWaiting)) != 0) DrawMessageLines(80);
    // The swing information follows the ball's flight, while the rest of the HUD is away.
    const bool replay = m_xRound.IsReplayPlaying();
    if (!replay) m_pxShow->swingInfo.VDraw(active, 76);
    // A replay shows its own bar (a top-level item of its own) and nothing of the line-up.
    if (replay && !m_xRound.IsRecordingMovie()) return;
    // Only live play, or a replay being recorded as a movie, gets this far. The meter comes before
    // the shown and display tests, so it stays when the player toggles the HUD off.
    if (m_uFlags & kFlagMeterDrawn) m_xMeter.VDraw(active, 85);
    // The bar, the mini map and the player panel stand for a human's turn only (the round sets
    // the shown flag for a human's line-up): a computer's turn shows the world, the meter and
    // the message lines.
    if ((m_uFlags & kFlagShown) == 0 || (m_uFlags & kFlagDisplay) == 0) return;
    // Larger layer numbers lie further back, so the bar's items at 76 stand in front of the mini
    // map and player panel at 85.
    for (size_t i = 0; i < GetChildCount(); ++i) GetChild(i)->VDraw(active, 76);
    if (IsMiniMapShown()) m_pxShow->miniMap.VDraw(active, 85);
    if (m_uFlags & kFlagPlayerInfo) {
        VZ_UI_HudPlayerInfo& panel = m_pxShow->playerInfo;
        // The fractions make a margin of 10 pixels on a 1024 x 768 screen. They are applied at
        // each draw, so the panel follows a change of screen size.
        panel.x = VGetScreenWidth() * 0.009765625f;
        panel.y = VGetScreenHeight() * 0.013020833f;
        panel.VDraw(active, 85);
    }
}

// Interpolates linearly from nearSize at distance 0 to farSize at kFarDistance, offsetting part of
// the perspective's shrinking. From 0.2 to 3.0, a marker 137.16 away gets 0.2 + 2.8 * 0.5 = 1.6.
// Negative distances are not clamped; the callers pass vector lengths.
float VZ_HUD::MarkerSize(float nearSize, float farSize, float distance)
{
    const float d = std::min(distance, kFarDistance);
    return nearSize + (farSize - nearSize) * d / kFarDistance;
}

// --- The aim marker --------------------------------------------------------------------------------

bool VZ_HUD::VIsAimMarkerOnScreen() const
{
    if ((m_uFlags & kFlagShown) == 0 || (m_uFlags & kFlagDisplay) == 0 || m_xRound.IsReplayPlaying() ||
        CurrentGolfer() == nullptr)
        return false;
    VZ_Vector3 p;
    const_cast<VZ_HUD*>(this)->GetAimPoint(&p);
    // The radius makes this answer true while the aim point itself is still up to 10 units outside
    // the view.
    return SphereInFrustum(GetSceneCamera().xViewProjection, p, kOnScreenRadius);
}

void VZ_HUD::VDrawAimMarker()
{
    VZ_HUDShow& show = *m_pxShow;
    if ((m_uFlags & kFlagShown) == 0 || (m_uFlags & kFlagDisplay) == 0 || show.marker == nullptr ||
        m_xRound.IsReplayPlaying() || !IsAimMarkerEnabled() || CurrentGolfer() == nullptr)
        return;
    VZ_Vector3 p;
    GetAimPoint(&p);
    const float alpha = GetAimMarkerFade();
    const VZ_SceneCamera& camera = GetSceneCamera();
    D3DXVECTOR4 clip;
    const D3DXVECTOR3 at(p.x, p.y, p.z);
    D3DXVec3Transform(&clip, &at, &camera.xViewProjection);
    // A point behind the camera has w at or below zero and would project mirrored. Written as a
    // negation, the test also rejects a NaN.
    if (!(clip.w > 0.0f)) return;
    const VZ_Vector3 toCamera = p - camera.vPosition;
    const float size = MarkerSize(GetMarkerNearSize(), GetMarkerFarSize(), toCamera.Length());

    DrawAimMarkerModel(p, size, alpha);

    if (show.markerTextDrawn || !ShowsMarkerDistance()) return;
    float sx = 0.0f, sy = 0.0f;
    // The text's anchor is 4.7 marker sizes above the aim point, so it rises with the marker: 0.94
    // for a size of 0.2, 14.1 for a size of 3.
    const VZ_Vector3 q(p.x, p.y + size * 4.5f + size * 2.0f * 0.1f, p.z);
    // Returning before markerTextDrawn is set lets a later draw in the same update try again.
    if (!m_xRound.Project(q, &sx, &sy)) return;
    const WCHAR* text = FormatDistance(MarkerDistance(), 3);
    VZ_Rendering::DrawText(nullptr, sx, sy - GetFontLineHeight(1), 0xFFFFFFFF, 69, text, 96, 0xFFFFFFFF, 1, 1.0f, 1.0f);
    show.markerTextDrawn = true;
}

// Draws the model's first mesh and tests none of the HUD's flags, so that WarmUpAimMarker can use
// it while the marker would not be shown.
void VZ_HUD::DrawAimMarkerModel(const VZ_Vector3& p, float size, float alpha)
{
    VZ_HUDShow& show = *m_pxShow;
    if (show.marker == nullptr) return;
    const VZ_SceneCamera& camera = GetSceneCamera();
    const float t = VZ_GameClock::GetTotalTime();
    GeometryBuffer* mesh = show.marker->m_apxMeshes.empty() ? nullptr : show.marker->m_apxMeshes[0].get();
    RenderEffectTechnique& technique = show.effect.Technique(VZ_HUDEffectIds::kShotMarker);
    if (mesh != nullptr && !technique.IsEmpty()) {
        VZ_Rendering::SetBlendMode(1);
        VZ_Rendering::SetRenderState(D3DRS_CULLMODE, 3);
        VZ_Rendering::SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        D3DXMATRIX scale, spin, move, world, wvp, unspin;
        D3DXMatrixScaling(&scale, size, size, size);
        D3DXMatrixRotationY(&spin, t);
        D3DXMatrixTranslation(&move, p.x, p.y, p.z);
        // With row vectors the left factor acts first: scale, then spin about the model's own
        // axis, then move. Moving before spinning would swing the marker around the world's
        // origin.
        D3DXMatrixMultiply(&world, &scale, &spin);
        D3DXMatrixMultiply(&world, &world, &move);
        D3DXMatrixMultiply(&wvp, &world, &camera.xViewProjection);
        D3DXMatrixRotationY(&unspin, -t);
        // The light points back towards the camera. Turning it by the opposite of the spin puts it
        // in the model's space, so the lit side keeps facing the viewer while the model turns.
        const D3DXVECTOR3 back(-camera.vForward.x, -camera.vForward.y, -camera.vForward.z);
        D3DXVECTOR3 light;
        D3DXVec3TransformNormal(&light, &back, &unspin);
        show.effect.Parameter(VZ_HUDEffectIds::kWorldViewProjection).SetMatrix(&wvp);
        show.effect.Parameter(VZ_HUDEffectIds::kLightDirection).SetFloat3(light.x, light.y, light.z);
        const auto& textures = mesh->GetDiffuseTextures();
        show.effect.Parameter(VZ_HUDEffectIds::kTexture).SetTextureOf(textures.empty() ? nullptr : textures[0]);
        show.effect.Parameter(VZ_HUDEffectIds::kAlpha).SetFloat(alpha);
        if (technique.Begin(0)) {
            show.effect.CommitChanges();
            mesh->Draw(GeometryBuffer::kTriangles, 0, -1, true);
            technique.End();
            // Counts only draws whose technique began, not calls to this method.
            ++s_iAimMarkerDraws;
        }
        // Leaves fixed states for whatever draws next, not the ones found on entry: blend mode 0,
        // depth writes on, cull mode 3.
        VZ_Rendering::SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        VZ_Rendering::SetBlendMode(0);
        VZ_Rendering::SetRenderState(D3DRS_CULLMODE, 3);
    }
}

// Takes the same path as the visible marker, at full opacity and with the size it would have at
// that distance, but without needing a golfer or a shown HUD.
void VZ_HUD::WarmUpAimMarker(const VZ_Vector3& at)
{
    const float distance = (at - GetSceneCamera().vPosition).Length();
    DrawAimMarkerModel(at, MarkerSize(GetMarkerNearSize(), GetMarkerFarSize(), distance), 1.0f);
}

void VZ_HUD::QueueWarmUpQuads()
{
    // Without mode data, or for a golfer without a picture, nothing is queued here; the mini map's
    // quads are queued regardless.
    if (const VZ_BaseGameModeData* mode = m_xRound.GetModeData())
        for (const auto& golfer : mode->Players)
            if (const VZ_Texture* picture = m_xRound.GetGolferPicture(golfer.get()))
                VZ_Rendering::AddWarmUpQuad(picture->GetTexture(), 1);
    m_pxShow->miniMap.QueueWarmUpQuads();
}

// --- The green grids ---------------------------------------------------------------------------------

void VZ_HUD::PlaceGreenGrids()
{
    const VZ_GolfBall* ball = CurrentBall();
    if (ball == nullptr) return;
    const VZ_Vector3 b = ball->GetPos();
    const VZ_Hole* hole = ShowCurrentHole();
    const VZ_Vector3 pin = hole != nullptr ? hole->GetPinPosition() : VZ_Vector3(0.0f, 0.0f, 0.0f);
    // These defaults hold when the ball is far from the green and no club is selected: the coarse
    // grid is then placed on the ball with a zero direction.
    VZ_Vector3 target = b, v(0.0f, 0.0f, 0.0f);
    // On the green the coarse grid is centred on the ball and faces the pin. The next case, near
    // the green, centres it on the pin instead.
    if (hole != nullptr && hole->m_pxGreen != nullptr && hole->m_pxGreen->ContainsPointXZ(b)) {
        v = pin - b;
    } else if (ball->DistanceToGreenEdge() <= kGreenReach) {
        target = pin;
        v = target - b;
    } else if (CurrentClub() != kNoClub) {
        // Further out, the grid goes where the shot is predicted to end. Turning +z by the aim
        // gives the direction: aimed along +x with a predicted 100, the target is b.x + 100 at the
        // terrain's height there.
        VZ_Vector3 f(0.0f, 0.0f, 1.0f);
        RotateByAim(&f, false, 0.0f);
        const float d = GetPredictedDistance();
        target = VZ_Vector3(b.x + f.x * d, 0.0f, b.z + f.z * d);
        const VZ_QTNode* terrain = VZ_GolfBall::GetContext().m_pxTerrain;
        target.y = terrain != nullptr ? terrain->GetHeight(target.x, target.z) : 0.0f;
        v = target - b;
    }
    // Levelled before it is normalised, so that the rows stay a cell apart on a slope.
    v.y = 0.0f;
    // For a pin offset of (3, 4, 0), levelling first gives (1, 0, 0). Normalising first would
    // leave a level part of only 0.6, and the rows would close up.
    const float length = v.Length();
    // A ball exactly over the target, or the zero default, keeps a zero direction rather than
    // dividing by zero.
    if (length > 0.0f) v = v * (1.0f / length);
    m_pxShow->coarseGrid.Place(v, target);
    m_uFlags |= kFlagGridsPlaced;
    VZ_Vector3 f(0.0f, 0.0f, 1.0f);
    RotateByAim(&f, false, 0.0f);
    // The fine grid lies at the ball along the aim, whichever case placed the coarse one. It is
    // placed each time, and VDrawGreenGrids decides whether it shows.
    m_pxShow->fineGrid.Place(f, b);
}

void VZ_HUD::VDrawGreenGrids()
{
    const uint32_t wanted = kFlagGridsWanted | kFlagGridsOn | kFlagGridsPlaced;
    // All three flags must be set, hence the comparison with the whole mask and not with zero.
    if ((m_uFlags & wanted) != wanted || CurrentPhase() != VZ_HUDRound::kPhaseLineUpShot) return;
    m_pxShow->coarseGrid.Render();
    const VZ_GolfBall* ball = CurrentBall();
    // This is the case where the coarse grid lies out at the predicted distance, leaving the
    // ground at the ball without one.
    if (ball != nullptr && !ball->IsOnGreen() && ball->DistanceToGreenEdge() > kGreenReach) m_pxShow->fineGrid.Render();
}

// --- The bar's widgets and the panels -----------------------------------------------------------------

void VZ_HUD::FitBarWidgets(VZ_UI_Menu& bar, size_t first, float screenWidth)
{
    const std::vector<VZ_UI_MenuItem*>& rows = bar.GetRows();
    if (first >= rows.size()) return;
    const float gap = screenWidth / 128.0f;
    const VZ_UI_MenuItem* last = rows.back();
    const float limit = screenWidth - gap;
    // Widgets that already fit keep their widths; the row is only ever shrunk, never stretched.
    if (last->x + last->w <= limit) return;
    float widths = 0.0f;
    for (size_t i = first; i < rows.size(); ++i) widths += rows[i]->w;
    const float start = rows[first]->x;
    // Only the widgets shrink, not the gaps between them. On a 1024 screen the gap is 8 and the
    // limit 1016. Three widgets of 200 starting at 500 have 1016 - 500 - 16 = 500 of room, so each
    // is scaled by 500 / 600 to about 166.7 and the last ends at 1016.
    const float room = limit - start - gap * static_cast<float>(rows.size() - first - 1);
    if (!(widths > 0.0f) || !(room > 0.0f)) return;
    const float factor = room / widths;
    float nextX = start;
    for (size_t i = first; i < rows.size(); ++i) {
        rows[i]->VSetWidth(rows[i]->w * factor);
        rows[i]->x = nextX;
        // Reads the width back after VSetWidth, so the next widget follows the width this one
        // really took.
        nextX += rows[i]->w + gap;
    }
    bar.ComputeBounds();
}

void VZ_HUD::AddItemWidgets(VZ_UI_Menu& bar)
{
    // Remembers how many rows the bar already had, so that FitBarWidgets shrinks only the widgets
    // added here.
    const size_t first = bar.GetRows().size();
    const DWORD flags = m_xRound.GetModeFlags();
    // PreUpdate calls through these two pointers. Clearing them first keeps a widget of an earlier
    // bar from being used when this mode hides its kind.
    m_pxShow->clubs = nullptr;
    m_pxShow->shotType = nullptr;
    if ((flags & VZ_BaseGameModeData::kFlagHideWind) == 0) {
        auto* wind = new VZ_UI_HudWind();
        wind->w = UI::ScreenWidth() * 150.0f / 1024.0f;
        wind->h = UI::ScreenHeight() * MenuItemHeight();
        bar.AddItem(wind);
    }
    if ((flags & VZ_BaseGameModeData::kFlagHideLie) == 0) bar.AddItem(new VZ_UI_HudLie(*this));
    if ((flags & VZ_BaseGameModeData::kFlagHideShotType) == 0) {
        m_pxShow->shotType = new VZ_UI_HudShotType(*this);
        bar.AddItem(m_pxShow->shotType);
    }
    if ((flags & VZ_BaseGameModeData::kFlagHideStance) == 0) {
        auto* stance = new VZ_UI_HudStance(*this);
        bar.AddItem(stance);
        // The stance pad sits in a submenu of the stance widget and starts hidden.
        // SetStanceControl then tells the HUD which control holds the stance.
        auto* pad = new VZ_UI_Menu(0.0f, 0.0f, nullptr, 4);
        stance->VAttachSubmenu(pad, 4);
        pad->SetVisible(false);
        auto* control = new VZ_UI_HudStanceControl(m_xRound);
        pad->AddItem(control);
        SetStanceControl(control);
    }
    if ((flags & VZ_BaseGameModeData::kFlagHideClubs) == 0) {
        m_pxShow->clubs = new VZ_UI_HudClubs(*this);
        bar.AddItem(m_pxShow->clubs);
    }
    if ((flags & VZ_BaseGameModeData::kFlagHideHoleInfo) == 0) bar.AddItem(new VZ_UI_HudInfo(*this));
    // Must follow the last AddItem, since the scale depends on the whole row's width.
    FitBarWidgets(bar, first, UI::ScreenWidth());
}

}  // namespace VZR
