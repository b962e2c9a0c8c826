/*
 * Turns a freehand stroke into placed objects: the dialog collects the choice, and the stroke then
 * serves either as a path to place along or as the outline of an area to populate. The fill kind
 * decides the dialog's mode, which of the dialog's choices is read and how sizes are treated.
 */
#include "courseeditor/vegetation/VZ_StrokeFills.h"

#include <memory>

#include "features/VZ_AreaPopulation.h"
#include "features/VZ_Freehand.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_HybridParams.h"
#include "features/VZ_SimpleLine.h"
#include "render/VZ_Obj2D.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/vegetation/VZ_UI_ForestDlg.h"

namespace VZR {

void ForestDialogModeFor(int iFill, int& iRelative, int& i2D)
{
    iRelative = iFill == kFillGrassObjects ? 1 : 0;
    i2D = iFill == kFillForest2D ? 1 : 0;
}

int PlaceStrokeFill(int iFill, VZ_Freehand& xStroke, VZ_EntityRegistry* pxRegistry, const VZ_UI_ForestDlg& xChoice)
{
    VZ_PopulateParams x;
    x.pxRegistry = pxRegistry;
    if (iFill == kFillForest2D) {
        x.pxObject2D = xChoice.GetObject2D();
        // Without a chosen picture, or below without a model or tree, nothing is placed and the
        // count is 0.
        if (!x.pxObject2D) return 0;
    } else {
        x.pxModel = xChoice.GetModel();
        x.pxTree = xChoice.GetTreeModel();
        x.pszModelName = xChoice.GetModelName();
        if (!x.pxModel && !x.pxTree) return 0;
    }
    x.fScaleMin = xChoice.m_axRecords[0].value;
    x.fScaleMax = xChoice.m_axRecords[1].value;
    x.fSpacingMin = xChoice.m_axRecords[2].value;
    x.fSpacingMax = xChoice.m_axRecords[3].value;
    if (iFill == kFillAlong) {
        VZ_HybridParams xParams;  // open, no handles, 8 steps
        xParams.m_iCanMove = 0;
        xParams.m_iDrawable = 0;
        // A temporary path with no registry, used only to measure distances along the stroke.
        VZ_Hybrid xPath(nullptr, xStroke, xParams);
        return PlaceObjectsAlong(x, xPath.GetLength(), [&](float d) { return xPath.PointAtDistance(d); });
    }
    x.iSizeRelative = iFill == kFillGrassObjects ? 1 : 0;
    x.iGrass = x.iSizeRelative;
    // Closes the caller's own stroke, which stays closed after the call.
    xStroke.m_iClosed = 1;
    VZ_SimpleLine xOutline(xStroke);
    x.pxOutline = &xOutline;
    if (!x.pxObject2D) return PopulateArea(x);
    // The law sizes each picture from the default size; the size "Dimensions" gave the chosen
    // one is what the person asked for, so each takes that size times its drawn factor.
    const VZ_Vector3 vChosen = x.pxObject2D->GetScale();
    return PopulateArea(x, [&](VZ_Entity* pxMade) {
        auto* pxPicture = static_cast<VZ_Obj2D*>(pxMade);
        // A picture drawn at 1.2 times the default size gives k = 1.2 and ends at 1.2 times the
        // chosen scale on each axis, keeping the chosen proportions.
        const float k = pxPicture->GetScale().y / VZ_Obj2D::kDefaultSize;
        pxPicture->SetScale(vChosen * k);
    });
}

bool RunStrokeFill(int iFill, VZ_Freehand& xStroke, VZ_EntityRegistry* pxRegistry)
{
    if (iFill != kFillForest && iFill != kFillForest2D && iFill != kFillAlong && iFill != kFillGrassObjects)
        return false;
    int iRelative = 0, i2D = 0;
    ForestDialogModeFor(iFill, iRelative, i2D);
    VZ_UI_ForestDlg xDialog(iRelative, i2D);
    if (RunModalDialog(xDialog)) PlaceStrokeFill(iFill, xStroke, pxRegistry, xDialog);
    // A cancelled dialog also returns true; false means only that the fill kind is not one of
    // these.
    return true;
}
}  // namespace VZR
