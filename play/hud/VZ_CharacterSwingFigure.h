// VZ_CharacterSwingFigure: the shot meter's view of a golfer's figure on screen (VZ_Character):
// its swing sampled from the golfer animation table, the swing animation under the meter's
// time control, the figure's placement at the ball, and the mouse over it (the round's camera
// ray). The round makes one for the current golfer's character and hands it out through
// VZ_HUDRound::GetFigure.
//
// Borrows the character, its golfer record and the round; main thread.
#pragma once

#include "play/hud/VZ_SwingFigure.h"

namespace VZR {

class VZ_Character;
class VZ_Golfer;
class VZ_HUDRound;

class VZ_CharacterSwingFigure : public VZ_SwingFigure {
public:
    VZ_CharacterSwingFigure(VZ_Character& character, const VZ_Golfer& golfer, const VZ_HUDRound& round)
        : m_xCharacter(character), m_xGolfer(golfer), m_xRound(round)
    {
    }

    bool VSampleSwing(int animation, int clubKind, VZ_SwingSamples* out) override;
    VZ_SwingEvents VGetEvents(int animation) const override;
    void VStartSwing(int animation) override;
    bool VIsPlaying(int animation) const override;
    float VGetAnimationTime() const override;
    void VSetAnimationTime(float time, float crossFade) override;
    void VQueueSwingEnd(int animation) override;
    void VPlayAddressLoop() override;
    bool VIsMouseOver() const override;
    bool VIsHidden() const override;
    VZ_Vector3 VGetRootPosition() const override;
    float VGetYaw() const override;
    bool VIsLeftHanded() const override;
    void VPlayAddress() override;
    bool VGetAddressRoot(VZ_Vector3* out) const override;
    VZ_Vector3 VGetPosition() const override;
    void VPlaceAt(const VZ_Vector3& position, float yaw, bool snap, bool stop) override;
    void VSetClubKind(int kind) override;
    bool VHitByRay(const VZ_Vector3& origin, const VZ_Vector3& direction) const override;

    // Whether this is the figure of that character.
    bool Shows(const VZ_Character& character) const { return &m_xCharacter == &character; }
    // The table row an animation of the meter stands for (kMouseSwing: the held club's
    // swing-part-one).
    int Resolve(int animation) const;

private:
    int Club() const;
    bool InBunker() const;

    VZ_Character& m_xCharacter;
    const VZ_Golfer& m_xGolfer;
    const VZ_HUDRound& m_xRound;
};

}  // namespace VZR
