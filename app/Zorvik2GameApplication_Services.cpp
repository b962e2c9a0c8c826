// Small services of the application: distance and height texts in the user's units, paths,
// music, the draw distance, keyboard and mouse tests and the command line.
#include <cmath>
#include <cstring>
#include <limits>

#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_DistanceText.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Mouse.h"
#include "platform/VZPlatformText.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "scenery/weather/VZ_Weather.h"

namespace VZR {

using Platform::FormatWideBuffer;

// Answers small requests with text, paths, sound changes and input tests, mostly by passing
// members of the application to helpers elsewhere. Distance text and the effects path are built in
// member buffers, so their callers share storage that the next call reuses. The music and archive
// methods join file names to the data root first. The key and mouse tests keep no state here and
// read the devices afresh on each call.
int Zorvik2GameApplication::GetUnitOption() const
{
    return GetGameOptions().m_iUnits;
}

const WCHAR* Zorvik2GameApplication::FormatDistance(float metres, int flags)
{
    return FormatDistance(metres, flags, GetUnitOption());
}

const WCHAR* Zorvik2GameApplication::FormatDistance(float metres, int flags, int unitOption)
{
    return FormatDistanceText(m_szDistanceText, kDistanceTextCapacity, metres, flags, unitOption);
}

void Zorvik2GameApplication::LogAllocationFailure(const WCHAR* file, int line, int flag) const
{
    // Only a zero flag is logged; any other value makes the call do nothing.
    if (flag != 0) return;
    LogMessage(u"\n\n**************************************************\n* Memory allocation failed at: %s (%d) "
               u"*\n**************************************************\n\n\n",
               file != nullptr ? file : u"", line);
}

VZ_Texture* Zorvik2GameApplication::GetDefaultBlendTexture()
{
    WCHAR archive[MAX_PATH];
    if (!JoinFolder(archive, m_xFolders.m_szDataRoot, u"UI.QXV")) return nullptr;
    return m_xTextureManager.GetFromArchive(archive, GetDefaultBlendTextureName(), 0);
}

const WCHAR* Zorvik2GameApplication::GetEffectsArchivePath()
{
    JoinFolder(m_szPathBuffer, m_xFolders.m_szDataRoot, u"Effects.QXV");
    return m_szPathBuffer;
}

void Zorvik2GameApplication::QuietenAmbience()
{
    m_xAmbiencePlayer.Quieten();
    if (m_pxWeather != nullptr) m_pxWeather->PauseSounds();
}

void Zorvik2GameApplication::PlayLoadingMusic()
{
    // Stopping comes before the path is built, so a failed join leaves silence, not the old music.
    m_xMusicPlayer.StopAll();
    WCHAR music[MAX_PATH];
    if (JoinFolder(music, m_xFolders.m_szDataRoot, u"Loading.mp3")) m_xMusicPlayer.PlayTrack(music, 1, 0.0f, 2.0f);
}

void Zorvik2GameApplication::SetDrawDistance(float metres)
{
    m_fDrawDistance = metres;
    // The square is stored with the distance, so change both through here or they disagree.
    m_fDrawDistanceSquared = metres * metres;
}

bool Zorvik2GameApplication::IsCtrlDown()
{
    const VZ_Keyboard& keyboard = GetKeyboard();
    return keyboard.IsKeyDown(Platform::DIK_LCONTROL) || keyboard.IsKeyDown(Platform::DIK_RCONTROL);
}

bool Zorvik2GameApplication::WasKeyReleased(int code)
{
    const VZ_Keyboard& keyboard = GetKeyboard();
    // Up now but down before: a key still held, or one long since up, gives false.
    return !keyboard.IsKeyDown(code) && keyboard.WasKeyDown(code);
}

bool Zorvik2GameApplication::IsMouseInRect(int x, int y, int width, int height)
{
    const VZ_Mouse& mouse = GetMouse();
    // Both edges count: x = 10 with width = 20 accepts 10 through 30.
    return mouse.GetX() >= x && mouse.GetX() <= x + width && mouse.GetY() >= y && mouse.GetY() <= y + height;
}

void Zorvik2GameApplication::HideMouseCursor()
{
    // The qualifier matters: unqualified, the name would find this member and recurse without end.
    VZR::HideMouseCursor();
}

void Zorvik2GameApplication::ShowMouseCursor()
{
    VZR::ShowMouseCursor();
}

void Zorvik2GameApplication::SetCommandLine(const char* commandLine)
{
    m_szCommandLine[0] = 0;
    if (commandLine == nullptr) return;
    std::strncpy(m_szCommandLine, commandLine, kCommandLineCapacity - 1);
    // strncpy writes no terminator when the text fills its count, so the last element is set by
    // hand.
    m_szCommandLine[kCommandLineCapacity - 1] = 0;
}

bool Zorvik2GameApplication::CommandLineAsksForTour(const char* commandLine)
{
    if (commandLine == nullptr) return false;
    char lowered[kCommandLineCapacity];
    size_t length = 0;
    // Stops one short of the array to leave room for the terminator; text beyond that is not
    // searched.
    for (; length + 1 < sizeof lowered && commandLine[length] != 0; ++length) {
        const char c = commandLine[length];
        // Only ASCII capitals change: 'T' is 84 - 65 + 97 = 116, 't', so "-TOUR" matches too.
        lowered[length] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    lowered[length] = 0;
    return std::strstr(lowered, "-tour") != nullptr;
}

}  // namespace VZR
