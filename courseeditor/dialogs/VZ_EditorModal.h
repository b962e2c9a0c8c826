// The editor's modal dialog run and the chooser paths its dialogs keep, shared by every tool
// that asks something. Main thread only.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR {
class VZ_UI_DlgOkCancel;

// A file name with its ASCII letters upper case, as the resource managers key them.
std::u16string UpperCaseName(std::u16string s);
// File names compared as the file system does (ASCII letters in either case).
bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b);

// A chooser's path without the root folder and the separator after it (letter case ignored).
std::u16string RelativeToRoot(const WCHAR* pszPath, const WCHAR* pszRoot);

// Pushed on the interface, run modally and taken off; true on OK.
bool RunModalDialog(VZ_UI_DlgOkCancel& xDialog);
}  // namespace VZR
