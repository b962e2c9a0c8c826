/*
 * Builds the fall-off panel and the slider, registers them with the UI manager, and takes them out
 * again before deleting them. A null slider pointer means closed, so a wheel step is then refused.
 * A newly drawn line takes the first free spline slot, or the one the user picks.
 */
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
    // Slot 0 taken and slot 1 free gives 1; the user is asked when both are taken.
    if (pxLayer->GetSpline(0)) iSlot = pxLayer->GetSpline(1) ? AskWhichSpline() : 1;
    if (iSlot >= 0) pxLayer->AddSpline(xPoints, iSlot);
}

int VZ_HeightTools::AskWhichSpline()
{
    VZ_UI_HeightSplineDlg xDialog;
    GetUIManager().Push(&xDialog);
    GetUIManager().RunModal(&xDialog);
    GetUIManager().Remove(&xDialog);
    // A result of 2 (no box ticked) becomes -1.
    return xDialog.ok && xDialog.GetResult() < 2 ? xDialog.GetResult() : -1;
}
}  // namespace VZR
