// Test support of the application's in-process tests (test binaries only): the application
// started headless in a working folder of the test's own, with its settings store in that
// folder, and shut down again. One application at a time per process.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Rendering.h"
#include "resources/VZEmbeddedResources.h"

namespace VZR::AppTest {

// Made in the folder (which becomes the current folder), with the settings store ("config") and
// the user's data folder ("data") in it, and initialised; started tells whether
// start-up succeeded. English is stored as the chosen language, so start-up does not wait for
// the first run's language choice, unless languageChosen is false (fresh settings: the question
// is asked). beforeStart runs on the made application before its start-up (settings of the
// program entry).
inline std::unique_ptr<Zorvik2GameApplication>
StartApplication(const std::string& folder, bool& started,
                 const std::function<void(Zorvik2GameApplication&)>& beforeStart = {}, bool languageChosen = true)
{
    started = false;
    if (::chdir(folder.c_str()) != 0) return nullptr;
    ::setenv("VZ_HEADLESS", "1", 1);
    ::setenv("VZ_CONFIG_DIR", (folder + "/config").c_str(), 1);
    ::setenv("VZ_DATA_DIR", (folder + "/data").c_str(), 1);
    if (languageChosen) WriteLanguageIndex(0);
    RegisterEmbeddedResources();
    auto app = std::make_unique<Zorvik2GameApplication>();
    app->SetWorkingFolder(Platform::ToUtf16(folder).c_str());
    SetWorkingFolderPath(app->GetWorkingFolder());
    if (beforeStart) beforeStart(*app);
    started = app->VInitialise();
    return app;
}

// The folders under "Sys" that hold players and saved games (the game writes its own into the
// user's data folder, "data" of the test's folder; tests put fixtures here): always the
// scratch's own, never links into the content (a test's players must not reach the next test).
inline const std::vector<std::string>& OwnWritableFolders()
{
    static const std::vector<std::string> folders = {"Players", "Saved Games", "Replays"};
    return folders;
}

// Links every entry of the folder into the target folder, descending into the named folders
// (so that what the game writes there stays in the target); below those, the writable folders
// are made empty in the target instead of linked.
inline void LinkTree(const std::filesystem::path& from, const std::filesystem::path& to,
                     const std::vector<std::string>& descend, bool inside = false)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        bool deeper = false, own = false;
        for (const std::string& d : descend) deeper = deeper || d == name;
        if (inside)
            for (const std::string& d : OwnWritableFolders()) own = own || d == name;
        if (own) fs::create_directories(to / name);
        else if (deeper) LinkTree(entry.path(), to / name, {}, true);
        else fs::create_symlink(entry.path(), to / name);
    }
}

// A scratch folder (made into scratch) over the game's content, its "Sys" a real folder so that
// what the game writes (settings, saved games, screenshots) stays in the scratch, and the
// application started there.
inline std::unique_ptr<Zorvik2GameApplication> StartOverContent(const char* scratchName, const std::string& gameDir,
                                                                std::unique_ptr<TestSupport::ScopedTempFolder>& scratch,
                                                                std::string& folder, bool& started)
{
    started = false;
    scratch = std::make_unique<TestSupport::ScopedTempFolder>(scratchName);
    if (!scratch->IsMade()) return nullptr;
    folder = scratch->Path();
    LinkTree(gameDir, folder, {"Sys"});
    return StartApplication(folder, started);
}

// The presented frame (the front buffer) as a PNG in the frames folder.
inline bool SaveFrontBuffer(Zorvik2GameApplication& app, const std::string& name)
{
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    IDirect3DSurface9* shown = nullptr;
    if (app.GetDevice() == nullptr ||
        FAILED(app.GetDevice()->CreateOffscreenPlainSurface(screen.Width, screen.Height, D3DFMT_A8R8G8B8,
                                                            D3DPOOL_SYSTEMMEM, &shown, nullptr)))
        return false;
    const std::string frame = TestSupport::FramesFolder() + "/" + name;
    const bool saved =
        SUCCEEDED(app.GetDevice()->GetFrontBufferData(0, shown)) &&
        D3DXSaveSurfaceToFileW(Platform::ToUtf16(frame).c_str(), D3DXIFF_PNG, shown, nullptr, nullptr) == D3D_OK;
    shown->Release();
    return saved;
}

inline void StopApplication(std::unique_ptr<Zorvik2GameApplication>& app)
{
    if (app) app->VShutdown();
    app.reset();
}

}  // namespace VZR::AppTest
