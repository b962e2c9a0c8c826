// VZ_OptionsDlg: the tabbed dialog of the game's options (title "Options"): screen settings,
// graphics, audio, controls and the game page, in that order. The main menu and the HUD
// build it as a local object, run it modally and read its result; on OK the options record
// holds the new choices (the HUD then reapplies it).
//
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "menus/options/VZ_TabbedDlg.h"
#include "platform/framework/VZDeviceSettings.h"

class IDirect3D9;

namespace VZR {

class IVZ_FrontEndHost;
class IVZ_GameOptionsTarget;

// What the pages need of the program around them.
struct VZ_OptionsContext {
    IVZ_FrontEndHost* host = nullptr;         // the active camera, the interface folder
    IVZ_GameOptionsTarget* target = nullptr;  // takes the volumes live; null: the record only
    std::vector<int> allowedLanguages;
    // A course is loaded and running: brightness and contrast follow their sliders live.
    bool courseRunning = false;
    // The display: its adapters and modes, the device's present choice and its re-creation
    // from a record. Without a Direct3D object there is no screen settings page.
    IDirect3D9* d3d = nullptr;
    Platform::VZDeviceSettings device;
    std::function<HRESULT(const Platform::VZDeviceSettings&)> recreateDevice;
};

class VZ_OptionsDlg : public VZ_TabbedDlg {
public:
    static constexpr int kTitleText = 4;  // "Options"

    explicit VZ_OptionsDlg(const VZ_OptionsContext& context);
};

}  // namespace VZR
