// The round's part of the world render: the visibility pass (which entities, trees and water
// surfaces the camera sees this frame), the water mirrors, the round's objects and markers, the
// balls with their stencil shadows and the late entities. The application draws the scenery
// between these steps in one fixed order, for its frames and for the clean screenshot alike.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "course/VZ_Hole.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_ViewCulling.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_EntityRegistry.h"
#include "physics/VZ_Tee.h"
#include "foundation/VZ_GameOptions.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_RenderBallTrail.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_MovieRecorder.h"
#include "render/VZ_Render2DObjects.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "scenery/water/VZ_NormalMappedWater.h"

namespace VZR {
namespace {
constexpr int kNearTreeList = 3;
constexpr int kFarTreeList = 5;
constexpr float kFarRadiusStep = 50.0f;  // m per step of the grass-and-tree distance option
// The ball's shadow: a disc the ball's size on the ground, pushed along the sun.
constexpr float kShadowThickness = 0.002f;

bool InView(const VZ_AABB& xBox)
{
    return VZ_ViewCulling::IsBoxVisible(xBox);
}

// The water surface a visible water marker reflects into (null for none).
void* SurfaceOf(VZ_Entity* pxEntity)
{
    auto* pxMarker = dynamic_cast<VZ_WaterMarker*>(pxEntity);
    return pxMarker ? pxMarker->GetWaterSurface() : nullptr;
}

D3DFORMAT DepthFormat()
{
    return VZ_Rendering::GetDepthStencilDesc().Format;
}

// The pixels the stencil marks of a pass can reach: the screen rectangle round the corners of
// the boxes the marks lie in, or the whole target when a mark's extent is unknown or a corner
// lies at or behind the eye.
class MarkedArea {
public:
    void AddBox(const VZ_Vector3 (&avCorners)[8])
    {
        const D3DXMATRIX& m = GetSceneCamera().xViewProjection;
        for (const VZ_Vector3& v : avCorners) {
            const float w = v.x * m._14 + v.y * m._24 + v.z * m._34 + m._44;
            if (!(w > 1e-4f)) {
                m_bWhole = true;
                return;
            }
            const float x = (v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41) / w;
            const float y = (v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42) / w;
            m_fLeft = std::min(m_fLeft, x);
            m_fRight = std::max(m_fRight, x);
            m_fBottom = std::min(m_fBottom, y);
            m_fTop = std::max(m_fTop, y);
        }
    }
    void AddWhole() { m_bWhole = true; }

