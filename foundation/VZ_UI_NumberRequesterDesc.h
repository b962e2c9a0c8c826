// The description from which a number requester is built: the editor's commands fill the
// fields they need (for example title 135, value 1.0 between 0.01 and 10.0) and hand it to the
// requester of the user interface.
//
// A plain record owned by the caller; main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

struct VZ_UI_NumberRequesterDesc {
    static constexpr INT kNoEditBox = 0x1;
    static constexpr INT kDefaultButton = 0x4;  // a "Default" button
    static constexpr INT kDefaultDialogStyle = 63;

    // Every field 0 or null, the dialog style 63.
    VZ_UI_NumberRequesterDesc() = default;

    INT m_iTitleId = 0;
    const WCHAR* m_szTitle = nullptr;  // null: the text with the title identifier
    FLOAT m_fValue = 0.0f;
    FLOAT m_fMinimum = 0.0f;
    FLOAT m_fMaximum = 0.0f;
    INT m_iFlags = 0;
    FLOAT m_fDefaultValue = 0.0f;
    INT m_iDialogStyle = kDefaultDialogStyle;
};

}  // namespace VZR
