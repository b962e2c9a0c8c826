/*
 * Gives a wizard page its family's title, background and cancel caption on top of the base
 * screen's set-up.
 */
#include "menus/VZ_MenuScreenFamilies.h"

#include <string>

#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {

VZ_MenuScreenFamily::VZ_MenuScreenFamily(const VZ_MenuScreenFolders& folders, int titleId, bool mainMenuCaption)
    : VZ_BaseMenuScreen(folders.interfaceFolder)
{
    m_iTitleId = titleId;
    // Without a data root the background stays as the base left it.
    if (folders.dataRoot != nullptr) {
        const std::u16string archive = std::u16string(folders.dataRoot) + u"\\Bckgs.QXV";
        m_pxBackground = GetMenuPictureFromArchive(archive.c_str(), kBackgroundName);
    }
    if (mainMenuCaption) m_pxCancelButton->SetTextById(kMainMenuText);
}

}  // namespace VZR
