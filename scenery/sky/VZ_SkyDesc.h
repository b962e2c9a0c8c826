// VZ_SkyDesc: what the sky loads and draws, filled at start-up and copied by VZ_Sky::Initialise.
// Names are members of the packed archive; the name pointers point at static strings. Plain
// value; main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

struct VZ_SkyDesc {
    WCHAR szArchivePath[MAX_PATH];  // "%s\Sky.QXV" under the data root at start-up
    const WCHAR* pszModel;
    const WCHAR* pszSunTexture;
    const WCHAR* apszFlareTextures[4];
    const WCHAR* pszGlareTexture;
    INT iDome;         // draw the dome
    INT iClouds;       // draw the cloud layer (the dome model is loaded for either)
    INT iSun;          // sun sprite, flares and glare
    INT iOcclusion;    // measure the sun with occlusion queries; flares only with it
    INT iTime;         // the time of day runs with the game clock
    float fFlareBase;  // flare strength without occlusion queries

    // Every default; the archive path is cleared.
    void SetDefaults();
};

}  // namespace VZR
