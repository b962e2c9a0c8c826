/*
 * Browses folders below a fixed root and yields a full path. The constructor cleans the root,
 * takes the start folder through SetSubFolder and fills the list with Refresh. A double click
 * comes in through ListBoxCB and goes either to Enter, which changes the sub-folder and refreshes,
 * or to VOnOk, which joins root, sub-folder and row text into the result. SetSubFolder checks only
 * the form of a path, while Refresh checks that the folder exists, so a change of folder needs
 * both, in that order.
 */
#include "ui/requesters/VZ_UI_FileRequester.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

constexpr int kKeyUp = 0xC8, kKeyDown = 0xD0;  // keyboard table codes

// True when the key was down before and is up now, so holding an arrow key does not keep moving
// the selection.
bool Released(int code)
{
    const VZ_Keyboard& keyboard = GetKeyboard();
    return keyboard.WasKeyDown(code) && !keyboard.IsKeyDown(code);
}

// The components of a relative folder; false when it is absolute or names "." or "..".
bool SplitInside(const std::u16string& relative, std::vector<std::u16string>& parts)
{
    std::u16string part;
    // Runs one place past the end with a made-up backslash, so the last component is stored too.
    // Empty components are dropped: "Courses/Links/" gives "Courses" and "Links".
    for (size_t i = 0; i <= relative.size(); ++i) {
        const char16_t c = i < relative.size() ? relative[i] : u'\\';
        // A colon marks a drive or another absolute form. Parts found before a refusal stay in the
        // vector, so the caller must check the result before using them.
        if (c == u':') return false;
        if (c != u'\\' && c != u'/') {
            part += c;
            continue;
        }
        if (part == u"." || part == u"..") return false;
        if (!part.empty()) parts.push_back(part);
        part.clear();
    }
    return true;
}

}  // namespace

FileList::FileList(const WCHAR* pattern, const WCHAR* rootFolder) : root(rootFolder != nullptr ? rootFolder : u"")
{
    if (pattern != nullptr && pattern[0] != 0) patterns.emplace_back(pattern);
}

VZ_UI_FileRequester::VZ_UI_FileRequester(const FileList& d)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.465822f, UI::ScreenHeight() * 0.743493f,
                        GetUIString(kTitleText), 0x3F)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    rootLabel = new VZ_UI_StaticText(x + 0.020997f * W, y + 0.016f * H, 0.42582202f * W, 0.02474f * H,
                                     kCurrentFolderText, TemplateColour(5), 0);
    AddChild(rootLabel);
    // The box is handed the subFolder array itself with its capacity, so the array must stay a
    // member that lives as long as the box.
    folderBox = new VZ_UI_EditBox(x + 0.020997f * W, y + 0.045233f * H, 0.423828f * W, 0.024804f * H, subFolder,
                                  kPathCapacity, TemplateColour(4), 0x14, nullptr, nullptr, 0);
    AddChild(folderBox);
    list = new VZ_UI_ListBox(x + 0.020997f * W, y + 0.101874f * H, 0.394531f * W, 0.484375f * H, &ListBoxCB, 0, this);
    AddChild(list);
    Platform::WideCopy(root, kPathCapacity, d.root.empty() ? GetWorkingFolderPath() : d.root.c_str());
    // The collapsed form is built in a second buffer and then copied back.
    WCHAR collapsed[kPathCapacity];
    CollapseBackslashes(collapsed, root);
    Platform::WideCopy(root, kPathCapacity, collapsed);
    StripTrailingBackslashes(root);
    rootShown = ShownPathText(root);
    patterns = d.patterns;
    if (patterns.empty()) patterns.emplace_back(u"*.*");
    SetSubFolder(d.subFolder.c_str());
    Refresh();
}

VZ_UI_FileRequester::~VZ_UI_FileRequester()
{
    patterns.clear();
}

// Folder and file rows can carry the same userData, so the flag set by Refresh is what tells them
// apart.
bool VZ_UI_FileRequester::IsFileRow(const VZ_UI_ListBoxElement& row)
{
    return (row.flags & VZ_UI_ListBoxElement::kNotSelectable) == 0;
}

bool VZ_UI_FileRequester::JoinPath(WCHAR* out, const WCHAR* name) const
{
    // An empty sub-folder or name leaves doubled backslashes, which the collapse below removes.
    // The length is measured before that, and a length equal to the capacity is refused because
    // the terminator needs a place.
    std::u16string joined = std::u16string(root) + u"\\" + subFolder + u"\\" + name;
    if (joined.size() >= kPathCapacity) return false;
    CollapseBackslashes(out, joined.c_str());
    return true;
}

