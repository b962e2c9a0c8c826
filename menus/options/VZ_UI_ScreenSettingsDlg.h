// VZ_UI_ScreenSettingsDlg: the options page of the display: adapter, windowed or full screen,
// the resolution (filtered by aspect ratio), anti-aliasing and vertical sync. Nothing changes
// while it is open. Its OK switches the device at once and stores the choice (only when the
// switch worked); a new adapter is only stored, with a message that it takes effect at the
// next start.
//
// Main thread only.
#pragma once

#include <functional>

#include "menus/options/VZ_TabbedDlg.h"
#include "platform/framework/VZDeviceSettings.h"

class IDirect3D9;

namespace VZR {

class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;

class VZ_UI_ScreenSettingsDlg : public VZ_UI_OptionsPage {
public:
    static constexpr int kTitleText = 1000943;    // "Screen Settings"
    static constexpr int kRestartText = 1000945;  // "You must restart the game ..."
    static constexpr int kAspectAll = 3;
    static constexpr int kMaxAdapters = 4;
    static constexpr int kAntiAliasingCount = 7;
    struct AntiAliasing {
        int type, quality;
        const WCHAR* label;  // null: text 157 "None"
    };
    static constexpr AntiAliasing kAntiAliasing[kAntiAliasingCount] = {
        {0, 0, nullptr}, {2, 0, u"2x"}, {4, 0, u"4x"}, {4, 2, u"8x"}, {8, 0, u"8xQ"}, {4, 4, u"16x"}, {8, 2, u"16xQ"},
    };
    // Re-creates the device from a record; the Direct3D result.
    using Recreate = std::function<HRESULT(const Platform::VZDeviceSettings&)>;

    VZ_UI_ScreenSettingsDlg(IDirect3D9* d3d, const Platform::VZDeviceSettings& current, Recreate recreate);

    int VUpdate() override;
    bool VCanAccept() override;
    int VOnOk() override;

    // 0 for 4:3 and 5:4, 1 for 16:9, 2 for 16:10 and 3:2, else 4.
    static int GetAspectClass(int width, int height);
    int GetWindowModeChoice() const { return FirstTicked(m_aiWindow, 2); }
    int GetAspectChoice() const { return FirstTicked(m_aiAspect, 4); }
    int GetAdapterChoice() const { return FirstTicked(m_aiAdapter, kMaxAdapters); }
    int FindAntiAliasingChoice(const Platform::VZDeviceSettings& settings) const;
    void FillResolutions();
    void FillAntiAliasing();
    int GetMaxRefreshRate(int width, int height, D3DFORMAT format) const;

    int* WindowTicks() { return m_aiWindow; }
    int* AspectTicks() { return m_aiAspect; }
    int* AdapterTicks() { return m_aiAdapter; }
    int& Vsync() { return m_iVsync; }
    VZ_UI_ListBox* GetResolutionList() const { return m_pxResolutions; }
    VZ_UI_ListBox* GetAntiAliasingList() const { return m_pxAntiAliasing; }
    const Platform::VZDeviceSettings& GetEdited() const { return m_xEdited; }
    // The page's own rows, for their placement: the heading of the window mode.
    VZ_UI_Item* GetScreenHeading() const { return m_pxScreenHeading; }

private:
    static int FirstTicked(const int* ticks, int count);
    static void OnResolutionPicked(int code, VZ_UI_ListBoxElement* row, void* data);
    static void OnAntiAliasingPicked(int code, VZ_UI_ListBoxElement* row, void* data);
    static bool IsWideEnough(int width) { return width >= 800; }
    bool HasResolution(int width, int height) const;

    int m_aiWindow[2] = {};
    int m_aiAspect[4] = {};
    int m_aiAdapter[kMaxAdapters] = {};
    int m_iVsync = 0;
    Platform::VZDeviceSettings m_xEdited;
    int m_iChosenW = 0, m_iChosenH = 0;
    int m_iAntiAliasing = 0;
    Platform::VZDeviceSettings m_xOpened;

    IDirect3D9* m_pxD3D;
    Recreate m_xRecreate;
    VZ_UI_ListBox* m_pxResolutions = nullptr;
    VZ_UI_ListBox* m_pxAntiAliasing = nullptr;
    VZ_UI_Item* m_pxScreenHeading = nullptr;
};

}  // namespace VZR
