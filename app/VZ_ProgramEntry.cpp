#include "app/VZ_ProgramEntry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PortalLink.h"
#include "platform/VZPlatformMessageBox.h"
#include "platform/VZPlatformNamedMutex.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

constexpr const WCHAR* kInstanceName = u"Glenvarra 2011";
constexpr const WCHAR* kProgramFileName = u"Glenvarra2011.exe";

}  // namespace

int ReadFrameLimit(const char* value)
{
    if (value == nullptr || *value == '\0') return 0;
    // Digits only: strtol alone would take leading blanks and signs.
    for (const char* c = value; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return -1;
    errno = 0;
    char* end = nullptr;
    const long frames = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0' || frames <= 0 || frames > 0x7fffffffL) return -1;
    return static_cast<int>(frames);
}

bool ReadScriptSeed(const char* value, uint32_t* seed)
{
    if (value == nullptr || *value == '\0' || std::strlen(value) > 10) return false;
    uint64_t number = 0;
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(*c - '0');
    }
    if (number > 0xffffffffull) return false;
    *seed = static_cast<uint32_t>(number);
    return true;
}

bool ReadResumeName(const char* value, std::u16string* name)
{
    if (value == nullptr || *value == '\0') return false;
    const std::string text(value);
    // A name in the saved-games folder, never a way out of it.
    if (text.find_first_of("/\\:") != std::string::npos || text == "." || text == "..") return false;
    *name = Platform::ToUtf16(text);
    if (text.find('.') == std::string::npos) *name += u".VZS";
    return true;
}

int WinMain(Zorvik2GameApplication& app, const char* commandLine)
{
    const char* maxFrames = std::getenv("VZ_MAX_FRAMES");
    if (ReadFrameLimit(maxFrames) < 0) {
        std::fprintf(stderr, "VZ_MAX_FRAMES must be a positive whole number of frames, not \"%s\".\n", maxFrames);
        return kExitBadSetting;
    }
    // The developer's and tests' round: custom play with this set-up instead of the menus.
    if (const char* customPlay = std::getenv("VZ_CUSTOM_PLAY")) {
        VZ_CustomPlaySetting setting;
        std::string error;
        if (!ReadCustomPlaySetting(customPlay, &setting, &error)) {
            std::fprintf(stderr, "%s.\n", error.c_str());
            return kExitBadSetting;
        }
        app.SetCustomPlay(setting);
    }
    if (const char* scriptSeed = std::getenv("VZ_SCRIPT_SEED")) {
        uint32_t seed = 0;
        if (!ReadScriptSeed(scriptSeed, &seed)) {
            std::fprintf(stderr, "VZ_SCRIPT_SEED must be a whole number from 0 to 4294967295, not \"%s\".\n",
                         scriptSeed);
            return kExitBadSetting;
        }
        app.SetScriptedRun(seed);
    }
    if (const char* resume = std::getenv("VZ_RESUME")) {
        std::u16string name;
        if (!ReadResumeName(resume, &name)) {
            std::fprintf(stderr, "VZ_RESUME must name a saved game of the saved-games folder, not \"%s\".\n", resume);
            return kExitBadSetting;
        }
        app.SetResumeGame(name);
    }
    ReadTotalMemory();
    const std::u16string currentFolder = Platform::GetCurrentFolder();
    app.SetWorkingFolder(currentFolder.c_str());
    SetWorkingFolderPath(app.GetWorkingFolder());
    app.SetCommandLine(commandLine);

    if (!StartSingleInstance()) return kExitAlreadyRunning;
    char header[128];
    std::snprintf(header, sizeof header, "Exe Build: %s - %s\n", __DATE__, __TIME__);
    OpenLogFile(Platform::ToUtf16(header).c_str(), app.GetWorkingFolder());
    LogMessage(u"App Started\n\n");
    WarnIfSettingsCannotBeSaved();
    AttachToLauncher();

    const int exitCode = RunApplication(app);
    GetPortalLink().Detach();
    return exitCode;
}

bool StartSingleInstance()
{
    VZ_PortalLink& link = GetPortalLink();
    if (link.CreateInstanceMutex(kInstanceName)) return true;
    std::u16string text = link.GetStatus() == VZ_PortalLink::kStatusAlreadyRunning
                              ? u"Error: Application already running"
                              : u"Error: Application failed to start (0x00000001)";
    // The runtime folder can be spoilt by another user (the fallback lies in /tmp): say which
    // folder and what is wrong with it, so the player can mend it.
    const std::string problem = Platform::GetRuntimeFolderProblem();
    if (link.GetStatus() != VZ_PortalLink::kStatusAlreadyRunning && !problem.empty())
        text += u"\n" + Platform::ToUtf16(problem);
    Platform::ShowMessageBox(kProgramFileName, text.c_str(), Platform::MessageBoxIcon::Error);
    return false;
}

void AttachToLauncher()
{
    GetPortalLink().Attach(kProgramFileName);
}

void WarnIfSettingsCannotBeSaved()
{
    const std::string folder = Platform::GetRegistryFolder();
    if (Platform::CanWriteRegistryFolder()) return;
    const std::u16string line = u"Warning: settings will not be saved: the settings folder " +
                                Platform::ToUtf16(folder) + u" cannot be written\n";
    // The log's lines reach the terminal as well.
    LogMessage(u"%s", line.c_str());
}

int RunApplication(Zorvik2GameApplication& app)
{
    const int frameLimit = ReadFrameLimit(std::getenv("VZ_MAX_FRAMES"));
    // A question at start-up waits no longer than the run may last.
    app.SetStartupQuestionFrames(frameLimit);
    if (!app.VInitialise()) {
        const std::u16string error = app.GetStartupError();
        app.VShutdown();
        // An empty text: the failing step has already shown its own message.
        if (!error.empty()) Platform::ShowMessageBox(kProgramFileName, error.c_str(), Platform::MessageBoxIcon::Error);
        return kExitStartupFailed;
    }
    if (frameLimit > 0) app.LimitFrames(frameLimit);
    // VZ_EDITOR opens the course editor at start-up: on the named editor course of the courses
    // folder, or on a new course when the value is empty.
    if (const char* editor = std::getenv("VZ_EDITOR")) app.OpenEditor(Platform::ToUtf16(editor).c_str());
    const int exitCode = app.Run();
    app.VShutdown();
    return exitCode;
}

}  // namespace VZR
