// The application's folders: the data root, the resources folder with its sub-folders (sounds,
// textures, object textures, animations), the templates folders and the passwords folder, as
// game paths of MAX_PATH wide characters without a trailing backslash.
//
// Set at start-up: the data root and the templates folders from the working folder; the
// resources folder from the launcher's machine key ("Resources Folder", then "%s\Resources") or
// else the optional "Resources" element of "GameSettings.XML" in the working folder, which may
// also name the passwords folder ("Passwords"). A value that would not fit its path is ignored
// and the folder keeps what it had.
//
// Owner: the application object. Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

struct VZ_AppFolders {
    VZ_AppFolders();

    // The data root ("%s\Sys"), the templates ("%s\Templates") and the water templates
    // ("%s\Templates\Water") under the working folder.
    void SetWorkingFolder(const WCHAR* workingFolder);
    // The resources folder and the six resource folders under it; when the create flag is set
    // and the resources folder exists, the sub-folders are created. False (nothing changed)
    // when a path would not fit.
    bool SetResourcesFolder(const WCHAR* folder);
    // The launcher's key first, then GameSettings.XML (see above).
    void ReadResourcesFolder(const WCHAR* workingFolder);
    // An old "System" folder under the working folder: its folders "BallLogos",
    // "CreatePlayer", "Players" and "Saved Games" are copied into the data root (each made when
    // missing); only when all four were copied whole is the old folder removed
    // ("***Failed to remove system folder***\n" when that fails). Anything missing or failing
    // stops the move and leaves the old folder as it was.
    void MigrateSystemFolder(const WCHAR* workingFolder);

    WCHAR m_szDataRoot[MAX_PATH] = {};
    WCHAR m_szResources[MAX_PATH] = {};
    WCHAR m_szResourceBase[MAX_PATH] = {};
    WCHAR m_szSounds[MAX_PATH] = {};
    WCHAR m_szTextures[MAX_PATH] = {};
    WCHAR m_szSecondResourceBase[MAX_PATH] = {};
    WCHAR m_szObjectTextures[MAX_PATH] = {};
    WCHAR m_szAnimations[MAX_PATH] = {};
    WCHAR m_szTemplates[MAX_PATH] = {};
    WCHAR m_szWaterTemplates[MAX_PATH] = {};
    WCHAR m_szPasswords[MAX_PATH] = {};
    INT m_iCreateResourceFolders = 1;
};

// "%s\%s" of folder and name into output (MAX_PATH characters); false, output untouched, when
// it would not fit.
bool JoinFolder(WCHAR* output, const WCHAR* folder, const WCHAR* name);

}  // namespace VZR
