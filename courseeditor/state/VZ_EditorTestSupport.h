// Test support of the editor's tests (test binaries only): course content made in place.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "course/VZ_Course2.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/state/VZ_EditorContext.h"
#include "foundation/BaseGameStateMachine.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"

namespace VZR::EditorTest {
// A closed rectangular area (role 0) from (x0, z0) to (x1, z1), added to the course.
inline VZ_Hybrid* AddArea(VZ_Course2& xCourse, float x0, float z0, float x1, float z1)
{
    const VZ_Vector3 a[4] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    VZ_HybridParams xParams;
    xParams.m_iClosed = xParams.m_iFilled = 1;
    auto* pxLine = new VZ_Hybrid(xCourse.GetRegistry(), a, 4, xParams);
    pxLine->m_iRole = LINE_ROLE_DERIVED_SHAPE;
    xCourse.AddEntity(pxLine);
    return pxLine;
}

// The editor's context over a course, its own registry and a camera.
inline VZ_EditorContext MakeContext(VZ_Course2* pxCourse, VZ_EntityRegistry* pxEditorRegistry, VZ_Camera* pxCamera)
{
    VZ_EditorContext x;
    x.m_pxCourse = pxCourse;
    x.m_pxEditorRegistry = pxEditorRegistry;
    x.m_pxCamera = pxCamera;
    return x;
}

// One frame as the program runs it: input, the UI cursor from the mouse, the UI, the states.
inline void RunFrame(BaseGameStateMachine& xMachine)
{
    UpdateInputIdleTimers();
    OnMouseMove(GetMouse().GetX(), GetMouse().GetY());
    GetMouse().SetInterfaceHoldsMouse(false);
    GetUIManager().VUpdate();
    xMachine.Update(0.02f);
}

// Synthetic mouse and keys at the platform boundary, each change followed by the caller's frame
// (input, interface, editor) as the program runs it.
struct SyntheticUser {
    std::function<void()> fnFrame;

    void Move(int x, int y) const
    {
        Platform::SendSyntheticMouseMotion(x, y, 0, 0);
        fnFrame();
    }
    void Button(int iButton, bool bDown, int x, int y) const
    {
        Platform::SendSyntheticMouseButton(iButton, bDown, x, y);
        fnFrame();
        fnFrame();
    }
    void Click(int iButton, int x, int y) const
    {
        Move(x, y);
        Button(iButton, true, x, y);
        Button(iButton, false, x, y);
    }
    void Tap(BYTE key) const
    {
        Platform::SendSyntheticKey(key, true);
        fnFrame();
        Platform::SendSyntheticKey(key, false);
        fnFrame();
    }
    // Ctrl with the key; the key goes up first.
    void Chord(BYTE key) const
    {
        Platform::SendSyntheticKey(Platform::DIK_LCONTROL, true);
        Platform::SendSyntheticKey(key, true);
        fnFrame();
        Platform::SendSyntheticKey(key, false);
        fnFrame();
        Platform::SendSyntheticKey(Platform::DIK_LCONTROL, false);
        fnFrame();
        fnFrame();
    }
};

// Where a person clicks to answer the Surface popup's delete question ("Confirm", "Delete All
// Selected Objects?", OK and Cancel): the centre of its OK or Cancel button. (-1, -1) when the
// top dialog is not that question.
inline std::pair<int, int> DeleteQuestionButton(bool bOk)
{
    const auto* pxBox = dynamic_cast<const VZ_UI_MessageBox*>(GetUIManager().GetTopDialog());
    if (!pxBox || std::u16string(pxBox->GetTitle()) != u"Confirm" ||
        std::u16string(pxBox->GetText()) != u"Delete All Selected Objects?")
        return {-1, -1};
    const VZ_UI_Button* pxButton = bOk ? pxBox->GetOkButton() : pxBox->GetCancelButton();
    if (!pxButton || !pxButton->IsVisible()) return {-1, -1};
    return {static_cast<int>(pxButton->x + pxButton->w * 0.5f), static_cast<int>(pxButton->y + pxButton->h * 0.5f)};
}
}  // namespace VZR::EditorTest
