// Copying a model file into another stream with its texture and sound names made relative to
// their folders, for a course saved together with its resources. The image is walked with the
// same bounds as the readers; anything malformed makes the copy fail.
#include <cstring>
#include <memory>

#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundWrapper.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_ModelFormat.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelRecords.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

using namespace ModelFormat;

namespace {

// The 260-byte name field with the texture's path relative to the textures folder when the
// texture manager knows it; otherwise the name unchanged.
void RelativeTextureName(const BYTE* field, char out[kNameSize])
{
    std::memcpy(out, field, kNameSize);
    // The field may fill all 260 bytes without a terminator; the last byte is forced to 0 before
    // it is used as a string.
    out[kNameSize - 1] = 0;
    VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get();
    if (textures == nullptr || out[0] == 0) return;
    WCHAR wide[kNameSize];
    NarrowToWide(wide, out, static_cast<int>(kNameSize));
    // Adds a reference, given back below only after the relative path has been copied out.
    VZ_Texture* texture = textures->GetInFolder(wide, textures->GetTexturesFolder(), 0);
    if (texture == nullptr) return;
    // Clears the whole field so that no tail of a longer old name follows the new one in the file.
    std::memset(out, 0, kNameSize);
    WideToNarrow(out, texture->GetRelativePath(), static_cast<int>(kNameSize));
    ReleaseTextureRef(texture);
}

// The sound counterpart of RelativeTextureName: the name stays as it was when there is no sound
// manager, the sound cannot be had, or its path lies outside the sounds folder.
void RelativeSoundName(const BYTE* field, char out[kNameSize])
{
    std::memcpy(out, field, kNameSize);
    out[kNameSize - 1] = 0;
    VZ_SoundManager* sounds = VZ_SoundManager::Get();
    if (sounds == nullptr || out[0] == 0) return;
    WCHAR wide[kNameSize];
    NarrowToWide(wide, out, static_cast<int>(kNameSize));
    VZ_SoundWrapper* sound = sounds->LoadFromFolder(wide, 0x20010, sounds->GetSoundsFolder(), 4);
    if (sound == nullptr) return;
    const WCHAR* folder = sounds->GetSoundsFolder();
    const WCHAR* path = sound->GetName();
    const size_t length = Platform::WideLength(folder);
    // The backslash test keeps a folder that merely begins with the same letters from matching.
    // With the folder "C:\Snd" (length 6) and the path "C:\Snd\hit.wav", path[6] is the backslash
    // and the name is taken from position 7, "hit.wav".
    if (length > 0 && Platform::WideLength(path) > length && path[length] == u'\\' &&
        Platform::WideCompareN(path, folder, length) == 0) {
        std::memset(out, 0, kNameSize);
        WideToNarrow(out, path + length + 1, static_cast<int>(kNameSize));
    }
    sound->ReleaseReference();
}

// Walks a file image once from front to back, writing as it goes. Replaced names keep their
// 260-byte field, so the output has the same layout as the input and every stored length and
// offset stays valid. m_uAt never passes m_uSize, which keeps the subtraction in Has from
// wrapping. Nothing written is taken back when a later check fails.
class Copier {
public:
    // Neither the image nor the stream is owned; both must outlive the copier.
    Copier(const BYTE* image, size_t size, VZ_FileStream* out) : m_pImage(image), m_uSize(size), m_pxOut(out) {}

    bool Object1()
    {
        if (!Has(sizeof(VZ_Obj1FileHeader))) return false;
        const auto header = ReadAt<VZ_Obj1FileHeader>(m_pImage);
        // The four words before the sound name; m_uAt is then 16, the start of the name field.
        if (!Copy(16)) return false;
        char name[kNameSize];
        if ((header.dwFlags & 0x2) != 0) RelativeSoundName(m_pImage + 16, name);
        else std::memcpy(name, m_pImage + 16, kNameSize);
        if (!Put(name, kNameSize)) return false;
        // Put does not move the read position, so each replaced name has to be stepped over by
        // hand.
        m_uAt += kNameSize;
        // Refuses an impossible mesh count early: each mesh needs at least its 36-byte header. The
        // loop still checks every header, since bones, vertices and faces use up bytes too.
        if (header.dwMeshCount > (m_uSize - m_uAt) / sizeof(VZ_Obj1MeshHeader)) return false;
        for (DWORD i = 0; i < header.dwMeshCount; ++i) {
            if (!Has(sizeof(VZ_Obj1MeshHeader))) return false;
            const auto mesh = ReadAt<VZ_Obj1MeshHeader>(m_pImage + m_uAt);
            if (!Copy(sizeof(mesh))) return false;
            if (mesh.dwSkinned != 0) {
                if (!Has(4)) return false;
                // Held in 64 bits so that the product below cannot wrap: 0x40000000 bones of 76
                // bytes would come to 0 in 32 bits and pass the check.
                const UINT64 bones = ReadAt<DWORD>(m_pImage + m_uAt);
                if (!Copy(4) || !Copy(bones * sizeof(VZ_BoneRecord))) return false;
            }
            for (WORD t = 0; t < mesh.wTextureCount; ++t) {
                if (!Has(kNameSize)) return false;
                RelativeTextureName(m_pImage + m_uAt, name);
                if (!Put(name, kNameSize)) return false;
                m_uAt += kNameSize;
            }
            const UINT64 vertices = mesh.wVertexCount;
            if (!Copy(vertices * sizeof(VZ_Obj1Vertex))) return false;
            if (mesh.dwSkinned != 0 && !Copy(vertices * sizeof(VZ_SkinRecord))) return false;
            // The group sizes are read before they are copied, so their bytes must be known to be
            // there first.
            if (!Has(static_cast<UINT64>(mesh.dwGroupCount) * 4)) return false;
            // Summed in 64 bits: two groups of 0x80000000 faces count as 0x100000000, not 0.
            UINT64 faces = 0;
            for (DWORD g = 0; g < mesh.dwGroupCount; ++g) faces += ReadAt<DWORD>(m_pImage + m_uAt + 4 * g);
            if (!Copy(static_cast<UINT64>(mesh.dwGroupCount) * 4) || !Copy(faces * sizeof(VZ_FaceRecord))) return false;
        }
        // Bytes after the last mesh are not copied.
        return true;
    }

