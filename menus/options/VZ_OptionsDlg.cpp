/*
 * Builds the option pages in tab order and hands each one the parts of the context it needs. The
 * base dialog owns them from then on and does the layout, tab switching, OK and Cancel.
 */
#include "menus/options/VZ_OptionsDlg.h"

#include "frontend/IVZ_FrontEndHost.h"
#include "menus/VZ_UI_GameOptionsDlg.h"
#include "foundation/VZ_GameOptions.h"
#include "menus/options/VZ_UI_AudioOptionsDlg.h"
#include "menus/options/VZ_UI_ControlsDlg.h"
#include "menus/options/VZ_UI_GraphicsOptionsDlg.h"
#include "menus/options/VZ_UI_ScreenSettingsDlg.h"
#include "render/VZ_Rendering.h"

namespace VZR {

namespace {
constexpr int kGraphicsCaption = 1000085;  // "Graphics"
constexpr int kAudioCaption = 1000054;     // "Audio"

// The shader level the device runs; -1 when its capabilities cannot be read.
int DeviceShaderLevel()
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    D3DCAPS9 caps{};
    // With -1 the graphics page offers every shader level, just as it does for level 2.
    if (device == nullptr || FAILED(device->GetDeviceCaps(&caps))) return -1;
    return GetShaderModelLevel(&caps);
}
}  // namespace

VZ_OptionsDlg::VZ_OptionsDlg(const VZ_OptionsContext& context) : VZ_TabbedDlg(kTitleText)
{
    if (context.d3d != nullptr)
        AddPage(new VZ_UI_ScreenSettingsDlg(context.d3d, context.device, context.recreateDevice));
    auto* graphics = new VZ_UI_GraphicsOptionsDlg(DeviceShaderLevel(), context.courseRunning);
    graphics->VSetTitleById(kGraphicsCaption);
    AddPage(graphics);
    auto* audio = new VZ_UI_AudioOptionsDlg(context.target);
    audio->VSetTitleById(kAudioCaption);
    AddPage(audio);
    AddPage(new VZ_UI_ControlsDlg(context.target));
    const WCHAR* folder = context.host != nullptr ? context.host->VGetInterfaceFolder() : u"";
    AddPage(new VZ_UI_GameOptionsDlg(0, context.allowedLanguages, folder, context.host));
    // Has to stay last: it widens tabs, and a page added afterwards would be fitted into rows by
    // the widened tabs instead of by their captions.
    BalanceRows();
}

}  // namespace VZR
