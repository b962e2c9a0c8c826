/*
 * Builds the game's folder paths and moves an old folder's content to the data root. The
 * constructor gives relative defaults, SetWorkingFolder places the data root and templates, and
 * ReadResourcesFolder may then replace the resource and password paths. Every joined path goes
 * through JoinFolder, whose length check lets callers keep the old value or stop.
 * MigrateSystemFolder reads the data root, so SetWorkingFolder must come before it.
 */
#include "app/VZ_AppFolders.h"

#include <string>
#include <vector>

#include <tinyxml.h>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_XmlValues.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformText.h"

namespace VZR {

using Platform::CopyFile;
using Platform::FolderEntry;
using Platform::FormatWideBuffer;
using Platform::ListFolder;
using Platform::RegistryKey;
using Platform::RegistryResult;
using Platform::RegistryRoot;
using Platform::RemoveFolderTree;
using Platform::ToUtf16;
using Platform::WideCopy;
using Platform::WideLength;

namespace {

constexpr const WCHAR* kLauncherKey = u"Software\\Tarvenn Games\\Velkhub";

void SetDefault(WCHAR (&path)[MAX_PATH], const WCHAR* name)
{
    FormatWideBuffer(path, MAX_PATH, u".\\%s", name);
}

// The root element's child text, converted; false when there is none or it does not fit.
bool ReadSettingsFolder(const TiXmlElement* root, const char* name, WCHAR (&output)[MAX_PATH])
{
    const TiXmlElement* child = root->FirstChildElement(name);
    const char* text = child != nullptr ? XmlGetText(child) : nullptr;
    if (text == nullptr || *text == '\0') return false;
    const std::u16string wide = ToUtf16(text);
    return WideCopy(output, MAX_PATH, wide.c_str());
}

// Copied in this order; the first one that is missing or fails ends the move, so later names are
// then not tried.
constexpr const WCHAR* kMigratedFolders[] = {u"BallLogos", u"CreatePlayer", u"Players", u"Saved Games"};

// Copies every file and folder of source into target; false as soon as anything could not be
// read, did not fit a path or failed to copy, so that the caller never deletes what it has not
// got a copy of.
bool CopyTreeChecked(const WCHAR* source, const WCHAR* target)
{
    // A target that already exists is accepted, so a move that stopped part way can be run again
    // from the start.
    if (!FolderExists(target) && !Platform::CreateFolder(target)) return false;  // the data root may be missing too
    WCHAR pattern[MAX_PATH];
    if (!JoinFolder(pattern, source, u"*")) return false;
    std::vector<FolderEntry> entries;
    if (!ListFolder(pattern, entries)) return false;
    for (const FolderEntry& entry : entries) {
        WCHAR from[MAX_PATH], to[MAX_PATH];
        if (!JoinFolder(from, source, entry.name.c_str()) || !JoinFolder(to, target, entry.name.c_str())) return false;
        if (entry.isFolder) {
            // A failure deep in the tree passes up through every level and reaches
            // MigrateSystemFolder as false.
            if (!CopyTreeChecked(from, to)) return false;
            continue;
        }
        FILETIME time;
        // The write time is carried over when it can be read. Failing to read or set it does not
        // count as a failed copy, since the content is what matters before the source is deleted.
        const bool haveTime = GetFileWriteTime(from, &time);
        if (!CopyFile(from, to, false)) return false;
        if (haveTime) SetFileWriteTime(to, &time);
    }
    return true;
}

}  // namespace

bool JoinFolder(WCHAR* output, const WCHAR* folder, const WCHAR* name)
{
    // Joined in a local buffer first, which also lets output be the same buffer as folder or name.
    WCHAR joined[MAX_PATH];
    if (FormatWideBuffer(joined, MAX_PATH, u"%s\\%s", folder, name) < 0) return false;
    WideCopy(output, MAX_PATH, joined);
    return true;
}

VZ_AppFolders::VZ_AppFolders()
{
    // The data root, the resources folder and the templates stay empty here; they have no default.
    WideCopy(m_szResourceBase, MAX_PATH, u".");
    SetDefault(m_szSounds, u"Sounds");
    SetDefault(m_szTextures, u"Textures");
    WideCopy(m_szSecondResourceBase, MAX_PATH, u".");
    SetDefault(m_szObjectTextures, u"Textures\\Objects");
    SetDefault(m_szAnimations, u"Anims");
    SetDefault(m_szPasswords, u"Passwords");
}

void VZ_AppFolders::SetWorkingFolder(const WCHAR* workingFolder)
{
    // The results are not checked: a path that does not fit leaves its member as it was, while the
    // others are still set.
    JoinFolder(m_szDataRoot, workingFolder, u"Sys");
    JoinFolder(m_szTemplates, workingFolder, u"Templates");
    JoinFolder(m_szWaterTemplates, workingFolder, u"Templates\\Water");
}

bool VZ_AppFolders::SetResourcesFolder(const WCHAR* folder)
{
    WCHAR sounds[MAX_PATH], textures[MAX_PATH], objectTextures[MAX_PATH], animations[MAX_PATH];
    // All paths are tried in locals before any member changes, so the set never mixes old and new
    // folders. The longest addition, "\Textures\Objects", is 17 characters, so with the terminator
    // a folder of up to 242 characters fits.
    if (WideLength(folder) >= MAX_PATH || !JoinFolder(sounds, folder, u"Sounds") ||
        !JoinFolder(textures, folder, u"Textures") || !JoinFolder(objectTextures, folder, u"Textures\\Objects") ||
        !JoinFolder(animations, folder, u"Anims"))
        return false;
    WideCopy(m_szResources, MAX_PATH, folder);
    WideCopy(m_szResourceBase, MAX_PATH, folder);
    WideCopy(m_szSecondResourceBase, MAX_PATH, folder);
    WideCopy(m_szSounds, MAX_PATH, sounds);
    WideCopy(m_szTextures, MAX_PATH, textures);
    WideCopy(m_szObjectTextures, MAX_PATH, objectTextures);
    WideCopy(m_szAnimations, MAX_PATH, animations);
    // The list below names Textures before Textures\Objects, so the parent comes before its child.
    if (m_iCreateResourceFolders != 0 && FolderExists(folder)) {
        // A folder that cannot be made is not reported: its users find their files missing.
        for (const WCHAR* path : {m_szSounds, m_szTextures, m_szObjectTextures, m_szAnimations}) CreateFolder(path);
    }
    return true;
}

void VZ_AppFolders::ReadResourcesFolder(const WCHAR* workingFolder)
{
    bool fromLauncher = false;
    RegistryKey key;
    WCHAR value[MAX_PATH];
    if (key.Open(RegistryRoot::LocalMachine, kLauncherKey) &&
        key.GetString(u"Resources Folder", value, MAX_PATH) == RegistryResult::Ok) {
        WCHAR folder[MAX_PATH];
        // True only when the launcher's folder was really taken. A value too long to join or to
        // hold the sub-folders leaves it false, and the settings file gets its turn.
        fromLauncher = JoinFolder(folder, value, u"Resources") && SetResourcesFolder(folder);
    }

    WCHAR settingsPath[MAX_PATH];
    if (!JoinFolder(settingsPath, workingFolder, u"GameSettings.XML") || !FileExists(settingsPath)) return;
    TiXmlDocument document;
    if (!XmlLoadFile(document, settingsPath)) return;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return;
    WCHAR folder[MAX_PATH];
    if (!fromLauncher && ReadSettingsFolder(root, "Resources", folder)) SetResourcesFolder(folder);
    // Read even when the launcher gave the resources folder, because the launcher's key has no say
    // over passwords.
    if (ReadSettingsFolder(root, "Passwords", folder)) WideCopy(m_szPasswords, MAX_PATH, folder);
}

void VZ_AppFolders::MigrateSystemFolder(const WCHAR* workingFolder)
{
    WCHAR system[MAX_PATH];
    if (!JoinFolder(system, workingFolder, u"System") || !FolderExists(system)) return;
    for (const WCHAR* name : kMigratedFolders) {
        WCHAR from[MAX_PATH], to[MAX_PATH];
        if (!JoinFolder(from, system, name) || !JoinFolder(to, m_szDataRoot, name)) return;
        // Returning here can leave some folders already copied under the data root, but the old
        // folder is still complete.
        if (!FolderExists(from) || !CopyTreeChecked(from, to)) return;
    }
    if (!RemoveFolderTree(system)) LogMessage(u"***Failed to remove system folder***\n");
}

}  // namespace VZR
