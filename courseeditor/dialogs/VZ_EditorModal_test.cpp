#include "courseeditor/dialogs/VZ_EditorModal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "course/VZ_BaseWorld.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/heighttools/VZ_CreateHeightMenuCommands.h"
#include "courseeditor/sky/VZ_CreateStateSky.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_Vector3.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {
namespace {

// Counts the program's frames and those in which the game's own update would have run. A loop
// that never ends by itself is ended by the program's end after 50 frames.
class FrameCounter : public IVZ_UI_Host {
public:
    void VRunFrame() override
    {
        ++frames;
        if (!GetUIManager().IsInModal()) ++gameFrames;
    }
    bool VIsEnding() override { return frames >= 50; }
    int frames = 0;
    int gameFrames = 0;
};

class EditorLiveDialogs : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        CreateEntityDestroyCallbacks();
    }
    void TearDown() override
    {
        ::unsetenv("VZ_MAX_FRAMES");
        SetUIHost(nullptr);
        FreeEntityDestroyCallbacks();
        UITest::UIFixture::TearDown();
    }
};

// The dialogs that show their edit live (the Sky mode's dialogs, the number requester of the
// heights, water and lines, the rotation of an object) follow every frame with the game held
// still, and in a run limited to five frames nobody answers them: each ends unanswered after its
// fifth frame.
TEST_F(EditorLiveDialogs, HoldTheGameAndEndUnansweredInALimitedRun)
{
    VZ_CreateStateSurfaceHeight xState;
    VZ_BaseWorld xWorld;
    VZ_CreateSurfaceMenuCommands xCommands(xState, &xWorld);
    VZ_CreateStateSky xSky(nullptr);
    const struct {
        const char* pszName;
        std::function<bool(const std::function<void()>&)> fnRun;  // true: answered OK
    } axCases[] = {
        {"sky dialog",
         [&](const std::function<void()>& fnFollow) {
             VZ_UI_DlgOkCancel xDialog(100.0f, 100.0f, 400.0f, 300.0f, u"Panorama", 0x5C);
             xSky.RunDialog(xDialog, fnFollow);
             return xDialog.ok != 0;
         }},
        {"live number",
         [](const std::function<void()>& fnFollow) {
             float fValue = 0.0f;
             return RunEditorNumberRequester(49, 1.0f, 0.1f, 4.0f, 0, 636, fValue, [&](float) { fnFollow(); });
         }},
        {"object rotation",
         [&](const std::function<void()>& fnFollow) {
             VZ_Vector3 vRadians(0.0f, 0.5f, 0.0f);
             return xCommands.VEditAngles(48, vRadians, [&](const VZ_Vector3&) { fnFollow(); });
         }},
    };
    for (const auto& c : axCases) {
        SCOPED_TRACE(c.pszName);
        FrameCounter xHost;
        SetUIHost(&xHost);
        ::setenv("VZ_MAX_FRAMES", "5", 1);
        int iFollowed = 0, iFollowedOutsideModal = 0;
        const bool bOk = c.fnRun([&] {
            ++iFollowed;
            if (!GetUIManager().IsInModal()) ++iFollowedOutsideModal;
        });
        ::unsetenv("VZ_MAX_FRAMES");
        SetUIHost(nullptr);
        EXPECT_FALSE(bOk);
        EXPECT_EQ(xHost.frames, 5);
        EXPECT_EQ(xHost.gameFrames, 0);
        EXPECT_EQ(iFollowed, 5);
        EXPECT_EQ(iFollowedOutsideModal, 0);
        EXPECT_TRUE(GetUIManager().GetModalStack().empty());
        EXPECT_FALSE(GetUIManager().IsInModal());
    }
}

}  // namespace
}  // namespace VZR
