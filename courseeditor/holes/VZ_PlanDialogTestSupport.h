// Tests of the editor's modal tools over a plan seen from straight above (from 150 m, over
// (0, 0, 10)), driven by synthetic mouse and keys: the UI with the shipped texts, input, a course
// and the current camera, restored afterwards.
#pragma once

#include <memory>
#include <utility>

#include "course/VZ_Course2.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_GameClock.h"
#include "play/camera/VZ_GolfCam.h"

namespace VZR::EditorTest {
class PlanDialogFixture : public UITest::UIFixture {
protected:
    // fFrameStep: seconds each synthetic frame moves the game clock on (0: the clock stays).
    void SetUpPlan(float fFrameStep)
    {
        SetUpUI({});
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        m_xTexts.Register();
        Platform::SendSyntheticFocus(true);
        ASSERT_TRUE(InitialiseInput(nullptr, 0));
        CreateEntityDestroyCallbacks();
        m_pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0, 150, 10));
        m_pxCamera->m_fPitch = -1.5707964f;
        m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
        m_pxPrevious = VZ_Camera::GetCurrent();
        VZ_Camera::SetCurrent(m_pxCamera.get());
        m_xUser.fnFrame = [fFrameStep] {
            UpdateInputIdleTimers();
            OnMouseMove(GetMouse().GetX(), GetMouse().GetY());
            GetMouse().SetInterfaceHoldsMouse(false);
            if (fFrameStep > 0.0f) VZ_GameClock::Advance(fFrameStep);
            GetUIManager().VUpdate();
        };
    }
    void TearDown() override
    {
        if (real != nullptr) {
            VZ_Camera::SetCurrent(m_pxPrevious);
            m_pxCamera.reset();
            m_xCourse.Reset();
            FreeEntityDestroyCallbacks();
            ShutdownInput();
        }
        UIFixture::TearDown();
    }
    std::pair<int, int> Screen(const VZ_Vector3& p) const
    {
        VZ_Vector3 s;
        EXPECT_TRUE(m_pxCamera->WorldToScreen(p, &s));
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
    void Drag(const VZ_Vector3& a, const VZ_Vector3& b) const
    {
        const auto [x0, y0] = Screen(a);
        const auto [x1, y1] = Screen(b);
        m_xUser.Move(x0, y0);
        m_xUser.Button(0, true, x0, y0);
        m_xUser.Move((x0 + x1) / 2, (y0 + y1) / 2);
        m_xUser.Move(x1, y1);
        m_xUser.Button(0, false, x1, y1);
    }

    HoleTest::ShippedTexts m_xTexts;
    VZ_Course2 m_xCourse;
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_Camera* m_pxPrevious = nullptr;
    SyntheticUser m_xUser;
};
}  // namespace VZR::EditorTest
