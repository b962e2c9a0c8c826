// VZTreeContent: the game's shipped trees. Each tree is a description (VZTreeDescription), its
// painted bark, leaf and frond textures, and a billboard atlas drawn from the grown tree by the
// game's own tree engine on a headless device, one image per 360-degree direction. Each is
// packed as a tree archive NAME.VZM (first entry NAME.SPT, then its textures) in which the tree
// engine finds the tree and its maps.
//
// Main thread; the atlas needs the headless device (EGL) and the tree effect's source folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/treekit/VZTreeDescription.h"

namespace VZR::VZTreeContent {

struct TreeSpec {
    std::string strName;  // archive and description name, e.g. "OAK"
    VZTreeDescription xDescription;
    float afBarkTint[3];
    int iLeafStyle;  // VZTreeTextures::LeafStyle, or -1 for none
    bool bFronds;
};

// The effect sources of a folder packed as scratch/Effects.QXV, and scratch made the data root
// so that effects load from it (the tools that draw with the game's effects share it).
bool PackEffects(const std::filesystem::path& effects, const std::filesystem::path& scratch);

// The shipped trees: oak, birch, pine, palm and a bush.
std::vector<TreeSpec> ShippedTrees();

// Writes NAME.SPT and its textures into strScratch, draws each tree's billboard atlas, and packs
// strOutput/NAME.VZM for each tree. strEffects is the folder of the effect sources. False with a
// message on stderr when anything fails (no device, a file that cannot be written).
bool MakeTrees(const std::string& strOutput, const std::string& strEffects, const std::string& strScratch);

}  // namespace VZR::VZTreeContent
