/*
 * Supplies the host defaults that depend on other modules: starting a program and asking the music
 * player for its position.
 */
#include "frontend/IVZ_FrontEndHost.h"

#include "foundation/VZ_MusicPlayer.h"
#include "platform/VZPlatformSystem.h"

namespace VZR {

bool IVZ_FrontEndHost::VStartLauncher(const WCHAR* path)
{
    return Platform::StartProgram(path);
}

float IVZ_FrontEndHost::VGetMusicPosition()
{
    VZ_MusicPlayer* music = TGlobal<VZ_MusicPlayer>::Get();
    return music != nullptr ? music->GetPosition() : -1.0f;
}

}  // namespace VZR
