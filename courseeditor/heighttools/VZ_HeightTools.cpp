#include "courseeditor/heighttools/VZ_HeightTools.h"

#include "ui/core/VZ_UI_Manager.h"

namespace VZR {
void VZ_HeightTools::Open(const VZ_EditorHooks* pxHooks)
{
    Close();
    m_pxFallOff = new VZ_UI_FallOffDlg();
    m_pxSlider = new VZ_UI_HeightSliderDlg(pxHooks);
    GetUIManager().AddItem(m_pxFallOff);
    GetUIManager().AddItem(m_pxSlider);
}

void VZ_HeightTools::Close()
{
    for (VZ_UI_Item* pxItem : {static_cast<VZ_UI_Item*>(m_pxSlider), static_cast<VZ_UI_Item*>(m_pxFallOff)}) {
        if (!pxItem) continue;
        GetUIManager().Remove(pxItem);
        delete pxItem;
    }
    m_pxSlider = nullptr;
    m_pxFallOff = nullptr;
}

bool VZ_HeightTools::WheelStep(int iDirection)
{
    if (!m_pxSlider || iDirection == 0) return false;
    m_pxSlider->WheelStep(iDirection);
    return true;
}

void VZ_HeightTools::AddDrawnSpline(const std::vector<VZ_Vector3>& xPoints)
{
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (!pxLayer) return;
    int iSlot = 0;
    if (pxLayer->GetSpline(0)) iSlot = pxLayer->GetSpline(1) ? AskWhichSpline() : 1;
    if (iSlot >= 0) pxLayer->AddSpline(xPoints, iSlot);
}

int VZ_HeightTools::AskWhichSpline()
{
    VZ_UI_HeightSplineDlg xDialog;
    GetUIManager().Push(&xDialog);
    GetUIManager().RunModal(&xDialog);
    GetUIManager().Remove(&xDialog);
    return xDialog.ok && xDialog.GetResult() < 2 ? xDialog.GetResult() : -1;
}

void VZ_HeightTools::OpenPopup(VZ_Entity* pxEntity, const VZ_Vector3* pvPoint, float fMouseX, float fMouseY)
{
    auto* pxPopup =
        new VZ_CreateHeightPopupMenu(pxEntity, pvPoint, m_xCommands.GetMarker() != nullptr, &OnPopupItem, this);
    m_xCommands.SetPickedPoint(pvPoint);
    pxPopup->VMove(fMouseX - pxPopup->x, fMouseY - pxPopup->y);
    pxPopup->KeepOnScreen(nullptr);
    if (!pxPopup->HasVisibleItems() || !GetUIManager().OpenPopup(pxPopup)) {
        delete pxPopup;
        return;
    }
    m_pxPopupEntity = pxEntity;
}

void VZ_HeightTools::OnPopupItem(int iCommand, void* pData)
{
    auto* pxThis = static_cast<VZ_HeightTools*>(pData);
    VZ_Entity* pxEntity = pxThis->m_pxPopupEntity;
    pxThis->m_pxPopupEntity = nullptr;
    if (!pxThis->m_xCommands.Execute(iCommand, pxEntity) && pxThis->m_fnShared) pxThis->m_fnShared(iCommand, pxEntity);
}
}  // namespace VZR