    // The scissor rectangle in the viewport's pixels, two pixels wider all round than the
    // corners; false for the whole target.
    bool GetRect(RECT& xRect) const
    {
        IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
        D3DVIEWPORT9 xViewport{};
        if (m_bWhole || pxDevice == nullptr || FAILED(pxDevice->GetViewport(&xViewport))) return false;
        const float fW = static_cast<float>(xViewport.Width), fH = static_cast<float>(xViewport.Height);
        const auto pixel = [](float f, float lo, float hi) { return static_cast<LONG>(std::clamp(f, lo, hi)); };
        const float fX = static_cast<float>(xViewport.X), fY = static_cast<float>(xViewport.Y);
        xRect.left = pixel(std::floor(fX + (m_fLeft + 1.0f) * 0.5f * fW) - 2.0f, fX, fX + fW);
        xRect.right = pixel(std::ceil(fX + (m_fRight + 1.0f) * 0.5f * fW) + 2.0f, fX, fX + fW);
        xRect.top = pixel(std::floor(fY + (1.0f - m_fTop) * 0.5f * fH) - 2.0f, fY, fY + fH);
        xRect.bottom = pixel(std::ceil(fY + (1.0f - m_fBottom) * 0.5f * fH) + 2.0f, fY, fY + fH);
        if (xRect.right < xRect.left) xRect.right = xRect.left;
        if (xRect.bottom < xRect.top) xRect.bottom = xRect.top;
        return true;
    }

private:
    bool m_bWhole = false;
    float m_fLeft = 1e30f, m_fRight = -1e30f, m_fBottom = 1e30f, m_fTop = -1e30f;
};

// One quad darkens every pixel marked in the stencil; the marks are then cleared. Both keep to
// the marked area: elsewhere the stencil holds 0, and a full-screen pass there changes nothing
// but costs a software rasteriser a pass over every pixel.
void ShadeStencilMarks(const MarkedArea& xArea)
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    RECT xRect{}, xSaved{};
    const bool bScissor = pxDevice != nullptr && xArea.GetRect(xRect) && SUCCEEDED(pxDevice->GetScissorRect(&xSaved));
    DWORD dwScissorTest = FALSE;
    if (bScissor) {
        dwScissorTest = VZ_Rendering::SetScissorTest(TRUE);
        pxDevice->SetScissorRect(&xRect);
    }
    VZ_Rendering::SetWorldIdentity();
    VZ_Rendering::DrawStencilShadowQuad();
    VZ_Rendering::SetBlendMode(0);
    ClearDevice(D3DCLEAR_STENCIL, 0, 1.0f, 0);
    if (bScissor) {
        pxDevice->SetScissorRect(&xSaved);
        VZ_Rendering::SetScissorTest(dwScissorTest);
    }
}

// Draws the first placed object of each model among the entities, wherever it stands.
void DrawOneObjectOfEachModel(const std::vector<VZ_Entity*>& xEntities)
{
    std::unordered_set<const VZ_Model*> xModels;
    for (VZ_Entity* pxEntity : xEntities) {
        auto* pxObject = dynamic_cast<VZ_Obj3D*>(pxEntity);
        VZ_Model* pxModel = pxObject ? pxObject->GetModel() : nullptr;
        if (!pxModel || !xModels.insert(pxModel).second) continue;
        VZ_RenderInstance xInstance;
        pxObject->FillInstance(xInstance, 0);
        GeometryBuffer::RefreshRotation(xInstance);
        pxModel->Render(xInstance);
    }
}

const std::vector<VZ_Entity*> kNoEntities;

const std::vector<VZ_Entity*>& EntitiesOf(VZ_EntityRegistry* pxRegistry)
{
    return pxRegistry ? pxRegistry->GetEntities() : kNoEntities;
}

const std::vector<VZ_Entity*>& TypeOf(VZ_EntityRegistry* pxRegistry, INT iType)
{
    VZ_EntityRegistry* pxType = pxRegistry ? pxRegistry->GetTypeRegistry(iType, false) : nullptr;
    return pxType ? pxType->GetEntities() : kNoEntities;
}
}  // namespace

// --- Who is drawn ---

bool Zorvik2GameModeController::DrawsBallOf(const VZ_Golfer& g) const
{
    return m_bDrawEverything || &g == GetCurrentGolfer() || g.ShotsTaken > 0;
}

bool Zorvik2GameModeController::ShadowsBallOf(const VZ_Golfer& g) const
{
    return IsReplaying() || DrawsBallOf(g);
}

size_t Zorvik2GameModeController::GetDrawnMarkerCount() const
{
    if (m_xMarkers.empty()) return 0;
    return IsReplaying() ? m_xMarkers.size() - 1 : m_xMarkers.size();
}

// --- The visibility pass ---

