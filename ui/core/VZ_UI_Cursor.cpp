/*
 * Turns the cursor pictures into the Direct3D device's hardware cursor and tracks the position of
 * the UI cursor. Mouse positions enter through OnMouseMove. In mode 1 they become a fraction of
 * the screen, from which UpdateUICursor derives the pixel position and its delta; otherwise the
 * system cursor is put back to the client centre after each move, leaving the scaled deltas as the
 * result. EnterCapturedMouse and LeaveCapturedMouse switch between the two and save and restore
 * the position. All of this shares one state object, whose lastSystemX and lastSystemY are the
 * base of the next delta.
 */
#include "ui/core/VZ_UI_Cursor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {

namespace {

constexpr UINT kCursorSide = 32;

struct CursorImages {
    // Each row gives width, height and hot spot; its pixels stay null until LoadCursorImages
    // succeeds for it, and MakeHardwareCursor ignores a null picture.
    VZ_UI_CursorImage rows[VZ_UI_CursorState::kImageCount] = {
        {11, 18, 1, 1, nullptr}, {17, 17, 8, 8, nullptr}, {19, 19, 9, 9, nullptr}, {15, 15, 7, 7, nullptr},
        {15, 15, 7, 7, nullptr}, {9, 21, 4, 10, nullptr}, {21, 9, 10, 4, nullptr}, {13, 22, 6, 11, nullptr},
    };
    // Owns the memory that the pixels pointers in rows refer to, so resizing a vector means
    // refreshing its row's pointer.
    std::vector<uint32_t> pixels[VZ_UI_CursorState::kImageCount];
};

CursorImages& Images()
{
    static CursorImages images;
    return images;
}

// Level 0 of the texture into pixels when it is ARGB of exactly that size.
bool ReadTexturePixels(VZ_Texture* texture, UINT width, UINT height, std::vector<uint32_t>& pixels)
{
    IDirect3DTexture9* d3dTexture = texture != nullptr ? texture->GetTexture() : nullptr;
    if (d3dTexture == nullptr) return false;
    D3DSURFACE_DESC desc;
    if (FAILED(d3dTexture->GetLevelDesc(0, &desc)) || desc.Width != width || desc.Height != height ||
        desc.Format != D3DFMT_A8R8G8B8)
        return false;
    D3DLOCKED_RECT locked;
    if (FAILED(d3dTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return false;
    pixels.resize(static_cast<size_t>(width) * height);
    // Copied row by row because the locked pitch can be larger than width * 4 bytes.
    for (UINT y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width], static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch,
                    width * 4);
    d3dTexture->UnlockRect(0);
    return true;
}

// The centre of the client rectangle, halves rounded toward zero.
void ClientCentre(int& x, int& y)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    GetUIHost().VGetClientRect(left, top, right, bottom);
    x = left + (right - left) / 2;
    y = top + (bottom - top) / 2;
}

}  // namespace

VZ_UI_CursorState& GetUICursor()
{
    static VZ_UI_CursorState state;
    return state;
}

const VZ_UI_CursorImage& GetCursorImage(int n)
{
    // Out-of-range numbers give the nearest image: -1 gives the first, a number too large the
    // last.
    return Images().rows[std::clamp(n, 0, VZ_UI_CursorState::kImageCount - 1)];
}

int LoadCursorImages(VZ_TextureManager& textures, const WCHAR* archivePath)
{
    CursorImages& images = Images();
    int loaded = 0;
    for (int n = 0; n < VZ_UI_CursorState::kImageCount; ++n) {
        VZ_UI_CursorImage& row = images.rows[n];
        const std::u16string name = u"Cursor" + Platform::ToUtf16(std::to_string(n)) + u".png";
        VZ_Texture* texture = textures.GetFromArchive(
            archivePath, name.c_str(), VZ_TextureManager::kOneLevel | VZ_TextureManager::kNoAverageColour);
        if (ReadTexturePixels(texture, row.width, row.height, images.pixels[n])) {
            row.pixels = images.pixels[n].data();
            ++loaded;
        }
        // The pixels have been copied by now, so the reference is given back whether or not the
        // read succeeded, ahead of the purge below.
        if (texture != nullptr) ReleaseTextureRef(texture);
    }
    textures.PurgeUnreferenced();
    return loaded;
}

