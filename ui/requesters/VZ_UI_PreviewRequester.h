// VZ_UI_PreviewRequester: what the texture and sound previews share: a file requester whose
// list loads the file under the selection (once, until another row is chosen) and which can
// start on a given file. A double click drops the preview and works as in the file requester.
//
// Files under preview come from anywhere below the root, so each preview loads only files
// within its size limits (VLoadPreview reports a file it refused or could not read).
//
// Built, run modally and destroyed by the caller. Main thread only.
#pragma once

#include "ui/requesters/VZ_UI_FileRequester.h"

namespace VZR {

class VZ_UI_PreviewRequester : public VZ_UI_FileRequester {
public:
    explicit VZ_UI_PreviewRequester(const FileList& description);

    // Loads the file's preview in place of the one shown; a file that cannot be previewed
    // leaves an error shown.
    virtual void VLoadPreview(const WCHAR* path) = 0;
    // Lets go of the preview (nothing shown afterwards).
    virtual void VReleasePreview() = 0;

    // Enters the file's folder (when it lies inside the root), selects its row (unless told
    // not to), scrolls to it and previews it. A file that is not listed selects and loads
    // nothing.
    void SelectInitialFile(const WCHAR* path, bool select = true);
    // Clicks and arrow keys preview the chosen file; a double click drops the preview first.
    static void PreviewListCB(int code, VZ_UI_ListBoxElement* row, void* requester);

    const VZ_UI_ListBoxElement* GetPreviewRow() const { return previewRow; }

protected:
    // "root\sub\name" of a row into out; false when it does not fit.
    bool RowPath(WCHAR* out, const VZ_UI_ListBoxElement& row) const;

    VZ_UI_ListBoxElement* previewRow = nullptr;
};

}  // namespace VZR