void Zorvik2GameModeController::UpdateVisibleSets()
{
    if (!m_bBegun) return;
    m_xVisibility.BeginFrame();
    Zorvik2SpeedTreeEngine* pxTrees = Zorvik2SpeedTreeEngine::Get();
    if (pxTrees) {
        pxTrees->ClearInstanceList(kNearTreeList);
        pxTrees->ClearInstanceList(kFarTreeList);
    }
    VZ_EntityQuadTree* pxTree = VZ_PlayLayer::GetDrawingTree();
    if (!pxTree) return;
    const VZ_SceneCamera& xCamera = GetSceneCamera();
    const float afEye[3] = {xCamera.vPosition.x, xCamera.vPosition.y, xCamera.vPosition.z};

    // The walks below mark what they met with this frame's byte; at its wrap the marks of all
    // the entities it walks are cleared.
    const std::vector<VZ_Entity*>* apxWalked[] = {
        &EntitiesOf(m_xRender.pxApplication), &TypeOf(m_xRender.pxCourse, VZ_ENTITY_TYPE_MOVING),
        &TypeOf(m_xRender.pxCourse, VZ_ENTITY_TYPE_WATER_MARKER), &TypeOf(m_xRender.pxCourse, VZ_ENTITY_TYPE_PLACED)};
    const BYTE uMark = m_xVisibility.AdvanceMark(apxWalked, std::size(apxWalked));

    // Near: trees into the near list, placed objects into the late list, farthest first.
    VZ_EntityQuadTree::RadiusQuery xQuery;
    xQuery.m_vCentre = xCamera.vPosition;
    xQuery.m_fRadius = kNearRadius;
    xQuery.m_uMark = uMark;
    xQuery.m_pxOutput = &m_xQueryNear;
    xQuery.m_pxFading = &m_xQueryNear;
    m_xQueryNear.Reset();
    pxTree->QueryRadius(xQuery, kNearTreeList);
    m_xVisibility.AppendLate(m_xQueryNear);
    // While the play layer focuses the trees on the hole, the levels it gave them stand.
    const bool bDistanceLods = pxTrees && !VZ_PlayLayer::IsTreeDetailFocused();
    if (bDistanceLods) pxTrees->ComputeLods(afEye, kNearTreeList, xCamera.fFieldOfView);
    m_xVisibility.SortLateFarthestFirst(xCamera.vPosition);

    // What else the camera sees: the application's entities (the figures), the course's moving
    // entities, the current hole's flagsticks, and the water with the surfaces it reflects.
    const auto Late = [](VZ_Entity* e) { return e->GetViewFade() != 0; };
    const bool bAll = m_bDrawEverything;
    const auto Seen = [bAll](const VZ_AABB& xBox) { return bAll || InView(xBox); };
    m_xVisibility.Gather(EntitiesOf(m_xRender.pxApplication), Seen, Late);
    m_xVisibility.Gather(TypeOf(m_xRender.pxCourse, VZ_ENTITY_TYPE_MOVING), InView, Late);
    if (VZ_Hole* pxHole = VZ_PlayLayer::GetCurrentHole()) {
        m_xPins.clear();
        for (const auto& xPin : pxHole->m_xPins)
            if (xPin.pxPin && xPin.pxPin->GetEntity()) m_xPins.push_back(xPin.pxPin->GetEntity());
        m_xVisibility.Gather(m_xPins, Seen, Late);
    }
    m_xVisibility.GatherWater(TypeOf(m_xRender.pxCourse, VZ_ENTITY_TYPE_WATER_MARKER), Seen, SurfaceOf);

    // Far: the grass trees and grass objects out to the grass-and-tree distance.
    VZ_EntityQuadTree::RadiusQuery xFar;
    xFar.m_vCentre = xCamera.vPosition;
    xFar.m_fRadius = (GetGameOptions().m_fGrassDrawDistance + 1.0f) * kFarRadiusStep;
    xFar.m_uMark = uMark;
    xFar.m_pxOutput = &m_xQueryFar;
    xFar.m_pxFading = &m_xQueryFar;
    m_xQueryFar.Reset();
    pxTree->QueryRadiusSecondary(xFar, kFarTreeList);
    m_xVisibility.AppendSecond(m_xQueryFar);
    if (bDistanceLods) pxTrees->ComputeLods(afEye, kFarTreeList, xCamera.fFieldOfView);

    // The fly-bys and the overhead view show every tree in full (and so does a recorded movie).
    const RoundPhase ePhase = GetPhase();
    const bool bOverview = ePhase == RoundPhase::HoleFlyBy || ePhase == RoundPhase::CourseFlyBy ||
                           ePhase == RoundPhase::ShowCourseOverhead;
    if (pxTrees && bOverview && (IsRecordingMovie() || g_xMovieRecorder.IsRecording())) {
        pxTrees->Update(0.0f, afEye);
        pxTrees->SetAllInstancesLod(1.0f);
    }
}

