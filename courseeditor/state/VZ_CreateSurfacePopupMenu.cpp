/*
 * Decides which rows of the editor's popup menu appear for the entity it is opened on. One static
 * table holds all the rows, and the constructor passes it to the base menu, lets ShowItemsFor
 * choose the visible ones, and then lays the menu out. ShowItemsFor hides everything and switches
 * rows on by entity type, with helpers for lines and placed entities that look at locking, role,
 * kind and the number selected. A last pass hides submenus that ended up empty.
 */
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"

#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedEntity.h"
#include "render/VZ_Model.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using Row = VZ_UI_MenuRowDescription;
using namespace PopupCmd;
#define VZ_ROW(text, id)                                                                                               \
    {                                                                                                                  \
        Row::kRow, text, nullptr, 0, id                                                                                \
    }

// A submenu runs from its kSubmenu row to the next kBack row. Several rows share a text but have
// their own ids, such as 48 for RotateLine, RotateObject and RotateMoving: the id tells the
// callback which kind of entity is meant, and the helpers show just the one that fits. A new
// command needs a row here as well as a Show call.
const Row kPopupRows[] = {
    {Row::kSubmenu, AddMenu, nullptr, 4, AddMenu},
    VZ_ROW(47, AddObject),
    VZ_ROW(46, Add2DObject),
    VZ_ROW(245, AddParticleSystem),
    VZ_ROW(260, SetTestStart),
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kSubmenu, EditMenu, nullptr, 4, EditMenu},
    VZ_ROW(48, RotateLine),
    VZ_ROW(49, ScaleLine),
    VZ_ROW(77, Unlock),
    VZ_ROW(76, Lock),
    VZ_ROW(78, BringToTop),
    VZ_ROW(79, SendToBottom),
    VZ_ROW(216, MoveAbove),
    VZ_ROW(217, MoveBelow),
    VZ_ROW(75, EditTemplate),
    VZ_ROW(50, MakeStraight),
    VZ_ROW(51, MakeCurve),
    VZ_ROW(52, StraightenAll),
    VZ_ROW(53, CurveAll),
    VZ_ROW(54, AddControlPoint),
    VZ_ROW(55, DoubleControlPoints),
    VZ_ROW(86, ChangeTexture),
    VZ_ROW(87, Dimensions),
    VZ_ROW(88, Mirror),
    VZ_ROW(12, EditHeight),
    VZ_ROW(12, EditHeightMoving),
    VZ_ROW(48, RotateObject),
    VZ_ROW(48, RotateMoving),
    VZ_ROW(341, Orientation),
    VZ_ROW(49, ScaleObject),
    VZ_ROW(49, ScaleMoving),
    VZ_ROW(80, Duplicate),
    VZ_ROW(82, ReplaceAllOfType),
    VZ_ROW(73, Copy),
    VZ_ROW(74, Paste),
    VZ_ROW(218, AddBorder),
    VZ_ROW(322, AddBlend),
    VZ_ROW(219, ChangeBorderWidth),
    VZ_ROW(323, ChangeBlendWidth),
    VZ_ROW(324, ChangeBlendMask),
    VZ_ROW(248, CreatePath),
    VZ_ROW(247, CreateMovingObject),
    VZ_ROW(249, EditPath),
    VZ_ROW(250, DeletePath),
    VZ_ROW(253, SetSpeed),
    VZ_ROW(131, PreviewMoving),
    VZ_ROW(255, SetAnimation),
    VZ_ROW(255, SetAnimationObject),
    VZ_ROW(331, SetAnimationSpeed),
    VZ_ROW(257, ChangeParticleSystem),
    VZ_ROW(131, PreviewParticles),
    VZ_ROW(244, RotateScaleTexture),
    VZ_ROW(312, Grass),
    VZ_ROW(346, GrassObjects),
    VZ_ROW(156, ChangeColour),
    {Row::kBack, 0, nullptr, 0, 0},
    VZ_ROW(98, DeletePoint),
    VZ_ROW(98, Delete),
    VZ_ROW(84, DeleteAllOfType),
    VZ_ROW(85, DeleteSelected),
    {Row::kSubmenu, ViewMenu, nullptr, 4, ViewMenu},
    VZ_ROW(71, ZoomTo),
    VZ_ROW(83, HideAllOfType),
    VZ_ROW(72, UnhideAll),
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kEnd, 0, nullptr, 0, 0},
};
#undef VZ_ROW

// The row count is taken from the array, so rows can be added without touching this line. It
// includes the closing kEnd row.
const VZ_UI_MenuDescription kSurfacePopupTable = {
    0.0f, 0.0f, 6, nullptr, 1, kPopupRows, sizeof(kPopupRows) / sizeof(kPopupRows[0])};

// Only switches rows on, so calls add up and their order does not matter. The order on screen
// comes from the table.
void Show(VZ_UI_Menu& xMenu, std::initializer_list<int> xIds)
{
    for (int iId : xIds) xMenu.ShowItem(iId, true);
}

