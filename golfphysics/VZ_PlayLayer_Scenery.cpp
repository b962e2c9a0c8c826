// The play layer's links to the scenery while a course is played: the loading music, the
// course ambience, the shared water textures, the tree engine's focus on the hole, and the
// composite course map the map view draws over the ground. Each system is the application's
// one instance (reached through its global); a system that does not exist (tools, tests) is
// skipped.
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_MusicPlayer.h"
#include "foundation/VZ_PathUtils.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayLayerState.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Rendering.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "scenery/water/VZ_NormalMappedWater.h"
#include "scenery/weather/VZ_CourseAmbiencePlayer.h"

namespace VZR {
namespace {
constexpr float kItemMargin = 20.0f;      // m round each area of the hole
constexpr float kMusicFadeOut = 2.0f;     // s
constexpr float kMapEyeHeight = 1000.0f;  // m above the course's centre

SpeedTreeEngineBase::Box TreeBox(const VZ_AABB& xBox, float fMargin)
{
    SpeedTreeEngineBase::Box b;
    if (xBox.IsEmptyX()) return b;  // the empty box
    b.afMin[0] = xBox.m_vMin.x - fMargin;
    b.afMin[1] = xBox.m_vMin.y - fMargin;
    b.afMin[2] = xBox.m_vMin.z - fMargin;
    b.afMax[0] = xBox.m_vMax.x + fMargin;
    b.afMax[1] = xBox.m_vMax.y + fMargin;
    b.afMax[2] = xBox.m_vMax.z + fMargin;
    return b;
}

// The course's composite map as a texture, and the matrix from world positions to it: a view
// from high above the course's centre looking straight down (north up), scaled by the size
// the course's corners span in that view.
void BuildCompositeMap(PlayLayerState& s)
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (!pxDevice) return;
    // The map a published file brought, else the one the settings name from the textures folder
    // (a course played from the editor, whose file holds only the name).
    const std::vector<BYTE>& xImage = s.pxCourse->m_xCompositeTexture;
    IDirect3DTexture9* pxTexture = nullptr;
    if (!xImage.empty() && FAILED(D3DXCreateTextureFromFileInMemory(pxDevice, xImage.data(),
                                                                    static_cast<UINT>(xImage.size()), &pxTexture)))
        pxTexture = nullptr;
    if (!pxTexture) pxTexture = s.pxCourse->LoadNamedCompositeTexture();
    if (!pxTexture) return;
    s.pxCompositeMap.Reset(pxTexture);

    const VZ_AABB xBounds = s.pxCourse->GetBounds();
    const VZ_Vector3 c = (xBounds.m_vMin + xBounds.m_vMax) * 0.5f;
    const D3DXVECTOR3 vEye(c.x, c.y + kMapEyeHeight, c.z), vAt(c.x, c.y, c.z), vUp(0.0f, 0.0f, 1.0f);
    D3DXMATRIX xView;
    D3DXMatrixLookAtLH(&xView, &vEye, &vAt, &vUp);
    float fMinX = 1e30f, fMaxX = -1e30f, fMinY = 1e30f, fMaxY = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const D3DXVECTOR3 vCorner((i & 1) ? xBounds.m_vMax.x : xBounds.m_vMin.x,
                                  (i & 2) ? xBounds.m_vMax.y : xBounds.m_vMin.y,
                                  (i & 4) ? xBounds.m_vMax.z : xBounds.m_vMin.z);
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &vCorner, &xView);
        fMinX = std::min(fMinX, p.x), fMaxX = std::max(fMaxX, p.x);
        fMinY = std::min(fMinY, p.y), fMaxY = std::max(fMaxY, p.y);
    }
    const float fWidth = std::round(fMaxX - fMinX) + 1.0f;
    const float fHeight = std::round(fMaxY - fMinY) + 1.0f;
    D3DXMATRIX xScale, xOffset;
    D3DXMatrixScaling(&xScale, 1.0f / fWidth, -1.0f / fHeight, 1.0f);
    D3DXMatrixTranslation(&xOffset, 0.5f, 0.5f, 0.0f);
    D3DXMATRIX xViewScaled;
    D3DXMatrixMultiply(&xViewScaled, &xView, &xScale);
    D3DXMatrixMultiply(&s.xCompositeMatrix, &xViewScaled, &xOffset);
}
}  // namespace

void PlayLoadingMusic()
{
    VZ_MusicPlayer* pxMusic = VZ_MusicPlayer::Get();
    if (!pxMusic || pxMusic->HasCurrentTrack()) return;
    pxMusic->StopAll();
    pxMusic->PlayTrack(MakeDataPath(u"Loading.mp3"), 1, 0.0f, kMusicFadeOut);
}

