// The options dialog as the main menu and the HUD open it: built over the application, run
// modally and destroyed. The main menu leaves the record to the next start (the volumes and
// keys act at once anyway); the HUD applies it after an OK.
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Log.h"
#include "menus/options/VZ_OptionsDlg.h"
#include "platform/framework/VZFramework.h"
#include "menus/options/VZ_UI_EditClubLoftsDlg.h"
#include "round/golfers/VZ_Golfer.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {

bool Zorvik2GameApplication::RunOptionsDialog()
{
    VZ_OptionsContext context;
    context.host = this;
    context.target = this;
    context.allowedLanguages = m_aiAllowedLanguages;
    context.courseRunning = GetRound() != nullptr;
    if (Platform::VZFramework* framework = GetFramework()) {
        context.d3d = framework->GetD3D();
        context.device = framework->GetDeviceSettings();
        context.recreateDevice = [framework](const Platform::VZDeviceSettings& settings) {
            return framework->CreateDeviceFromSettings(settings);
        };
    }
    VZ_OptionsDlg dialog(context);
    VZ_UI_Manager& manager = GetUIManager();
    manager.Push(&dialog);
    manager.RunModal(&dialog);
    manager.Remove(&dialog);
    return dialog.ok != 0;
}

bool Zorvik2GameApplication::VRunOptionsDialog()
{
    RunOptionsDialog();
    return true;
}

void Zorvik2GameApplication::EditClubLofts(VZ_Golfer& xGolfer)
{
    VZ_UI_EditClubLoftsDlg dialog(xGolfer, [](VZ_Golfer& xSaved) {
        if (xSaved.SaveProfile()) return true;
        LogMessage(u"The club lofts of %s could not be saved\n", xSaved.GetName());
        return false;
    });
    VZ_UI_Manager& manager = GetUIManager();
    manager.Push(&dialog);
    manager.RunModal(&dialog);
    manager.Remove(&dialog);
}

void Zorvik2GameApplication::ApplyOptionsInPlay()
{
    ApplyGameOptions(this);
}

}  // namespace VZR
