// Reads fuzzed bytes as a saved game (".VZS") the way resuming one reads it, as far as no course
// is loaded: the document, its game mode, the set-up (whose course is never found, or found with
// another identity), the golfers of its "Player" elements, the order of play and the hole to
// resume on.
#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "fuzz/VZFuzzScratch.h"
#include "gameplay/VZ_SavedGame.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("saved", ".VZS");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;
    TiXmlDocument document;
    if (!LoadSavedGameFile(ScratchPath().c_str(), &document)) return 0;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return 0;
    ReadSavedGameMode(root);
    VZ_BaseGameModeData setup;
    // A course that is never there, and one that is this very file (another identity).
    ReadTemplate(setup, root, [](const WCHAR*) { return std::u16string(); });
    ReadTemplate(setup, root, [](const WCHAR*) { return ScratchPath(); });
    HasSavedGolfer(root);
    for (const TiXmlElement* player = root->FirstChildElement("Player"); player;
         player = player->NextSiblingElement("Player"))
        if (auto golfer = VZ_Golfer::LoadXML(player)) setup.AddGolfer(std::move(golfer));
    ReadOrderOfPlay(root, setup);
    int hole = 0;
    ReadHoleToPlay(root, &hole);
    return 0;
}