void VZ_UI_FileRequester::SetSubFolder(const WCHAR* relative)
{
    // Parts are joined again with single backslashes, so "Courses/Links/" is stored as
    // "Courses\Links". A refused, null or overlong path leaves the joined text empty, which means
    // the root.
    std::vector<std::u16string> parts;
    std::u16string joined;
    if (relative != nullptr && SplitInside(relative, parts))
        for (const std::u16string& part : parts) joined += (joined.empty() ? u"" : u"\\") + part;
    if (joined.size() >= kPathCapacity) joined.clear();
    Platform::WideCopy(subFolder, kPathCapacity, joined.c_str());
}

void VZ_UI_FileRequester::Refresh()
{
    list->Clear();
    WCHAR folder[kPathCapacity];
    // A sub-folder that is missing or does not fit is dropped, and the root is listed instead.
    if (!JoinPath(folder, u"") || !FolderExists(folder)) {
        subFolder[0] = 0;
        JoinPath(folder, u"");
    }
    const float lineHeight = std::trunc(GetFontLineHeight(VZ_Rendering::GetDefaultFont()));
    // Two thirds of the line height in whole pixels: a height of 20 gives 40 / 3, which is 13.
    const float iconHeight = static_cast<float>(2 * static_cast<int>(lineHeight) / 3);
    auto addFolderRow = [&](const WCHAR* text, int data, int sprite) {
        VZ_UI_ListBoxElement* row = list->AddRow(text, static_cast<int>(TemplateColour(8)), data);
        if (row == nullptr) return;
        row->flags |= VZ_UI_ListBoxElement::kNoHighlight | VZ_UI_ListBoxElement::kNotSelectable |
                      VZ_UI_ListBoxElement::kIconCentred;
        row->SetIcon(sprite, -1.0f, iconHeight);
    };
    if (subFolder[0] != 0) addFolderRow(GetUIString(kParentText), kParentRow, VZ_UI_Skin::kParentFolder);
    std::vector<Platform::FolderEntry> entries;
    WCHAR pattern[kPathCapacity];
    // Names that begin with a dot are skipped, which drops "." and ".." as well as hidden folders.
    if (JoinPath(pattern, u"*.*") && Platform::ListFolder(pattern, entries))
        for (const Platform::FolderEntry& entry : entries)
            if (entry.isFolder && !entry.name.empty() && entry.name[0] != u'.')
                addFolderRow(entry.name.c_str(), kOtherRow, VZ_UI_Skin::kFolder);
    // Each pattern is listed by itself, so a file that matches two patterns appears twice. A
    // pattern that fails is passed over and the rest still run.
    for (const std::u16string& filePattern : patterns) {
        entries.clear();
        if (!JoinPath(pattern, filePattern.c_str()) || !Platform::ListFolder(pattern, entries)) continue;
        for (const Platform::FolderEntry& entry : entries)
            if (!entry.isFolder) list->AddRow(entry.name.c_str(), static_cast<int>(TemplateColour(9)), kOtherRow);
    }
}

void VZ_UI_FileRequester::Enter(const VZ_UI_ListBoxElement& row)
{
    // The new path is built completely before the list is cleared, so the row is not read after
    // that.
    std::u16string next = subFolder;
    if (row.userData == kParentRow) {
        // Going up cuts at the last backslash: "Courses\Links" becomes "Courses", and "Courses",
        // having none, becomes the root.
        const size_t slash = next.find_last_of(u'\\');
        next = slash == std::u16string::npos ? std::u16string() : next.substr(0, slash);
    } else {
        next += (next.empty() ? u"" : u"\\") + std::u16string(row.GetText());
    }
    list->Clear();
    SetSubFolder(next.c_str());
    Refresh();
}

void VZ_UI_FileRequester::ListBoxCB(int code, VZ_UI_ListBoxElement* row, void* data)
{
    auto* requester = static_cast<VZ_UI_FileRequester*>(data);
    if (code != VZ_UI_ListBox::kDoubleClicked || row == nullptr || requester == nullptr) return;
    if (IsFileRow(*row)) requester->VOnOk();
    else requester->Enter(*row);
}

int VZ_UI_FileRequester::VOnOk()
{
    // Without a selection, or when the path does not fit, 0 is returned and the base is not told
    // to accept.
    const VZ_UI_ListBoxElement* row = list->GetSelected();
    if (row == nullptr || !JoinPath(resultPath, row->GetText())) return 0;
    return VZ_UI_DlgOkCancel::VOnOk();
}

void VZ_UI_FileRequester::VOnCancel()
{
    VZ_UI_DlgOkCancel::VOnCancel();
}

int VZ_UI_FileRequester::VHandleKeys()
{
    rootLabel->VSetText(rootShown.c_str());
    rootLabel->FitScale();
    // The base dialog gets the keys first; the arrows count only when it handled nothing.
    if (VZ_UI_DlgOkCancel::VHandleKeys() != 0) return 1;
    if (Released(kKeyUp)) {
        list->SelectPrevious();
        return 1;
    }
    if (Released(kKeyDown)) {
        list->SelectNext();
        return 1;
    }
    return 0;
}

}  // namespace VZR
