// VZ_UI_FileRequester: the modal file chooser. Below a fixed root folder it lists a parent
// row (inside a sub-folder), the sub-folders and every file matching one of the patterns, in
// that order; a double click enters a folder or chooses a file, and OK returns the chosen
// file's full path. The user never leaves the root: a start folder that lies outside it (or
// names a parent) is replaced by the root, and walking up stops there.
//
// Built, pushed, run modally, read (ok, GetResultPath) and destroyed by the caller.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_UI_EditBox;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;
class VZ_UI_StaticText;

// What a file requester shows: the root (empty: the program's working folder), the folder to
// start in below it, and the patterns ("*.*" when none).
struct FileList {
    FileList() = default;
    FileList(const WCHAR* pattern, const WCHAR* rootFolder);

    std::u16string root;
    std::u16string subFolder;
    std::vector<std::u16string> patterns;
};

class VZ_UI_FileRequester : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kPathCapacity = MAX_PATH;
    enum RowData : int { kParentRow = -1, kOtherRow = 0 };
    enum TextId : int { kTitleText = 123, kParentText = 124, kCurrentFolderText = 348 };

    explicit VZ_UI_FileRequester(const FileList& description);
    ~VZ_UI_FileRequester() override;

    int VHandleKeys() override;
    int VOnOk() override;
    void VOnCancel() override;

    void Refresh();
    // Double clicks: a file chooses it, a folder or the parent row enters it.
    static void ListBoxCB(int code, VZ_UI_ListBoxElement* row, void* requester);

    const WCHAR* GetRoot() const { return root; }
    const WCHAR* GetSubFolder() const { return subFolder; }
    const WCHAR* GetResultPath() const { return resultPath; }
    VZ_UI_ListBox* GetList() const { return list; }
    const VZ_UI_StaticText* GetRootLabel() const { return rootLabel; }
    static bool IsFileRow(const VZ_UI_ListBoxElement& row);

protected:
    // Sets the sub-folder when it names a folder inside the root; otherwise the root.
    void SetSubFolder(const WCHAR* relative);
    void Enter(const VZ_UI_ListBoxElement& row);
    // "root\sub\name" with doubled backslashes collapsed; false when it does not fit.
    bool JoinPath(WCHAR* out, const WCHAR* name) const;

    VZ_UI_StaticText* rootLabel = nullptr;
    VZ_UI_EditBox* folderBox = nullptr;
    VZ_UI_ListBox* list = nullptr;
    WCHAR root[kPathCapacity] = {};
    std::u16string rootShown;  // the root as the system names it (its own case, slashes)
    WCHAR subFolder[kPathCapacity] = {};
    WCHAR resultPath[kPathCapacity] = {};
    std::vector<std::u16string> patterns;
};

}  // namespace VZR
