// VZ_UI_SaveRequester: the file requester for saving: a file-name field (stripped of the
// characters a file name cannot hold when OK is pressed), a "Create New Folder" button (the
// new folder's name stripped the same way, a parent refused), an optional password field and
// an optional overwrite confirmation. It starts in the folder of the initial name when that
// lies inside the root.
//
// Built, pushed, run modally, read (ok, GetResultPath, GetPassword) and destroyed by the
// caller. Main thread only.
#pragma once

#include "ui/requesters/VZ_UI_FileRequester.h"

namespace VZR {

class VZ_UI_SaveRequester : public VZ_UI_FileRequester {
public:
    enum Flags : uint32_t { kPassword = 0x1, kConfirmOverwrite = 0x2, kNoNewFolder = 0x4 };
    enum TextId : int {
        kSaveText = 15,
        kCreateFolderText = 127,
        kPasswordText = 128,
        kWarningText = 129,
        kOverwriteText = 130,
        kFileNameText = 349,
    };
    static constexpr int kPasswordCapacity = 10;

    VZ_UI_SaveRequester(const FileList& description, uint32_t flags, const WCHAR* initialName);

    int VOnOk() override;
    static void SaveListCB(int code, VZ_UI_ListBoxElement* row, void* requester);
    // Makes the folder below the current one; false for a name that is empty, a parent, or
    // too long.
    bool CreateNewFolder(const WCHAR* name);

    const WCHAR* GetFileName() const { return fileName; }
    const WCHAR* GetPassword() const { return password; }
    VZ_UI_EditBox* GetNameBox() const { return nameBox; }

private:
    static int OnReturn(int code, void* data, int argument);
    static int OnCreateFolder(int code, void* data, int argument);

    WCHAR fileName[kPathCapacity] = {};
    WCHAR password[kPasswordCapacity] = {};
    uint32_t flags = 0;
    VZ_UI_EditBox* nameBox = nullptr;
};

}  // namespace VZR
