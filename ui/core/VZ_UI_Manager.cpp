#include "ui/core/VZ_UI_Manager.h"

#include <algorithm>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Mouse.h"
#include "platform/VZPlatformMessageBox.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Item.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {

namespace {

constexpr int kScreenshotKey = 0x41;  // F7

}  // namespace

VZ_UI_Manager& GetUIManager()
{
    static VZ_UI_Manager manager;
    return manager;
}

int VZ_UI_Manager::DialogLayer(size_t p)
{
    return kDialogLayers[std::min<size_t>(p, 5)];
}

void VZ_UI_Manager::Initialise(VZ_Texture* skinTexture)
{
    SetSkinTexture(skinTexture);
    m_iUIFont = VZ_Rendering::GetDefaultFont();
}

void VZ_UI_Manager::Clear()
{
    ReleaseSkinTexture();
    std::vector<VZ_UI_Item*> items;
    items.swap(m_apxItems);
    // The popup is one of the items: its pointer must not outlive it.
    if (std::find(items.begin(), items.end(), m_pxPopup) != items.end()) m_pxPopup = nullptr;
    for (VZ_UI_Item* item : items) delete item;
}

void VZ_UI_Manager::AddItem(VZ_UI_Item* item)
{
    m_apxItems.push_back(item);
}
void VZ_UI_Manager::Push(VZ_UI_Item* dialog)
{
    m_apxModalStack.insert(m_apxModalStack.begin(), dialog);
}

void VZ_UI_Manager::Remove(VZ_UI_Item* item)
{
    std::erase(m_apxModalStack, item);
    std::erase(m_apxItems, item);
}

bool VZ_UI_Manager::IsGameBlocked() const
{
    const VZ_UI_Item* top = GetTopDialog();
    return top != nullptr && top->BlocksGame();
}

int VZ_UI_Manager::RunModal(VZ_UI_Item* dialog, const std::function<void()>& eachFrame)
{
    if (m_apxModalStack.empty()) return 0;
    // Without the program's frames nothing could ever close the dialog: the loop would never end.
    if (!IsUIHostInstalled()) {
        LogMessage(u"Modal dialog without a frame loop: not run\n");
        return 0;
    }
    // A depth, not a flag: an inner loop that ends must not let the game run under the outer.
    ++m_iModalDepth;
    // A run limited to a number of frames has nobody to answer: the dialog answers itself (as
    // dismissed) once it has had as many frames as the whole run may, so a box shown before the
    // run's own count starts (at start-up) cannot hold it for ever.
    const int unattended = Platform::UnattendedFrameLimit();
    for (int frames = 1; ModalFrame(dialog) != 0; ++frames) {
        if (eachFrame) eachFrame();
        if (unattended > 0 && frames >= unattended) {
            LogMessage(u"Modal dialog unanswered after %d frames of a limited run: dismissed\n", frames);
            Remove(dialog);
            break;
        }
    }
    --m_iModalDepth;
    return 0;
}

int VZ_UI_Manager::ModalFrame(VZ_UI_Item* dialog)
{
    if (m_apxModalStack.empty()) return 0;
    IVZ_UI_Host& host = GetUIHost();
    host.VPumpMessages();
    host.VRunInputUpdate();
    host.VRunFrame();
    if (host.VIsEnding()) return 0;
    const VZ_Keyboard& keyboard = GetKeyboard();
    if (keyboard.WasKeyDown(kScreenshotKey) && !keyboard.IsKeyDown(kScreenshotKey)) host.VSaveScreenshot();
    if (m_apxModalStack.empty()) return 0;
    return m_apxModalStack.front() == dialog ? 1 : 0;
}

int VZ_UI_Manager::ProgressFrame(VZ_UI_Item* dialog)
{
    ++m_iModalDepth;
    ++m_iProgressDepth;
    const int shown = ModalFrame(dialog);
    --m_iProgressDepth;
    --m_iModalDepth;
    return shown;
}

int VZ_UI_Manager::Update()
{
    // Copies: an item may add or remove items while it runs.
    const std::vector<VZ_UI_Item*> items = m_apxItems;
    for (VZ_UI_Item* item : items) item->VTick();
    const std::vector<VZ_UI_Item*> dialogs = m_apxModalStack;
    for (VZ_UI_Item* dialog : dialogs) dialog->VTick();
    if (m_pxPopup != nullptr) m_pxPopup->VTick();

    if (!m_apxModalStack.empty()) {
        m_apxModalStack.front()->VUpdate();
        return 1;
    }
    if (m_pxPopup != nullptr) {
        m_pxPopup->VUpdate();
        return 1;
    }
    for (VZ_UI_Item* item : items) {
        if (std::find(m_apxItems.begin(), m_apxItems.end(), item) == m_apxItems.end()) continue;
        if (item->VUpdate() != 0) return 1;
    }
    return 0;
}

void VZ_UI_Manager::HandleKeys()
{
    if (!m_apxModalStack.empty()) {
        m_apxModalStack.front()->VHandleKeys();
        return;
    }
    if (m_pxPopup != nullptr) {
        m_pxPopup->VHandleKeys();
        return;
    }
    const std::vector<VZ_UI_Item*> items = m_apxItems;
    for (VZ_UI_Item* item : items)
        if (item->VHandleKeys() != 0) return;
}

void VZ_UI_Manager::Draw()
{
    const int active = m_apxModalStack.empty() && m_pxPopup == nullptr ? 1 : 0;
    for (VZ_UI_Item* item : m_apxItems) item->VDraw(active != 0 || item == m_pxPopup ? 1 : 0, kTopLevelLayer);
    size_t p = 0;
    const size_t count = m_apxModalStack.size();
    for (auto it = m_apxModalStack.rbegin(); it != m_apxModalStack.rend(); ++it) {
        VZ_UI_Item* dialog = *it;
        const int layer = DialogLayer(p);
        // With seven or more dialogs the position stops at the sixth and no dialog is tinted.
        const bool visible = (dialog->state & VZ_UI_Item::kVisible) != 0;
        const bool noTint = (dialog->state & VZ_UI_Item::kNoTint) != 0;
        if (p + 1 == count && m_bTintEnabled && visible && !noTint) {
            if (GetUISkinHooks().VDrawUIModalBackdrop(layer + 8) == 0) DrawTint(layer + 8);
        }
        dialog->VDraw(dialog == m_apxModalStack.front() ? 1 : 0, layer);
        if (p != 5) ++p;
    }
}

void VZ_UI_Manager::DrawTint(int layer)
{
    DrawUISolid(0.0f, 0.0f, UI::ScreenWidth(), UI::ScreenHeight(), kTintColour, layer);
}

void VZ_UI_Manager::VOnMouseMove(int x, int y)
{
    // The free cursor meets a press or release (the left button's first) where it was made: a
    // slow frame can take the moves after it, which would carry the cursor off a button before
    // the press is seen. The next frame takes it on to (x, y). A captured mouse counts every
    // move from the centre.
    const VZ_Mouse& xMouse = GetMouse();
    if (GetUICursor().uiCursorMode == 1 && x == xMouse.GetX() && y == xMouse.GetY()) {
        x = xMouse.GetButtonChangeX();
        y = xMouse.GetButtonChangeY();
    }
    OnMouseMove(x, y);
}

void VZ_UI_Manager::VUpdate()
{
    if (Update() != 0) GetMouse().SetInterfaceHoldsMouse(true);
}

}  // namespace VZR
