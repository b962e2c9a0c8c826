// vztree: makes the game's trees.
//
//   vztree content OUTPUT EFFECTS SCRATCH
//
// writes OUTPUT/NAME.VZM for every shipped tree: the tree description NAME.SPT, its painted
// textures and its billboard atlas, drawn by the tree engine with the effect sources of the
// folder EFFECTS on a headless device. SCRATCH holds the loose files on the way.
#include <cstdio>
#include <cstring>

#include "tools/vztree/VZTreeContent.h"

int main(int argc, char** argv)
{
    if (argc != 5 || std::strcmp(argv[1], "content") != 0) {
        std::fprintf(stderr, "usage: vztree content OUTPUT EFFECTS SCRATCH\n");
        return 2;
    }
    return VZR::VZTreeContent::MakeTrees(argv[2], argv[3], argv[4]) ? 0 : 1;
}
