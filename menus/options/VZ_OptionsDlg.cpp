#include "menus/options/VZ_OptionsDlg.h"

#include "frontend/IVZ_FrontEndHost.h"
#include "menus/VZ_UI_GameOptionsDlg.h"
#include "menus/options/VZ_UI_AudioOptionsDlg.h"

namespace VZR {

namespace {
constexpr int kAudioCaption = 1000054;     // "Audio"
} // namespace

VZ_OptionsDlg::VZ_OptionsDlg(const VZ_OptionsContext& context) : VZ_TabbedDlg(kTitleText)
{
    auto* audio = new VZ_UI_AudioOptionsDlg(context.target);
    audio->VSetTitleById(kAudioCaption);
    AddPage(audio);
    const WCHAR* folder = context.host != nullptr ? context.host->VGetInterfaceFolder() : u"";
    AddPage(new VZ_UI_GameOptionsDlg(0, context.allowedLanguages, folder, context.host));
    BalanceRows();
}

} // namespace VZR
