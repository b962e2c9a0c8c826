/*
 * Extends the file requester with a picture of the chosen file. VLoadPreview drops the old
 * texture, checks the new file's limits, takes a reference from the texture manager and records
 * the picture's size; GetPictureRect fits that size into the box, and VDraw draws the result over
 * the dialog. preview, previewWidth and previewHeight are set and cleared together, and the error
 * label's visibility doubles as the error state that HasError reports.
 */
#include "ui/requesters/VZ_UI_TexturePreview.h"

#include <vector>

#include "platform/VZPlatformFiles.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

// The preview box, as fractions of the screen from the dialog's corner.
constexpr float kBoxX = 0.107666f, kBoxY = 0.596968f, kBoxW = 0.250489f, kBoxH = 0.240209f;

}  // namespace

VZ_UI_TexturePreview::VZ_UI_TexturePreview(const FileList& description, const WCHAR* initialPath)
    : VZ_UI_PreviewRequester(description)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    VSetSize(0.465822f * W, 0.927087f * H);
    list->SetSize(0.394531f * W, 0.407311f * H);
    previewLabel = new VZ_UI_StaticText(x + 0.019841f * W, y + 0.565636f * H, 0.086106f * W, 0.024804f * H,
                                        kPreviewText, TemplateColour(5), 0);
    AddChild(previewLabel);
    errorLabel = new VZ_UI_StaticText(x + kBoxX * W, y + kBoxY * H + (kBoxH * H - 0.024804f * H) / 2.0f, kBoxW * W,
                                      0.024804f * H, kErrorText, TemplateColour(5), VZ_UI_StaticText::kCentreX);
    errorLabel->SetVisible(false);
    AddChild(errorLabel);
    // Both labels must exist by now: choosing the initial file can load a preview, and
    // VLoadPreview and VReleasePreview use errorLabel without a null test.
    Refresh();
    SelectInitialFile(initialPath);
}

VZ_UI_TexturePreview::~VZ_UI_TexturePreview()
{
    // Covers a requester destroyed without OK or Cancel. After either of those, preview is already
    // null and this only purges again.
    VReleasePreview();
}

bool VZ_UI_TexturePreview::IsWithinLimits(const WCHAR* path)
{
    uint64_t bytes = 0;
    if (path == nullptr || !Platform::GetFileSize(path, bytes) || bytes == 0 || bytes > kMaxFileBytes) return false;
    // The header alone decides; nothing is decoded here.
    D3DXIMAGE_INFO info{};
    if (FAILED(D3DXGetImageInfoFromFileW(path, &info))) return false;
    // The sides are tested first, then the area in 64 bits. 8192 x 2048 is exactly kMaxPixels and
    // passes; 8192 x 4096 has acceptable sides but too many pixels.
    return info.Width > 0 && info.Height > 0 && info.Width <= kMaxSide && info.Height <= kMaxSide &&
           static_cast<uint64_t>(info.Width) * info.Height <= kMaxPixels;
}

bool VZ_UI_TexturePreview::HasError() const
{
    return errorLabel->IsVisible();
}

void VZ_UI_TexturePreview::VLoadPreview(const WCHAR* path)
{
    // Releasing first means a refused file also clears the previous picture, and the old texture
    // can be purged before the new one is loaded.
    VReleasePreview();
    VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get();
    if (textures != nullptr && IsWithinLimits(path)) preview = textures->Get(path, 0);
    // A picture whose data is damaged leaves an entry without a texture.
    if (preview != nullptr &&
        (preview->GetTexture() == nullptr || preview->GetWidth() == 0 || preview->GetHeight() == 0))
        VReleasePreview();
    if (preview != nullptr) {
        previewWidth = preview->GetWidth();
        previewHeight = preview->GetHeight();
    }
    // A missing texture manager or a null path shows the error too, since both leave preview null.
    errorLabel->SetVisible(preview == nullptr);
}

void VZ_UI_TexturePreview::VReleasePreview()
{
    if (preview != nullptr) ReleaseTextureRef(preview);
    preview = nullptr;
    previewWidth = previewHeight = 0;
    errorLabel->SetVisible(false);
    // The purge has to follow the release above, or the texture just given back would still count
    // as used.
    if (VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get()) textures->PurgeUnreferenced();
}

bool VZ_UI_TexturePreview::GetPictureRect(float out[4]) const
{
    if (preview == nullptr || previewWidth == 0 || previewHeight == 0) return false;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const float bw = kBoxW * W, bh = kBoxH * H;
    const float pw = static_cast<float>(previewWidth), ph = static_cast<float>(previewHeight);
    float w, h;
    // The longer side is fitted first, and the other is checked against the box. At 1024 x 768 the
    // box is about 256.5 x 184.5: a 32 x 128 picture becomes 46.1 x 184.5, while a 64 x 64 one
    // starts at 256.5 x 256.5 and is scaled back to 184.5 x 184.5.
    if (previewWidth < previewHeight) {
        h = bh;
        w = bh * pw / ph;
        // Reached only when the box itself is higher than it is wide.
        if (w > bw) {
            h *= bw / w;
            w = bw;
        }
    } else {
        w = bw;
        h = bw * ph / pw;
        if (h > bh) {
            w *= bh / h;
            h = bh;
        }
    }
    out[0] = x + kBoxX * W + (bw - w) / 2.0f;
    out[1] = y + kBoxY * H + (bh - h) / 2.0f;
    out[2] = w;
    out[3] = h;
    return true;
}

void VZ_UI_TexturePreview::VDraw(int active, int layer)
{
    VZ_UI_PreviewRequester::VDraw(active, layer);
    float r[4];
    if (!IsVisible() || !GetPictureRect(r)) return;
    VZ_Quad2D picture;
    picture.Initialise();
    picture.SetTexture(preview);
    picture.SetUVCorners(1.5f / static_cast<float>(previewWidth), 1.5f / static_cast<float>(previewHeight), 1.0f, 1.0f);
    picture.SetRect(r[0], r[1], r[2], r[3]);
    picture.SetColour(0xFFFFFFFFu);
    picture.iLayer = layer + 1;
    VZ_Rendering::AddQuad(picture, 1);
}

int VZ_UI_TexturePreview::VOnOk()
{
    const int result = VZ_UI_PreviewRequester::VOnOk();
    // The remembered row and the texture belong together, so both are cleared once the base
    // handler has run.
    previewRow = nullptr;
    VReleasePreview();
    return result;
}

void VZ_UI_TexturePreview::VOnCancel()
{
    VZ_UI_PreviewRequester::VOnCancel();
    previewRow = nullptr;
    VReleasePreview();
}

}  // namespace VZR