// --- The draw steps ---

void Zorvik2GameModeController::RenderWaterReflections()
{
    if (m_xVisibility.GetWaterSurfaces().empty()) return;
    for (void* pxSurface : m_xVisibility.GetWaterSurfaces())
        if (auto* pxWater = dynamic_cast<VZ_NormalMappedWater*>(static_cast<VZ_Entity*>(pxSurface)))
            pxWater->RenderReflection();
    // The caller applies the camera again (the mirrors drew through their own).
    ClearDevice(ClearAfterReflections(DepthFormat()), 0, 1.0f, 0);
}

void Zorvik2GameModeController::RenderRoundObjects()
{
    for (const std::vector<VZ_Entity*>* pxList : {&m_xVisibility.GetFirst(), &m_xVisibility.GetSecond()})
        for (VZ_Entity* e : *pxList) e->Render(0);
    g_xRender2DObjects.Render();
}

void Zorvik2GameModeController::RenderMarkers()
{
    const size_t uDrawn = GetDrawnMarkerCount();
    for (size_t i = 0; i < uDrawn; ++i) {
        const RoundMarker& m = m_xMarkers[i];
        VZ_GolfBall* pxBall = m.pxSource ? m.pxSource->GetBall() : nullptr;
        VZ_Model* pxModel = pxBall ? pxBall->GetModel() : nullptr;
        if (!pxModel || VZ_ViewCulling::ClassifySphere(m.vPosition, kMarkerScale) == VZ_CullResult::Outside) continue;
        VZ_RenderInstance xInstance;
        VZ_Matrix xScale, xMove;
        VZ_Matrix::Scaling(xScale, kMarkerScale, kMarkerScale, kMarkerScale);
        VZ_Matrix::Translation(xMove, m.vPosition.x, m.vPosition.y, m.vPosition.z);
        xInstance.xWorld = xScale * m.xRotation * xMove;
        xInstance.xPosition = m.vPosition;
        xInstance.xScale = VZ_Vector3(kMarkerScale, kMarkerScale, kMarkerScale);
        xInstance.dwFlags |= kInstanceExplicitMatrix;
        if (m.bColourSet) {
            const float afColour[4] = {((m.dwColour >> 16) & 0xFF) / 255.0f, ((m.dwColour >> 8) & 0xFF) / 255.0f,
                                       (m.dwColour & 0xFF) / 255.0f, 1.0f};
            g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kMaterialDiffuseColor).SetFloat4(afColour);
        }
        pxModel->Render(xInstance);
    }
}

