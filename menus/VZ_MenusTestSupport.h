// Test support of the menus' tests (test binaries only): the UI on the headless device with the
// game's look and the program's own language tables, the generated interface pictures and
// background archives, a front-end host whose music position, launcher and quit the tests
// set and watch, and a UI host that answers every modal dialog as it opens (recording its
// text). Main thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/VZ_Language.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "platform/VZPlatformText.h"
#include "resources/VZEmbeddedResources.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"

namespace VZR {
class VZ_Course2;
}

namespace VZR::MenusTest {

inline std::u16string ContentPath(const char* path)
{
    return Platform::ToUtf16(std::string(path));
}

class TestFrontEndHost : public IVZ_FrontEndHost {
public:
    const WCHAR* VGetDataRoot() override { return dataRoot.c_str(); }
    const WCHAR* VGetInterfaceFolder() override { return interfaceFolder.c_str(); }
    bool VIsLauncherConnected() override { return connected; }
    bool VIsUpdateAvailable() override { return updateFound; }
    bool VStartLauncher(const WCHAR* path) override
    {
        launched.emplace_back(path);
        return launcherStarts;
    }
    void VPostQuit() override { ++quits; }
    void VSetStatusFlags(DWORD bits, bool on) override { flags = on ? flags | bits : flags & ~bits; }
    bool VSetActiveCameraFieldOfView(float radians) override
    {
        cameraFieldOfView = radians;
        return true;
    }
    float VGetMusicPosition() override { return musicPosition; }
    void VPlayLoadingMusic() override { ++loadingMusic; }
    bool VOpenEditor() override
    {
        ++editorOpens;
        return true;
    }
    VZ_Course2* VGetCourse() override { return course; }
    bool VGetLauncherPlayerName(WCHAR* name, int capacity) override { return Copy(playerName, name, capacity); }
    bool VGetLauncherAccountName(WCHAR* name, int capacity) override { return Copy(accountName, name, capacity); }
    bool Copy(const std::u16string& from, WCHAR* to, int capacity) const
    {
        if (!connected || from.empty()) return false;
        Platform::WideCopy(to, size_t(capacity), from.c_str());
        return true;
    }

    std::u16string dataRoot, interfaceFolder;
    bool connected = false, updateFound = false, launcherStarts = false;
    std::vector<std::u16string> launched;
    int quits = 0;
    int editorOpens = 0;
    DWORD flags = 0;
    float cameraFieldOfView = -1.0f;
    float musicPosition = -1.0f;
    int loadingMusic = 0;
    VZ_Course2* course = nullptr;
    std::u16string playerName, accountName;  // the launcher's, while connected
};

// Answers each modal dialog in the frame it first runs: OK (Yes) or Cancel (No), recording the
// message box texts it saw.
class AnsweringHost : public IVZ_UI_Host {
public:
    void VRunInputUpdate() override
    {
        auto* dialog = dynamic_cast<VZ_UI_DlgOkCancel*>(GetUIManager().GetTopDialog());
        if (dialog == nullptr) return;
        if (auto* box = dynamic_cast<VZ_UI_MessageBox*>(dialog)) texts.emplace_back(box->GetText());
        if (beforeAnswer) beforeAnswer(*dialog);
        if (answerYes) dialog->VOnOk();
        else dialog->VOnCancel();
    }
    bool answerYes = false;
    std::vector<std::u16string> texts;
    std::function<void(VZ_UI_DlgOkCancel&)> beforeAnswer;
};

class MenusFixture : public UITest::UIFixture {
protected:
    void SetUpMenus(UINT width = 1024, UINT height = 768)
    {
        SetUpUI({width, height, true, true});
        if (real == nullptr) return;
        // The program's own texts in place of the toolkit's few.
        GetLanguage().FreeTables();
        RegisterEmbeddedResources();
        std::vector<int> allowed;
        ASSERT_TRUE(LoadLanguageSettings(allowed));
#ifdef VZ_GAME_DIR
        host.dataRoot = ContentPath((std::string(VZ_GAME_DIR) + "/Sys").c_str());
        host.interfaceFolder = ContentPath((std::string(VZ_GAME_DIR) + "/Sys/Interface").c_str());
#endif
        machine.SetHost(&host);
        SetUIHost(&answers);
    }

    void TearDown() override
    {
        machine.Shutdown();
        SetUIHost(nullptr);
        UITest::UIFixture::TearDown();
    }

    // The UI manager's screens alone (they cover the screen: no backdrop under them), saved as
    // build/frames/ui_NAME.png for eyes.
    std::string SaveFrame(const char* name)
    {
        return DrawAndSave(name, false);
    }

    TestFrontEndHost host;
    AnsweringHost answers;
    Zorvik2GameStateMachine machine;
};

}  // namespace VZR::MenusTest
