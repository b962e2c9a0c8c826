/*
 * Extends the file requester so that a path to write to is chosen. The name gathers in fileName,
 * which the initial name, the edit box and the list callback share; VOnOk cleans it, joins it to
 * the current folder as resultPath and may ask before an existing file is replaced. Return in the
 * name field leads to the same VOnOk. New folders are made below the current folder, after which
 * the list is refreshed.
 */
#include "ui/requesters/VZ_UI_SaveRequester.h"

#include <algorithm>
#include <string>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_TextRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

// Folds only a to z, by hand, so the result does not depend on the locale; other letters must
// match exactly.
bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t a = text[i], b = prefix[i];
        if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - 32);
        if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - 32);
        if (a != b) return false;
    }
    return true;
}

}  // namespace

VZ_UI_SaveRequester::VZ_UI_SaveRequester(const FileList& d, uint32_t saveFlags, const WCHAR* initialName)
    : VZ_UI_FileRequester(d), flags(saveFlags)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    VSetTitleById(kSaveText);
    VSetSize(W * 0.465822f, H * 0.860681f);
    // VMove is given a distance, not a position, so the list's present place is taken off the
    // target.
    list->VMove(x + 0.02901f * W - list->x, y + 0.155259f * H - list->y);
    list->SetListCallback(&SaveListCB, this);
    if (initialName != nullptr) GetFileNameFromPath(fileName, initialName);
    auto* label = new VZ_UI_StaticText(x + 0.02901f * W, y + 0.696925f * H, 0.1397466f * W, 0.02474f * H, kFileNameText,
                                       TemplateColour(5), 0);
    AddChild(label);
    // The label's width as a fraction of the screen, plus a gap of 8 pixels at 1024 wide. The box
    // starts at f + 0.02901 and is 0.40625 - f wide, so its right edge stays at 0.43526 whatever
    // the label's length.
    const float f =
        VZ_Rendering::GetTextWidth(label->GetText(), VZ_Rendering::GetDefaultFont(), 1.0f, 0.0f) / W + 0.0078125f;
    nameBox = new VZ_UI_EditBox(x + (f + 0.02901f) * W, y + 0.696925f * H, (0.40625f - f) * W, 0.02474f * H, fileName,
                                kPathCapacity, TemplateColour(4), VZ_UI_EditBox::kTakeFocus, &OnReturn, this, 0);
    AddChild(nameBox);
    if ((flags & kNoNewFolder) == 0)
        AddChild(new VZ_UI_Button(x + 0.140726f * W, y + 0.092759f * H, 0.18437f * W, 0.03125f * H, kCreateFolderText,
                                  &OnCreateFolder, 0, this, 0));
    if ((flags & kPassword) != 0) {
        AddChild(new VZ_UI_StaticText(x + 0.099322f * W, y + 0.738592f * H, 0.101563f * W, 0.02474f * H, kPasswordText,
                                      TemplateColour(5), 0x2));
        AddChild(new VZ_UI_EditBox(x + 0.21651f * W, y + 0.738592f * H, 0.140625f * W, 0.02474f * H, password,
                                   kPasswordCapacity, TemplateColour(4), VZ_UI_EditBox::kPassword, nullptr, nullptr,
                                   0));
    }
    if (initialName != nullptr && initialName[0] != 0) {
        WCHAR folder[kPathCapacity], collapsed[kPathCapacity];
        GetFolderOfPath(folder, initialName);
        CollapseBackslashes(collapsed, folder);
        const std::u16string folderPart = collapsed;
        const std::u16string rootText = root;
        if (!rootText.empty() && StartsWithNoCase(folderPart, rootText)) {
            // For the root C:\Maps and the folder C:\Maps\Old this leaves \Old, and the next line
            // takes off the separator, as SetSubFolder is given a path relative to the root.
            std::u16string rest = folderPart.substr(rootText.size());
            if (!rest.empty() && (rest[0] == u'\\' || rest[0] == u'/')) rest.erase(0, 1);
            SetSubFolder(rest.c_str());
        } else if (!folderPart.empty()) {
            // A folder elsewhere is taken as relative to the root; SetSubFolder refuses one that
            // would lead outside.
            SetSubFolder(folderPart.c_str());
        }
        Refresh();
        // The row is brought into view but not selected; a name that is not listed has no row to
        // show.
        if (VZ_UI_ListBoxElement* row = list->FindRow(fileName)) list->ScrollToRow(row);
    } else if (!d.subFolder.empty()) {
        SetSubFolder(d.subFolder.c_str());
        Refresh();
    }
}

