// The description from which a file requester or a texture chooser is built: the folder to
// list (it must be set before use), an initial file name and the file masks the listing shows.
// The folder and name are borrowed; the masks are the record's own.
//
// A plain record owned by the caller; main thread.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"

namespace VZR {

struct VZ_UI_FileRequestDesc {
    // No folder, no initial name, no masks.
    VZ_UI_FileRequestDesc() = default;

    const WCHAR* m_szFolder = nullptr;
    const WCHAR* m_szFileName = nullptr;
    std::vector<std::u16string> m_asMasks;
};

}  // namespace VZR
