// VZ_BaseMenuScreen: the base of every wizard page of the front end: a dialog over the whole
// screen with a background picture, the logo and the turning circle, a framed panel under a
// title tab, and three buttons (back, next, cancel) whose only effect is to record the page's
// result for the wizard state that owns the page (Zorvik2GameStateBaseMenuScreen reads it every
// frame). A family base per play mode (VZ_MenuScreenFamilies.h) gives its pages their title,
// background and cancel caption.
//
// Page classes draw their contents in VDrawContents, poll in VUpdateContents and refuse to go
// on in VValidate (a message box of their own, then 0). Their destructors commit the page's
// values before this base's runs.
//
// Owned by the wizard state that shows it (on the UI manager as a top-level item while shown).
// Sizes are pixels of the back buffer at construction. Main thread only.
#pragma once

#include "VZTypes.h"
#include "ui/widgets/VZ_UI_Dialog.h"

namespace VZR {

class VZ_Texture;
class VZ_UI_Button;

class VZ_BaseMenuScreen : public VZ_UI_Dialog {
public:
    enum Result : int { kNone = 0, kBack = 1, kNext = 2, kQuit = 3 };
    static constexpr uint32_t kScreenStyle = 0x140;
    static constexpr uint32_t kButtonStyle = 2;  // the skin draws the buttons
    static constexpr int kNoPage = 0x7fffffff;
    static constexpr int kNextText = 1000121;
    static constexpr int kBackText = 329;
    static constexpr int kCancelText = 120;
    static constexpr int kMainMenuText = 89;
    static constexpr DWORD kPanelColour = 0xd0c0c0c0u;
    static constexpr DWORD kTitleColour = 0xff000000u;
    // The logo, the circle and the family backgrounds: one level, the device's limit, no
    // average colour.
    static constexpr DWORD kPictureFlags = 18;

    // Reads the logo and the circle from the interface folder (a folder may be null: no
    // pictures).
    explicit VZ_BaseMenuScreen(const WCHAR* interfaceFolder);
    ~VZ_BaseMenuScreen() override;

    void VDraw(int active, int layer) override;
    int VUpdate() override;

    virtual void VDrawContents(int active, int layer) = 0;
    virtual void VUpdateContents() {}
    // Non-zero to go on; the page commits what the next page needs here.
    virtual int VValidate() { return 1; }

    VZ_UI_Button* GetBackButton() const { return m_pxBackButton; }
    VZ_UI_Button* GetNextButton() const { return m_pxNextButton; }
    VZ_UI_Button* GetCancelButton() const { return m_pxCancelButton; }
    VZ_Texture* GetBackground() const { return m_pxBackground; }
    VZ_Texture* GetLogo() const { return m_pxLogo; }
    VZ_Texture* GetCircle() const { return m_pxCircle; }

    int m_iTitleId = 0;
    int m_iResult = kNone;
    int m_iPageNumber = kNoPage;

protected:
    VZ_Texture* m_pxBackground = nullptr;  // one reference, or null
    VZ_Texture* m_pxLogo = nullptr;
    VZ_Texture* m_pxCircle = nullptr;
    VZ_UI_Button* m_pxBackButton = nullptr;  // children
    VZ_UI_Button* m_pxNextButton = nullptr;
    VZ_UI_Button* m_pxCancelButton = nullptr;

private:
    // Each button stores its result in the screen.
    static int OnButton(int code, void* screen, int result);
};

// The menus' textures from a folder, one reference each; an entry whose picture could not be
// decoded is given back at once, so null means "not shown".
VZ_Texture* GetMenuPicture(const WCHAR* name, const WCHAR* folder);
// An entry as GetMenuPicture gives it: given back (null) when its picture was not decoded.
VZ_Texture* ShownMenuPicture(VZ_Texture* entry);
VZ_Texture* GetMenuPictureFromArchive(const WCHAR* archive, const WCHAR* name);

}  // namespace VZR
