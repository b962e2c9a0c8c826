/*
 * Moves a device-settings record between memory and one binary registry value, with the record's
 * own Load and Store converting to and from a fixed-size byte buffer. Reading and writing share
 * the key path, the value name and the flag mask, so one finds what the other left. Both work on a
 * local copy, so neither a failed read nor a write disturbs the caller's record. The log function
 * only prints the fields and leaves the registry alone.
 */
#include "frontend/VZ_DeviceSettingsStore.h"

#include "foundation/VZ_Log.h"
#include "platform/VZPlatformRegistry.h"

namespace VZR {

namespace {

constexpr const WCHAR* kUserKey = u"Software\\Tarvenn Games\\Zorvik 2010";
constexpr const WCHAR* kValueName = u"D3DDevice";
// Applied as a complement, so the other bits survive: Flags of 0x13 become 0x10.
constexpr DWORD kDroppedPresentFlags = 0x3;  // lockable back buffer, discard depth-stencil

}  // namespace

bool ReadD3DDeviceSettings(Platform::VZDeviceSettings& settings)
{
    Platform::RegistryKey key;
    BYTE stored[Platform::VZDeviceSettings::kStoredSize];
    Platform::VZDeviceSettings read;
    // The order matters: the buffer holds nothing meaningful until GetBinary has returned Ok, so
    // Load must stay last.
    if (!key.Open(Platform::RegistryRoot::CurrentUser, kUserKey) ||
        key.GetBinary(kValueName, stored, sizeof stored) != Platform::RegistryResult::Ok ||
        !read.Load(stored, sizeof stored))
        return false;
    read.pp.Flags &= ~kDroppedPresentFlags;
    // Assigned only after every check has passed, so values the caller put in beforehand survive a
    // false return.
    settings = read;
    return true;
}

bool WriteD3DDeviceSettings(const Platform::VZDeviceSettings& settings)
{
    Platform::RegistryKey key;
    if (!key.Create(Platform::RegistryRoot::CurrentUser, kUserKey)) return false;
    Platform::VZDeviceSettings written = settings;
    written.pp.Flags &= ~kDroppedPresentFlags;
    BYTE stored[Platform::VZDeviceSettings::kStoredSize];
    written.Store(stored);
    // A refused write is reported too, so the caller can log that the choice was not kept.
    return key.SetBinary(kValueName, stored, sizeof stored) == Platform::RegistryResult::Ok;
}

void LogD3DDeviceSettings(const Platform::VZDeviceSettings& s)
{
    const D3DPRESENT_PARAMETERS& pp = s.pp;
    LogMessage(u"===============\nScreen Settings\n===============\n");
    LogMessage(u"Adapter Ordinal = %d\n", static_cast<int>(s.AdapterOrdinal));
    LogMessage(u"Device Type = %d (HAL = 1)\n", static_cast<int>(s.DeviceType));
    // The text in brackets is a fixed reference, not a decoding of the field: a 16-bit R5G6B5
    // adapter format logs 23 next to the same "= 22".
    LogMessage(u"Adapter Format = %d (D3DFMT_X8R8G8B8 = 22)\n", static_cast<int>(s.AdapterFormat));
    // Printed in hex without a prefix, and the flags can be combined: 44 means hardware vertex
    // processing (0x40) plus multithreaded (0x4).
    LogMessage(u"Behaviour Flags = %x (D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40)\n", s.BehaviorFlags);
    LogMessage(u"Present Params...\n");
    LogMessage(u"   BackBuffer Width = %d\n", static_cast<int>(pp.BackBufferWidth));
    LogMessage(u"   BackBuffer Height = %d\n", static_cast<int>(pp.BackBufferHeight));
    LogMessage(u"   BackBuffer Format = %d (D3DFMT_X8R8G8B8 = 22)\n", static_cast<int>(pp.BackBufferFormat));
    LogMessage(u"   BackBuffer Count = %d\n", static_cast<int>(pp.BackBufferCount));
    LogMessage(u"   MultiSample Type = %d\n", static_cast<int>(pp.MultiSampleType));
    LogMessage(u"   MultiSample Quality = %d\n", static_cast<int>(pp.MultiSampleQuality));
    LogMessage(u"   Swap Effect = %d (D3DSWAPEFFECT_DISCARD = 1)\n", static_cast<int>(pp.SwapEffect));
    LogMessage(u"   Windowed = %d\n", static_cast<int>(pp.Windowed));
    LogMessage(u"   Enable Auto Depth Stencil = %d\n", static_cast<int>(pp.EnableAutoDepthStencil));
    LogMessage(u"   Auto Depth Stencil Format = %d (D3DFMT_D24S8 = 75)\n", static_cast<int>(pp.AutoDepthStencilFormat));
    LogMessage(u"   Flags = %x\n", pp.Flags);
    LogMessage(u"   Fullscreen Refresh Rate (Hz) = %d\n", static_cast<int>(pp.FullScreen_RefreshRateInHz));
    LogMessage(u"   Presentation Interval = %d (D3DPRESENT_INTERVAL_DEFAULT = 0)\n",
               static_cast<int>(pp.PresentationInterval));
}

}  // namespace VZR