void InitialiseCursor()
{
    VZ_UI_CursorState& cursor = GetUICursor();
    // A new device has no cursor image yet, whatever image an earlier one showed.
    cursor.currentCursor = -1;
    SetCursorImage(0);
    cursor.uiFractionX = cursor.uiFractionY = 0.5f;
    cursor.uiDeltaX = cursor.uiDeltaY = 0.0f;
    cursor.scaledDeltaX = cursor.scaledDeltaY = 0.0f;
    UpdateUICursor();
    // UpdateUICursor has just measured the jump from the old position to the centre, which is no
    // mouse movement, so the deltas are cleared a second time.
    cursor.uiDeltaX = cursor.uiDeltaY = 0.0f;
    cursor.uiCursorMode = 1;
}

void SetCursorImage(int n)
{
    VZ_UI_CursorState& cursor = GetUICursor();
    // Asking again for the current image does nothing, which is why InitialiseCursor and
    // RestoreCursorImage change currentCursor before they call this.
    if (n == cursor.currentCursor) return;
    cursor.currentCursor = n;
    // An out-of-range number is remembered but leaves the device's cursor as it was.
    if (n < 0 || n >= VZ_UI_CursorState::kImageCount) return;
    const VZ_UI_CursorImage& image = GetCursorImage(n);
    MakeHardwareCursor(image.pixels, image.width, image.height, image.hotX, image.hotY);
    // While hidden, the new image still goes to the device, ready for ShowMouseCursor.
    if (cursor.hidden) return;
    if (IDirect3DDevice9* device = VZ_Rendering::GetDevice()) device->ShowCursor(TRUE);
}

void HideMouseCursor()
{
    GetUICursor().hidden = true;
    if (IDirect3DDevice9* device = VZ_Rendering::GetDevice()) device->ShowCursor(FALSE);
}

void ShowMouseCursor()
{
    GetUICursor().hidden = false;
    if (IDirect3DDevice9* device = VZ_Rendering::GetDevice()) device->ShowCursor(TRUE);
}

bool IsMouseCursorShown()
{
    return !GetUICursor().hidden;
}

void MakeHardwareCursor(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t hotX, uint32_t hotY)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (device == nullptr || pixels == nullptr) return;
    IDirect3DSurface9* surface = nullptr;
    // SetCursorProperties needs an A8R8G8B8 surface with power-of-two sides, so an 11 by 18
    // picture goes into the top left corner of a 32 by 32 surface.
    if (FAILED(device->CreateOffscreenPlainSurface(kCursorSide, kCursorSide, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface,
                                                   nullptr)))
        return;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(surface->LockRect(&locked, nullptr, 0))) {
        const UINT rows = std::min<UINT>(height, kCursorSide), columns = std::min<UINT>(width, kCursorSide);
        // Zero is fully transparent here, so the part of the surface that the picture doesn't
        // cover stays invisible.
        for (UINT y = 0; y < kCursorSide; ++y)
            std::memset(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 0, kCursorSide * 4);
        // The source advances by the full width even when columns is cut to 32, so a wider picture
        // is cropped and not sheared.
        for (UINT y = 0; y < rows; ++y)
            std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, pixels + static_cast<size_t>(y) * width,
                        columns * 4);
        surface->UnlockRect();
        if (SUCCEEDED(device->SetCursorProperties(hotX, hotY, surface))) ++GetUICursor().hardwareCursorsMade;
    }
    surface->Release();
}

void RestoreCursorImage()
{
    VZ_UI_CursorState& cursor = GetUICursor();
    const int current = cursor.currentCursor;
    // Without this the equality test in SetCursorImage would return early and the device would not
    // get the image again.
    cursor.currentCursor = VZ_UI_CursorState::kNoCursor;
    SetCursorImage(current);
}

void UpdateUICursor()
{
    VZ_UI_CursorState& cursor = GetUICursor();
    const float x = UI::ScreenWidth() * cursor.uiFractionX, y = UI::ScreenHeight() * cursor.uiFractionY;
    // The deltas must be taken before uiX and uiY are overwritten.
    cursor.uiDeltaX = x - cursor.uiX;
    cursor.uiDeltaY = y - cursor.uiY;
    cursor.uiX = x;
    cursor.uiY = y;
}

