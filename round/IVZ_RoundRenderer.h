// What the application needs of the round controller outside the round's own frame: whether a
// round is under way (it gates the world part of the frame and of the clean screenshot) and the
// round's own steps, called by the application between the scenery's in the round world's one
// fixed order (the round's frame and the clean screenshot draw the same steps).
// The round controller implements it and registers itself with the application for as long as
// it exists (Zorvik2GameApplication::SetRound); nothing is owned through it.
//
// Thread: the main thread, inside a scene (BeginScene .. EndScene) for the draw steps.
#pragma once

namespace VZR {

class IVZ_RoundRenderer {
public:
    virtual ~IVZ_RoundRenderer() = default;

    // The round's active flag.
    virtual bool VIsRoundUnderWay() const = 0;
    // Drawn first, with or without a round under way.
    virtual void VRenderRoundOverlay() = 0;
    // Before the scene: what the camera sees this frame (entities, trees, reflecting water).
    virtual void VUpdateVisibleSets() {}
    // After the shadow maps, before the sky: each reflecting water surface draws its mirror.
    virtual void VRenderWaterReflections() {}
    // After the grass: the round's objects, then its markers.
    virtual void VRenderRoundObjects() = 0;
    virtual void VRenderMarkers() = 0;
    // After the course's trees: the balls' shadows (a stencil depth buffer only), the balls.
    virtual void VRenderBallShadows() {}
    virtual void VRenderGolfBalls() = 0;
    // After the post-processing: what fades in front of the ball, drawn last.
    virtual void VRenderSpeedTrees() = 0;
};

}  // namespace VZR
