/*
 * Turns list events into previews: a chosen file row becomes a full path that goes to the derived
 * class's VLoadPreview, and previewRow remembers the row so that repeated events on it load
 * nothing. Opening on a given file enters its folder, rebuilds the list and then loads the
 * matching row in the same way.
 */
#include "ui/requesters/VZ_UI_PreviewRequester.h"

#include <cwctype>
#include <string>

#include "foundation/VZ_PathUtils.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {

namespace {

// Lower case with one kind of separator, for comparing folders.
std::u16string Comparable(const WCHAR* path)
{
    // One character goes out for each one in, so an index into the result also fits the original
    // path. Only characters below 0x80 change case.
    std::u16string out;
    for (const WCHAR* c = path; *c != 0; ++c) {
        const WCHAR ch = *c == u'/' ? u'\\' : *c;
        out += ch < 0x80 ? static_cast<WCHAR>(std::towlower(ch)) : ch;
    }
    return out;
}

}  // namespace

VZ_UI_PreviewRequester::VZ_UI_PreviewRequester(const FileList& description) : VZ_UI_FileRequester(description)
{
    list->SetListCallback(&PreviewListCB, this);
}

bool VZ_UI_PreviewRequester::RowPath(WCHAR* out, const VZ_UI_ListBoxElement& row) const
{
    return JoinPath(out, row.GetText());
}

void VZ_UI_PreviewRequester::PreviewListCB(int code, VZ_UI_ListBoxElement* row, void* data)
{
    auto* requester = static_cast<VZ_UI_PreviewRequester*>(data);
    if (requester == nullptr || row == nullptr) return;
    if (code == VZ_UI_ListBox::kDoubleClicked) {
        // Forgetting the row lets a later click on it load the preview again.
        requester->previewRow = nullptr;
        requester->VReleasePreview();
        ListBoxCB(code, row, requester);
        return;
    }
    if (!IsFileRow(*row) || row == requester->previewRow) return;
    WCHAR path[kPathCapacity];
    if (!requester->RowPath(path, *row)) return;
    requester->VLoadPreview(path);
    // Recorded even when the load failed, so a refused file is not tried again on each event.
    requester->previewRow = row;
}

void VZ_UI_PreviewRequester::SelectInitialFile(const WCHAR* path, bool select)
{
    if (path == nullptr || path[0] == 0 || std::char_traits<WCHAR>::length(path) >= kPathCapacity) return;
    WCHAR folder[kPathCapacity], collapsed[kPathCapacity];
    GetFolderOfPath(folder, path);
    const size_t folderLength = std::char_traits<WCHAR>::length(folder);
    // The folder Sounds\Birds has 12 characters, so the name starts at 13, past the separator;
    // without a folder the whole path is the name.
    const WCHAR* name = folderLength == 0 ? path : path + folderLength + (path[folderLength] != 0 ? 1 : 0);
    CollapseBackslashes(collapsed, folder);
    StripTrailingBackslashes(collapsed);
    const std::u16string folderKey = Comparable(collapsed), rootKey = Comparable(root);
    if (!rootKey.empty() && folderKey.compare(0, rootKey.size(), rootKey) == 0) {
        size_t rest = rootKey.size();
        // With the root c:\a and the folder c:\a\b, rest goes from 4 to 5 and the subfolder is b,
        // taken from collapsed to keep its case.
        if (rest < folderKey.size() && folderKey[rest] == u'\\') ++rest;
        // Inside the root, or the root itself.
        SetSubFolder(rest < folderKey.size() ? collapsed + rest : u"");
    } else if (collapsed[0] != 0) {
        // A folder given relative to the root; anything else falls back to the root.
        SetSubFolder(collapsed);
    }
    list->Clear();
    Refresh();
    VZ_UI_ListBoxElement* row = list->FindRow(name);
    if (row == nullptr) return;
    if (select) list->SelectOnly(row);
    else list->ClearSelection();
    list->ScrollToRow(row);
    WCHAR file[kPathCapacity];
    if (!RowPath(file, *row)) return;
    VLoadPreview(file);
    previewRow = row;
}

}  // namespace VZR
