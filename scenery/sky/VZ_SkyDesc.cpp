/*
 * Gives a sky description its stock model and texture names with every switch on, so a caller
 * needs to add only the archive path.
 */
#include "scenery/sky/VZ_SkyDesc.h"

namespace VZR {

void VZ_SkyDesc::SetDefaults()
{
    szArchivePath[0] = 0;
    pszModel = u"SKY.VZO";
    pszSunTexture = u"PLAYSUN.PNG";
    apszFlareTextures[0] = u"LENSF1.PNG";
    apszFlareTextures[1] = u"LENSF2.PNG";
    apszFlareTextures[2] = u"LENSF3.PNG";
    apszFlareTextures[3] = u"LENSF4.PNG";
    pszGlareTexture = u"SUNGLARE.PNG";
    iDome = 1;
    iClouds = 1;
    iSun = 1;
    iOcclusion = 1;
    iTime = 1;
    fFlareBase = 1.0f;
}

}  // namespace VZR
