// The game program's entry point: the embedded resources first (the language tables are looked
// up among them), then the one application object and the program entry.
#include <memory>
#include <string>

#include "app/VZ_ProgramEntry.h"
#include "app/Zorvik2GameApplication.h"
#include "resources/VZEmbeddedResources.h"

int main(int argc, char** argv)
{
    VZR::RegisterEmbeddedResources();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    const auto app = std::make_unique<VZR::Zorvik2GameApplication>();
    return VZR::WinMain(*app, commandLine.c_str());
}
