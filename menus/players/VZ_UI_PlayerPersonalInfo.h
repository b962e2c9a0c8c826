// VZ_UI_PlayerPersonalInfo: the player editor's first page: name, sex, handedness, skill
// balance, swing type, power guide, picture, and whether this is the default player. The name
// is trimmed when the user goes on and an empty one is refused. The first player ever made is
// the default player (the tick is set and locked); so is the default player being edited.
//
// Built and deleted by the editor's state; deleting commits the page into the edited profile.
// Main thread only.
#pragma once

#include "menus/players/VZ_PlayerPage.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class VZ_UI_EditBox;
class VZ_UI_TickItem;

class VZ_UI_PlayerPersonalInfo : public VZ_PlayerPage {
public:
    static constexpr int kNameCapacity = 16;

    // keepProfile 1: the profile already holds the player (editing, or back from page 1);
    // otherwise it is reset to the defaults first.
    VZ_UI_PlayerPersonalInfo(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit, int keepProfile);
    ~VZ_UI_PlayerPersonalInfo() override;

    void LoadFromProfile();
    int VValidate() override;
    void VDrawContents(int active, int layer) override;
    void VUpdateContents() override;
    // The texture chooser on "CreatePlayer"; the chosen picture becomes the profile's.
    void LoadImage();
    // The picture file becomes the profile's picture; false (picture kept) when it is refused.
    bool SetPicture(const WCHAR* path);

    const WCHAR* GetName() const { return m_szName; }
    int GetSwingType() const;
    VZ_UI_TickItem* GetDefaultTick() const { return m_pxDefaultTick; }
    VZ_UI_TickItem* GetPowerGuideTick() const { return m_pxPowerGuideTick; }
    VZ_UI_EditBox* GetNameBox() const { return m_pxNameBox; }

private:
    static int OnSex(int code, void* page, int index);
    static int OnHand(int code, void* page, int index);
    static int OnSwing(int code, void* page, int index);
    static int OnLoadImage(int code, void* page, int);
    void Commit();

    WCHAR m_szName[kNameCapacity] = {};
    int m_aiSex[2] = {};
    int m_aiHand[2] = {};
    int m_aiSwing[4] = {};
    VZ_UI_SliderValue m_xSkill{0.0f, 1.0f, 0.5f, 0.1f, 0.2f};
    int m_iPowerGuide = 0;
    VZ_UI_TickItem* m_pxDefaultTick = nullptr;
    VZ_UI_TickItem* m_pxPowerGuideTick = nullptr;
    VZ_UI_EditBox* m_pxNameBox = nullptr;
};

}  // namespace VZR
