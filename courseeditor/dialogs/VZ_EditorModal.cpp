/*
 * Name comparison, path shortening and the modal run behind the editor's dialogs; the path
 * shortening compares its prefix through the same upper-casing as the name test.
 */
#include "courseeditor/dialogs/VZ_EditorModal.h"

#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {
std::u16string UpperCaseName(std::u16string s)
{
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return s;
}

bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    return UpperCaseName(a) == UpperCaseName(b);
}

std::u16string RelativeToRoot(const WCHAR* pszPath, const WCHAR* pszRoot)
{
    std::u16string sPath(pszPath ? pszPath : u""), sRoot(pszRoot ? pszRoot : u"");
    // A path no longer than the root comes back whole. With the root C:\Objects,
    // c:\objects\Grass\Tuft.VQ2 becomes Grass\Tuft.VQ2.
    if (!sRoot.empty() && sPath.size() > sRoot.size() && SameNameIgnoringCase(sPath.substr(0, sRoot.size()), sRoot)) {
        sPath.erase(0, sRoot.size());
        while (!sPath.empty() && (sPath.front() == u'\\' || sPath.front() == u'/')) sPath.erase(0, 1);
    }
    return sPath;
}

bool RunModalDialog(VZ_UI_DlgOkCancel& xDialog)
{
    VZ_UI_Manager& xUI = GetUIManager();
    xUI.Push(&xDialog);
    xUI.RunModal(&xDialog);
    // Taken off on every answer, so the interface keeps no pointer to the caller's dialog.
    xUI.Remove(&xDialog);
    return xDialog.ok != 0;
}
}  // namespace VZR
