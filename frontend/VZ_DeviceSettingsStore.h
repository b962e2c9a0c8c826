// The stored device choice: the 72-byte registry value "D3DDevice" under the per-user key,
// written by the screen settings page and read by the start-up before the device exists, and
// the log block both write of it. The window handle's word is never compared or trusted; the
// present flags' lockable back buffer and discard depth-stencil bits are cleared on read and
// on write. Main thread.
#pragma once

#include "platform/framework/VZDeviceSettings.h"

namespace VZR {

// True and the record filled only when the value exists, is binary and is exactly 72 bytes.
bool ReadD3DDeviceSettings(Platform::VZDeviceSettings& settings);
// Creates the key when missing and stores the value; false when the key cannot be opened or
// the value could not be written.
bool WriteD3DDeviceSettings(const Platform::VZDeviceSettings& settings);
// "Screen Settings" and every field, one line each; the window handle is not logged.
void LogD3DDeviceSettings(const Platform::VZDeviceSettings& settings);

}  // namespace VZR
