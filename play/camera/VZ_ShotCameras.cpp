/*
 * Maps a chosen camera id to a shared state object and a caption id, with ResolveId needed ahead
 * of StateForId because the latter makes no draw and treats id 6 as the ball camera.
 */
#include "play/camera/VZ_ShotCameras.h"

#include "foundation/VZ_Random.h"
#include "play/camera/VZCameraStatesBall.h"
#include "play/camera/VZCameraStatesFixed.h"
#include "play/camera/VZCameraStatesFollow.h"
#include "play/camera/VZCameraStatesTV.h"

namespace VZR::VZ_ShotCameras {

int ResolveId(int iChosen)
{
    if (iChosen != kRandom) return iChosen;
    int iId = kRandom;
    // The factor 13.99 keeps the whole part at 13 or less even for a draw of 32767. A draw of
    // 16383 gives 6.99, so id 6, which is rejected and drawn again.
    while (iId == kFixed || iId == kRandom)
        iId = static_cast<int>(static_cast<float>(RandomNext()) / 32767.0f * 13.99f);
    return iId;
}

VZCameraStateBase* StateForId(int iId)
{
    switch (iId) {
    case 1:
        return &VZCameraStateReverseBall::Instance();
    case 2:
        return &VZCameraStateChaseBallCam::Instance();
    case 3:
        return &VZCameraStateTVStylePin::Instance();
    case 4:
        return &VZCameraStateTVStyleDest::Instance();
    case 5:
        return &VZCameraStateFixed::Instance();
    case 7:
        return &VZCameraStateSnapToLie::Instance();
    case 8:
        return &VZCameraStateFollowShot::Instance();
    case 9:
        return &VZCameraStateFixedToLie::Instance();
    case 10:
        return &VZCameraStateFixedToLieTracking::Instance();
    case 11:
        return &VZCameraStateBallCamCloseUp::Instance();
    case 12:
        return &VZCameraStateReverseBallCloseUp::Instance();
    case 13:
        return &VZCameraStateHoleCam::Instance();
    default:
        return &VZCameraStateBallCam::Instance();
    }
}

DWORD CaptionTextId(int iId)
{
    // Indexed by camera id, so the order matters although the numbers do not rise steadily: id 7
    // reads 1000721 and id 8 reads 1000542.
    static const DWORD kTexts[kCount] = {1000536, 1000537, 1000538, 1000539, 1000540, 1000541, 1000545,
                                         1000721, 1000542, 1000543, 1000544, 1001309, 1001310, 1001311};
    return iId >= 0 && iId < kCount ? kTexts[iId] : 0;
}

}  // namespace VZR::VZ_ShotCameras
