// The game program's entry point: the crash trace first (a fatal signal prints where it struck),
// the embedded resources (the language tables are looked up among them), then the one
// application object and the program entry.
#include <memory>
#include <string>

#include "app/VZ_ProgramEntry.h"
#include "app/Zorvik2GameApplication.h"
#include "platform/VZPlatformCrashTrace.h"
#include "resources/VZEmbeddedResources.h"

int main(int argc, char** argv)
{
    VZR::Platform::InstallCrashTrace();
    VZR::RegisterEmbeddedResources();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    const auto app = std::make_unique<VZR::Zorvik2GameApplication>();
    return VZR::WinMain(*app, commandLine.c_str());
}
