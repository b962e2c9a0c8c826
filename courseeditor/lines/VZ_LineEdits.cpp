/*
 * Runs the value edits of one line entity. The three edits first check the entity's type and
 * answer false when the command is not for it; then they hand the current value to the dialog
 * function passed in and keep the answer only on OK, so true means handled, even after Cancel.
 * Widths are also written while the requester is open, with a rebuild each time.
 */
#include "courseeditor/lines/VZ_LineEdits.h"

#include "features/VZ_BlendLine.h"
#include "features/VZ_Border.h"
#include "features/VZ_StoredName.h"
#include "features/VZ_WaterLine.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_ColourRequester.h"

namespace VZR {
namespace {
constexpr int kWidthTitle = 224;  // "Enter New Width"
}  // namespace

bool EditLineWidth(int iCommand, VZ_Entity* pxEntity, const LineLiveEdit& fnEdit)
{
    if (!pxEntity) return false;
    float* pfWidth = nullptr;
    float fMinimum = 0.0f, fMaximum = 0.0f;
    // Command and type must both match: the border command on a blend line ends in the false
    // below, before any requester opens.
    if (iCommand == PopupCmd::ChangeBorderWidth && pxEntity->GetType() == VZ_ENTITY_TYPE_BORDER) {
        pfWidth = &static_cast<VZ_Border*>(pxEntity)->m_fWidth;
        fMinimum = 0.1f;
        fMaximum = 50.0f;
    } else if (iCommand == PopupCmd::ChangeBlendWidth && pxEntity->GetType() == VZ_ENTITY_TYPE_BLEND_LINE) {
        pfWidth = &static_cast<VZ_BlendLine*>(pxEntity)->m_fWidth;
        fMinimum = 0.05f;
        fMaximum = 10.0f;
    } else {
        return false;
    }
    auto* pxLine = static_cast<VZ_Line*>(pxEntity);
    const float fOld = *pfWidth;
    float fValue = fOld;
    const bool bOk = fnEdit(kWidthTitle, fMinimum, fMaximum, fValue, [&](float f) {
        *pfWidth = f;
        pxLine->Rebuild(0);
    });
    *pfWidth = bOk ? fValue : fOld;
    // Cancel needs this rebuild too: a border of 2 m last tried at 5 m still has the 5 m geometry
    // when its old width is put back.
    pxLine->Rebuild(0);
    return true;
}

bool ChangeBlendLineMask(VZ_Entity* pxEntity, const LineChooseTexture& fnChoose)
{
    if (!pxEntity || pxEntity->GetType() != VZ_ENTITY_TYPE_BLEND_LINE) return false;
    auto* pxBlend = static_cast<VZ_BlendLine*>(pxEntity);
    std::u16string sName;
    // SetBlendTexture keeps a name outside the textures folder from loading.
    if (fnChoose(pxBlend->m_awcBlendTexture, sName) && !sName.empty()) pxBlend->SetBlendTexture(sName.c_str());
    return true;
}

bool ChangeWaterLineColour(VZ_Entity* pxEntity, const LineAskColour& fnAsk)
{
    if (!pxEntity || pxEntity->GetType() != VZ_ENTITY_TYPE_WATER_LINE) return false;
    auto* pxWater = static_cast<VZ_WaterLine*>(pxEntity);
    DWORD dwColour = pxWater->m_dwWaterColour;
    if (fnAsk(dwColour)) pxWater->m_dwWaterColour = dwColour;
    return true;
}

bool RunWaterColourRequester(int iTitle, DWORD& dwColour, DWORD dwDefault)
{
    // The dialog lives in this stack frame, so it must leave the manager before the function
    // returns. On Cancel dwColour keeps its value.
    VZ_UI_ColourRequester xDialog(iTitle, dwColour, 0, 0xffffffffu, 1, dwDefault);
    GetUIManager().Push(&xDialog);
    GetUIManager().RunModal(&xDialog);
    GetUIManager().Remove(&xDialog);
    if (!xDialog.ok) return false;
    dwColour = xDialog.colour;
    return true;
}
}  // namespace VZR
