// The application's folders at start-up, where the player's own files go, and the move of an old
// "System" folder into the data root.
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformUserFolders.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

constexpr const WCHAR* kFoldersLauncherKey = u"Software\\Tarvenn Games\\Velkhub";

// What the player makes lives in the user's data folder, so that the game's folder can be
// rebuilt or replaced without losing it; what the game ships stays where it is and is still
// found (the file layer reads the user's folder first). The game keeps naming its own paths.
void PairUserFolders(const WCHAR* workingFolder, const WCHAR* dataRoot)
{
    Platform::ClearUserFolders();
    const std::string user = Platform::GetUserDataFolder();
    if (user.empty()) return;
    struct Pair {
        const WCHAR* base;
        const WCHAR* name;
    };
    const Pair pairs[] = {
        {dataRoot, u"Players"}, {dataRoot, u"Saved Games"},  {dataRoot, u"CreatePlayer"}, {dataRoot, u"BallLogos"},
        {dataRoot, u"SShots"},  {workingFolder, u"Replays"}, {workingFolder, u"Flybys"},
    };
    WCHAR folder[MAX_PATH];
    for (const Pair& pair : pairs)
        if (JoinFolder(folder, pair.base, pair.name))
            Platform::PairUserFolder(folder, user + "/" + Platform::ToUtf8(pair.name));
}

}  // namespace

void Zorvik2GameApplication::SetWorkingFolder(const WCHAR* folder)
{
    Platform::WideCopy(m_szWorkingFolder, MAX_PATH, folder != nullptr ? folder : u"");
    // Either separator may end a folder handed in from the system.
    size_t length = Platform::WideLength(m_szWorkingFolder);
    while (length > 0 && (m_szWorkingFolder[length - 1] == u'\\' || m_szWorkingFolder[length - 1] == u'/'))
        m_szWorkingFolder[--length] = 0;
    Platform::WideUpperInPlace(m_szWorkingFolder);
}

void Zorvik2GameApplication::SetUpFolders()
{
    m_xFolders.SetWorkingFolder(m_szWorkingFolder);
    if (!JoinFolder(m_szInterfaceFolder, m_xFolders.m_szDataRoot, u"Interface")) m_szInterfaceFolder[0] = 0;
    // Code below the application (effects, sound effects) finds the archives through this.
    SetDataRootFolder(m_xFolders.m_szDataRoot);
    ReadCoursesFolder();
    PairUserFolders(m_szWorkingFolder, m_xFolders.m_szDataRoot);
    // Where the player's files are written.
    const auto written = [](const WCHAR* folder) {
        return Platform::ToUtf16(Platform::ToNativeWritePath(MakeDataPath(folder), false));
    };
    LogMessage(u"Path to Players: %s\n", written(u"Sys\\Players").c_str());
    // Said at start, as for the settings folder: no round's statistics would reach a file.
    const std::u16string players = written(u"Sys\\Players");
    if (!Platform::CanWriteFolderNative(Platform::ToUtf8(players)))
        LogMessage(u"Warning: player files will not be saved: the players folder %s cannot be written\n",
                   players.c_str());
    LogMessage(u"Path to Saved Games: %s\n", written(u"Sys\\Saved Games").c_str());
    m_xFolders.ReadResourcesFolder(m_szWorkingFolder);
    // Where published courses find the files they pack and register.
    VZ_ResourceFolders resources;
    Platform::WideCopy(resources.szDataRoot, MAX_PATH, m_xFolders.m_szDataRoot);
    Platform::WideCopy(resources.szResourceBase, MAX_PATH, m_xFolders.m_szResourceBase);
    Platform::WideCopy(resources.szSounds, MAX_PATH, m_xFolders.m_szSounds);
    Platform::WideCopy(resources.szTextures, MAX_PATH, m_xFolders.m_szTextures);
    Platform::WideCopy(resources.szSecondResourceBase, MAX_PATH, m_xFolders.m_szSecondResourceBase);
    VZ_ResourceList::SetFolders(resources);
}

// The launcher's "Courses Folder", else "Courses" under the working folder. (On Windows a
// machine key that cannot be opened is also looked for in the user's virtual store; this
// platform's registry has no virtual store.)
void Zorvik2GameApplication::ReadCoursesFolder()
{
    Platform::RegistryKey key;
    WCHAR value[MAX_PATH];
    if (key.Open(Platform::RegistryRoot::LocalMachine, kFoldersLauncherKey) &&
        key.GetString(u"Courses Folder", value, MAX_PATH) == Platform::RegistryResult::Ok) {
        Platform::WideCopy(m_szCoursesFolder, MAX_PATH, value);
        return;
    }
    JoinFolder(m_szCoursesFolder, m_szWorkingFolder, u"Courses");
}

void Zorvik2GameApplication::MigrateSystemFolder()
{
    m_xFolders.MigrateSystemFolder(m_szWorkingFolder);
}

}  // namespace VZR