int Zorvik2GameModeController::RenderBallShadows()
{
    if (!CastsBallShadows(DepthFormat()) || !m_pxData) return 0;
    // Each shadow marks the stencil where a flattened ball, pushed from the ball along the sun
    // down to the ground, covers visible ground; one quad then darkens what was marked.
    const VZ_Vector3 vSun = GetSceneLightDirection();  // from the sun towards the ground
    int iCast = 0;
    MarkedArea xArea;
    for (const auto& pxGolfer : m_pxData->Players) {
        VZ_GolfBall* pxBall = pxGolfer->GetBall();
        if (!pxBall || !ShadowsBallOf(*pxGolfer)) continue;
        const VZ_Vector3 p = pxBall->GetPositionMetres();
        const float fGround = m_pxWorld ? m_pxWorld->VTerrainHeight(p.x, p.z) : p.y - VZ_GolfBall::kRadius;
        const float fDrop = std::max(0.0f, p.y - fGround);
        const float fDown = vSun.y < -0.05f ? -vSun.y : 0.05f;
        const VZ_Vector3 vOnGround(p.x + vSun.x * fDrop / fDown, fGround, p.z + vSun.z * fDrop / fDown);
        if (!m_bDrawEverything &&
            VZ_ViewCulling::ClassifySphere(vOnGround, VZ_GolfBall::kRadius * 4.0f) == VZ_CullResult::Outside)
            continue;
        if (iCast == 0) {
            // No texture: the marks take no colour, and a texture left bound by an earlier draw
            // would make the device another program for them.
            VZ_Rendering::SetTexture(0, nullptr);
            VZ_Rendering::SetColourWrite(0);
            VZ_Rendering::SetZWrite(FALSE);
            VZ_Rendering::SetZEnable(TRUE);
            VZ_Rendering::SetStencilEnable(TRUE);
            VZ_Rendering::SetStencilFunc(D3DCMP_ALWAYS);
            VZ_Rendering::SetStencilRef(1);
            VZ_Rendering::SetStencilPass(D3DSTENCILOP_REPLACE);
            VZ_Rendering::SetCullMode(D3DCULL_NONE);
        }
        const float r = VZ_GolfBall::kRadius * pxBall->GetDistanceScale(p);
        VZ_Rendering::SetWorldTransform(vOnGround, VZ_Vector3(0.0f, 0.0f, 0.0f), VZ_Vector3(r, kShadowThickness, r));
        VZ_Rendering::DrawSphere();
        VZ_Vector3 avCorners[8];  // of the unit sphere's box, scaled as drawn
        for (int i = 0; i < 8; ++i)
            avCorners[i] = vOnGround + VZ_Vector3((i & 1) ? r : -r, (i & 2) ? kShadowThickness : -kShadowThickness,
                                                  (i & 4) ? r : -r);
        xArea.AddBox(avCorners);
        ++iCast;
    }
    if (iCast == 0) return 0;
    VZ_Rendering::SetColourWrite(D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE |
                                 D3DCOLORWRITEENABLE_ALPHA);
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetCullMode(D3DCULL_CCW);
    ShadeStencilMarks(xArea);
    return iCast;
}

void Zorvik2GameModeController::RenderGolfBalls()
{
    if (!m_pxData) return;
    // The current ball's marker column marks the ground round it in the stencil; that ground is
    // shaded before any ball is drawn, so the ball itself stays bright. The draw of everything
    // (behind the loading screen, no golfer current yet) marks round every ball.
    if (CastsBallShadows(DepthFormat())) {
        MarkedArea xArea;
        for (const auto& pxGolfer : m_pxData->Players) {
            VZ_GolfBall* pxBall = pxGolfer->GetBall();
            if (!pxBall || !DrawsBallOf(*pxGolfer)) continue;
            VZ_Vector3 avCorners[8];
            const VZ_GolfBall::MarkerReach eReach = pxBall->GetMarkerCorners(m_bDrawEverything, avCorners);
            if (eReach == VZ_GolfBall::kMarksWithin) xArea.AddBox(avCorners);
            else if (eReach == VZ_GolfBall::kMarksUnbounded) xArea.AddWhole();
            pxBall->RenderBall(m_bDrawEverything);
        }
        ShadeStencilMarks(xArea);
    }
    for (const auto& pxGolfer : m_pxData->Players) {
        VZ_GolfBall* pxBall = pxGolfer->GetBall();
        if (!pxBall || !DrawsBallOf(*pxGolfer)) continue;
        pxBall->Render(VZ_GolfBall::kRenderBall);
        // The peg under a teed ball (it draws itself for the current golfer's ball only).
        if (VZ_Tee* pxTee = pxBall->GetTee()) pxTee->Render(0);
    }
    // The current ball's flight trails (drawn only in practice play with the trail option on).
    g_xRenderBallTrail.Render();
}

void Zorvik2GameModeController::RenderSpeedTrees()
{
    if (Zorvik2SpeedTreeEngine* pxTrees = Zorvik2SpeedTreeEngine::Get()) pxTrees->GetEffect().SelectTechniqueSet(1);
    for (VZ_Entity* e : m_xVisibility.GetLate()) e->RenderSecondary(0);
    // Drawing everything (behind the loading screen), one object of each model draws too, seen or
    // not, so that each model's techniques have drawn once.
    if (m_bDrawEverything) DrawOneObjectOfEachModel(TypeOf(m_xRender.pxCourse, VZ_ENTITY_TYPE_PLACED));
}

}  // namespace VZR
