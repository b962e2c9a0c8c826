// VZ_StageStates: texture stage states set for one draw and given back after it. The editor's
// overlays set stages the rest of the frame (the menu bar's text among them) relies on.
#pragma once

#include <initializer_list>
#include <vector>

#include "render/VZ_Rendering.h"

namespace VZR {

class VZ_StageStates {
public:
    struct Entry {
        DWORD uStage;
        D3DTEXTURESTAGESTATETYPE eType;
        DWORD uValue;
    };
    explicit VZ_StageStates(std::initializer_list<Entry> xEntries) : m_pxDevice(VZ_Rendering::GetDevice())
    {
        if (!m_pxDevice) return;
        for (const Entry& x : xEntries) {
            DWORD uOld = 0;
            m_pxDevice->GetTextureStageState(x.uStage, x.eType, &uOld);
            m_pxDevice->SetTextureStageState(x.uStage, x.eType, x.uValue);
            m_axOld.push_back({x.uStage, x.eType, uOld});
        }
    }
    ~VZ_StageStates()
    {
        for (auto it = m_axOld.rbegin(); it != m_axOld.rend(); ++it)
            m_pxDevice->SetTextureStageState(it->uStage, it->eType, it->uValue);
    }
    VZ_StageStates(const VZ_StageStates&) = delete;
    VZ_StageStates& operator=(const VZ_StageStates&) = delete;

    // Colour and alpha of stage 0 from the texture times the vertex colour; stage 1 off.
    static VZ_StageStates TextureTimesDiffuse()
    {
        return VZ_StageStates{{0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
                              {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
                              {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
                              {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}};
    }

private:
    IDirect3DDevice9* m_pxDevice;
    std::vector<Entry> m_axOld;
};
}  // namespace VZR
