// Test support of the application's in-process tests (test binaries only): the application
// started headless in a working folder of the test's own, with its settings store in that
// folder, and shut down again. One application at a time per process.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "resources/VZEmbeddedResources.h"

namespace VZR::AppTest {

// Made in the folder (which becomes the current folder) and initialised; started tells whether
// start-up succeeded. English is stored as the chosen language, so start-up does not wait for
// the first run's language choice.
inline std::unique_ptr<Zorvik2GameApplication> StartApplication(const std::string& folder, bool& started)
{
    started = false;
    if (::chdir(folder.c_str()) != 0) return nullptr;
    ::setenv("VZ_HEADLESS", "1", 1);
    ::setenv("VZ_CONFIG_DIR", (folder + "/config").c_str(), 1);
    WriteLanguageIndex(0);
    RegisterEmbeddedResources();
    auto app = std::make_unique<Zorvik2GameApplication>();
    app->SetWorkingFolder(Platform::ToUtf16(folder).c_str());
    SetWorkingFolderPath(app->GetWorkingFolder());
    started = app->VInitialise();
    return app;
}

inline void StopApplication(std::unique_ptr<Zorvik2GameApplication>& app)
{
    if (app) app->VShutdown();
    app.reset();
}

} // namespace VZR::AppTest
