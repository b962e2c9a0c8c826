// The options record applied to the game's subsystems (IVZ_GameOptionsTarget, in the order
// ApplyGameOptions calls them). A setting whose subsystem does not exist yet is taken by it
// when it arrives; the options record keeps the value meanwhile.
#include <algorithm>

#include "app/Zorvik2GameApplication.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "play/camera/VZ_GolfCam.h"
#include "render/RenderEffect.h"
#include "render/VZ_ShadowMapCount.h"
#include "scenery/grass/VZ_Grass.h"
#include "terrain/VZ_HeightLayer.h"
#include "ui/core/VZ_UI_Cursor.h"

namespace VZR {

int Zorvik2GameApplication::VSetShaderModel(int iLevel)
{
    RenderEffect::SetShaderModel(iLevel);
    return RenderEffect::GetShaderModelLevel();
}

void Zorvik2GameApplication::VSetGrassDrawDistance(float fOption)
{
    if (VZ_Grass* pxGrass = TGlobal<VZ_Grass>::Get()) pxGrass->SetDetail(fOption);
}

void Zorvik2GameApplication::VSetDrawDistance(float fDistance)
{
    SetDrawDistance(fDistance);
}

void Zorvik2GameApplication::VSetReflectionDrawDistance(float fDistance)
{
    m_fReflectionDrawDistance = fDistance;
}

// The tree level-of-detail distance (m): beyond it a tree is drawn as its billboard.
void Zorvik2GameApplication::VSetTreeLodDistance(float fDistance)
{
    if (m_pxTreeEngine) m_pxTreeEngine->m_fLodFar = std::max(fDistance, m_pxTreeEngine->m_fLodNear);
}

// The tree detail option + 1 caps the detail levels a tree may use (1 low .. 3 high).
void Zorvik2GameApplication::VSetTreeDetailLevel(int iLevel)
{
    if (m_pxTreeEngine) m_pxTreeEngine->SetLodLevelCap(iLevel);
}

void Zorvik2GameApplication::VSetShadowMapCount(int iCount)
{
    SetShadowMapCount(iCount);
}

void Zorvik2GameApplication::VSetMusicVolume(float fLevel)
{
    m_xMusicPlayer.SetVolume(fLevel);
}

void Zorvik2GameApplication::VSetSoundVolume(float fLevel)
{
    m_xSoundManager.SetMasterVolume(fLevel);
}

void Zorvik2GameApplication::VSet3DSound(bool bOn)
{
    m_xSoundManager.Set3DSound(bOn ? 1 : 0);
}

// Scales the interface cursor's movement (and the mouse look that reads it).
void Zorvik2GameApplication::VSetMouseSensitivity(float fSensitivity)
{
    GetUICursor().mouseSensitivity = fSensitivity;
}

void Zorvik2GameApplication::VSetMaxTextureSize(int iTexels)
{
    if (iTexels > 0) m_xTextureManager.SetMaxSize(static_cast<UINT>(iTexels));
}

// The effects with the new settings; a course in play recomputes its vegetation detail boxes
// for the new tree options.
void Zorvik2GameApplication::VReloadEffects()
{
    RenderEffect::ReloadAll();
    VZ_PlayLayer::UpdateVegetationFocus();
}

// The editor's height layer, while one exists; the height mode takes the option itself when it
// aims the ground.
void Zorvik2GameApplication::VSetHeightLayerDetail(float fDetail)
{
    if (VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal()) pxLayer->SetDetail(fDetail);
}

void Zorvik2GameApplication::VSetCameraFieldOfView(float fRadians)
{
    if (VZ_Camera* camera = VZ_Camera::GetCurrent()) camera->SetFov(fRadians);
}

}  // namespace VZR
