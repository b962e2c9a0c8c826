// VZ_UI_PlayerCameras: the player editor's last page: the shot camera for normal shots and
// for putts (two columns of ticks over the fourteen cameras), and the loft of every club in
// the bag moved by half a degree at a time, at most one degree either way. Its next button
// finishes the editor, captioned "Create Player" or "Update Player".
//
// VZ_UI_PlusMinusButton is the small arrow button of the loft rows.
//
// Built and deleted by the editor's state; lofts go into the profile at once, the cameras when
// the page is deleted. Main thread only.
#pragma once

#include <string>

#include "menus/players/VZ_PlayerPage.h"

namespace VZR {

class VZ_UI_PlusMinusButton : public VZ_UI_Item {
public:
    enum Direction : int { kMinus = 0, kPlus = 1 };
    // The loft rows' buttons, both sides as fractions of the screen's height.
    static constexpr float kWidthOfH = 0.02f, kHeightOfH = 0.025f;

    VZ_UI_PlusMinusButton(float x, float y, float w, float h, int direction, VZ_UI_Callback callback, void* data);

    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VSetCallback(VZ_UI_Callback callback, void* data, int argument) override;

    int GetDirection() const { return m_iDirection; }

private:
    int m_iDirection;
    VZ_UI_ItemCallback m_xCallback;
};

class VZ_UI_PlayerCameras : public VZ_PlayerPage {
public:
    static constexpr int kCameraCount = 14;
    // The rows from the top, by camera id.
    static constexpr int kRowOrder[kCameraCount] = {4, 3, 0, 11, 2, 1, 12, 5, 8, 7, 9, 10, 13, 6};
    static constexpr float kLoftStep = 0.5f, kLoftLimit = 1.0f;

    VZ_UI_PlayerCameras(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit);
    ~VZ_UI_PlayerCameras() override;

    void VDrawContents(int active, int layer) override;

    static int OnLoftUp(int code, void* page, int club);
    static int OnLoftDown(int code, void* page, int club);

    int GetNormalCamera() const;
    int GetPuttCamera() const;
    // The loft shown for a club id: the table's loft plus the profile's adjustment.
    float ShownLoft(int club) const;

private:
    float Pitch() const;

    int m_aiNormal[kCameraCount] = {};
    int m_aiPutt[kCameraCount] = {};
};

// The club's long or short name from the club table ("" for an id outside 0..18).
std::u16string ClubName(int club, bool shortName);

}  // namespace VZR