void VZ_UI_SaveRequester::SaveListCB(int code, VZ_UI_ListBoxElement* row, void* data)
{
    auto* requester = static_cast<VZ_UI_SaveRequester*>(data);
    if (row == nullptr || requester == nullptr) return;
    // Folder rows leave the name alone, so a name can be typed first and a folder looked for
    // afterwards.
    if (IsFileRow(*row)) Platform::WideCopy(requester->fileName, kPathCapacity, row->GetText());
    if (code == VZ_UI_ListBox::kDoubleClicked) ListBoxCB(code, row, data);
}

int VZ_UI_SaveRequester::OnReturn(int, void* data, int)
{
    static_cast<VZ_UI_SaveRequester*>(data)->VOnOk();
    return 1;
}

int VZ_UI_SaveRequester::OnCreateFolder(int, void* data, int)
{
    auto* requester = static_cast<VZ_UI_SaveRequester*>(data);
    VZ_UI_TextRequester ask(kCreateFolderText, &VZ_UI_TextRequester::IsNotEmpty, nullptr, 0,
                            VZ_UI_TextRequester::kTextCapacity, 0);
    GetUIManager().Push(&ask);
    GetUIManager().RunModal(&ask);
    // Taken off the manager before ask goes out of scope; its text is read while it still exists.
    GetUIManager().Remove(&ask);
    if (ask.ok != 0) requester->CreateNewFolder(ask.GetText());
    return 1;
}

bool VZ_UI_SaveRequester::CreateNewFolder(const WCHAR* name)
{
    if (name == nullptr) return false;
    // Room for the whole name and its terminator; the resize below then cuts the string to what is
    // left.
    std::u16string clean(std::char_traits<char16_t>::length(name) + 1, u'\0');
    StripInvalidFileNameChars(clean.data(), name);
    clean.resize(std::char_traits<char16_t>::length(clean.c_str()));
    // Tested after stripping, since a name can turn into nothing or into a parent only then.
    if (clean.empty() || clean == u"." || clean == u"..") return false;
    WCHAR path[kPathCapacity];
    if (!JoinPath(path, clean.c_str())) return false;
    if (!Platform::CreateSingleFolder(path)) return false;
    Refresh();
    return true;
}

int VZ_UI_SaveRequester::VOnOk()
{
    WCHAR clean[kPathCapacity];
    StripInvalidFileNameChars(clean, fileName);
    clean[kPathCapacity - 1] = 0;
    // The cleaned name is written back, so GetFileName agrees with the end of resultPath.
    Platform::WideCopy(fileName, kPathCapacity, clean);
    if (fileName[0] == 0 || !JoinPath(resultPath, fileName)) return 0;
    if ((flags & kConfirmOverwrite) != 0 && FileExists(resultPath)) {
        VZ_UI_MessageBox confirm(GetUIString(kWarningText), GetUIString(kOverwriteText), 0x8030);
        GetUIManager().Push(&confirm);
        GetUIManager().RunModal(&confirm);
        GetUIManager().Remove(&confirm);
        // Refusing ends here with 0, without the base class's OK handling; the name stays in the
        // field for another try.
        if (confirm.ok == 0) return 0;
    }
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
