/*
 * Maps three popup commands to their dialogs and runs the chosen one on the line under the menu.
 * The return value tells whether the command belongs here, not whether a dialog was opened.
 */
#include "courseeditor/vegetation/VZ_LineVegetationCommands.h"

#include "features/VZ_Line.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/vegetation/VZ_UI_GrassDialogs.h"
#include "courseeditor/vegetation/VZ_UI_TextureRotScale.h"

namespace VZR {

bool HandlesLineVegetationCommand(int iCommand)
{
    return iCommand == PopupCmd::RotateScaleTexture || iCommand == PopupCmd::Grass || iCommand == PopupCmd::GrassObjects;
}

bool RunLineVegetationCommand(int iCommand, VZ_Entity* pxEntity)
{
    if (!HandlesLineVegetationCommand(iCommand)) return false;
    // A null entity or one that is not a line still counts as handled; the type check also makes
    // the cast below valid.
    if (!pxEntity || !VZ_Line::IsLineType(pxEntity->GetType())) return true;
    auto* pxLine = static_cast<VZ_Line*>(pxEntity);
    if (iCommand == PopupCmd::RotateScaleTexture) {
        RotateAndScaleTexture(*pxLine);
    } else if (iCommand == PopupCmd::Grass) {
        VZ_UI_GrassDlg xDialog(pxLine);
        RunModalDialog(xDialog);
    } else {
        VZ_UI_GrassObjsDlg xDialog(pxLine);
        RunModalDialog(xDialog);
    }
    return true;
}
} // namespace VZR
