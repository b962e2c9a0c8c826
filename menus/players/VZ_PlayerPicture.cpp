/*
 * Moves a player's picture between image files, the DDS bytes in a profile and Direct3D textures,
 * and queues it for drawing. Storing reads the file, makes the scaled texture and saves that
 * texture to DDS in memory; the profile is written only after all three have worked. The Load
 * functions stop at the texture and change no profile.
 */
#include "menus/players/VZ_PlayerPicture.h"

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_PictureTexture.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_SkinDrawing.h"

namespace VZR::PlayerPicture {

namespace {

bool ReadFile(const WCHAR* path, std::vector<BYTE>& bytes)
{
    VZ_FileStream stream;
    if (path == nullptr || !stream.OpenRead(path)) return false;
    const DWORD size = stream.GetFileSize();
    // Checked before the resize, so an oversized file never causes a large allocation. An empty
    // file counts as a failure.
    if (size == 0 || size > kMaxPictureBytes) return false;
    bytes.resize(size);
    // A short read fails too, so a partly filled buffer is never decoded.
    return stream.Read(bytes.data(), size) == size;
}

}  // namespace

// Files and stored DDS bytes both come through here, so they end up at the same 160 x 200 size.
IDirect3DTexture9* CreateTexture(const BYTE* data, size_t size)
{
    return PictureTexture::Create(data, size, kWidth, kHeight);
}

namespace {

// The picture file's bytes as the profile's DDS bytes; the texture, or null with the profile
// left as it was.
IDirect3DTexture9* StorePicture(VZ_PlayerProfile& profile, const WCHAR* file)
{
    std::vector<BYTE> bytes;
    if (!ReadFile(file, bytes)) return nullptr;
    IDirect3DTexture9* texture = CreateTexture(bytes.data(), bytes.size());
    if (texture == nullptr) return nullptr;
    ID3DXBuffer* dds = nullptr;
    // The DDS is made from the scaled texture, so the profile keeps the reduced picture and not
    // the source file's bytes. If this fails, the texture must be released here because the caller
    // gets null.
    if (FAILED(D3DXSaveTextureToFileInMemory(&dds, D3DXIFF_DDS, texture, nullptr)) || dds == nullptr) {
        texture->Release();
        return nullptr;
    }
    const BYTE* start = static_cast<const BYTE*>(dds->GetBufferPointer());
    // Copied before the buffer is released, since start points into the buffer's own memory.
    profile.PictureBytes.assign(start, start + dds->GetBufferSize());
    // PictureSize has to follow the byte count whenever PictureBytes changes.
    profile.Image.PictureSize = static_cast<INT>(profile.PictureBytes.size());
    dds->Release();
    return texture;
}

void DefaultPicturePath(WCHAR (&path)[MAX_PATH])
{
    Platform::FormatWideBuffer(path, MAX_PATH, u"%s\\CreatePlayer\\Def.tga", GetDataRootFolder());
}

}  // namespace

IDirect3DTexture9* SetPictureFromFile(VZ_PlayerProfile& profile, const WCHAR* path)
{
    if (path == nullptr) return nullptr;
    WCHAR file[MAX_PATH] = {};
    // Works on a copy because the extension is changed in place: a missing "Face.png" is tried as
    // "Face.jpg".
    Platform::WideCopy(file, MAX_PATH, path);
    if (!FileExists(file)) ChangeFileExtension(file, u"jpg");
    return StorePicture(profile, file);
}

IDirect3DTexture9* SetDefaultPicture(VZ_PlayerProfile& profile)
{
    WCHAR path[MAX_PATH] = {};
    DefaultPicturePath(path);
    return StorePicture(profile, path);
}

IDirect3DTexture9* LoadPictureTexture(const WCHAR* playerFile)
{
    std::vector<BYTE> bytes;
    if (!VZ_PlayerProfile::ReadPictureBytes(playerFile, bytes)) return nullptr;
    return CreateTexture(bytes.data(), bytes.size());
}

IDirect3DTexture9* LoadProfileTexture(const VZ_PlayerProfile& profile)
{
    return CreateTexture(profile.PictureBytes.data(), profile.PictureBytes.size());
}

IDirect3DTexture9* LoadDefaultPicture()
{
    WCHAR path[MAX_PATH] = {};
    DefaultPicturePath(path);
    std::vector<BYTE> bytes;
    if (!ReadFile(path, bytes)) return nullptr;
    return CreateTexture(bytes.data(), bytes.size());
}

void ReleasePicture(IDirect3DTexture9*& texture)
{
    if (texture != nullptr) texture->Release();
    // Clearing the caller's pointer makes a second release harmless.
    texture = nullptr;
}

}  // namespace VZR::PlayerPicture

namespace VZR::PlayerPicture {

void Draw(IDirect3DTexture9* texture, float x, float y, float w, float h, float u, float v, float du, float dv,
          int layer)
{
    if (texture == nullptr) return;
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetRect(x, y, w, h);
    quad.SetUVRect(u, v, du, dv);
    quad.SetColour(0xFFFFFFFFu);
    quad.pxTexture = texture;
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
}

void DrawFrame(float x, float y, float w, float h, int layer)
{
    // At a height of 1080 this is 2.7 + 0.5 = 3.2, rounded to 3, so a 160 x 200 rectangle grows to
    // 166 x 206.
    const float m = UI::Round(0.0025f * UI::ScreenHeight() + 0.5f);
    // The rectangle is filled, not hollow, so the picture has to be drawn over it.
    DrawSolidRect(x - m, y - m, w + 2.0f * m, h + 2.0f * m, 0xFF000000u, layer);
}

}  // namespace VZR::PlayerPicture