void OnMouseMove(int x, int y)
{
    IVZ_UI_Host& host = GetUIHost();
    if (!host.VIsWindowActive()) return;
    VZ_UI_CursorState& cursor = GetUICursor();
    // With a sensitivity of 1, a move of 256 pixels gives 0.5.
    cursor.scaledDeltaX = cursor.mouseSensitivity * static_cast<float>(x - cursor.lastSystemX) / 512.0f;
    cursor.scaledDeltaY = cursor.mouseSensitivity * static_cast<float>(y - cursor.lastSystemY) / 512.0f;
    cursor.lastSystemX = x;
    cursor.lastSystemY = y;
    if (cursor.uiCursorMode == 1) {
        int left = 0, top = 0, right = 0, bottom = 0;
        host.VGetClientRect(left, top, right, bottom);
        const float width = UI::ScreenWidth(), height = UI::ScreenHeight();
        // Positions outside the screen stick to its edge, and a screen size of zero gives 0
        // instead of a division by zero.
        cursor.uiFractionX = width > 0.0f ? std::clamp(static_cast<float>(x - left) / width, 0.0f, 1.0f) : 0.0f;
        cursor.uiFractionY = height > 0.0f ? std::clamp(static_cast<float>(y - top) / height, 0.0f, 1.0f) : 0.0f;
        UpdateUICursor();
        return;
    }
    // The centre also becomes the base of the next delta, so putting the cursor back does not
    // itself count as movement.
    ClientCentre(cursor.lastSystemX, cursor.lastSystemY);
    host.VSetSystemCursorPos(cursor.lastSystemX, cursor.lastSystemY);
}

void EnterCapturedMouse()
{
    VZ_UI_CursorState& cursor = GetUICursor();
    // A second call while captured must not replace the saved position with the centre.
    if (cursor.uiCursorMode != 1) return;
    cursor.savedSystemX = cursor.lastSystemX;
    cursor.savedSystemY = cursor.lastSystemY;
    cursor.uiCursorMode = 0;
    cursor.savedFractionX = cursor.uiFractionX;
    cursor.savedFractionY = cursor.uiFractionY;
    IVZ_UI_Host& host = GetUIHost();
    // An inactive window still enters the captured mode, but its system cursor is left alone.
    if (!host.VIsWindowActive()) return;
    ClientCentre(cursor.lastSystemX, cursor.lastSystemY);
    host.VSetSystemCursorPos(cursor.lastSystemX, cursor.lastSystemY);
}

void LeaveCapturedMouse()
{
    VZ_UI_CursorState& cursor = GetUICursor();
    if (cursor.uiCursorMode != 0) return;
    cursor.uiFractionX = cursor.savedFractionX;
    cursor.uiFractionY = cursor.savedFractionY;
    cursor.uiCursorMode = 1;
    // Set directly and not through UpdateUICursor, so the return to the saved position produces no
    // delta.
    cursor.uiX = UI::ScreenWidth() * cursor.uiFractionX;
    cursor.uiY = UI::ScreenHeight() * cursor.uiFractionY;
    cursor.uiDeltaX = cursor.uiDeltaY = cursor.scaledDeltaX = cursor.scaledDeltaY = 0.0f;
    IVZ_UI_Host& host = GetUIHost();
    if (host.VIsWindowActive()) host.VSetSystemCursorPos(static_cast<int>(cursor.uiX), static_cast<int>(cursor.uiY));
    cursor.lastSystemX = cursor.savedSystemX;
    cursor.lastSystemY = cursor.savedSystemY;
}

void CancelDoubleClick()
{
    GetMouse().CancelDoubleClick();
}

bool UI_IsMouseInRect(float x, float y, float w, float h)
{
    const VZ_UI_CursorState& cursor = GetUICursor();
    // All four edges count as inside, so a point on the border between two touching rectangles
    // hits both.
    return x <= cursor.uiX && cursor.uiX <= x + w && y <= cursor.uiY && cursor.uiY <= y + h;
}

}  // namespace VZR
