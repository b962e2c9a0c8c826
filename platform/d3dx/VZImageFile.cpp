/*
 * Recognises image files in memory by their first bytes, decodes them to ARGB, writes ARGB images
 * back as files, and moves whole files between disk and memory. ReadImageInfo finds the kind and
 * checks the size; ReadImageFile calls it first and relies on those checks before it decodes. DDS
 * goes through ParseDDS and the pixel codec, the other kinds through stb. A filled VZImageFile
 * points at the caller's bytes, which must outlive it.
 */
#include "platform/d3dx/VZImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformUserFolders.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZPixelCodec.h"

namespace VZR::Platform {

namespace {

bool StartsWith(const BYTE* data, size_t size, const char* magic, size_t length)
{
    // The length test comes first so that memcmp never reads beyond a short buffer.
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// A TGA file has no magic: its header's colour-map and image types must be ones TGA knows.
bool LooksLikeTga(const BYTE* data, size_t size)
{
    // 18 bytes is the fixed TGA header.
    if (size < 18) return false;
    const BYTE mapType = data[1], imageType = data[2];
    const bool knownType =
        imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 || imageType == 11;
    return mapType <= 1 && knownType;
}

// TGA is tried last because its test rests on two header bytes only and could claim files that
// have a real magic. On false, kind is not set.
bool FileKind(const BYTE* data, size_t size, D3DXIMAGE_FILEFORMAT& kind)
{
    if (StartsWith(data, size, "\x89PNG", 4)) kind = D3DXIFF_PNG;
    else if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) kind = D3DXIFF_JPG;
    else if (StartsWith(data, size, "BM", 2)) kind = D3DXIFF_BMP;
    else if (IsDDSFile(data, size)) kind = D3DXIFF_DDS;
    else if (LooksLikeTga(data, size)) kind = D3DXIFF_TGA;
    else return false;
    return true;
}

bool ReadStbInfo(const BYTE* data, size_t size, D3DXIMAGE_FILEFORMAT kind, D3DXIMAGE_INFO& info)
{
    // stb takes the length as an int. ReadImageFile repeats the cast without a test of its own and
    // depends on this one.
    if (size > static_cast<size_t>(INT_MAX)) return false;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) return false;
    // Checked from the header alone, before pixels are decoded, so a small file claiming a huge
    // image is refused cheaply. At the limit, 16384 x 16384 x 4 is 1 GiB, which still fits an int.
    if (width <= 0 || height <= 0 || width > static_cast<int>(kMaxImageSide) ||
        height > static_cast<int>(kMaxImageSide))
        return false;
    info.Width = static_cast<UINT>(width);
    info.Height = static_cast<UINT>(height);
    info.Depth = 1;
    info.MipLevels = 1;
    // Describes the channels stored in the file, not the decoded pixels, which are ARGB whatever
    // the format says.
    info.Format = channels == 1   ? D3DFMT_L8
                  : channels == 2 ? D3DFMT_A8L8
                  : channels == 3 ? D3DFMT_R8G8B8
                                  : D3DFMT_A8R8G8B8;
    info.ResourceType = D3DRTYPE_TEXTURE;
    info.ImageFileFormat = kind;
    return true;
}

// Output callback for stb's writers. It may be called many times with pieces of the file, so it
// appends; context is the vector WriteImageFile returns.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<BYTE>*>(context);
    const BYTE* bytes = static_cast<const BYTE*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Low byte first on any host, as BMP requires.
void Put16(std::vector<BYTE>& out, uint32_t value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

void Put32(std::vector<BYTE>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Windows bitmap: 14-byte file header, 40-byte info header (BI_RGB, 32 bits), bottom-up rows.
std::vector<BYTE> WriteBmp(const VZImage& image)
{
    // Rows of 32-bit pixels are already multiples of 4 bytes, so no padding is counted. A 2 x 2
    // image has 16 pixel bytes and makes a 70-byte file. The size fields hold 32 bits, so the
    // pixels must stay below 4 GiB.
    const uint32_t pixelBytes = image.width * image.height * 4;
    std::vector<BYTE> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixelBytes);
    Put32(out, 0);
    // Offset of the pixels: straight after the two headers, 14 + 40.
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, image.width);
    // A positive height declares bottom-up rows, so the pixel loop must start from the last row.
    Put32(out, image.height);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // BI_RGB
    Put32(out, pixelBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The test runs before the decrement, so the unsigned counter visits row 0 and stops. Put32
    // turns 0xAARRGGBB into the B, G, R, A byte order that BMP uses.
    for (UINT y = image.height; y-- > 0;)
        for (UINT x = 0; x < image.width; ++x) Put32(out, image.At(x, y));
    return out;
}

}  // namespace

bool ReadImageInfo(const BYTE* data, size_t size, D3DXIMAGE_INFO& info)
{
    D3DXIMAGE_FILEFORMAT kind;
    if (data == nullptr || !FileKind(data, size, kind)) return false;
    // A file that only resembles TGA gets this far and is refused when stb cannot make sense of
    // its header.
    if (kind != D3DXIFF_DDS) return ReadStbInfo(data, size, kind, info);
    VZDDSImage dds;
    if (!ParseDDS(data, size, dds)) return false;
    info.Width = dds.width;
    info.Height = dds.height;
    info.Depth = 1;
    info.MipLevels = static_cast<UINT>(dds.levels.size());
    info.Format = dds.format;
    info.ResourceType = D3DRTYPE_TEXTURE;
    info.ImageFileFormat = D3DXIFF_DDS;
    return true;
}

bool ReadImageFile(const BYTE* data, size_t size, VZImageFile& file)
{
    if (!ReadImageInfo(data, size, file.info)) return false;
    // The DDS levels are offsets into these bytes rather than copies.
    file.data = data;
    file.size = size;
    if (file.info.ImageFileFormat == D3DXIFF_DDS) {
        if (!ParseDDS(data, size, file.dds)) return false;
        // Needs ParseDDS to have given at least one level. Only this one is decoded; smaller
        // levels stay in the file's own format.
        const VZDDSLevel& top = file.dds.levels[0];
        return DecodePixels(file.dds.format, data + top.offset, top.pitch, top.width, top.height, file.top);
    }
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stb spread grey over the colours and set alpha to 255 where the
    // file has none.
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (rgba == nullptr) return false;
    // The decoded size must match the one already reported, so that info and top describe the same
    // image.
    const bool sane = width > 0 && height > 0 && static_cast<UINT>(width) == file.info.Width &&
                      static_cast<UINT>(height) == file.info.Height;
    const bool ok = sane && file.top.Allocate(static_cast<UINT>(width), static_cast<UINT>(height));
    if (ok) {
        for (size_t i = 0; i < file.top.pixels.size(); ++i) {
            const stbi_uc* p = rgba + 4 * i;
            // Bytes 10 20 30 FF (hex) in stb's R, G, B, A order become 0xFF102030.
            file.top.pixels[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                                 static_cast<uint32_t>(p[1]) << 8 | p[2];
        }
    }
    // Reached whether or not the copy was made, so stb's buffer is released on both paths.
    stbi_image_free(rgba);
    return ok;
}

std::vector<BYTE> WriteImageFile(const VZImage& image, D3DXIMAGE_FILEFORMAT kind)
{
    std::vector<BYTE> out;
    if (image.width == 0 || image.height == 0) return out;
    // A DIB request gets the same bytes as BMP, file header included.
    if (kind == D3DXIFF_BMP || kind == D3DXIFF_DIB) return WriteBmp(image);
    if (kind == D3DXIFF_DDS) {
        std::vector<std::vector<BYTE>> levels(1);
        levels[0].resize(static_cast<size_t>(image.width) * image.height * 4);
        // The pitch equals the row size, giving the packed rows WriteDDS takes.
        EncodePixels(D3DFMT_A8R8G8B8, image, levels[0].data(), image.width * 4);
        return WriteDDS(D3DFMT_A8R8G8B8, image.width, image.height, levels);
    }
    std::vector<BYTE> rgba(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t p = image.pixels[i];
        rgba[4 * i + 0] = static_cast<BYTE>(p >> 16);
        rgba[4 * i + 1] = static_cast<BYTE>(p >> 8);
        rgba[4 * i + 2] = static_cast<BYTE>(p);
        rgba[4 * i + 3] = static_cast<BYTE>(p >> 24);
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    // Stays 0 for a kind that neither line below handles, so such a request returns an empty
    // vector.
    int ok = 0;
    if (kind == D3DXIFF_PNG) ok = stbi_write_png_to_func(AppendBytes, &out, w, h, 4, rgba.data(), w * 4);
    if (kind == D3DXIFF_JPG) ok = stbi_write_jpg_to_func(AppendBytes, &out, w, h, 4, rgba.data(), 95);
    // A writer that fails midway may already have appended bytes, and empty is the caller's only
    // sign of failure.
    if (!ok) out.clear();
    return out;
}

bool ReadFileBytes(const WCHAR* path, std::vector<BYTE>& bytes)
{
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) return false;
    // Each later step depends on ok instead of returning early, so the file is closed on every
    // path.
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    ok = ok && length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        try {
            bytes.resize(static_cast<size_t>(length));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    // A short read counts as failure, while an empty file succeeds with zero bytes. After a
    // failure the contents of bytes are not meaningful.
    ok = ok && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    return ok;
}

bool WriteFileBytes(const WCHAR* path, const std::vector<BYTE>& bytes)
{
    const std::string target = ToNativeWritePath(path);
    // Lies in the same folder as the target, so the rename does not have to cross file systems.
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a failed write. Its result matters because
    // buffered bytes may reach the disk only now.
    ok = (std::fclose(file) == 0) && ok;
    // Renaming waits for a complete write and close, so a half-written file never takes the
    // target's name.
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace VZR::Platform