VZ_PlayLayer::VegetationFocus VZ_PlayLayer::VegetationFocusFor(INT iTreeDetail, float fTreeDistance)
{
    VegetationFocus f;
    f.fDetail = iTreeDetail == 1 ? 0.5f : (iTreeDetail == 2 ? 1.0f : 0.1f);
    const float d = fTreeDistance;
    f.fNear = 25.0f;
    f.fMiddle = 400.0f * d;
    f.iFull = static_cast<int>(10.0f + 90.0f * d);
    f.iMiddle = static_cast<int>(50.0f + 350.0f * d);
    f.iBudget = static_cast<int>(300.0f + 2200.0f * d);
    return f;
}

void VZ_PlayLayer::UpdateVegetationFocus()
{
    PlayLayerState& s = PlayLayer();
    Zorvik2SpeedTreeEngine* pxTrees = Zorvik2SpeedTreeEngine::Get();
    if (!s.bHoleSetUp || !pxTrees) return;
    s.bTreeDetailFocus = true;
    const VZ_GameOptions& xOptions = GetGameOptions();
    const VegetationFocus f = VegetationFocusFor(xOptions.m_iTreeDetail, xOptions.m_fTreeLod);
    if (!s.pxHole || s.xGuideLine.size() < 2) {
        const SpeedTreeEngineBase::Box xGuide = TreeBox(s.xGuideBox, 0.0f);
        const SpeedTreeEngineBase::Box xCombined = TreeBox(s.xCombinedBox, 0.0f);
        pxTrees->CullAndBatch(f.fDetail, xGuide, xCombined, xCombined, 0);
        return;
    }
    // Every area of the hole (its tees and its green) gives a box with a margin round it.
    std::vector<SpeedTreeEngineBase::Box> xItems;
    auto AddArea = [&](VZ_Line* pxArea) {
        if (pxArea) xItems.push_back(TreeBox(pxArea->GetBounds(), kItemMargin));
    };
    for (const TeeRecord& xTee : s.pxHole->m_xTees) AddArea(xTee.pxTeeBox);
    AddArea(s.pxHole->m_pxGreen);
    std::vector<D3DXVECTOR3> xLine;
    for (const VZ_Vector3& p : s.xGuideLine) xLine.emplace_back(p.x, p.y, p.z);
    pxTrees->FilterLists(f.fDetail, xLine, f.fNear, f.fMiddle, xItems, f.iFull, f.iMiddle, f.iBudget, 0);
}

void VZ_PlayLayer::SetTerrainReflection(bool bReflect)
{
    PlayLayer().bReflection = bReflect;
}

VZ_RenderQTNode* VZ_PlayLayer::GetReflectionRoot()
{
    PlayLayerState& s = PlayLayer();
    return s.bActive && s.bReflection ? &s.xReflectionRoot : nullptr;
}

IDirect3DTexture9* VZ_PlayLayer::GetCompositeMap()
{
    return PlayLayer().pxCompositeMap.Get();
}

const D3DXMATRIX& VZ_PlayLayer::GetCompositeMatrix()
{
    return PlayLayer().xCompositeMatrix;
}

void StartPlayScenery(PlayLayerState& s)
{
    VZ_NormalMappedWater::LoadTextures(MakeDataPath(u"Water.QXV"));
    s.pxCourse->KeepShowingProgress();
    BuildCompositeMap(s);
    if (VZ_CourseAmbiencePlayer* pxAmbience = VZ_CourseAmbiencePlayer::Get()) pxAmbience->Start();
    if (Zorvik2SpeedTreeEngine* pxTrees = Zorvik2SpeedTreeEngine::Get()) pxTrees->ResetFrameLists();
}

void StopPlayScenery(PlayLayerState& s)
{
    if (Zorvik2SpeedTreeEngine* pxTrees = Zorvik2SpeedTreeEngine::Get()) {
        pxTrees->ClearAllLists();
        pxTrees->ResetFrameLists();
    }
    if (VZ_MusicPlayer* pxMusic = VZ_MusicPlayer::Get()) {
        pxMusic->StopAll();
        pxMusic->StopTrack(kMusicFadeOut);
    }
    if (VZ_CourseAmbiencePlayer* pxAmbience = VZ_CourseAmbiencePlayer::Get()) pxAmbience->Stop();
    s.pxCompositeMap.Reset();
    VZ_NormalMappedWater::ReleaseTextures();
}
}  // namespace VZR