// Tells whether a point is a corner (iCorner non-zero) or a curve point (zero). A line with
// m_iCorner values 0, 0, 1 answers true to both, so StraightenAll and CurveAll both appear. The
// count bounds the walk, so it also ends if the points are linked in a ring.
bool AnyPoint(const VZ_InteractiveLine& xLine, int iCorner)
{
    const VZ_LineControlPt* c = xLine.GetFirstControlPoint();
    for (UINT i = 0; i < xLine.GetControlPointCount() && c; ++i, c = c->m_pxNext)
        if ((c->m_iCorner != 0) == (iCorner != 0)) return true;
    return false;
}

// Rows for a line taken as a whole. An open line gets none of them, and water lines lose the
// texture, template, border and copy rows but gain ChangeColour.
void ShowLineBody(VZ_UI_Menu& xMenu, VZ_Line& xLine)
{
    const INT iType = xLine.GetType();
    const bool bWater = iType == VZ_ENTITY_TYPE_WATER_LINE;
    const bool bLocked = xLine.IsLocked();
    if (!xLine.m_iClosed) return;
    if (!bWater) Show(xMenu, {EditTemplate});
    // Things can be added on a locked line too. Of Lock and Unlock, only the one that would change
    // the present state is shown.
    Show(xMenu, {AddObject, Add2DObject, AddParticleSystem, bLocked ? Unlock : Lock});
    if (!bLocked) {
        Show(xMenu, {RotateLine, ScaleLine});
        if (!bWater) Show(xMenu, {RotateScaleTexture, Grass, GrassObjects});
        // The course boundary can be neither deleted nor moved in the stacking order, whether
        // locked or not.
        if (xLine.m_iRole != LINE_ROLE_COURSE_BOUNDARY)
            Show(xMenu, {Delete, BringToTop, SendToBottom, MoveAbove, MoveBelow});
    }
    if (xLine.m_iRole != LINE_ROLE_COURSE_BOUNDARY && !bWater) {
        Show(xMenu, {AddBorder, Copy});
        // A line that already has a blend line is not offered another.
        if (!xLine.GetBlendLine() && iType != VZ_ENTITY_TYPE_OVERLAY) Show(xMenu, {AddBlend});
    }
    if (iType == VZ_ENTITY_TYPE_BORDER && !bLocked) Show(xMenu, {ChangeBorderWidth});
    if (bWater) Show(xMenu, {ChangeColour});
}

// Rows for the shape of a line, used when a point is picked or the line has raised points. The
// picked point may be null, and then only the rows for the whole line appear.
void ShowLineCurve(VZ_UI_Menu& xMenu, VZ_Hybrid& xLine)
{
    VZ_LineControlPt* pxPoint = xLine.m_pxPickedControlPoint;
    if (pxPoint) Show(xMenu, {pxPoint->m_iCorner ? MakeCurve : MakeStraight});
    if (AnyPoint(xLine, 0)) Show(xMenu, {StraightenAll});
    if (AnyPoint(xLine, 1)) Show(xMenu, {CurveAll});
    if (xLine.m_iCanAddRemove) Show(xMenu, {AddControlPoint, DoubleControlPoints});
    // A line with raised points never reaches ShowLineBody, so its Delete row has to come from
    // here.
    if (xLine.m_iRole == LINE_ROLE_RAISED_POINTS) Show(xMenu, {Delete});
}

void ShowPlaced(VZ_UI_Menu& xMenu, VZ_Entity& xEntity, int iSelected)
{
    const INT iKind = PlacedKindOf(&xEntity);
    // A count of 0 is treated like 1: the entity under the menu stands for itself even when
    // nothing is selected. With more, the rows that act on a single entity give way to
    // DeleteSelected, and to Duplicate except for moving entities.
    const bool bOne = iSelected <= 1;
    switch (iKind) {
    case PLACED_OBJ3D:
    case PLACED_TREE:
    case PLACED_GRASS_OBJECT:
    case PLACED_GRASS_TREE:
        if (!bOne) {
            Show(xMenu, {Duplicate, DeleteSelected});
            break;
        }
        Show(xMenu, {EditHeight, RotateObject, ScaleObject, Duplicate, HideAllOfType, ReplaceAllOfType, Delete,
                     DeleteAllOfType});
        if (iKind == PLACED_OBJ3D) {
            VZ_Model* pxModel = static_cast<VZ_PlacedEntity&>(xEntity).GetModel();
            // The animation row needs a model with at least a first animation; a missing model
            // simply leaves it out.
            if (pxModel && pxModel->GetAnimation(0)) Show(xMenu, {SetAnimationObject});
            Show(xMenu, {CreateMovingObject});
        }
        break;
    case PLACED_OBJ2D:
        if (bOne) Show(xMenu, {ChangeTexture, Dimensions, Mirror, EditHeight, Duplicate, ReplaceAllOfType, Delete});
        else Show(xMenu, {Duplicate, DeleteSelected});
        break;
    case PLACED_PARTICLE_SYSTEM:
        Show(xMenu, {Duplicate});
        if (bOne) Show(xMenu, {Delete, ChangeParticleSystem, PreviewParticles});
        else Show(xMenu, {DeleteSelected});
        break;
    case PLACED_MOVING_ENTITY: {
        if (!bOne) {
            Show(xMenu, {DeleteSelected});
            break;
        }
        auto* pxMoving = dynamic_cast<VZ_MovingEntity*>(&xEntity);
        Show(xMenu, {RotateMoving, Orientation, EditHeightMoving, ScaleMoving, PreviewMoving, Delete});
        // Each step may be null, which drops the animation rows. Without a moving entity or a path
        // the menu offers CreatePath instead of the three path rows.
        VZ_Obj3D* pxObject = pxMoving ? pxMoving->GetModelObject() : nullptr;
        VZ_Model* pxModel = pxObject ? pxObject->GetModel() : nullptr;
        if (pxModel && pxModel->GetAnimation(0)) Show(xMenu, {SetAnimation, SetAnimationSpeed});
        if (pxMoving && pxMoving->GetPath()) Show(xMenu, {EditPath, DeletePath, SetSpeed});
        else Show(xMenu, {CreatePath});
        break;
    }
    default:
        break;
    }
}
}  // namespace

