#include "editor/VZ_BluePrint.h"

#include <algorithm>

#include "foundation/VZ_PathUtils.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

VZ_BluePrint& VZ_BluePrint::Global()
{
    // Never destroyed: at exit the texture manager may already be gone.
    static VZ_BluePrint* s_pxBluePrint = new VZ_BluePrint();
    return *s_pxBluePrint;
}

void VZ_BluePrint::LoadTexture()
{
    ReleaseTextureRef(m_pxTexture);
    VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
    if (m_xSettings.szTexture[0] == 0 || !pxManager) return;
    // The settings come from course files: the name is kept within its field and must stay
    // inside the texture folder it is looked up in.
    m_xSettings.szTexture[259] = 0;
    if (!IsRelativeGamePath(m_xSettings.szTexture, 260)) return;
    m_pxTexture = pxManager->GetInFolder(m_xSettings.szTexture, nullptr, VZ_TextureManager::kDeviceLimit);
}

void VZ_BluePrint::Release()
{
    ReleaseTextureRef(m_pxTexture);
}

void VZ_BluePrint::RefreshIfDirty()
{
    if (!m_xSettings.iDirty) return;
    m_xSettings.iDirty = 0;
    LoadTexture();
}

const VZ_TerrainOverlay* VZ_BluePrint::GetTerrainOverlay()
{
    if (!m_xSettings.iEnabled || !m_pxTexture || !m_pxTexture->GetTexture()) return nullptr;
    m_xOverlay.pxTexture = m_pxTexture->GetTexture();
    m_xOverlay.fOpacity = 1.0f - std::clamp(m_xSettings.fTransparency, 0.0f, 1.0f);
    m_xOverlay.fCentreX = m_xSettings.fCentreX;
    m_xOverlay.fCentreZ = m_xSettings.fCentreZ;
    m_xOverlay.fWidth = m_xSettings.fWidth;
    m_xOverlay.fDepth = m_xSettings.fDepth;
    m_xOverlay.fRotation = m_xSettings.fRotation;
    return &m_xOverlay;
}

} // namespace VZR
