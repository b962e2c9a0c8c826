// The application's folders at start-up and the move of an old "System" folder into the data
// root.
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

constexpr const WCHAR* kLauncherKey = u"Software\\Tarvenn Games\\Velkhub";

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
    LogMessage(u"Path to Players: %s\n", NativePathText(MakeDataPath(u"Sys\\Players")).c_str());
    LogMessage(u"Path to Saved Games: %s\n", NativePathText(MakeDataPath(u"Sys\\Saved Games")).c_str());
    m_xFolders.ReadResourcesFolder(m_szWorkingFolder);
    // Where published courses find the files they pack and register.
    VZ_ResourceFolders resources;
    Platform::WideCopy(resources.szDataRoot, MAX_PATH, m_xFolders.m_szDataRoot);
    Platform::WideCopy(resources.szResourceBase, MAX_PATH, m_xFolders.m_szResourceBase);
    Platform::WideCopy(resources.szSounds, MAX_PATH, m_xFolders.m_szSounds);
    Platform::WideCopy(resources.szTextures, MAX_PATH, m_xFolders.m_szTextures);
    Platform::WideCopy(resources.szSecondResourceBase, MAX_PATH, m_xFolders.m_szSecondResourceBase);
    VZ_ResourceList::SetFolders(resources);
    ReadCoursesFolder();
}

// The launcher's "Courses Folder", else "Courses" under the working folder. (On Windows a
// machine key that cannot be opened is also looked for in the user's virtual store; this
// platform's registry has no virtual store.)
void Zorvik2GameApplication::ReadCoursesFolder()
{
    Platform::RegistryKey key;
    WCHAR value[MAX_PATH];
    if (key.Open(Platform::RegistryRoot::LocalMachine, kLauncherKey) &&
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
