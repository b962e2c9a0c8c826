// VZ_CreateSurfacePopupMenu: the Surface mode's right-click menu, built from its table; every
// item is hidden, then the submenus "Add...", "Edit...", "View..." are shown and the items that
// apply to the entity under the mouse (its type, object kind, lock state and how many entities
// are selected). It is shown only when an item is visible. Command ids are the texts' ids, from
// 0x40000000 up the commands that share a text.
//
// Built by the Surface mode at a right-click; owned by the UI manager while open. Main thread.
#pragma once

#include "ui/widgets/VZ_UI_Menu.h"

namespace VZR {
class VZ_Entity;

namespace PopupCmd {
enum : int {
    AddMenu = 290,
    EditMenu = 291,
    ViewMenu = 293,
    AddObject = 47,
    Add2DObject = 46,
    AddParticleSystem = 245,
    SetTestStart = 260,
    RotateLine = 0x40000007,
    ScaleLine = 0x40000005,
    Unlock = 77,
    Lock = 76,
    BringToTop = 78,
    SendToBottom = 79,
    MoveAbove = 216,
    MoveBelow = 217,
    EditTemplate = 75,
    MakeStraight = 50,
    MakeCurve = 51,
    StraightenAll = 52,
    CurveAll = 53,
    AddControlPoint = 54,
    DoubleControlPoints = 55,
    ChangeTexture = 86,
    Dimensions = 87,
    Mirror = 88,
    EditHeight = 12,
    EditHeightMoving = 0x4000000E,
    RotateObject = 0x40000006,
    RotateMoving = 0x4000000D,
    Orientation = 0x40000011,
    ScaleObject = 0x40000004,
    ScaleMoving = 0x40000010,
    Duplicate = 80,
    ReplaceAllOfType = 82,
    Copy = 73,
    Paste = 74,
    AddBorder = 218,
    AddBlend = 322,
    ChangeBorderWidth = 219,
    ChangeBlendWidth = 323,
    ChangeBlendMask = 324,
    CreatePath = 248,
    CreateMovingObject = 0x4000000F,
    EditPath = 249,
    DeletePath = 250,
    SetSpeed = 253,
    PreviewMoving = 0x40000008,
    SetAnimation = 255,
    SetAnimationObject = 0x4000000C,
    SetAnimationSpeed = 331,
    ChangeParticleSystem = 257,
    PreviewParticles = 0x40000009,
    RotateScaleTexture = 244,
    Grass = 312,
    GrassObjects = 346,
    ChangeColour = 156,
    DeletePoint = 0x40000002,
    Delete = 0x40000001,
    DeleteAllOfType = 84,
    DeleteSelected = 85,
    ZoomTo = 71,
    HideAllOfType = 83,
    UnhideAll = 72,
    // The Height popup's object rotation and scale, under their own texts' ids.
    RotateShared = 48,
    ScaleShared = 49,
};
}

class VZ_CreateSurfacePopupMenu : public VZ_UI_Menu {
public:
    // The popup for the entity (or none) with the number of selected entities; bClipboard when
    // the Surface commands' clipboard holds something (Paste).
    VZ_CreateSurfacePopupMenu(VZ_Entity* pxEntity, int iSelected, bool bClipboard, VZ_UI_MenuCallback pfnCallback,
                              void* pData);
    // The visibility rules alone, on any menu built from the table.
    static void ShowItemsFor(VZ_UI_Menu& xMenu, VZ_Entity* pxEntity, int iSelected, bool bClipboard);
    static const VZ_UI_MenuDescription& Description();
};
}  // namespace VZR
