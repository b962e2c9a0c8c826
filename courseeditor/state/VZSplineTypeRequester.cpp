/*
 * Fills the list from a fixed table and, on OK, keeps the chosen row's type code before handing
 * over to the base class.
 */
#include "courseeditor/state/VZSplineTypeRequester.h"

#include "foundation/VZ_Language.h"
#include "ui/core/VZ_UI_Metrics.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
// Rows appear in this order, but the result is the type code, not the row's place: the fourth row
// gives 10.
const VZSplineTypeRequester::Row VZSplineTypeRequester::kRows[kRowCount] = {
    {40, 0}, {41, 1}, {42, 2}, {394, 10}, {334, 3}, {116, 4}, {43, 5}, {393, 6}, {346, 9}, {44, 7}, {45, 8},
};

VZSplineTypeRequester::VZSplineTypeRequester() : VZ_UI_ListBoxDlg(39)
{
    for (const Row& xRow : kRows) AddRow(GetLanguage().GetString(static_cast<DWORD>(xRow.textId)), xRow.typeCode);
    FitToRows(kRowCount);
}

int VZSplineTypeRequester::VOnOk()
{
    VZ_UI_ListBoxElement* pxRow = GetSelection();
    if (!pxRow) return 0;  // stays open until a kind is chosen
    m_iResult = pxRow->userData;
    return VZ_UI_ListBoxDlg::VOnOk();
}
}  // namespace VZR
