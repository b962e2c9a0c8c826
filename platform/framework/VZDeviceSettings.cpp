/*
 * Converts the device settings to and from a fixed record of 18 words. Store and Load share the
 * byte helpers Put and Get and must agree on the index of each word, so a change to the order in
 * one has to be made in the other.
 */
#include "platform/framework/VZDeviceSettings.h"

namespace VZR::Platform {

namespace {

// Shifting fixes the byte order whatever the host's is: 0x01020304 at word 2 fills bytes 8 to 11
// with 04 03 02 01.
void Put(BYTE* out, size_t word, DWORD value)
{
    for (int i = 0; i < 4; ++i) out[word * 4 + i] = static_cast<BYTE>(value >> (8 * i));
}

// Each byte is widened to DWORD before the shift; left as int, a top byte of 0x80 or more would be
// shifted into the sign bit.
DWORD Get(const BYTE* in, size_t word)
{
    return static_cast<DWORD>(in[word * 4]) | static_cast<DWORD>(in[word * 4 + 1]) << 8 |
           static_cast<DWORD>(in[word * 4 + 2]) << 16 | static_cast<DWORD>(in[word * 4 + 3]) << 24;
}

}  // namespace

void VZDeviceSettings::Store(BYTE (&bytes)[kStoredSize]) const
{
    // The position in this list is the stored format, and 18 words of 4 bytes fill kStoredSize
    // exactly. The zero holds slot 11 so that Windowed stays at word 12.
    const DWORD words[18] = {AdapterOrdinal,
                             DeviceType,
                             AdapterFormat,
                             BehaviorFlags,
                             pp.BackBufferWidth,
                             pp.BackBufferHeight,
                             pp.BackBufferFormat,
                             pp.BackBufferCount,
                             pp.MultiSampleType,
                             pp.MultiSampleQuality,
                             pp.SwapEffect,
                             0,  // the window handle: meaningless once stored
                             static_cast<DWORD>(pp.Windowed),
                             static_cast<DWORD>(pp.EnableAutoDepthStencil),
                             pp.AutoDepthStencilFormat,
                             pp.Flags,
                             pp.FullScreen_RefreshRateInHz,
                             pp.PresentationInterval};
    for (size_t i = 0; i < 18; ++i) Put(bytes, i, words[i]);
}

bool VZDeviceSettings::Load(const BYTE* bytes, size_t size)
{
    // Checked before the first assignment, which is what leaves the settings unchanged on failure.
    if (bytes == nullptr || size != kStoredSize) return false;
    AdapterOrdinal = Get(bytes, 0);
    DeviceType = static_cast<D3DDEVTYPE>(Get(bytes, 1));
    AdapterFormat = static_cast<D3DFORMAT>(Get(bytes, 2));
    BehaviorFlags = Get(bytes, 3);
    pp.BackBufferWidth = Get(bytes, 4);
    pp.BackBufferHeight = Get(bytes, 5);
    pp.BackBufferFormat = static_cast<D3DFORMAT>(Get(bytes, 6));
    pp.BackBufferCount = Get(bytes, 7);
    pp.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(Get(bytes, 8));
    pp.MultiSampleQuality = Get(bytes, 9);
    pp.SwapEffect = static_cast<D3DSWAPEFFECT>(Get(bytes, 10));
    // Word 11 is not read. A handle left from before would not belong to the loaded settings, so
    // it is cleared and the caller supplies a window if it needs one.
    pp.hDeviceWindow = nullptr;
    pp.Windowed = static_cast<BOOL>(Get(bytes, 12));
    pp.EnableAutoDepthStencil = static_cast<BOOL>(Get(bytes, 13));
    pp.AutoDepthStencilFormat = static_cast<D3DFORMAT>(Get(bytes, 14));
    pp.Flags = Get(bytes, 15);
    pp.FullScreen_RefreshRateInHz = Get(bytes, 16);
    pp.PresentationInterval = Get(bytes, 17);
    return true;
}

}  // namespace VZR::Platform
