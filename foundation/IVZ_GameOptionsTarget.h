// The parts of the program that take the user's options, as ApplyGameOptions hands them over
// in its fixed order. The application implements this over the effect framework, the scenery,
// the shadow maps, the sound manager and music player, the user interface, the texture
// manager, the editor's height layer and the camera, all of which sit above the foundation.
//
// Called on the main thread.
#pragma once

namespace VZR {

class IVZ_GameOptionsTarget {
public:
    virtual ~IVZ_GameOptionsTarget() = default;

    // The effect framework's shader model (0 to 2); returns the level in effect afterwards.
    virtual int VSetShaderModel(int iLevel) = 0;
    // The grass detail from the grass draw distance option (0 to 1).
    virtual void VSetGrassDrawDistance(float fOption) = 0;
    // The program-wide object draw distance in metres; the target keeps its square as well.
    virtual void VSetDrawDistance(float fDistance) = 0;
    // The view distance of the entity quadtree's reflection passes, metres.
    virtual void VSetReflectionDrawDistance(float fDistance) = 0;
    // The tree engine's level-of-detail distance, metres.
    virtual void VSetTreeLodDistance(float fDistance) = 0;
    virtual void VSetShadowMapCount(int iCount) = 0;
    // Levels 0 to 1.
    virtual void VSetMusicVolume(float fLevel) = 0;
    virtual void VSetSoundVolume(float fLevel) = 0;
    virtual void VSet3DSound(bool bOn) = 0;
    virtual void VSetMouseSensitivity(float fSensitivity) = 0;
    virtual void VSetMaxTextureSize(int iTexels) = 0;
    // The tree engine's detail level (the option plus 1).
    virtual void VSetTreeDetailLevel(int iLevel) = 0;
    // Reloads every effect and, while a course is played, the vegetation detail boxes.
    virtual void VReloadEffects() = 0;
    // The editor's height layer detail (0 to 2000).
    virtual void VSetHeightLayerDetail(float fDetail) = 0;
    // The camera's field of view in radians, when a camera exists.
    virtual void VSetCameraFieldOfView(float fRadians) = 0;
};

}  // namespace VZR
