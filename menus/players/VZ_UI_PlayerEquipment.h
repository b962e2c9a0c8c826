// VZ_UI_PlayerEquipment: the player editor's equipment page: the fourteen clubs of the bag
// (the putter's button fixed), the chipping club (a right click on a bagged club), the ball's
// colour and its three logos, with the ball turning in a small preview. The bag never holds
// more than fourteen clubs, and the page goes on only with exactly fourteen.
//
// Built and deleted by the editor's state; deleting commits the bag (sorted, empty slots 19)
// and the chipping club. Colour and logos go into the profile as soon as they are chosen.
// Main thread only.
#pragma once

#include <memory>

#include "menus/players/VZ_PlayerPage.h"

namespace VZR {

class VZ_GolfBall;
class VZ_Model;
class VZ_Texture;
class VZ_UI_StickyButton;

class VZ_UI_PlayerEquipment : public VZ_PlayerPage {
public:
    static constexpr int kClubs = 19;
    static constexpr int kBagSize = 14;
    static constexpr int kEmptySlot = 19;
    static constexpr int kPutter = 16;
    // Where the chipping club falls back to when it leaves the bag.
    static constexpr int kChippingOrder[kClubs] = {15, 14, 18, 17, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 16};

    VZ_UI_PlayerEquipment(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit);
    ~VZ_UI_PlayerEquipment() override;

    int VValidate() override;
    void VDrawContents(int active, int layer) override;

    // What a click on a club's button does after the button's own toggle (code 0 left, 1 right).
    void OnClubButton(int code, int club);
    void EnsureChippingClub();
    void CommitBag();
    // The chooser on "BallLogos" for side 0 front, 1 back, 2 top.
    void OnChooseLogo(int side);
    void OnChangeColour();
    // A bare logo name under "BallLogos" for that side (a path keeps only its file name).
    void SetLogo(int side, const WCHAR* name);
    void SetColour(DWORD colour);

    int CountClubs() const;
    int GetChippingClub() const { return m_iChippingClub; }
    int IsInBag(int club) const { return club >= 0 && club < kClubs ? m_aiClubs[club] : 0; }
    VZ_UI_StickyButton* GetClubButton(int club) const { return m_apxButtons[club]; }
    int GetSpinMode() const { return m_iSpinMode; }

private:
    static int OnClub(int code, void* page, int club);
    static int OnButton(int code, void* page, int argument);
    void PaintBall();
    void DrawPreviewBall(float x, float y, float w, float h, int layer);

    int m_aiClubs[kClubs] = {};
    VZ_UI_StickyButton* m_apxButtons[kClubs] = {};
    int m_iChippingClub = 15;
    std::unique_ptr<VZ_GolfBall> m_pxBall;
    VZ_Model* m_pxBallModel = nullptr;  // one reference
    float m_fSpinAngle = 0.0f;
    int m_iSpinMode = 0;
};

}  // namespace VZR
