// VZ_StandardEffectFiles: which of the five standard effects the rendering module loads at
// initialisation, and from which member of the effects archive. Plain value.
#pragma once

#include "VZTypes.h"

namespace VZR {

// The effect files of the five: an enabled flag and a file name each, in the order objects,
// sky, water, rain, lines; all enabled with "Objects.FX", "Sky.FX", "Water.FX", "Rain.FX" and
// "Lines.FX" by default.
struct VZ_StandardEffectFiles {
    struct Entry {
        BOOL bEnabled;
        WCHAR szFile[MAX_PATH];
    };
    enum { kObjects, kSky, kWater, kRain, kLines, kCount };
    Entry axEntries[kCount];

    VZ_StandardEffectFiles();
};

}  // namespace VZR