const VZ_UI_MenuDescription& VZ_CreateSurfacePopupMenu::Description()
{
    return kSurfacePopupTable;
}

VZ_CreateSurfacePopupMenu::VZ_CreateSurfacePopupMenu(VZ_Entity* pxEntity, int iSelected, bool bClipboard,
                                                     VZ_UI_MenuCallback pfnCallback, void* pData)
    : VZ_UI_Menu(kSurfacePopupTable, pfnCallback, pData)
{
    // The rows are chosen before Layout so that it works on the final set, and KeepOnScreen comes
    // last because it needs the size that Layout gives.
    ShowItemsFor(*this, pxEntity, iSelected, bClipboard);
    Layout();
    KeepOnScreen(nullptr);
}

// Starts by hiding everything, so the result does not depend on what the menu showed before.
void VZ_CreateSurfacePopupMenu::ShowItemsFor(VZ_UI_Menu& xMenu, VZ_Entity* pxEntity, int iSelected, bool bClipboard)
{
    xMenu.ShowAll(false);
    Show(xMenu, {AddMenu, EditMenu, ViewMenu});
    // Without an entity no command is switched on, so the submenu pass finds them empty and hides
    // their rows too.
    if (!pxEntity) {
        for (VZ_UI_MenuItem* pxRow : xMenu.GetRows())
            if (pxRow->submenu) pxRow->SetVisible(pxRow->submenu->HasVisibleItems());
        return;
    }
    const INT iType = pxEntity->GetType();
    bool bFlyBy = false;
    if (iType == VZ_ENTITY_TYPE_LINE_CONTROL_POINT) {
        VZ_InteractiveLine* pxOwner = static_cast<VZ_LineControlPt*>(pxEntity)->m_pxOwner;
        // More than three points are required so that at least three remain: with four the row
        // appears, with three it does not.
        if (pxOwner && pxOwner->GetType() == VZ_ENTITY_TYPE_HYBRID && pxOwner->GetControlPointCount() > 3 &&
            pxOwner->m_iCanAddRemove)
            Show(xMenu, {DeletePoint});
    } else if (iType == VZ_ENTITY_TYPE_HYBRID || iType == VZ_ENTITY_TYPE_OVERLAY ||
               iType == VZ_ENTITY_TYPE_WATER_LINE) {
        auto& xLine = static_cast<VZ_Hybrid&>(*pxEntity);
        bFlyBy = xLine.m_iRole == LINE_ROLE_RAISED_POINTS;
        if (xLine.m_iPointPicked || bFlyBy) ShowLineCurve(xMenu, xLine);
        else ShowLineBody(xMenu, xLine);
    } else if (iType == VZ_ENTITY_TYPE_BORDER) {
        ShowLineBody(xMenu, static_cast<VZ_Line&>(*pxEntity));
    } else if (iType == VZ_ENTITY_TYPE_PLACED) {
        ShowPlaced(xMenu, *pxEntity, iSelected);
    } else if (iType == VZ_ENTITY_TYPE_BLEND_LINE) {
        const bool bLocked = pxEntity->IsLocked();
        Show(xMenu, {AddObject, Add2DObject, AddParticleSystem, bLocked ? Unlock : Lock});
        if (!bLocked) Show(xMenu, {Delete, ChangeBlendWidth, ChangeBlendMask});
    }
    // Reached for every entity type, including those without a branch above.
    Show(xMenu, {ZoomTo, UnhideAll});
    // bFlyBy is set only when the menu opens on the line itself; on one of its control points
    // these rows still appear.
    if (!bFlyBy) {
        Show(xMenu, {SetTestStart});
        if (bClipboard) Show(xMenu, {Paste});
    }
    // A submenu with nothing to show hides its row.
    for (VZ_UI_MenuItem* pxRow : xMenu.GetRows())
        if (pxRow->submenu) pxRow->SetVisible(pxRow->submenu->HasVisibleItems());
}
}  // namespace VZR