    // Relies on GetFileKind having accepted the image, which guarantees the 24 bytes that the
    // unchecked header read needs. Sections are taken to follow one another without gaps, each
    // starting where the last one ended.
    bool Container()
    {
        const auto header = ReadAt<FileContainerHeader>(m_pImage);
        // Copies everything up to the first section, including any bytes between the header and
        // it; an offset inside the header is refused.
        if (header.dwFirstSection < sizeof(header) || !Copy(header.dwFirstSection)) return false;
        for (DWORD s = 0; s < header.dwSectionCount; ++s) {
            if (!Has(sizeof(FileSectionHeader))) return false;
            const auto section = ReadAt<FileSectionHeader>(m_pImage + m_uAt);
            // The length counts the section's own 12-byte header, so a smaller one is malformed.
            // Once Has accepts it, the end passed to ObjectSection lies within the image.
            if (section.dwMagic != kFileSectionMagic || section.dwLength < sizeof(section) || !Has(section.dwLength))
                return false;
            if (section.dwID != kObjectSection) {
                if (!Copy(section.dwLength)) return false;
            } else if (!ObjectSection(m_uAt + section.dwLength)) {
                return false;
            }
        }
        return true;
    }

private:
    // Expects m_uAt at the section's header and end just past its last byte; on success m_uAt
    // equals end.
    bool ObjectSection(size_t end)
    {
        // 12 + 24 + 16 = 52 bytes: the tag record is read at 12 and the nested container header at
        // 36.
        constexpr size_t kFixed = sizeof(FileSectionHeader) + sizeof(VZ_Obj3SectionHead) + sizeof(FileContainerHeader);
        if (end - m_uAt < kFixed) return false;
        const auto head = ReadAt<VZ_Obj3SectionHead>(m_pImage + m_uAt + sizeof(FileSectionHeader));
        const auto nested = ReadAt<FileContainerHeader>(m_pImage + m_uAt + sizeof(FileSectionHeader) + sizeof(head));
        // The copy comes last in the condition, so these bytes are written only after the tag and
        // the magic have matched.
        if (head.dwTag != kTagObj3 || nested.dwMagic != kFileContainerMagic || !Copy(kFixed)) return false;
        for (DWORD s = 0; s < nested.dwSectionCount; ++s) {
            if (end - m_uAt < sizeof(FileSectionHeader)) return false;
            const auto section = ReadAt<FileSectionHeader>(m_pImage + m_uAt);
            // Holding the length to what is left of the object section keeps m_uAt at or below
            // end, so end - m_uAt cannot wrap.
            if (section.dwMagic != kFileSectionMagic || section.dwLength < sizeof(section) ||
                section.dwLength > end - m_uAt)
                return false;
            const bool texture =
                section.dwID == kDiffuseTexture || section.dwID == kBumpTexture || section.dwID == kSpecularTexture;
            // Only a texture section of exactly 12 + 260 = 272 bytes is rewritten. Any other goes
            // through unchanged, the impact sound's section among them.
            if (!texture || section.dwLength != sizeof(section) + kNameSize) {
                if (!Copy(section.dwLength)) return false;
                continue;
            }
            // Same length: the 12-byte header and the 260-byte relative name.
            char name[kNameSize];
            RelativeTextureName(m_pImage + m_uAt + sizeof(section), name);
            if (!Put(&section, sizeof(section)) || !Put(name, kNameSize)) return false;
            m_uAt += section.dwLength;
        }
        // Bytes of the object section after its nested sections go along unchanged.
        return Copy(end - m_uAt);
    }

    bool Has(UINT64 bytes) const { return bytes <= m_uSize - m_uAt; }
    // A short write counts as failure.
    bool Put(const void* data, size_t bytes) { return m_pxOut->Write(data, static_cast<DWORD>(bytes)) == bytes; }
    // Moves the read position only after the bytes have been written in full.
    bool Copy(UINT64 bytes)
    {
        if (!Has(bytes) || !Put(m_pImage + m_uAt, static_cast<size_t>(bytes))) return false;
        m_uAt += static_cast<size_t>(bytes);
        return true;
    }

    const BYTE* m_pImage;
    size_t m_uSize;
    size_t m_uAt = 0;
    VZ_FileStream* m_pxOut;
};

}  // namespace

bool VZ_ModelManager::CopyModelFile(const WCHAR* path, VZ_FileStream* stream)
{
    if (path == nullptr || stream == nullptr) return false;
    VZ_FileStream input;
    if (!input.OpenRead(path)) return false;
    const DWORD size = input.GetFileSize();
    // An empty file still gets a one-byte buffer; GetFileKind then answers 0 for it and the copy
    // fails with nothing written.
    std::unique_ptr<BYTE[]> image(new (std::nothrow) BYTE[size > 0 ? size : 1]);
    if (!image || input.Read(image.get(), size) != size) return false;
    input.Close();
    Copier copier(image.get(), size, stream);
    // The whole image is in memory by now, so a file that cannot be read, or is of neither format,
    // leaves the stream untouched.
    switch (GetFileKind(image.get(), size)) {
    case 1:
        return copier.Object1();
    case 2:
        return copier.Container();
    default:
        return false;
    }
}

}  // namespace VZR
